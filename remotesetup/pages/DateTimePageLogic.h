#pragma once

#include "remotesetup/datetime/CWorkDateTimeSession.h"
#include "remotesetup/datetime/DateTimePageModel.h"
#include "remotesetup/pages/SetupPageLogic.h"

#include <cstdint>
#include <optional>

namespace vordel::remotesetup {

// Caption numbers of the date/time page.
namespace dateTimeCaption {
inline constexpr std::uint16_t kCurrentDateTime = 129;  // "▶  CURRENT DATE/TIME"
inline constexpr std::uint16_t kDvrTime = 130;          // "▶  DVR TIME"
inline constexpr std::uint16_t kDst = 131;              // "DST"
inline constexpr std::uint16_t kTimeZone = 132;         // "▶  TIME ZONE"
} // namespace dateTimeCaption

// The date/time page on the page contract: the date/time section is read
// into the page buffer and handed to the DateTimePageModel, which keeps the
// zone, the daylight-saving switch and the shown recorder time and runs the
// clock thread against the session's worker. UPDATE writes the section
// through the model (then sets the recorder's clock); the recorder's apply
// answer decides what the page says, as on every page.
//
// The clock thread uses the worker: it is stopped before a new fill and
// whenever the session ends (stopClock()), before the worker goes.
class DateTimePageLogic final : public SetupPageLogic {
public:
    // `listener` is told the clock thread's events (on that thread).
    DateTimePageLogic(PageSession& session, DateTimePageModel::Listener listener, DateTimePageParts parts = {});
    ~DateTimePageLogic() override;

    DateTimePageModel& model() { return m_model; }
    const DateTimePageModel& model() const { return m_model; }
    // Ends the clock thread and lets go of the worker.
    void stopClock();

protected:
    int readPage(const CWork& worker) override;
    // Gives the model the section and the worker; starts the clock thread.
    void loadWorkingCopy() override;
    // The model holds the page's values; its UPDATE commits them.
    void commitWorkingCopy() override {}
    int writePage(CWork& worker) override;

private:
    DateTimePageData m_data;
    std::optional<CWorkDateTimeSession> m_worker;  // what the clock thread talks to
    const CWork* m_filledFrom = nullptr;
    DateTimePageModel m_model;                     // after m_worker: its thread stops first
};

} // namespace vordel::remotesetup
