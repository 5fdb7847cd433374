#pragma once

#include <cstddef>
#include <cstdint>

// Parameters of one decode call, 56 bytes, zero-filled once by the caller.
// The 32-bit fields keep their fixed offsets; the two pointers, which need 8
// bytes on a 64-bit system, sit in the record's tail.
struct DecodeParams {
    std::uint32_t size;             // 0: 56
    std::uint32_t inputLength;      // 4
    std::uint32_t reserved8;        // 8
    std::uint32_t outputCapacity;   // 12: 1296000 (720 x 600 x 3)
    std::uint32_t width;            // 16: written by the decoder
    std::uint32_t height;           // 20: written by the decoder
    std::uint32_t reserved24[2];    // 24
    const std::uint8_t* input;      // 32: H.264 access unit starting with 00 00 00 01
    std::uint8_t* output;           // 40: 24-bit pixels, bytes blue, green, red, rows top-down
    std::uint32_t reserved48[2];    // 48
};
static_assert(sizeof(DecodeParams) == 56);
static_assert(offsetof(DecodeParams, inputLength) == 4);
static_assert(offsetof(DecodeParams, outputCapacity) == 12);
static_assert(offsetof(DecodeParams, width) == 16);
static_assert(offsetof(DecodeParams, height) == 20);

using CODEC_HANDLE = void*;

// H.264 decoder.
CODEC_HANDLE CODECAPI_DecodeInit(std::uint32_t a, std::uint32_t b, std::uint32_t c);
// Nonzero: a picture was written to params->output and width/height were set.
int CODECAPI_DecodeFrameVideo(CODEC_HANDLE decoder, DecodeParams* params);
void CODECAPI_DecodeMemClear(CODEC_HANDLE decoder);
void CODECAPI_DecodeReset(CODEC_HANDLE decoder);
void CODECAPI_DecodeUninit(CODEC_HANDLE decoder);

// Audio codec contexts (kept, no coding: audio travels as 8-bit PCM).
CODEC_HANDLE CODECAPI_AudioDecodeInit(std::uint32_t kind);
CODEC_HANDLE CODECAPI_AudEncInit(std::uint32_t kind, std::uint32_t sampleRate, std::uint32_t channels);
void CODECAPI_AudioDecodeDeInit(CODEC_HANDLE context, std::uint32_t kind);
void CODECAPI_AudEncDeInit(CODEC_HANDLE context, std::uint32_t kind);
