/*
 * Adapts a CODECAPI decode handle to VideoDecoder. One handle and one parameter block live as long
 * as the object. decode() fills the block for each frame and reads the picture size back from it,
 * and recreate() replaces the handle.
 */
#include "viewer/media/CodecApiDecoder.h"

#include <limits>

namespace viewer {

CodecApiDecoder::CodecApiDecoder() : m_handle(CODECAPI_DecodeInit(0, 0, 1))
{
    m_params.size = sizeof(DecodeParams);
}

CodecApiDecoder::~CodecApiDecoder()
{
    if (m_handle)
        CODECAPI_DecodeUninit(m_handle);
}

bool CodecApiDecoder::decode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output, PictureSize& size)
{
    // Lengths go into 32-bit fields, so an oversized input fails and an oversized output buffer is
    // clamped to the field's maximum.
    constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max();
    if (!m_handle || input.size() > kMax)
        return false;
    m_params.inputLength = static_cast<std::uint32_t>(input.size());
    m_params.input = input.data();
    m_params.outputCapacity = static_cast<std::uint32_t>(std::min(output.size(), kMax));
    m_params.output = output.data();
    // A zero return means no picture, and `size` is then left untouched.
    if (CODECAPI_DecodeFrameVideo(m_handle, &m_params) == 0)
        return false;
    size.width = m_params.width;
    size.height = m_params.height;
    return true;
}

void CodecApiDecoder::clearMemory()
{
    if (m_handle)
        CODECAPI_DecodeMemClear(m_handle);
}

void CodecApiDecoder::recreate()
{
    if (m_handle) {
        CODECAPI_DecodeMemClear(m_handle);
        CODECAPI_DecodeReset(m_handle);
        CODECAPI_DecodeUninit(m_handle);
    }
    m_handle = CODECAPI_DecodeInit(0, 0, 1);
}

} // namespace viewer
