/*
 * Maps the audio page's controls onto the working copy: the microphone level and mute, and per
 * audio channel the output level and one bit of the output mute mask. Levels pass through
 * encoding::levelShown and levelStored, so the page works in shown values while the copy keeps
 * stored bytes. A setter for a channel at or past channels() does nothing. Loading sends every
 * level through the same round trip and reduces the microphone mute to 1 or 0.
 */
#include "remotesetup/pages/AudioPageLogic.h"

#include "remotesetup/menu/MenuEncoding.h"

#include <algorithm>

namespace vordel::remotesetup {
namespace {

constexpr std::size_t kMaxAudioChannels = 4;

// Sets or clears one bit. For example, mask 0b0101 with bit 1 on gives 0b0111, and with bit 2 off
// gives 0b0001.
std::uint32_t withBit(std::uint32_t mask, std::size_t bit, bool on)
{
    const std::uint32_t value = 1u << bit;
    return on ? mask | value : mask & ~value;
}

} // namespace

std::size_t AudioPageLogic::channels() const
{
    // 16 cameras give 4 channels, 8 give 2 and 3 give 0; 32 are capped at 4.
    return std::min<std::size_t>(facts().cameraCount / 4, kMaxAudioChannels);
}

bool AudioPageLogic::showsMicrophone(std::uint32_t recorderType)
{
    return recorderType < 1 || recorderType > 5;
}

bool AudioPageLogic::showsOutputMute(std::uint32_t recorderType)
{
    return recorderType != 2 && recorderType != 3;
}

int AudioPageLogic::micShown() const
{
    return encoding::levelShown(working().micLevel());
}

void AudioPageLogic::setMicShown(int shown)
{
    working().setMicLevel(encoding::levelStored(shown));
}

int AudioPageLogic::outputShown(std::size_t channel) const
{
    return encoding::levelShown(working().outputLevel(channel));
}

void AudioPageLogic::setOutputShown(std::size_t channel, int shown)
{
    if (channel < channels())
        working().setOutputLevel(channel, encoding::levelStored(shown));
}

bool AudioPageLogic::outputMuted(std::size_t channel) const
{
    return channel < channels() && (working().outputMuteMask() >> channel & 1u) != 0;
}

void AudioPageLogic::setOutputMuted(std::size_t channel, bool muted)
{
    if (channel < channels())
        working().setOutputMuteMask(withBit(working().outputMuteMask(), channel, muted));
}

void AudioPageLogic::loadWorkingCopy()
{
    MenuPageLogic::loadWorkingCopy();
    AudioPageData& data = working();
    setMicShown(micShown());
    // Only the low bit of the stored mute counts, and it is written back as 1 or 0.
    setMicMuted((data.micMute() & 1u) != 0);
    for (std::size_t a = 0; a < channels(); ++a) {
        setOutputShown(a, outputShown(a));
        // Input levels have no page setter, so each channel's level is sent through the round trip
        // here directly.
        data.setInputLevel(a, encoding::levelStored(encoding::levelShown(data.inputLevel(a))));
    }
}

} // namespace vordel::remotesetup
