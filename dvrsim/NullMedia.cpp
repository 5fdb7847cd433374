/*
 * Stands in for the media calls of a recorder with no video. Pressed keys and set camera titles
 * are kept under m_mutex for keys() and cameraTitles(), PTZ and playback requests simply succeed,
 * and microphone bytes are only counted.
 */
#include "dvrsim/NullMedia.h"

namespace dvrsim {

bool NullMedia::pressKey(std::uint16_t code)
{
    std::lock_guard lock(m_mutex);
    m_keys.push_back(code);
    return true;
}

bool NullMedia::ptzAction(std::uint32_t, std::uint32_t)
{
    return true;
}

bool NullMedia::startPlayback(const vordel::DvrTime&)
{
    return true;
}

void NullMedia::setCameraTitles(const std::vector<std::string>& titles)
{
    std::lock_guard lock(m_mutex);
    m_titles = titles;
}

std::vector<std::string> NullMedia::cameraTitles() const
{
    std::lock_guard lock(m_mutex);
    return m_titles;
}

std::vector<std::uint8_t> NullMedia::talkAudio(std::size_t bytes)
{
    std::vector<std::uint8_t> samples(bytes);
    for (auto& sample : samples)
        sample = (m_phase++ / 4) % 2 ? 228 : 28;
    return samples;
}

void NullMedia::microphoneAudio(std::span<const std::uint8_t> bytes)
{
    m_micBytes += bytes.size();
}

std::vector<std::uint16_t> NullMedia::keys() const
{
    std::lock_guard lock(m_mutex);
    return m_keys;
}

} // namespace dvrsim
