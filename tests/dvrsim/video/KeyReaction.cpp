/*
 * Names what a key code does by watching the simulated recorder react rather than by reading the
 * key table. Each probe builds its own RecorderScreen from a known start, presses the code, and
 * returns a meaning's name when the resulting snapshot shows the change that meaning should make.
 * `observedKeyMeaning` runs every probe and returns one name, an empty string or an AMBIGUOUS
 * list. Because probes create fresh screens through the start helpers, a press made by one probe
 * never affects another. The start helpers always call `advance(0, liveClock())` first, and the
 * playback probes measure their moves from that live clock.
 */
#include "KeyReaction.h"
#include "TestTimes.h"

#include "dvrsim/video/CivilTime.h"
#include "dvrsim/video/RecorderScreen.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dvrsim::test {
namespace {

constexpr std::uint32_t kChannels = 16;
constexpr std::uint32_t kFps = 25;
// 40 ms, one frame at 25 fps; the step keys move playback by this amount.
constexpr std::int64_t kFrameMs = 1000 / kFps;
constexpr std::uint32_t kRewindSec = 600;
constexpr std::int64_t kJumpMs = 60'000;
// Playback status byte: the low bits are the speed (5 is normal), 0x10 marks paused and 0x20 marks
// backward.
constexpr std::uint8_t kNormal = 5;
constexpr std::uint8_t kPaused = 0x10;
constexpr std::uint8_t kBackward = 0x20;

using Screen = std::unique_ptr<RecorderScreen>;
using Probe = std::function<std::optional<std::string>(std::uint16_t code)>;

vordel::DvrTime liveClock()
{
    return dvrTimeAt(2026, 5, 6, 10);
}

std::int64_t liveClockMs()
{
    return dvrTimeToEpochMs(liveClock());
}

// Live, all sixteen cameras divided.
Screen liveScreen()
{
    VideoOptions options;
    options.channels = kChannels;
    options.frameRate = kFps;
    options.playKeyRewindSec = kRewindSec;
    auto screen = std::make_unique<RecorderScreen>(options);
    // Gives the screen the live clock at zero elapsed time; later playback moves are measured
    // against it.
    screen->advance(0, liveClock());
    return screen;
}

// Live with camera 2 on the full screen.
Screen oneCamera()
{
    Screen screen = liveScreen();
    // 0x0302 selects camera 2, which is channel index 1.
    screen->pressKey(0x0302);
    return screen;
}

// Live in four pictures, cameras 1-4.
Screen quad()
{
    Screen screen = liveScreen();
    // 0x0902 gives the four-picture layout starting at channel 0.
    screen->pressKey(0x0902);
    return screen;
}

Screen inMode(RecorderMode mode)
{
    Screen screen = oneCamera();
    // setMode reaches each mode without relying on any key code, so the probe under test is the
    // only key pressed.
    screen->setMode(mode);
    return screen;
}

// Playing back from the live clock with `status`.
Screen playing(std::uint8_t status)
{
    Screen screen = liveScreen();
    screen->setMode(RecorderMode::Play);
    screen->setPlaybackStatus(status);
    return screen;
}

StatusSnapshot after(const Screen& screen, std::uint16_t code)
{
    // The press lands on the screen passed in, so repeated calls on one screen accumulate state,
    // as the FREEZE probe needs.
    screen->pressKey(code);
    return screen->snapshot();
}

bool isLiveLayout(const StatusSnapshot& s, std::uint8_t tiles, std::uint8_t first)
{
    return s.mode == RecorderMode::Live && s.divisionTiles == tiles && s.firstChannel == first;
}

// The whole screen state, compared field by field.
bool sameScreen(const StatusSnapshot& a, const StatusSnapshot& b)
{
    // Fields not listed, such as `sceneMs`, `ptz.channel` and the PTZ zoom and focus, are not
    // compared.
    return a.mode == b.mode && a.divisionTiles == b.divisionTiles && a.firstChannel == b.firstChannel
           && a.pipInset == b.pipInset && a.playbackStatus == b.playbackStatus && a.channelStatus == b.channelStatus
           && a.ptz.panX == b.ptz.panX && a.ptz.panY == b.ptz.panY && a.zoomX == b.zoomX && a.zoomY == b.zoomY
           && a.playbackMs == b.playbackMs;
}

// A playback key does nothing while the recorder shows live pictures.
bool ignoredInLive(std::uint16_t code)
{
    const Screen screen = liveScreen();
    const StatusSnapshot before = screen->snapshot();
    // Requiring live mode to stay unchanged separates playback keys from keys that also act in
    // live.
    return sameScreen(after(screen, code), before);
}

// A playback key: from `status` at the live clock the recorder ends with
// `expectedStatus` at the live clock plus `moveMs`.
Probe playbackProbe(const char* name, std::uint8_t status, std::uint8_t expectedStatus, std::int64_t moveMs = 0)
{
    return [=](std::uint16_t code) -> std::optional<std::string> {
        // Each call starts a new screen in Play with `status`, so the probe checks exactly one
        // transition.
        const StatusSnapshot s = after(playing(status), code);
        if (s.mode == RecorderMode::Play && s.playbackStatus == expectedStatus
            && s.playbackMs == liveClockMs() + moveMs && ignoredInLive(code))
            return name;
        return std::nullopt;
    };
}

// A key that takes the recorder from one camera into `mode`.
Probe modeProbe(const char* name, RecorderMode mode)
{
    return [=](std::uint16_t code) -> std::optional<std::string> {
        if (after(oneCamera(), code).mode == mode)
            return name;
        return std::nullopt;
    };
}

// A direction key: steps the PTZ camera in live mode and pans the zoom window.
Probe directionProbe(const char* name, int dx, int dy)
{
    return [=](std::uint16_t code) -> std::optional<std::string> {
        const StatusSnapshot live = after(liveScreen(), code);
        const Screen zoomed = oneCamera();
        zoomed->pressKey(0x0103);
        const StatusSnapshot before = zoomed->snapshot();
        const StatusSnapshot zoom = after(zoomed, code);
        // In live a direction key steps the PTZ camera 50 per unit, so RIGHT (dx 1) must leave
        // panX at 50 and panY at 0.
        const bool stepped = live.mode == RecorderMode::Live && live.ptz.panX == 50 * dx && live.ptz.panY == 50 * dy;
        // The zoom window moves 100 per unit and is measured as a difference because its starting
        // position is not zero.
        const bool panned = before.mode == RecorderMode::Zoom && zoom.zoomX - before.zoomX == 100 * dx
                            && zoom.zoomY - before.zoomY == 100 * dy;
        if (stepped && panned)
            return name;
        return std::nullopt;
    };
}

std::vector<Probe> probes()
{
    std::vector<Probe> all;
    all.push_back([](std::uint16_t code) -> std::optional<std::string> {
        const StatusSnapshot s = after(liveScreen(), code);
        if (s.mode == RecorderMode::Live && s.divisionTiles == 1)
            return "CAMERA " + std::to_string(s.firstChannel + 1);
        return std::nullopt;
    });
    all.push_back([](std::uint16_t code) -> std::optional<std::string> {
        const StatusSnapshot s = after(oneCamera(), code);
        // Starting from one camera, any multi-picture layout beginning at channel 0 counts, with
        // the tile count in the name.
        if (s.mode == RecorderMode::Live && s.divisionTiles > 1 && s.firstChannel == 0)
            return "DIVISION " + std::to_string(s.divisionTiles);
        return std::nullopt;
    });
    all.push_back([](std::uint16_t code) -> std::optional<std::string> {
        // From camera index 1 the previous camera is 0; from the quad 0-3 the previous group wraps
        // to 12 on sixteen channels.
        if (isLiveLayout(after(oneCamera(), code), 1, 0) && isLiveLayout(after(quad(), code), 4, 12))
            return "PREVIOUS";
        return std::nullopt;
    });
    all.push_back([](std::uint16_t code) -> std::optional<std::string> {
        // From camera index 1 the next camera is 2; from the quad 0-3 the next group starts at 4.
        if (isLiveLayout(after(oneCamera(), code), 1, 2) && isLiveLayout(after(quad(), code), 4, 4))
            return "NEXT";
        return std::nullopt;
    });
    all.push_back(modeProbe("SEQUENCE", RecorderMode::Sequence));
    all.push_back(modeProbe("PIP", RecorderMode::Pip));
    all.push_back(modeProbe("ZOOM", RecorderMode::Zoom));
    all.push_back(modeProbe("PTZ", RecorderMode::Ptz));
    all.push_back([](std::uint16_t code) -> std::optional<std::string> {
        const Screen screen = liveScreen();
        const bool frozen = after(screen, code).mode == RecorderMode::Freeze;
        // The second press on the same screen must toggle back to Live, so a code that only
        // freezes does not fit.
        if (frozen && after(screen, code).mode == RecorderMode::Live)
            return "FREEZE";
        return std::nullopt;
    });
    all.push_back([](std::uint16_t code) -> std::optional<std::string> {
        // A code counts as EXIT only if it returns to Live from all six of these modes.
        for (RecorderMode mode : {RecorderMode::Sequence, RecorderMode::Pip, RecorderMode::Zoom, RecorderMode::Freeze,
                                  RecorderMode::Ptz, RecorderMode::Play}) {
            if (after(inMode(mode), code).mode != RecorderMode::Live)
                return std::nullopt;
        }
        return "EXIT";
    });
    all.push_back([](std::uint16_t code) -> std::optional<std::string> {
        const Screen screen = liveScreen();
        StatusSnapshot expected = screen->snapshot();
        for (std::uint32_t i = 0; i < kChannels; ++i)
            expected.channelStatus[i] |= kChannelManualRecordBit;
        if (sameScreen(after(screen, code), expected))
            return "RECORD";
        return std::nullopt;
    });
    all.push_back([](std::uint16_t code) -> std::optional<std::string> {
        const Screen screen = playing(kNormal);
        for (std::uint32_t i = 0; i < kChannels; ++i)
            screen->setChannelStatus(i, kChannelManualRecordBit | kChannelAlarmBit);
        const StatusSnapshot s = after(screen, code);
        for (std::uint32_t word : s.channelStatus) {
            if (word != kChannelAlarmBit)
                return std::nullopt;
        }
        if (s.mode == RecorderMode::Live)
            return "STOP";
        return std::nullopt;
    });
    all.push_back([](std::uint16_t code) -> std::optional<std::string> {
        const StatusSnapshot s = after(liveScreen(), code);
        // With a 600 s rewind the play key must start 600,000 ms before the live clock.
        if (s.mode == RecorderMode::Play && s.playbackStatus == kNormal
            && s.playbackMs == liveClockMs() - std::int64_t{kRewindSec} * 1000)
            return "PLAY";
        return std::nullopt;
    });
    // Backward, paused, speed 2 must become normal forward speed 5.
    all.push_back(playbackProbe("FORWARD", kBackward | kPaused | 2, kNormal));
    all.push_back(playbackProbe("BACKWARD", kPaused | 7, kBackward | 7));
    all.push_back([pause = playbackProbe("PAUSE", kNormal, kPaused | kNormal),
                   resume = playbackProbe("PAUSE", kBackward | kPaused | 3, kBackward | 3)](std::uint16_t code) {
        // A code fits only if it both pauses normal play and resumes paused backward play; `pause`
        // is called again just to yield the name.
        return pause(code) && resume(code) ? pause(code) : std::nullopt;
    });
    all.push_back(playbackProbe("SLOWER", kPaused | kNormal, kNormal - 1));
    all.push_back(playbackProbe("FASTER", kBackward | kNormal, kBackward | (kNormal + 1)));
    // From normal play, step back pauses, keeps the speed and moves one frame (40 ms) earlier.
    all.push_back(playbackProbe("STEP BACK", kNormal, kPaused | kNormal, -kFrameMs));
    all.push_back(playbackProbe("STEP FORWARD", kBackward | kNormal, kBackward | kPaused | kNormal, kFrameMs));
    // Jumps keep the status byte unchanged and move the clock 60 s.
    all.push_back(playbackProbe("JUMP BACK", kBackward | 8, kBackward | 8, -kJumpMs));
    all.push_back(playbackProbe("JUMP FORWARD", kPaused | 3, kPaused | 3, kJumpMs));
    all.push_back(directionProbe("LEFT", -1, 0));
    all.push_back(directionProbe("UP", 0, -1));
    all.push_back(directionProbe("RIGHT", 1, 0));
    all.push_back(directionProbe("DOWN", 0, 1));
    all.push_back(directionProbe("UP LEFT", -1, -1));
    all.push_back(directionProbe("UP RIGHT", 1, -1));
    all.push_back(directionProbe("DOWN RIGHT", 1, 1));
    all.push_back(directionProbe("DOWN LEFT", -1, 1));
    return all;
}

} // namespace

std::string observedKeyMeaning(std::uint16_t code)
{
    // Built on the first call and reused afterwards; the probes hold no screens between calls.
    static const std::vector<Probe> kProbes = probes();
    std::vector<std::string> fits;
    for (const Probe& probe : kProbes) {
        if (std::optional<std::string> name = probe(code))
            fits.push_back(*name);
    }
    if (fits.empty())
        return {};
    if (fits.size() == 1)
        return fits.front();
    // Names follow the colon separated by single spaces, for example "AMBIGUOUS: PAUSE FORWARD".
    std::string all = "AMBIGUOUS:";
    for (const std::string& name : fits)
        all += " " + name;
    return all;
}

} // namespace dvrsim::test
