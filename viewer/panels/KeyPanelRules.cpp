/*
 * Sets the enabled and toggle states of the key panel's buttons from the recorder's status. update
 * marks the video and channel-flag toggles, then applies the channel count, then the mode table.
 * That order lets a mode row disable keys the count enabled, while Keep cells leave the count's
 * choice in place. Buttons come from the caller's lookup, and any button it does not return is
 * skipped.
 */
#include "viewer/panels/KeyPanelRules.h"

#include "viewer/buttons/ImageButton.h"

#include <array>
#include <initializer_list>

namespace viewer {
namespace {

// One cell of the mode table: leave, enable, disable, or switch the toggle on.
enum class Cell { Keep, On, Off, ToggleOn };

// The keys of the mode table in column order after the channel and division keys.
constexpr std::array<std::uint32_t, 11> kModeColumns{
    KeyPanelRules::kChannelFlag, KeyPanelRules::kPlay,  KeyPanelRules::kStop,       KeyPanelRules::kKey0106,
    KeyPanelRules::kSequence,    KeyPanelRules::kPip,   KeyPanelRules::kFreezeExit, KeyPanelRules::kZoom,
    KeyPanelRules::kVideo,       KeyPanelRules::kKey0113, KeyPanelRules::kKey0114};

// Holds one mode's settings: a single cell for all sixteen channel keys, one for all three
// division keys, and one for each key in kModeColumns order.
struct ModeRow {
    Cell channels;
    Cell divisions;
    std::array<Cell, 11> keys;
};

constexpr Cell K = Cell::Keep;
constexpr Cell E = Cell::On;
constexpr Cell D = Cell::Off;
constexpr Cell T = Cell::ToggleOn;

const ModeRow* rowFor(std::uint8_t mode)
{
    static constexpr ModeRow kLive{K, K, {E, E, E, E, E, E, D, E, E, E, E}};
    static constexpr ModeRow kPlay{K, K, {D, D, K, D, D, D, D, D, E, K, K}};
    static constexpr ModeRow kLocked{D, D, {D, D, D, D, D, D, D, D, E, D, D}};  // menu, search, login
    static constexpr ModeRow kSequence{D, D, {D, D, D, D, T, D, D, D, E, D, D}};
    static constexpr ModeRow kPipMode{D, D, {D, D, D, D, D, T, D, D, E, D, D}};
    static constexpr ModeRow kZoomMode{K, D, {D, D, D, D, D, D, D, T, E, K, K}};
    static constexpr ModeRow kFreeze{K, D, {D, D, D, D, D, D, E, D, D, K, K}};
    static constexpr ModeRow kPtz{K, D, {D, D, D, D, D, D, D, D, E, K, K}};
    static constexpr ModeRow kDid{E, E, {D, D, D, E, D, D, D, D, E, D, D}};
    // Modes without a row return null, and applyMode then leaves every key as it is.
    switch (mode) {
    case 0: return &kLive;
    case 1: return &kPlay;
    case 2: case 7: case 10: return &kLocked;
    case 3: return &kSequence;
    case 4: return &kPipMode;
    case 5: return &kZoomMode;
    case 6: return &kFreeze;
    case 8: return &kPtz;
    case 15: return &kDid;
    default: return nullptr;
    }
}

void apply(ImageButton* button, Cell cell)
{
    if (!button)
        return;
    switch (cell) {
    case Cell::Keep: break;
    case Cell::On: button->enable(true); break;
    case Cell::Off: button->enable(false); break;
    // ToggleOn only sets the toggle; the button's enabled state stays as it was.
    case Cell::ToggleOn: button->setToggleState(true); break;
    }
}

void enableRange(const KeyPanelRules::Lookup& lookup, int first, int last, bool on)
{
    for (int n = first; n <= last; ++n) {
        if (ImageButton* button = lookup(KeyPanelRules::channelKey(n)))
            button->enable(on);
    }
}

} // namespace

void KeyPanelRules::update(const Lookup& lookup, std::uint32_t channelCount, const FrameStatusBlock& status,
                           bool displayEnabled)
{
    if (!displayEnabled) {
        // Only a disabled display changes the video toggle; an enabled display leaves its state
        // alone.
        if (ImageButton* video = lookup(kVideo))
            video->setToggleState(true);
    }
    if (ImageButton* flag = lookup(kChannelFlag))
        flag->setToggleState(status.anyChannelFlagged(channelCount));
    applyChannelCount(lookup, channelCount);
    applyMode(lookup, status.mode);
}

void KeyPanelRules::applyChannelCount(const Lookup& lookup, std::uint32_t channelCount)
{
    // Other channel counts change no channel or division key.
    if (channelCount != 4 && channelCount != 8 && channelCount != 16)
        return;
    // For 8 channels, keys 1 to 8 and divisions A and B are enabled, while keys 9 to 16 and
    // division C are disabled.
    enableRange(lookup, 1, 4, true);
    enableRange(lookup, 5, 8, channelCount >= 8);
    enableRange(lookup, 9, 16, channelCount == 16);
    apply(lookup(kDivisionA), Cell::On);
    apply(lookup(kDivisionB), channelCount >= 8 ? Cell::On : Cell::Off);
    apply(lookup(kDivisionC), channelCount == 16 ? Cell::On : Cell::Off);
}

void KeyPanelRules::applyMode(const Lookup& lookup, std::uint8_t mode)
{
    const ModeRow* row = rowFor(mode);
    if (!row)
        return;
    // In mode 5 the channel keys keep what applyChannelCount gave them, while all division keys
    // are turned off.
    for (int n = 1; n <= 16; ++n)
        apply(lookup(channelKey(n)), row->channels);
    for (std::uint32_t id : {kDivisionA, kDivisionB, kDivisionC})
        apply(lookup(id), row->divisions);
    for (std::size_t i = 0; i < kModeColumns.size(); ++i)
        apply(lookup(kModeColumns[i]), row->keys[i]);
}

} // namespace viewer
