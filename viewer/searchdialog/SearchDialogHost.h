#pragma once

#include "common/DvrTime.h"
#include "viewer/session/TimeManager.h"

#include <QString>

#include <string_view>

namespace viewer {

// What the search dialog needs from its view: the three requests, the status
// line, the caption file, the recorder's time rules and the login state.
// Called on the view's window thread only.
class SearchDialogHost {
public:
    virtual ~SearchDialogHost() = default;

    // True while the session is logged in (requests are sent only then).
    virtual bool searchLoggedIn() const = 0;
    // Event list request (type 20) for a month; false when not sent.
    virtual bool sendEventListRequest(int year, int month) = 0;
    // Record list request (type 20, records); false when not sent.
    virtual bool sendRecordListRequest() = 0;
    // Search request (type 5): the recorder plays back from `time` (recorder time).
    virtual bool sendPlayFromTime(const vordel::DvrTime& time) = 0;
    // Adds a text to the view's status line.
    virtual void addStatusText(std::string_view text) = 0;
    // The caption of `key` in `section` of the caption file, else `key`.
    virtual QString caption(std::string_view section, std::string_view key) const = 0;
    // The recorder's current time-zone and daylight rules.
    virtual TimeManager timeRules() const = 0;
};

} // namespace viewer
