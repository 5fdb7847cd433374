// The link's frame parser: the input is cut into pieces of sizes taken from
// its first byte, fed in turn, and every frame taken out is checked against
// its header.
#include "fuzz/FuzzSupport.h"
#include "wire/FrameParser.h"
#include "wire/FramePayloads.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using namespace vordel::linkwire;
using vordel::fuzz::check;

namespace vordel::fuzz {

void writeSeeds(SeedSink& sink)
{
    // A recorder's greeting, login reply, a video frame, keep-alive, menu section and talk notice.
    std::vector<std::uint8_t> stream;
    const auto append = [&stream](const std::vector<std::uint8_t>& frame) {
        stream.insert(stream.end(), frame.begin(), frame.end());
    };
    const std::vector<std::uint8_t> version{3, 2, 1, 0};
    std::vector<std::uint8_t> login(32, 0);
    login[0] = 1;
    login[7] = 16;
    std::vector<std::uint8_t> video(200, 0x11);
    std::vector<std::uint8_t> section{18, 0, 0, 0, 1, 0, 0, 0};
    append(encodeFrame(FrameKind::Packet, 85, 0, version));
    append(encodeFrame(FrameKind::Packet, 1, 1, login));
    append(encodeFrame(FrameKind::Bulk, 83, 0, video));
    append(encodeFrame(FrameKind::KeepAlive, 0, 0));
    append(encodeFrame(FrameKind::MenuSection, 0, 0, section));
    append(encodeFrame(FrameKind::TalkOpen, 0, 0));
    append(encodeFrame(FrameKind::MenuInvalid, 0, 3));
    for (std::uint8_t piece : {0x00, 0x0F, 0x3F, 0x85}) {
        std::vector<std::uint8_t> seed{piece};
        seed.insert(seed.end(), stream.begin(), stream.end());
        sink.add("stream-" + std::to_string(piece), std::move(seed));
    }
    std::vector<std::uint8_t> init{0x07};
    const auto initFrame = encodeFrame(FrameKind::Init, 0, 0, encodeInit({1, 1048576, 2000}));
    init.insert(init.end(), initFrame.begin(), initFrame.end());
    sink.add("init", std::move(init));
}

} // namespace vordel::fuzz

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
            check(frame.payload.size() == frame.header.length && frame.header.length <= kMaxPayload,
                  "a frame's payload matches its header's length");
            check(checkHeader(frame.header) == WireError::None, "every frame taken out passes the header checks");
        }
        if (parser.error() != WireError::None)
            break;
    }
    return 0;
}
