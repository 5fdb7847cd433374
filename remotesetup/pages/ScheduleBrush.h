#pragma once

#include <array>
#include <cstdint>

namespace vordel::remotesetup {

// The four check boxes of the record schedule page that choose the brush.
enum class ScheduleBox : std::uint8_t { Alarm, Motion, Continuous, None };

// Which events a recorder type lets one hour combine.
enum class ScheduleFamily : std::uint8_t {
    MotionContinuous,  // types 2, 3 and 4: motion with continuous recording
    AlarmMotion,       // types 1 and 5: alarm with motion
    Other,             // any other type: only NONE changes the brush
};

ScheduleFamily scheduleFamilyOf(std::uint32_t recorderType);

// The record schedule page's brush: the mode code the operator paints with
// and the four boxes that choose it. The page checks and unchecks the boxes
// itself; the state of the boxes before a click decides the new brush, by the
// recorder type's family. A new brush is CONTINUOUS with only that box on.
class ScheduleBrush {
public:
    explicit ScheduleBrush(std::uint32_t recorderType = 0);

    // The operator clicked `box`.
    void click(ScheduleBox box);

    std::uint8_t code() const { return m_code; }
    bool checked(ScheduleBox box) const { return m_boxes[index(box)]; }
    ScheduleFamily family() const { return m_family; }

private:
    static constexpr std::size_t index(ScheduleBox box) { return static_cast<std::size_t>(box); }
    void set(ScheduleBox box, bool on) { m_boxes[index(box)] = on; }
    // The brush code of a box alone.
    static std::uint8_t codeOf(ScheduleBox box);
    // Only `box` on; brush `code`.
    void only(ScheduleBox box, std::uint8_t code);
    // A click in a family where `alone` stands alone and the other two event
    // boxes combine (their codes add up).
    void clickInFamily(ScheduleBox box, bool wasOn, ScheduleBox alone);

    ScheduleFamily m_family;
    std::uint8_t m_code = 1;
    std::array<bool, 4> m_boxes{false, false, true, false};
};

} // namespace vordel::remotesetup
