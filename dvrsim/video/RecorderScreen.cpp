/*
 * Keeps the simulated recorder's display state and moves it through key presses, control-plane
 * requests and elapsed time. Each public method locks m_mutex once and then calls private helpers
 * that assume the lock; the mutex is not recursive, so helpers must not lock it again. Modes
 * entered from live that force one camera (sequence, PIP, zoom, PTZ) first save the division in
 * m_savedLayout, and leaveToLive or startPlaybackLocked put it back. advance, called once per
 * frame, drives the key-lock timer, the animation, the sequence dwell, held PTZ motion and the
 * playback position. encodeStatusBlock turns a snapshot into the 84-byte block.
 */
#include "dvrsim/video/RecorderScreen.h"

#include <algorithm>

#include "common/ByteWriter.h"
#include "dvrsim/video/CivilTime.h"

namespace dvrsim {
namespace {

// advance repeats a held action every 100 ms of stream time: with 40 ms frames the first step
// comes on the third frame (120 ms), and the 20 ms left over carries to the next step.
constexpr std::uint32_t kPtzStepMs = 100;     // continuous PTZ motion: one step per 100 ms
constexpr std::int32_t kPtzPanStep = 25;      // per step of an action
constexpr std::int32_t kDirectionKeyStep = 50; // one direction key press
// Pan positions on both axes are clamped to -1000..1000; the zoom window centre uses 0..1000 per
// axis, with 500 as the middle, and moves 100 per direction key.
constexpr std::int32_t kPanLimit = 1000;
constexpr std::int32_t kZoomWindowStep = 100;

// Unit offsets per axis. The table below is indexed by PTZ action 0..7, so action 3 (down-right)
// moves +1 on x and +1 on y, with y growing downward.
struct Direction {
    int dx;
    int dy;
};

// PTZ actions 0..7: up, then clockwise.
constexpr Direction kDirections[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// True for the eight direction actions and for zoom and focus 10..13. Codes 8, 9 and anything
// above 13, including the stop code 22, are not moves, so ptzAction accepts stop separately.
bool isPtzMoveAction(std::uint32_t action)
{
    return action <= 7 || (action >= kPtzZoomIn && action <= kPtzFocusFar);
}

// These are the modes with a camera picture on screen. Menu, search, record, login and Did fall
// outside, and directionKey ignores direction keys in them.
bool showsComposedScreen(RecorderMode mode)
{
    return mode == RecorderMode::Live || mode == RecorderMode::Play || mode == RecorderMode::Sequence
           || mode == RecorderMode::Pip || mode == RecorderMode::Zoom || mode == RecorderMode::Freeze
           || mode == RecorderMode::Ptz;
}

// These are the modes that enterMode switches to one camera after saving the layout; only leaving
// one of them restores m_savedLayout. Freeze is absent because entering it keeps the division.
bool keepsSavedLayout(RecorderMode mode)
{
    return mode == RecorderMode::Sequence || mode == RecorderMode::Pip || mode == RecorderMode::Zoom
           || mode == RecorderMode::Ptz;
}

} // namespace

// The dwell is kept at 1 ms or more so the sequence loop in advance ends. The frame interval uses
// integer division: 25 fps gives 40 ms, 30 fps gives 33 ms, and rates above 1000 still give 1 ms.
RecorderScreen::RecorderScreen(const VideoOptions& options)
    : m_channels(options.channelCount()),
      m_sequenceDwellMs(std::max<std::uint32_t>(options.sequenceDwellMs, 1)),
      m_playKeyRewindSec(options.playKeyRewindSec),
      m_frameIntervalMs(std::max<std::uint32_t>(1000 / options.fps(), 1)),
      m_keyLockAtSec(options.keyLockAtSec)
{
    m_state.channels = m_channels;
    m_state.divisionTiles = defaultTiles();
    m_state.pipInset = 1;
    // alarmChannel is 1-based; 0 or a number above the channel count sets no alarm bit.
    if (options.alarmChannel >= 1 && static_cast<std::uint32_t>(options.alarmChannel) <= m_channels)
        m_state.channelStatus[options.alarmChannel - 1] |= kChannelAlarmBit;
    // A layout restored before any mode saved one is this default division, starting at channel 0.
    m_savedLayout = {m_state.divisionTiles, 0};
}

// 4 channels give 4 tiles, 8 channels give 9 (a 3x3 grid for eight cameras), and any other count
// gives 16.
std::uint8_t RecorderScreen::defaultTiles() const
{
    return m_channels == 4 ? 4 : (m_channels == 8 ? 9 : 16);
}

// This is the top-left camera of the division, or the only camera on a single-tile screen;
// enterMode carries it into sequence, PIP, zoom and PTZ.
std::uint8_t RecorderScreen::currentChannel() const
{
    return m_state.firstChannel;
}

KeyResult RecorderScreen::pressKey(std::uint16_t code)
{
    std::lock_guard lock(m_mutex);
    // A lock returns Locked rather than Ignored, so the caller can tell a refused key from one the
    // mode has no use for.
    if (m_state.keyLock)
        return KeyResult::Locked;
    return applyKey(code);
}

KeyResult RecorderScreen::applyKey(std::uint16_t code)
{
    const RecorderKey* key = findRecorderKey(code);
    if (!key)
        return KeyResult::Ignored;
    switch (key->action) {
    // The index is 0-based here, so 0x0305 selects channel index 4 (camera 5); channelKey ignores
    // indexes at or above the channel count.
    case KeyAction::Camera: return channelKey(code - 0x0301u);
    case KeyAction::Division4: return divisionKey(4);
    case KeyAction::Division9: return divisionKey(9);
    case KeyAction::Division16: return divisionKey(16);
    case KeyAction::Previous: return pageKey(-1);
    case KeyAction::Next: return pageKey(+1);
    case KeyAction::Sequence: return enterMode(RecorderMode::Sequence);
    case KeyAction::Pip: return enterMode(RecorderMode::Pip);
    case KeyAction::Zoom: return enterMode(RecorderMode::Zoom);
    case KeyAction::Freeze: return enterMode(RecorderMode::Freeze);
    case KeyAction::PtzMode: return enterMode(RecorderMode::Ptz);
    case KeyAction::Exit: return exitKey();
    case KeyAction::Play: return playKey();
    case KeyAction::RecordOn:
        // Works in every mode; only the manual-record bit of each word changes, and the alarm and
        // other bits stay.
        for (std::uint32_t i = 0; i < m_channels; ++i)
            m_state.channelStatus[i] |= kChannelManualRecordBit;
        return KeyResult::Applied;
    case KeyAction::Stop:
        // Clears manual recording in any mode, and only from play does it also return to live.
        for (std::uint32_t i = 0; i < m_channels; ++i)
            m_state.channelStatus[i] &= ~kChannelManualRecordBit;
        if (m_state.mode == RecorderMode::Play)
            leaveToLive();
        return KeyResult::Applied;
    case KeyAction::MoveLeft: return directionKey(-1, 0);
    case KeyAction::MoveUp: return directionKey(0, -1);
    case KeyAction::MoveRight: return directionKey(1, 0);
    case KeyAction::MoveDown: return directionKey(0, 1);
    case KeyAction::MoveUpLeft: return directionKey(-1, -1);
    case KeyAction::MoveUpRight: return directionKey(1, -1);
    case KeyAction::MoveDownRight: return directionKey(1, 1);
    case KeyAction::MoveDownLeft: return directionKey(-1, 1);
    case KeyAction::PlayForward:
    case KeyAction::PlayBackward:
    case KeyAction::Pause:
    case KeyAction::Slower:
    case KeyAction::Faster:
    case KeyAction::StepBackward:
    case KeyAction::StepForward:
    case KeyAction::JumpBackward:
    case KeyAction::JumpForward: return playbackKey(key->action);
    }
    // Reached only for an action value outside the enumerators the switch lists.
    return KeyResult::Ignored;
}

KeyResult RecorderScreen::channelKey(std::uint32_t index)
{
    if (index >= m_channels)
        return KeyResult::Ignored;
    const auto channel = static_cast<std::uint8_t>(index);
    // The mode decides what the camera key does: in PTZ it also retargets the PTZ camera, in zoom
    // it recentres the window at 500,500, and menu and the other unlisted modes refuse it.
    switch (m_state.mode) {
    case RecorderMode::Ptz:
        m_state.ptz.channel = channel;
        break;
    case RecorderMode::Zoom:
        m_state.zoomX = 500;
        m_state.zoomY = 500;
        break;
    case RecorderMode::Live:
    case RecorderMode::Play:
    case RecorderMode::Freeze:
        break;
    case RecorderMode::Sequence:
    case RecorderMode::Pip:
        // A camera key ends sequence and PIP with that camera on the full screen.
        m_state.mode = RecorderMode::Live;
        break;
    default:
        return KeyResult::Ignored;
    }
    // Every accepted camera key ends on one full-screen tile. In zoom and PTZ the mode stays, so a
    // later exit still restores the saved layout.
    m_state.divisionTiles = 1;
    m_state.firstChannel = channel;
    return KeyResult::Applied;
}

KeyResult RecorderScreen::divisionKey(std::uint8_t tiles)
{
    // The 9-way division needs only eight channels. On a 4-channel recorder both 9 and 16 are
    // refused; on 8 channels only 16 is.
    const std::uint32_t needed = tiles == 4 ? 4 : (tiles == 9 ? 8 : 16);
    if (m_channels < needed)
        return KeyResult::Ignored;
    if (m_state.mode != RecorderMode::Live && m_state.mode != RecorderMode::Play)
        return KeyResult::Ignored;
    if (m_state.divisionTiles == tiles) {
        // The same division key again shows the next group of cameras.
        const std::uint32_t next = m_state.firstChannel + tiles;
        // With 16 channels and 4 tiles, repeated presses give first channel 0, 4, 8, 12 and back
        // to 0; 8 channels with 9 tiles always stay at 0.
        m_state.firstChannel = static_cast<std::uint8_t>(next >= m_channels ? 0 : next);
    } else {
        m_state.divisionTiles = tiles;
        // Switching to another division, or from a single camera, starts at channel 0.
        m_state.firstChannel = 0;
    }
    return KeyResult::Applied;
}

KeyResult RecorderScreen::pageKey(int direction)
{
    if (m_state.mode != RecorderMode::Live && m_state.mode != RecorderMode::Play)
        return KeyResult::Ignored;
    const int tiles = m_state.divisionTiles;
    const int channels = static_cast<int>(m_channels);
    // The page count rounds up, and the current page is the one holding firstChannel. Example: 16
    // channels on one tile with first 3 gives pages 16 and page 3, so Next gives 4 and Previous
    // gives 2. Previous from page 0 gives (0 - 1 + 16) % 16 = 15; adding pages keeps the % operand
    // non-negative.
    const int pages = (channels + tiles - 1) / tiles;
    const int page = m_state.firstChannel / tiles;
    m_state.firstChannel = static_cast<std::uint8_t>(((page + direction + pages) % pages) * tiles);
    return KeyResult::Applied;
}

KeyResult RecorderScreen::enterMode(RecorderMode mode)
{
    if (m_state.mode == mode) {
        if (mode == RecorderMode::Freeze) {
            m_state.mode = RecorderMode::Live;  // the freeze key toggles
            return KeyResult::Applied;
        }
        if (mode == RecorderMode::Pip) {
            // PIP again: the next camera goes into the inset.
            std::uint8_t inset = m_state.pipInset;
            // Steps the inset forward with wrap-around and skips the full-screen camera: with 4
            // channels, first 2 and inset 1, the next inset is 3.
            do {
                inset = static_cast<std::uint8_t>((inset + 1) % m_channels);
            } while (inset == m_state.firstChannel);
            m_state.pipInset = inset;
            return KeyResult::Applied;
        }
        return KeyResult::Ignored;
    }
    // Other modes are entered only from live, so PIP from zoom, or zoom from play, is refused.
    if (m_state.mode != RecorderMode::Live)
        return KeyResult::Ignored;
    // Freeze keeps the division and saves nothing, which is why keepsSavedLayout leaves it out.
    if (mode == RecorderMode::Freeze) {
        m_state.mode = mode;
        return KeyResult::Applied;
    }
    // Saved before the screen is forced to one camera, so leaveToLive or startPlaybackLocked can
    // put the division back.
    m_savedLayout = {m_state.divisionTiles, m_state.firstChannel};
    const std::uint8_t channel = currentChannel();
    m_state.mode = mode;
    m_state.divisionTiles = 1;
    m_state.firstChannel = channel;
    switch (mode) {
    case RecorderMode::Sequence:
        m_sequenceElapsedMs = 0;
        break;
    case RecorderMode::Pip:
        // The inset starts at the next channel and wraps: on 16 channels, camera index 15 gets
        // inset 0.
        m_state.pipInset = static_cast<std::uint8_t>((channel + 1) % m_channels);
        break;
    case RecorderMode::Zoom:
        m_state.zoomX = 500;
        m_state.zoomY = 500;
        break;
    case RecorderMode::Ptz:
        m_state.ptz.channel = channel;
        break;
    default:
        break;
    }
    return KeyResult::Applied;
}

KeyResult RecorderScreen::exitKey()
{
    // Exit works from every other mode, including modes setMode entered, such as menu.
    if (m_state.mode == RecorderMode::Live)
        return KeyResult::Ignored;
    leaveToLive();
    return KeyResult::Applied;
}

void RecorderScreen::leaveToLive()
{
    // Only the single-camera modes restore the saved layout; leaving play, freeze or menu keeps
    // whatever division is on screen.
    if (keepsSavedLayout(m_state.mode)) {
        m_state.divisionTiles = m_savedLayout.tiles;
        m_state.firstChannel = m_savedLayout.first;
    }
    m_state.mode = RecorderMode::Live;
    // Stopping the PTZ action here means no held action keeps panning after the return to live.
    m_state.playbackStatus = 0;
    m_state.ptz.action = kPtzStop;
}

KeyResult RecorderScreen::playKey()
{
    if (m_state.mode == RecorderMode::Play) {
        // kPlayNormalSpeed on its own also clears the pause and backward bits, so Play in play
        // mode resumes forward at normal speed.
        m_state.playbackStatus = kPlayNormalSpeed;
        return KeyResult::Applied;
    }
    if (m_state.mode != RecorderMode::Live)
        return KeyResult::Ignored;
    // Starts m_playKeyRewindSec before the last valid live clock: with 30 s, a clock of 12:00:00
    // starts playback at 11:59:30. Before advance has seen a valid clock this base is 0, and the
    // position clamps to 0.
    startPlaybackLocked(m_lastLiveClockMs - static_cast<std::int64_t>(m_playKeyRewindSec) * 1000);
    return KeyResult::Applied;
}

void RecorderScreen::startPlaybackLocked(std::int64_t fromMs)
{
    // Runs with m_mutex held. startPlayback and setMode can arrive from sequence, PIP, zoom or
    // PTZ, so the saved layout is restored here as it is on exit.
    if (keepsSavedLayout(m_state.mode)) {
        m_state.divisionTiles = m_savedLayout.tiles;
        m_state.firstChannel = m_savedLayout.first;
    }
    m_state.mode = RecorderMode::Play;
    m_state.playbackMs = std::max<std::int64_t>(fromMs, 0);
    m_state.playbackStatus = kPlayNormalSpeed;
    m_state.ptz.action = kPtzStop;
    // Drops the sub-millisecond carry left by earlier playback so it cannot shift the new
    // position.
    m_playRemainderUs = 0;
}

KeyResult RecorderScreen::playbackKey(KeyAction action)
{
    if (m_state.mode != RecorderMode::Play)
        return KeyResult::Ignored;
    std::uint8_t& status = m_state.playbackStatus;
    // The speed is read before any change. setSpeed replaces the speed bits and clears pause but
    // keeps the backward bit, so Slower during backward play stays backward.
    const std::uint8_t speed = status & kPlaySpeedMask;
    auto setSpeed = [&status](std::uint8_t value) {
        status = static_cast<std::uint8_t>((status & ~kPlaySpeedMask & ~kPlayPauseBit) | value);
    };
    switch (action) {
    // Assigning the normal speed clears backward and pause in one step; PlayBackward, by contrast,
    // keeps the current speed.
    case KeyAction::PlayForward: status = kPlayNormalSpeed; break;
    case KeyAction::PlayBackward:
        status = static_cast<std::uint8_t>((status | kPlayBackwardBit) & ~kPlayPauseBit);
        break;
    case KeyAction::Pause: status ^= kPlayPauseBit; break;
    // Speeds clamp to 0..kPlayMaxSpeed, and a press that hits the limit still resumes playback.
    case KeyAction::Slower: setSpeed(speed > 0 ? speed - 1 : 0); break;
    case KeyAction::Faster: setSpeed(speed < kPlayMaxSpeed ? speed + 1 : kPlayMaxSpeed); break;
    case KeyAction::StepBackward:
        status |= kPlayPauseBit;
        // A step moves one frame interval (40 ms at 25 fps) and pauses; backward steps, like
        // backward jumps, stop at position 0.
        m_state.playbackMs = std::max<std::int64_t>(m_state.playbackMs - m_frameIntervalMs, 0);
        break;
    case KeyAction::StepForward:
        status |= kPlayPauseBit;
        m_state.playbackMs += m_frameIntervalMs;
        break;
    // Jumps leave pause and speed as they are.
    case KeyAction::JumpBackward: m_state.playbackMs = std::max<std::int64_t>(m_state.playbackMs - kPlayJumpMs, 0); break;
    case KeyAction::JumpForward: m_state.playbackMs += kPlayJumpMs; break;
    default: return KeyResult::Ignored;
    }
    return KeyResult::Applied;
}

KeyResult RecorderScreen::directionKey(int dx, int dy)
{
    if (m_state.mode == RecorderMode::Zoom) {
        // In zoom the direction keys pan the window 100 per press within 0..1000: from the centre,
        // five Right presses reach 1000, and a sixth changes nothing but still returns Applied.
        m_state.zoomX = std::clamp(m_state.zoomX + dx * kZoomWindowStep, 0, 1000);
        m_state.zoomY = std::clamp(m_state.zoomY + dy * kZoomWindowStep, 0, 1000);
        return KeyResult::Applied;
    }
    // Outside zoom, play and modes without a camera picture refuse direction keys. The other modes
    // step the PTZ camera 50 per press and leave ptz.channel unchanged.
    if (m_state.mode == RecorderMode::Play || !showsComposedScreen(m_state.mode))
        return KeyResult::Ignored;
    m_state.ptz.panX = std::clamp(m_state.ptz.panX + dx * kDirectionKeyStep, -kPanLimit, kPanLimit);
    m_state.ptz.panY = std::clamp(m_state.ptz.panY + dy * kDirectionKeyStep, -kPanLimit, kPanLimit);
    return KeyResult::Applied;
}

// Actions 0..7 step both axes by the table, so a diagonal moves 25 on each axis. Zoom stays in
// 0..10 and focus in -5..5, and any other action changes nothing.
void RecorderScreen::movePtz(std::uint32_t action)
{
    PtzState& ptz = m_state.ptz;
    if (action <= 7) {
        ptz.panX = std::clamp(ptz.panX + kDirections[action].dx * kPtzPanStep, -kPanLimit, kPanLimit);
        ptz.panY = std::clamp(ptz.panY + kDirections[action].dy * kPtzPanStep, -kPanLimit, kPanLimit);
    } else if (action == kPtzZoomIn) {
        ptz.zoom = std::min(ptz.zoom + 1, 10);
    } else if (action == kPtzZoomOut) {
        ptz.zoom = std::max(ptz.zoom - 1, 0);
    } else if (action == kPtzFocusNear) {
        ptz.focus = std::max(ptz.focus - 1, -5);
    } else if (action == kPtzFocusFar) {
        ptz.focus = std::min(ptz.focus + 1, 5);
    }
}

bool RecorderScreen::ptzAction(std::uint32_t channelIndex, std::uint32_t action)
{
    std::lock_guard lock(m_mutex);
    if (m_state.keyLock || channelIndex >= m_channels)
        return false;
    // Refused when the panel is locked, the channel is at or above the count, or the code is
    // neither stop nor a move.
    if (action != kPtzStop && !isPtzMoveAction(action))
        return false;
    // Retargets the PTZ camera in any mode without changing the mode. Zeroing m_ptzElapsedMs makes
    // the first repeat come a full 100 ms after the press; stop only records the action, so
    // advance stops repeating.
    m_state.ptz.channel = static_cast<std::uint8_t>(channelIndex);
    m_state.ptz.action = action;
    m_ptzElapsedMs = 0;
    if (action != kPtzStop)
        movePtz(action);  // a press moves at once; holding it keeps moving (advance)
    return true;
}

bool RecorderScreen::startPlayback(const vordel::DvrTime& from)
{
    // The time is checked before locking. Unlike the play key, a search starts playback from any
    // mode.
    if (!isValidDvrTime(from))
        return false;
    std::lock_guard lock(m_mutex);
    if (m_state.keyLock)
        return false;
    startPlaybackLocked(dvrTimeToEpochMs(from));
    return true;
}

void RecorderScreen::stopPlayback()
{
    std::lock_guard lock(m_mutex);
    if (m_state.mode == RecorderMode::Play)
        leaveToLive();
}

void RecorderScreen::setKeyLock(bool on)
{
    std::lock_guard lock(m_mutex);
    // This also clears a lock the timer set; the timer fires only once, so the cleared lock stays
    // off.
    m_state.keyLock = on;
}

void RecorderScreen::setChannelStatus(std::uint32_t channelIndex, std::uint32_t word)
{
    std::lock_guard lock(m_mutex);
    // Replaces the whole word, including the alarm bit and the manual-record bit.
    if (channelIndex < m_channels)
        m_state.channelStatus[channelIndex] = word;
}

void RecorderScreen::setMode(RecorderMode mode)
{
    std::lock_guard lock(m_mutex);
    // Play starts at the last live clock with no rewind, and live goes through leaveToLive. Any
    // other mode only changes the mode byte, leaving the division and the saved layout as they
    // are.
    if (mode == RecorderMode::Play) {
        startPlaybackLocked(m_lastLiveClockMs);
        return;
    }
    if (mode == RecorderMode::Live) {
        leaveToLive();
        return;
    }
    m_state.mode = mode;
}

void RecorderScreen::setPlaybackStatus(std::uint8_t status)
{
    std::lock_guard lock(m_mutex);
    // Outside play the byte is left unchanged.
    if (m_state.mode == RecorderMode::Play)
        m_state.playbackStatus = status;
}

void RecorderScreen::advance(std::uint32_t elapsedMs, const vordel::DvrTime& liveClock)
{
    std::lock_guard lock(m_mutex);
    // An invalid clock keeps the previous value, which the play key rewinds from.
    if (isValidDvrTime(liveClock))
        m_lastLiveClockMs = dvrTimeToEpochMs(liveClock);
    m_runningMs += elapsedMs;
    // A negative keyLockAtSec disables the timer. It fires once, when running time reaches the
    // limit: 10 s at 40 ms frames fires on the 250th advance.
    if (m_keyLockAtSec >= 0 && !m_keyLockTimerFired
        && m_runningMs >= static_cast<std::uint64_t>(m_keyLockAtSec) * 1000) {
        m_keyLockTimerFired = true;
        m_state.keyLock = true;
    }
    // Frozen pictures stop their animation because sceneMs stands still.
    if (m_state.mode != RecorderMode::Freeze)
        m_state.sceneMs += elapsedMs;
    if (m_state.mode == RecorderMode::Sequence) {
        m_sequenceElapsedMs += elapsedMs;
        // A loop rather than an if, so a long elapsedMs can switch more than once, and the
        // remainder carries over: a 2000 ms dwell at 40 ms frames switches every 50 frames.
        while (m_sequenceElapsedMs >= m_sequenceDwellMs) {
            m_sequenceElapsedMs -= m_sequenceDwellMs;
            m_state.firstChannel = static_cast<std::uint8_t>((m_state.firstChannel + 1) % m_channels);
        }
    }
    // Held PTZ motion runs in every mode, whether or not a sequence or playback is running.
    if (m_state.ptz.action != kPtzStop) {
        m_ptzElapsedMs += elapsedMs;
        while (m_ptzElapsedMs >= kPtzStepMs) {
            m_ptzElapsedMs -= kPtzStepMs;
            movePtz(m_state.ptz.action);
        }
    }
    if (m_state.mode == RecorderMode::Play)
        advancePlayback(elapsedMs);
}

void RecorderScreen::advancePlayback(std::uint32_t elapsedMs)
{
    const std::uint8_t status = m_state.playbackStatus;
    // A paused position stays put, and the sub-millisecond carry is kept for when playback
    // resumes.
    if (status & kPlayPauseBit)
        return;
    const int speed = std::min<int>(status & kPlaySpeedMask, kPlayMaxSpeed);
    std::uint64_t us = static_cast<std::uint64_t>(elapsedMs) * 1000;
    // Normal speed is 5; each step up doubles, each step down halves.
    if (speed > kPlayNormalSpeed)
        us <<= (speed - kPlayNormalSpeed);
    else
        us >>= (kPlayNormalSpeed - speed);
    // Worked at 40 ms frames: speed 6 gives 80 ms and speed 4 gives 20 ms. Speed 0 gives 40000 >>
    // 5 = 1250 µs, that is 1 ms plus 250 µs carried, so four frames add 5 ms.
    us += m_playRemainderUs;
    const auto ms = static_cast<std::int64_t>(us / 1000);
    m_playRemainderUs = static_cast<std::uint32_t>(us % 1000);
    // Backward playback stops at 0.
    if (status & kPlayBackwardBit)
        m_state.playbackMs = std::max<std::int64_t>(m_state.playbackMs - ms, 0);
    else
        m_state.playbackMs += ms;
}

StatusSnapshot RecorderScreen::snapshot() const
{
    std::lock_guard lock(m_mutex);
    // A copy taken under the lock, so a reader gets one consistent state.
    return m_state;
}

std::array<std::uint8_t, kFrameStatusBlockSize> RecorderScreen::statusBlock(const vordel::DvrTime& clock) const
{
    // Encodes outside the lock, working from the copy.
    return encodeStatusBlock(snapshot(), clock);
}

std::array<std::uint8_t, kFrameStatusBlockSize> RecorderScreen::encodeStatusBlock(const StatusSnapshot& s,
                                                                                  const vordel::DvrTime& clock)
{
    std::array<std::uint8_t, kFrameStatusBlockSize> out{};
    // In play the block carries the playback position instead of the clock; the time is written at
    // the start of the block with its reserved field zeroed.
    vordel::DvrTime shown = s.mode == RecorderMode::Play ? epochMsToDvrTime(s.playbackMs) : clock;
    shown.reserved = 0;
    shown.encodeTo(out.data());
    out[8] = static_cast<std::uint8_t>(s.mode);
    out[9] = s.divisionTiles;
    out[10] = s.firstChannel;
    // Byte 11 holds the PIP inset in PIP, the playback status in play, and 0 in any other mode.
    if (s.mode == RecorderMode::Pip)
        out[11] = s.pipInset;
    else if (s.mode == RecorderMode::Play)
        out[11] = s.playbackStatus;
    out[12] = s.keyLock ? 1 : 0;
    // From byte 20 each channel takes four bytes: 84 - 20 leaves 64 bytes, room for 16 words, and
    // the count is capped at kMaxChannels. Bytes 13..19 stay zero.
    const std::uint32_t channels = std::min(s.channels, kMaxChannels);
    for (std::uint32_t i = 0; i < channels; ++i)
        vordel::putU32(out.data() + 20 + 4 * i, s.channelStatus[i]);
    return out;
}

} // namespace dvrsim
