#pragma once

#include "remotesetup/pages/MenuPageLogic.h"

#include <cstddef>
#include <cstdint>

namespace vordel::remotesetup {

// The audio page without widgets: the microphone level and mute and, per
// audio channel (one per four cameras), the output level and mute. Levels
// are shown as the stored signed byte + 116, 0..170. The input levels and
// input mutes have no row on the page and go back as they were read (the
// input levels of the recorder's channels held to the level range, as every
// level the page writes).
class AudioPageLogic final : public MenuPageLogic<AudioPageData, &CWork::readAudio, &CWork::writeAudio> {
public:
    static constexpr int kLevelShownMin = 0;
    static constexpr int kLevelShownMax = 170;

    using MenuPageLogic::MenuPageLogic;

    // Audio channels of this recorder: one per four cameras, at most 4.
    std::size_t channels() const;
    // Recorder types 1..5 have no microphone rows.
    static bool showsMicrophone(std::uint32_t recorderType);
    // Recorder types 2 and 3 have no output mute box.
    static bool showsOutputMute(std::uint32_t recorderType);

    int micShown() const;
    void setMicShown(int shown);
    bool micMuted() const { return working().micMute() != 0; }
    void setMicMuted(bool muted) { working().setMicMute(muted ? 1 : 0); }

    int outputShown(std::size_t channel) const;
    // Ignored for a channel the recorder does not have.
    void setOutputShown(std::size_t channel, int shown);
    bool outputMuted(std::size_t channel) const;
    void setOutputMuted(std::size_t channel, bool muted);

protected:
    // Levels are held to the shown range, the microphone mute to 1 or 0:
    // what the page shows is what UPDATE writes.
    void loadWorkingCopy() override;
};

} // namespace vordel::remotesetup
