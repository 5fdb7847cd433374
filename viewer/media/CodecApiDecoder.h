/*
 * Declares a VideoDecoder over a CODECAPI decode handle. Copying is deleted because the destructor
 * uninitialises the handle, so two copies would release the same handle twice.
 */
#pragma once

#include "linkapi/CODECAPI.h"
#include "viewer/media/VideoDecoder.h"

namespace viewer {

// VideoDecoder on H264DecodeLib (CODECAPI_Decode*).
class CodecApiDecoder final : public VideoDecoder {
public:
    // CODECAPI_DecodeInit(0, 0, 1).
    CodecApiDecoder();
    // CODECAPI_DecodeUninit.
    ~CodecApiDecoder() override;
    CodecApiDecoder(const CodecApiDecoder&) = delete;
    CodecApiDecoder& operator=(const CodecApiDecoder&) = delete;

    bool decode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output, PictureSize& size) override;
    void clearMemory() override;
    void recreate() override;

private:
    CODEC_HANDLE m_handle = nullptr;
    DecodeParams m_params{};  // zero-filled once
};

} // namespace viewer
