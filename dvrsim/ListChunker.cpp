/*
 * Splits a flat buffer of 32-byte list records into reply chunks, each a list header (chunk count,
 * mode, total) paired with its slice of the record bytes.
 */
#include "dvrsim/ListChunker.h"

#include "dvrsim/EventGenerator.h"
#include "dvrsim/RecorderPackets.h"

#include <algorithm>

namespace dvrsim {

std::vector<ListChunk> chunkList(std::span<const std::uint8_t> records, std::uint32_t mode, std::size_t perChunk)
{
    // A perChunk of 0 is treated as 1.
    perChunk = std::max<std::size_t>(perChunk, 1);
    const std::size_t total = records.size() / kListRecordSize;
    std::vector<ListChunk> chunks;
    if (total == 0) {
        chunks.push_back({packets::encodeListHeader(0, mode, 0), {}});
        return chunks;
    }
    // Example: 70 records with perChunk 32 give chunks of 32, 32 and 6 records, and every header
    // carries total 70.
    for (std::size_t first = 0; first < total; first += perChunk) {
        const std::size_t count = std::min(perChunk, total - first);
        ListChunk chunk;
        chunk.header = packets::encodeListHeader(static_cast<std::uint32_t>(count), mode,
                                                 static_cast<std::uint32_t>(total));
        const auto part = records.subspan(first * kListRecordSize, count * kListRecordSize);
        chunk.records.assign(part.begin(), part.end());
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

} // namespace dvrsim
