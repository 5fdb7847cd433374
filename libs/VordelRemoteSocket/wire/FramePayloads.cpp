/*
 * Encodes and decodes the payloads the framing defines. Each encoder sizes a ByteWriter to the
 * exact payload length and writes 32-bit fields at fixed byte offsets. Each decoder checks the
 * length first and returns nullopt when it does not fit. INIT and the write ack must match their
 * size exactly, while the menu section and menu write need at least their prefix and return a view
 * of the bytes after it. Those views point into the caller's payload and are only valid while it
 * lives.
 */
#include "FramePayloads.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

namespace vordel::linkwire {

std::vector<std::uint8_t> encodeInit(const InitInfo& info)
{
    ByteWriter writer(kInitPayloadSize);
    // Version at offset 0, receive size at 4, keep-alive at 8; decodeInit reads the same offsets
    // back.
    writer.u32(0, info.version).u32(4, info.receiveSize).u32(8, info.keepAliveMs);
    return writer.take();
}

std::optional<InitInfo> decodeInit(std::span<const std::uint8_t> payload)
{
    // Shorter and longer payloads are both rejected, so a field is never read from a partial
    // record.
    if (payload.size() != kInitPayloadSize)
        return std::nullopt;
    ByteReader reader(payload);
    InitInfo info;
    info.version = reader.u32(0);
    info.receiveSize = reader.u32(4);
    info.keepAliveMs = reader.u32(8);
    return info;
}

std::vector<std::uint8_t> encodeMenuSection(std::uint32_t section, std::span<const std::uint8_t> bytes)
{
    // The buffer is exactly the prefix plus the data, so the data starts right after the section
    // number.
    ByteWriter writer(kMenuSectionPrefix + bytes.size());
    writer.u32(0, section).bytes(kMenuSectionPrefix, bytes);
    return writer.take();
}

std::optional<MenuSectionView> decodeMenuSection(std::span<const std::uint8_t> payload)
{
    // A payload of exactly the prefix length is accepted and decodes to an empty bytes span.
    if (payload.size() < kMenuSectionPrefix)
        return std::nullopt;
    // The returned span borrows from `payload` and copies nothing.
    return MenuSectionView{getU32(payload.data()), payload.subspan(kMenuSectionPrefix)};
}

std::vector<std::uint8_t> encodeMenuWrite(std::uint32_t section, std::uint32_t requestId,
                                          std::span<const std::uint8_t> bytes)
{
    ByteWriter writer(kMenuWritePrefix + bytes.size());
    // Section at 0, request id at 4, data from kMenuWritePrefix on.
    writer.u32(0, section).u32(4, requestId).bytes(kMenuWritePrefix, bytes);
    return writer.take();
}

std::optional<MenuWriteView> decodeMenuWrite(std::span<const std::uint8_t> payload)
{
    if (payload.size() < kMenuWritePrefix)
        return std::nullopt;
    // The request id is read at offset 4, matching encodeMenuWrite.
    return MenuWriteView{getU32(payload.data()), getU32(payload.data() + 4), payload.subspan(kMenuWritePrefix)};
}

std::vector<std::uint8_t> encodeMenuWriteAck(const MenuWriteAck& ack)
{
    ByteWriter writer(kMenuWriteAckSize);
    writer.u32(0, ack.section).u32(4, ack.requestId).u32(8, ack.result);
    return writer.take();
}

std::optional<MenuWriteAck> decodeMenuWriteAck(std::span<const std::uint8_t> payload)
{
    // Exact size only, as in decodeInit.
    if (payload.size() != kMenuWriteAckSize)
        return std::nullopt;
    return MenuWriteAck{getU32(payload.data()), getU32(payload.data() + 4), getU32(payload.data() + 8)};
}

} // namespace vordel::linkwire
