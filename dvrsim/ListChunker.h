#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dvrsim {

// One answer step of a list request: the 12-byte reply header packet 20
// (count of this chunk, mode, total) and the bulk bytes that follow it
// (count × 32, none for an empty list).
struct ListChunk {
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> records;
};

// Cuts 32-byte records into chunks of at most `perChunk` records (at least
// 1). An empty list is one header with count 0 and total 0 and no bulk.
// Bytes beyond the last whole record are not sent.
std::vector<ListChunk> chunkList(std::span<const std::uint8_t> records, std::uint32_t mode, std::size_t perChunk);

} // namespace dvrsim
