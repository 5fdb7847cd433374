#pragma once

#include "viewer/session/FrameStatusBlock.h"

#include <cstdint>
#include <functional>

namespace viewer {

class ImageButton;

// The key panel's enabling rules: which recorder keys the channel count and
// the recorder's operating mode allow. Qt-free; applied to the panel's
// buttons through a lookup by resource number.
class KeyPanelRules {
public:
    using Lookup = std::function<ImageButton*(std::uint32_t id)>;

    static constexpr std::uint32_t kFirstChannel = 20200;   // channel n: 20200 + 4 (n - 1)
    static constexpr std::uint32_t kDivisionA = 20264;
    static constexpr std::uint32_t kDivisionB = 20268;
    static constexpr std::uint32_t kDivisionC = 20272;
    static constexpr std::uint32_t kChannelFlag = 20276;
    static constexpr std::uint32_t kPlay = 20280;
    static constexpr std::uint32_t kStop = 20284;
    static constexpr std::uint32_t kKey0106 = 20288;
    static constexpr std::uint32_t kSequence = 20292;
    static constexpr std::uint32_t kPip = 20296;
    static constexpr std::uint32_t kFreezeExit = 20300;
    static constexpr std::uint32_t kZoom = 20304;
    static constexpr std::uint32_t kVideo = 20308;
    static constexpr std::uint32_t kClose = 20312;
    static constexpr std::uint32_t kKey0113 = 20316;
    static constexpr std::uint32_t kKey0114 = 20320;

    // Step 1 (display flag, channel flag toggle, channel count), then step 2
    // (the operating mode of `status`). Buttons change through their setters,
    // which post their redraws.
    static void update(const Lookup& lookup, std::uint32_t channelCount, const FrameStatusBlock& status,
                       bool displayEnabled);

    static std::uint32_t channelKey(int n) { return kFirstChannel + 4u * static_cast<std::uint32_t>(n - 1); }

private:
    static void applyChannelCount(const Lookup& lookup, std::uint32_t channelCount);
    static void applyMode(const Lookup& lookup, std::uint8_t mode);
};

} // namespace viewer
