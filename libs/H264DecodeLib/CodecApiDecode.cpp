// The exported CODECAPI_Decode* functions. Nothing thrown inside the decoder
// crosses this boundary: every call catches all and reports a failure.
#include "libs/H264DecodeLib/H264Decoder.h"
#include "linkapi/CODECAPI.h"

#define H264DECODE_EXPORT __attribute__((visibility("default")))

namespace {

h264decode::H264Decoder* decoderOf(CODEC_HANDLE handle)
{
    // The handle is taken to be the pointer CODECAPI_DecodeInit returned; nothing here checks
    // that.
    return static_cast<h264decode::H264Decoder*>(handle);
}

} // namespace

H264DECODE_EXPORT CODEC_HANDLE CODECAPI_DecodeInit(std::uint32_t, std::uint32_t, std::uint32_t)
{
    try {
        // release() hands ownership to the caller until CODECAPI_DecodeUninit deletes it. A null
        // from create() becomes a null handle.
        return h264decode::H264Decoder::create().release();
    } catch (...) {
        return nullptr;
    }
}

H264DECODE_EXPORT int CODECAPI_DecodeFrameVideo(CODEC_HANDLE decoder, DecodeParams* params)
{
    // The size check turns away a DecodeParams whose layout differs from the one this library was
    // built with.
    if (!decoder || !params || params->size != sizeof(DecodeParams))
        return 0;
    try {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (!decoderOf(decoder)->decode(params->input, params->inputLength, params->output, params->outputCapacity,
                                        width, height))
            return 0;
        // Width and height are written only when a picture came out, so a failed call leaves the
        // caller's previous values.
        params->width = width;
        params->height = height;
        return 1;
    } catch (...) {
        return 0;
    }
}

H264DECODE_EXPORT void CODECAPI_DecodeMemClear(CODEC_HANDLE decoder)
{
    if (!decoder)
        return;
    try {
        decoderOf(decoder)->flush();
    } catch (...) {
    }
}

H264DECODE_EXPORT void CODECAPI_DecodeReset(CODEC_HANDLE decoder)
{
    // Reset does exactly what MemClear does: it flushes the decoder.
    CODECAPI_DecodeMemClear(decoder);
}

H264DECODE_EXPORT void CODECAPI_DecodeUninit(CODEC_HANDLE decoder)
{
    // Deleting a null handle does nothing.
    delete decoderOf(decoder);
}
