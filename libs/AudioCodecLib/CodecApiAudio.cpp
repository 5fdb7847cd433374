// The exported audio context calls. A context records what it was opened
// for; no call codes audio, so there is nothing else to keep.
#include "linkapi/CODECAPI.h"

#include <new>

#define AUDIOCODEC_EXPORT __attribute__((visibility("default")))

namespace {

enum class Direction { Decode, Encode };

struct AudioContext {
    Direction direction;
    std::uint32_t kind;
    std::uint32_t sampleRate;
    std::uint32_t channels;
};

void release(CODEC_HANDLE context, Direction direction)
{
    auto* audio = static_cast<AudioContext*>(context);
    // A context handed to the other release call is left alone.
    if (audio && audio->direction == direction)
        delete audio;
}

} // namespace

AUDIOCODEC_EXPORT CODEC_HANDLE CODECAPI_AudioDecodeInit(std::uint32_t kind)
{
    return new (std::nothrow) AudioContext{Direction::Decode, kind, 0, 0};
}

AUDIOCODEC_EXPORT CODEC_HANDLE CODECAPI_AudEncInit(std::uint32_t kind, std::uint32_t sampleRate,
                                                   std::uint32_t channels)
{
    return new (std::nothrow) AudioContext{Direction::Encode, kind, sampleRate, channels};
}

AUDIOCODEC_EXPORT void CODECAPI_AudioDecodeDeInit(CODEC_HANDLE context, std::uint32_t kind)
{
    (void)kind;
    release(context, Direction::Decode);
}

AUDIOCODEC_EXPORT void CODECAPI_AudEncDeInit(CODEC_HANDLE context, std::uint32_t kind)
{
    (void)kind;
    release(context, Direction::Encode);
}
