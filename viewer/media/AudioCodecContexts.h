#pragma once

#include "linkapi/CODECAPI.h"

namespace viewer {

// The two AudioCodecLib contexts the view holds from initialisation to
// teardown. No feature codes audio (it travels as 8-bit PCM).
class AudioCodecContexts {
public:
    // CODECAPI_AudioDecodeInit(4) and CODECAPI_AudEncInit(4, 8000, 1).
    AudioCodecContexts();
    // CODECAPI_AudioDecodeDeInit(.., 4) and CODECAPI_AudEncDeInit(.., 4).
    ~AudioCodecContexts();
    AudioCodecContexts(const AudioCodecContexts&) = delete;
    AudioCodecContexts& operator=(const AudioCodecContexts&) = delete;

    bool valid() const { return m_decoder != nullptr && m_encoder != nullptr; }

private:
    CODEC_HANDLE m_decoder = nullptr;
    CODEC_HANDLE m_encoder = nullptr;
};

} // namespace viewer
