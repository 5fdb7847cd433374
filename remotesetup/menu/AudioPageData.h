/*
 * Gives typed access to a copy of the audio section: per-channel output and input levels, the
 * microphone level and mute, and two 32-bit mute masks, each at a fixed byte offset.
 */
#pragma once

#include "remotesetup/menu/PageBuffer.h"
#include "remotesetup/menu/PageLayout.h"

namespace vordel::remotesetup {

// Audio page buffer (34 bytes): the AudioSetup image, bytes 1..28. Levels
// are signed bytes (shown as value + 116); masks have bit a for channel a.
class AudioPageData : public PageBuffer<34> {
public:
    // Bounds only the level accessors: a channel of 8 or more reads as 0 and is never written,
    // while the masks accept any 32-bit value.
    static constexpr std::size_t kChannels = 8;
    static constexpr std::uint32_t kApplyCode = 19;
    static const PageLayout& layout();

    // Output levels occupy bytes 1..8 and input levels bytes 9..16, one byte per channel. A stored
    // 0xF6 reads back as -10.
    std::int8_t outputLevel(std::size_t channel) const { return level(1, channel); }
    void setOutputLevel(std::size_t channel, std::int8_t value) { setLevel(1, channel, value); }
    std::int8_t inputLevel(std::size_t channel) const { return level(9, channel); }
    void setInputLevel(std::size_t channel, std::int8_t value) { setLevel(9, channel, value); }
    std::int8_t micLevel() const { return static_cast<std::int8_t>(u8(17)); }
    void setMicLevel(std::int8_t value) { setU8(17, static_cast<std::uint8_t>(value)); }
    std::uint8_t micMute() const { return u8(19); }
    void setMicMute(std::uint8_t muted) { setU8(19, muted); }
    // The masks fill bytes 21..24 and 25..28, so muting channels 0 and 2 sets mask 5.
    std::uint32_t inputMuteMask() const { return u32(21); }
    void setInputMuteMask(std::uint32_t mask) { setU32(21, mask); }
    std::uint32_t outputMuteMask() const { return u32(25); }
    void setOutputMuteMask(std::uint32_t mask) { setU32(25, mask); }

private:
    std::int8_t level(std::size_t base, std::size_t channel) const
    {
        return channel < kChannels ? static_cast<std::int8_t>(u8(base + channel)) : 0;
    }
    void setLevel(std::size_t base, std::size_t channel, std::int8_t value)
    {
        if (channel < kChannels)
            setU8(base + channel, static_cast<std::uint8_t>(value));
    }
};

} // namespace vordel::remotesetup
