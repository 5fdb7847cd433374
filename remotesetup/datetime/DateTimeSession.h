#pragma once

#include "remotesetup/menu/DateTimePageData.h"
#include "remotesetup/session/SetupPackets.h"

namespace vordel::remotesetup {

// What the date/time page needs of the session worker: its section write and
// the clock exchange. CWorkDateTimeSession forwards to the real worker.
class DateTimeSession {
public:
    virtual ~DateTimeSession() = default;

    // Writes the date/time section from the page buffer and sends its apply
    // code; the worker's result (0 when not logged in). UI thread.
    virtual int writeDateTime(const DateTimePageData& page) = 0;
    // Marks the stored clock reply invalid and sends a clock request (a year of
    // 1900 or less sends the PC's local time). Any thread.
    virtual int requestClock(TimeRequestMode mode, const SetupTime& time) = 0;
    // The recorder's last clock reply, or a time with year 1900 while none is valid. Any thread.
    virtual SetupTime recorderTime() const = 0;
};

} // namespace vordel::remotesetup
