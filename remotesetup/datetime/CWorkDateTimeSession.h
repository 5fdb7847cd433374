/*
 * Adapts the session worker to DateTimeSession by forwarding each of the three calls unchanged and
 * returning the worker's result; only a reference is held, so the worker must outlive this object.
 */
#pragma once

#include "remotesetup/datetime/DateTimeSession.h"
#include "remotesetup/session/CWork.h"

namespace vordel::remotesetup {

// The date/time page's view of the session worker.
class CWorkDateTimeSession final : public DateTimeSession {
public:
    explicit CWorkDateTimeSession(CWork& work) : m_work(work) {}

    int writeDateTime(const DateTimePageData& page) override { return m_work.writeDateTime(page); }
    int requestClock(TimeRequestMode mode, const SetupTime& time) override { return m_work.requestClock(mode, time); }
    SetupTime recorderTime() const override { return m_work.recorderTime(); }

private:
    CWork& m_work;
};

} // namespace vordel::remotesetup
