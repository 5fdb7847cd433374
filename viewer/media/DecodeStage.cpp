/*
 * Moves one video record from the ring into the decoded-frame queue per step(). With the queue's
 * lock held, it checks for room, takes a record, checks for an H.264 start code after the status
 * block and decodes into the write slot. Only after a successful decode does it copy the record's
 * timing, key-frame flag and status block and publish the slot. Any early return leaves the slot
 * unpublished, so a failed decode uses no queue entry.
 */
#include "viewer/media/DecodeStage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace viewer {

namespace {
// The four-byte Annex B start code expected right after the status block.
constexpr std::array<std::uint8_t, 4> kStartCode{0, 0, 0, 1};
}

DecodeStage::DecodeStage(DecodedFrameQueue& queue, MediaRing& video, VideoDecoder& decoder)
    : m_queue(queue), m_video(video), m_decoder(decoder), m_input(kInputBytes, 0)
{
}

DecodeStage::Outcome DecodeStage::step()
{
    auto lock = m_queue.lock();
    if (m_queue.full(lock))
        return Outcome::QueueFull;
    const auto header = m_video.take(m_input);
    if (!header)
        return Outcome::RingEmpty;

    const std::size_t length = header->length;
    const std::size_t h264 = FrameStatusBlock::kSize;
    // A record of length kSize + 3 fails the length test before any bytes are compared, so the
    // comparison never reads beyond the record.
    if (length < h264 + kStartCode.size()
        || !std::equal(kStartCode.begin(), kStartCode.end(), m_input.begin() + static_cast<std::ptrdiff_t>(h264)))
        return Outcome::BadStartCode;

    DecodedFrame& slot = m_queue.writeSlot(lock);
    const Outcome outcome = decodeInto(slot, *header);
    if (outcome != Outcome::Decoded)
        return outcome;
    slot.timestampMs = header->timestampMs;
    slot.intervalMs = header->intervalMs;
    slot.keyFrame = header->keyFrame;
    std::memcpy(slot.status.data(), m_input.data(), FrameStatusBlock::kSize);
    m_queue.commitWrite(lock);
    return Outcome::Decoded;
}

DecodeStage::Outcome DecodeStage::decodeInto(DecodedFrame& slot, const RecordHeader& header)
{
    const std::span<const std::uint8_t> input(m_input.data() + FrameStatusBlock::kSize,
                                              header.length - FrameStatusBlock::kSize);
    PictureSize size;
    try {
        if (header.keyFrame)
            m_decoder.clearMemory();
        if (!m_decoder.decode(input, slot.pixels, size))
            return Outcome::DecodeFailed;
    } catch (...) {
        // A fault inside the decoder counts as a failed decode.
        return Outcome::DecodeFailed;
    }
    // The picture must fit the slot: 720 x 600 x 3 is 1296000 bytes, exactly the slot's size, so
    // any larger picture is rejected.
    const std::size_t bytes = static_cast<std::size_t>(size.width) * size.height * 3;
    if (size.width == 0 || size.height == 0 || bytes > slot.pixels.size())
        return Outcome::DecodeFailed;
    slot.width = static_cast<std::int32_t>(size.width);
    slot.height = -static_cast<std::int32_t>(size.height);
    return Outcome::Decoded;
}

} // namespace viewer
