#pragma once

#include "FrameHeader.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

namespace vordel::linkwire {

// Cuts a byte stream into frames. Bytes may arrive in any pieces; each header
// is checked before its payload is allocated, so memory per frame never
// exceeds the maximum payload. The first protocol error is sticky: nothing
// more is parsed until reset().
class FrameParser {
public:
    // Supplies the buffer of a payload of the given size; its contents may be
    // anything, the parser overwrites every byte before the frame completes.
    using PayloadAllocator = std::function<std::vector<std::uint8_t>(std::size_t size)>;

    explicit FrameParser(std::uint32_t maxPayload = kMaxPayload);

    // Optional: where payload buffers come from (default: fresh zeroed vectors).
    void setPayloadAllocator(PayloadAllocator allocator) { m_allocator = std::move(allocator); }

    // Consumes all of `bytes`; complete frames queue up for next(). Returns the
    // parser's error state after consuming.
    WireError feed(std::span<const std::uint8_t> bytes);

    // The rest of the payload being read, for a reader that fills it directly
    // (saves one copy for large frames). Empty unless a payload is in progress.
    std::span<std::uint8_t> payloadSpace();
    // Marks `count` bytes of payloadSpace() as filled (clamped to its size).
    void commitPayload(std::size_t count);

    // Takes the oldest complete frame; false when there is none.
    bool next(Frame& out);
    std::size_t readyFrames() const { return m_ready.size(); }

    WireError error() const { return m_error; }
    // True when part of a frame has been consumed but the frame is not complete.
    bool midFrame() const { return m_headerFill > 0 || m_inPayload; }
    // Forgets every partial and complete frame and the error.
    void reset();

private:
    void finishFrame();
    std::size_t takeHeaderBytes(std::span<const std::uint8_t> bytes);

    std::uint32_t m_maxPayload;
    PayloadAllocator m_allocator;
    std::uint8_t m_headerBytes[kHeaderSize] = {};
    std::size_t m_headerFill = 0;
    bool m_inPayload = false;
    Frame m_current;
    std::size_t m_payloadFill = 0;
    std::deque<Frame> m_ready;
    WireError m_error = WireError::None;
};

} // namespace vordel::linkwire
