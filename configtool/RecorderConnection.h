#pragma once

#include "configtool/MenuSnapshot.h"
#include "configtool/SiteAddress.h"
#include "platform/TestWindow.h"
#include "remotesetup/session/CWork.h"

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vordel::configtool {

struct PageCodec;

// Why a recorder could not be used.
enum class SiteFailure {
    None,
    Unreachable,  // no connection, or it closed before the login was answered
    Refused,      // the recorder refused the login or a page
    NoAnswer,     // nothing decisive within the time limit
    Dropped,      // the link closed after the login
    NotTried,     // the tool had no password for it
};

// "ok", "unreachable", "refused", "no answer", "dropped", "not tried".
std::string_view failureWord(SiteFailure failure);

// One setup session with one recorder, run on the calling thread: the setup
// worker over the link library, with a message window the calling thread
// pumps while it waits. Not for use from two threads.
class RecorderConnection {
public:
    struct Result {
        SiteFailure failure = SiteFailure::None;
        std::string reason;  // for people; never holds the password
        bool ok() const { return failure == SiteFailure::None; }
        // "LABEL: WORD: REASON" for a failure.
        std::string describe(const SiteAddress& site) const;
    };

    explicit RecorderConnection(std::chrono::milliseconds timeout);
    ~RecorderConnection();
    RecorderConnection(const RecorderConnection&) = delete;
    RecorderConnection& operator=(const RecorderConnection&) = delete;

    // Connects, logs in and reads the menu information. `site.password` must be set.
    Result open(const SiteAddress& site);
    // open(), writing "vordel-config: LABEL: WORD: REASON" to `err` when it fails.
    bool openReporting(const SiteAddress& site, std::ostream& err);
    // The recorder's profile and every section that arrived whole; account
    // passwords only when `withPasswords`.
    MenuSnapshot snapshot(bool withPasswords) const;
    // Sections that did not arrive whole.
    std::vector<std::uint32_t> missingSections() const;

    // Puts the page's sections of `image` into the worker's buffers, writes
    // the page as the setup page does and waits for the recorder's apply
    // answers. A refusal or a dropped link ends the session.
    Result writePage(const PageCodec& page, const MenuSnapshot& image);
    bool loggedIn() const;

    // Ends the session (nothing when none is open).
    void close();

private:
    Result waitForApplies(const PageCodec& page, std::size_t before);
    Result sessionEnded(const std::string& what) const;
    bool reached(remotesetup::SetupSessionState state) const;

    std::chrono::milliseconds m_timeout;
    platform::TestWindow m_window;
    std::unique_ptr<remotesetup::CWork> m_work;
    std::vector<remotesetup::SetupSessionState> m_states;  // window thread only
    std::vector<std::uint32_t> m_applyResults;            // window thread only
    std::string m_traces;                                  // window thread only
};

} // namespace vordel::configtool
