/*
 * Opens one audio decoder context and one encoder context at construction. The destructor closes
 * whichever of them opened, passing the same kind value used at creation.
 */
#include "viewer/media/AudioCodecContexts.h"

namespace viewer {

namespace {
constexpr std::uint32_t kKind = 4;
}

AudioCodecContexts::AudioCodecContexts()
    : m_decoder(CODECAPI_AudioDecodeInit(kKind)), m_encoder(CODECAPI_AudEncInit(kKind, 8000, 1))
{
}

AudioCodecContexts::~AudioCodecContexts()
{
    if (m_decoder)
        CODECAPI_AudioDecodeDeInit(m_decoder, kKind);
    if (m_encoder)
        CODECAPI_AudEncDeInit(m_encoder, kKind);
}

} // namespace viewer
