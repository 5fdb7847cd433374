#pragma once

#include <cstddef>

// Field offsets inside the recorder's menu sections. Bytes not named here are
// carried: the control sends them back exactly as it read them (sections 3, 4
// and 5 excepted, which go back as the page's own image).
namespace vordel::remotesetup::layout {

// ChannelSetupTable (section 2): 16 entries of 112 bytes, entry n for camera n+1.
namespace channel {
inline constexpr std::size_t kEntrySize = 112;
inline constexpr std::size_t kEntries = 16;
inline constexpr std::size_t kTitle = 2;            // 14 bytes, carried
inline constexpr std::size_t kTitleSize = 14;
inline constexpr std::size_t kLiveDisplay = 30;     // 1 shown, 0 hidden (covert)
inline constexpr std::size_t kRecording = 31;       // 1 on
inline constexpr std::size_t kImageAdjust = 41;     // 4 bytes, carried
inline constexpr std::size_t kMotionSettings = 49;  // 3 bytes, carried
inline constexpr std::size_t kMotionMap = 57;       // 24 bytes, carried
inline constexpr std::size_t kPopup = 85;
inline constexpr std::size_t kPopupAlarm = 86;
inline constexpr std::size_t kPopupMotion = 87;
inline constexpr std::size_t kPopupDwell = 88;      // seconds 1..99
inline constexpr std::size_t kAlarmRelay = 105;
inline constexpr std::size_t kAlarmInputType = 106; // 0 NORMAL OPEN, 1 NORMAL CLOSE, 2 DISABLE
inline constexpr std::size_t kAlarmDuration = 107;  // seconds 5..99
} // namespace channel

// RecordConfigTable (section 3): 4 entries of 12 bytes, one per camera group.
namespace recordConfig {
inline constexpr std::size_t kEntrySize = 12;
inline constexpr std::size_t kEntries = 4;
inline constexpr std::size_t kLoadedFirst = 1;  // bytes 1..4 are loaded
inline constexpr std::size_t kLoadedCount = 4;
inline constexpr std::size_t kQuality = 2;      // 2 NORMAL, 3 HIGH, 4 HIGHEST
inline constexpr std::size_t kRate = 3;         // frames per second
} // namespace recordConfig

// ScheduleTable (section 4): 16 entries of 196 bytes, entry n for camera n+1.
namespace schedule {
inline constexpr std::size_t kEntrySize = 196;
inline constexpr std::size_t kEntries = 16;
inline constexpr std::size_t kFirstCell = 1;    // cell of day d, hour h at 1 + 24 d + h
inline constexpr std::size_t kCells = 168;
inline constexpr std::size_t kDays = 7;
inline constexpr std::size_t kHours = 24;
} // namespace schedule

// HolidayTable (section 5): 100 entries of 8 bytes.
namespace holiday {
inline constexpr std::size_t kEntrySize = 8;
inline constexpr std::size_t kEntries = 100;
inline constexpr std::size_t kYear = 1;   // 16-bit
inline constexpr std::size_t kMonth = 3;
inline constexpr std::size_t kDay = 4;
} // namespace holiday

// UserTable (section 13): 10 entries of 44 bytes.
namespace user {
inline constexpr std::size_t kEntrySize = 44;
inline constexpr std::size_t kEntries = 10;
inline constexpr std::size_t kUserId = 2;       // 10 bytes, carried
inline constexpr std::size_t kPassword = 14;    // 10 bytes, digits, zero-padded
inline constexpr std::size_t kFieldSize = 10;
} // namespace user

// SerialSetup (section 14), read only.
namespace serial {
inline constexpr std::size_t kMarker = 0;       // holds 8
inline constexpr std::size_t kBaud = 1;
inline constexpr std::size_t kDataLength = 2;
inline constexpr std::size_t kStopBits = 3;
inline constexpr std::size_t kParity = 4;
inline constexpr std::size_t kFlowControl = 5;
} // namespace serial

// SystemSetup (section 15).
namespace systemSetup {
inline constexpr std::size_t kSequenceInterval = 18;
inline constexpr std::size_t kPipInterval = 19;
inline constexpr std::size_t kSpotInterval = 20;
inline constexpr std::size_t kEventUpdateTime = 21;  // units of 10 s
inline constexpr std::size_t kBuzzerKey = 22;
inline constexpr std::size_t kBuzzerVideoLoss = 23;
inline constexpr std::size_t kBuzzerAlarm = 24;
inline constexpr std::size_t kBuzzerMotion = 25;
inline constexpr std::size_t kMenuTimeout = 30;      // 16-bit seconds
} // namespace systemSetup

// DateTimeSetup (section 17).
namespace dateTime {
inline constexpr std::size_t kBias = 1;           // signed 32-bit minutes
inline constexpr std::size_t kZoneIndex = 5;      // 0..84
inline constexpr std::size_t kDaylightSaving = 6;
inline constexpr std::size_t kPageFirst = 1;      // bytes 1..18 travel through the page
inline constexpr std::size_t kPageCount = 18;
} // namespace dateTime

// AudioSetup (section 19); a = audio channel 0..7.
namespace audio {
inline constexpr std::size_t kOutputLevel = 1;    // + a, signed byte
inline constexpr std::size_t kInputLevel = 9;     // + a
inline constexpr std::size_t kMicLevel = 17;
inline constexpr std::size_t kMicMute = 19;
inline constexpr std::size_t kInputMuteMask = 21; // 32-bit, bit a
inline constexpr std::size_t kOutputMuteMask = 25;
inline constexpr std::size_t kChannels = 8;
inline constexpr std::size_t kPageFirst = 1;      // bytes 1..28 travel through the page
inline constexpr std::size_t kPageCount = 28;
} // namespace audio

} // namespace vordel::remotesetup::layout
