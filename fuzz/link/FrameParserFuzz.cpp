// libFuzzer target for the frame parser: the input is cut into pieces of
// sizes taken from its first byte, fed in turn, and every frame taken out is
// checked against its header. Built only with VORDEL_BUILD_FUZZ (clang).
#include "wire/FrameParser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

using namespace vordel::linkwire;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0] % 64;
    std::span<const std::uint8_t> input(data + 1, size - 1);

    FrameParser parser;
    // Half the inputs use recycled buffers full of stale bytes, as the link does.
    if (data[0] & 0x80)
        parser.setPayloadAllocator([](std::size_t n) { return std::vector<std::uint8_t>(n, 0xA5); });
    while (!input.empty()) {
        const std::size_t take = std::min(piece, input.size());
        // Alternate between copying feeds and direct payload fills.
        auto space = parser.payloadSpace();
        if (!space.empty() && (take & 1)) {
            const std::size_t direct = std::min(take, space.size());
            std::copy_n(input.begin(), direct, space.begin());
            parser.commitPayload(direct);
            input = input.subspan(direct);
        } else {
            parser.feed(input.first(take));
            input = input.subspan(take);
        }
        Frame frame;
        while (parser.next(frame)) {
            if (frame.payload.size() != frame.header.length || frame.header.length > kMaxPayload)
                std::abort();
            if (checkHeader(frame.header) != WireError::None)
                std::abort();
        }
        if (parser.error() != WireError::None)
            break;
    }
    return 0;
}
