/*
 * Turns a byte stream into frames step by step. feed collects 16 header bytes across calls,
 * decodes them, sizes the payload buffer and then fills it, queuing each complete frame for
 * next(). payloadSpace and commitPayload let a caller read straight into the payload buffer
 * instead of going through feed. After a decode error the parser takes no more bytes until
 * reset().
 */
#include "FrameParser.h"

#include <algorithm>
#include <cstring>

namespace vordel::linkwire {

// The cap means a parser built with a larger limit still refuses payloads over kMaxPayload.
FrameParser::FrameParser(std::uint32_t maxPayload) : m_maxPayload(std::min(maxPayload, kMaxPayload)) {}

void FrameParser::reset()
{
    m_headerFill = 0;
    m_inPayload = false;
    m_current = Frame{};
    m_payloadFill = 0;
    m_ready.clear();
    m_error = WireError::None;
}

std::size_t FrameParser::takeHeaderBytes(std::span<const std::uint8_t> bytes)
{
    const std::size_t take = std::min(bytes.size(), kHeaderSize - m_headerFill);
    std::memcpy(m_headerBytes + m_headerFill, bytes.data(), take);
    m_headerFill += take;
    if (m_headerFill < kHeaderSize)
        return take;

    // The fill restarts before decoding so the next header is collected from byte zero; on an
    // error, m_error stops any further input.
    m_headerFill = 0;
    FrameHeader header;
    m_error = decodeHeader(std::span<const std::uint8_t, kHeaderSize>(m_headerBytes, kHeaderSize), header,
                           m_maxPayload);
    if (m_error != WireError::None)
        return take;
    m_current.header = header;
    // Bounded: decodeHeader checked the length.
    if (m_allocator) {
        m_current.payload = m_allocator(header.length);
        // The resize fixes the length whatever the allocator returned; e.g. a reused 8192-byte
        // buffer for a 100-byte frame becomes 100 bytes.
        m_current.payload.resize(header.length);   // in case the allocator got it wrong
    } else {
        m_current.payload.assign(header.length, 0);
    }
    m_payloadFill = 0;
    m_inPayload = true;
    // A zero-length frame is queued here; without this, feed would get an empty payloadSpace, take
    // zero bytes each turn and never advance.
    if (header.length == 0)
        finishFrame();
    return take;
}

void FrameParser::finishFrame()
{
    m_ready.push_back(std::move(m_current));
    m_current = Frame{};
    m_payloadFill = 0;
    m_inPayload = false;
}

WireError FrameParser::feed(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty() && m_error == WireError::None) {
        if (!m_inPayload) {
            bytes = bytes.subspan(takeHeaderBytes(bytes));
            continue;
        }
        auto space = payloadSpace();
        const std::size_t take = std::min(space.size(), bytes.size());
        std::memcpy(space.data(), bytes.data(), take);
        commitPayload(take);
        bytes = bytes.subspan(take);
    }
    return m_error;
}

std::span<std::uint8_t> FrameParser::payloadSpace()
{
    if (!m_inPayload || m_error != WireError::None)
        return {};
    return std::span<std::uint8_t>(m_current.payload).subspan(m_payloadFill);
}

void FrameParser::commitPayload(std::size_t count)
{
    if (!m_inPayload || m_error != WireError::None)
        return;
    // The min stops a caller that claims more than payloadSpace offered from pushing the fill past
    // the end of the buffer.
    m_payloadFill += std::min(count, m_current.payload.size() - m_payloadFill);
    if (m_payloadFill == m_current.payload.size())
        finishFrame();
}

bool FrameParser::next(Frame& out)
{
    if (m_ready.empty())
        return false;
    out = std::move(m_ready.front());
    m_ready.pop_front();
    return true;
}

} // namespace vordel::linkwire
