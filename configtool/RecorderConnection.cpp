/*
 * Wraps one setup session with a recorder. open builds a CWork worker over an NsmgSetupLink and
 * pumps the message window until the menu information arrives or the session fails, logging each
 * state the worker passes and each apply result; the failure kind is then chosen from which states
 * were reached. snapshot copies the loaded menu sections, and writePage puts a page's sections
 * into the worker, calls the page's write and waits for its apply notices. The worker advances
 * only while m_window is pumped.
 */
#include "configtool/RecorderConnection.h"

#include "configtool/PageCatalog.h"
#include "remotesetup/menu/MenuSection.h"
#include "remotesetup/session/NsmgSetupLink.h"
#include "configtool/SystemPages.h"

#include <algorithm>

namespace vordel::configtool {

using remotesetup::SetupSessionState;
using State = SetupSessionState;

std::string_view failureWord(SiteFailure failure)
{
    switch (failure) {
    case SiteFailure::None: return "ok";
    case SiteFailure::Unreachable: return "unreachable";
    case SiteFailure::Refused: return "refused";
    case SiteFailure::NoAnswer: return "no answer";
    case SiteFailure::Dropped: return "dropped";
    case SiteFailure::NotTried: return "not tried";
    }
    // Reached only for a value outside the listed enumerators.
    return "failed";
}

std::string RecorderConnection::Result::describe(const SiteAddress& site) const
{
    return site.label + ": " + std::string(failureWord(failure)) + ": " + reason;
}

RecorderConnection::RecorderConnection(std::chrono::milliseconds timeout) : m_timeout(timeout) {}

RecorderConnection::~RecorderConnection()
{
    close();
}

void RecorderConnection::close()
{
    if (m_work) {
        m_work->close();
        m_work.reset();
    }
    // Pumping once lets messages the close leaves queued be handled now rather than during a later
    // wait.
    m_window.pump();
}

// m_states is the history since open, so this asks whether a state ever occurred, not whether it
// holds now.
bool RecorderConnection::reached(State state) const
{
    return std::find(m_states.begin(), m_states.end(), state) != m_states.end();
}

bool RecorderConnection::loggedIn() const
{
    return m_work && m_work->state() == State::LoggedIn;
}

RecorderConnection::Result RecorderConnection::open(const SiteAddress& site)
{
    // Closing and clearing the logs first lets a connection be reopened without an old session's
    // states steering the failure choice.
    close();
    m_states.clear();
    m_applyResults.clear();
    remotesetup::CWorkConfig config;
    // The observers capture this, so the worker must not outlive the connection; close and the
    // destructor reset it.
    config.trace = [this](std::string_view text) { m_traces += text; };
    config.stateObserver = [this](State state) { m_states.push_back(state); };
    config.applyObserver = [this](std::uint32_t result) { m_applyResults.push_back(result); };
    const remotesetup::SessionRecord record(site.host, site.port, site.user, site.password.value_or(""));
    m_work = std::make_unique<remotesetup::CWork>(m_window, nullptr, record,
                                                  std::make_unique<remotesetup::NsmgSetupLink>(), config);
    // A zero from connect means the link never started, before any state change.
    if (m_work->connect() == 0)
        return {SiteFailure::Unreachable, "the link library did not accept " + site.endpoint()};

    // settled is false only when the timeout passed.
    const bool settled = m_window.pumpUntil(
        [&] { return m_work->menuReady() || reached(State::Failed) || reached(State::Closing); }, m_timeout);
    // Success needs the menu ready and the session still logged in, since the state may have moved
    // on.
    if (m_work->menuReady() && m_work->state() == State::LoggedIn) {
        m_work->readMenuInformation();
        return {};
    }
    // Whole seconds, truncated: 2500 ms prints "2 s".
    const auto seconds = std::to_string(m_timeout.count() / 1000) + " s";
    if (!settled) {
        if (reached(State::LoggedIn))
            return {SiteFailure::NoAnswer, "the menu information did not arrive within " + seconds};
        return {SiteFailure::NoAnswer, "no login answer within " + seconds};
    }
    // Kinds come from the furthest state reached: logged in but no menu is Dropped, a version
    // followed by Failed is a refused login, only connected is Unreachable.
    if (reached(State::LoggedIn))
        return {SiteFailure::Dropped, "the link closed before the menu information arrived"};
    if (reached(State::VersionReceived) && reached(State::Failed))
        return {SiteFailure::Refused, "login refused for user \"" + site.user + "\""};
    if (reached(State::Connected))
        return {SiteFailure::Unreachable, "the connection closed during the login"};
    return {SiteFailure::Unreachable, "no connection to " + site.endpoint()};
}

bool RecorderConnection::openReporting(const SiteAddress& site, std::ostream& err)
{
    const Result opened = open(site);
    if (!opened.ok())
        err << "vordel-config: " << opened.describe(site) << "\n";
    return opened.ok();
}

MenuSnapshot RecorderConnection::snapshot(bool withPasswords) const
{
    MenuSnapshot snapshot;
    if (!m_work)
        return snapshot;
    const remotesetup::SessionRecord& record = m_work->sessionRecord();
    // The profile comes from the session record, so a push compares the recorder's own type,
    // channel count and video standard.
    snapshot.profile = {record.recorderType(), record.channelCount(), record.videoStandard()};
    snapshot.passwordsIncluded = withPasswords;
    const remotesetup::MenuInformation& menu = m_work->menuInformation();
    for (const remotesetup::MenuSection& info : remotesetup::kMenuSections)
        if (menu.allocated() && menu.loaded(info.number)) {
            const auto bytes = menu.section(info.number);
            snapshot.sections[info.number].assign(bytes.begin(), bytes.end());
        }
    if (!withPasswords)
        systemPages::clearPasswords(snapshot);
    return snapshot;
}

std::vector<std::uint32_t> RecorderConnection::missingSections() const
{
    std::vector<std::uint32_t> missing;
    for (const remotesetup::MenuSection& info : remotesetup::kMenuSections)
        if (!m_work || !m_work->menuInformation().allocated() || !m_work->menuInformation().loaded(info.number))
            missing.push_back(info.number);
    return missing;
}

RecorderConnection::Result RecorderConnection::sessionEnded(const std::string& what) const
{
    // Order matters: a closing link is Dropped even when an apply result was 0; otherwise any zero
    // result means the recorder refused.
    if (reached(State::Closing))
        return {SiteFailure::Dropped, "the link closed " + what};
    if (std::count(m_applyResults.begin(), m_applyResults.end(), 0u) != 0)
        return {SiteFailure::Refused, "the recorder rejected " + what};
    return {SiteFailure::Dropped, "the session ended " + what};
}

RecorderConnection::Result RecorderConnection::writePage(const PageCodec& page, const MenuSnapshot& image)
{
    const std::string what = "the " + std::string(page.name) + " page";
    m_window.pump();  // a link that closed meanwhile says so before the write waits on it
    if (!loggedIn())
        return sessionEnded("before " + what);
    // Every written section must be in the image and accepted by the worker before the page's
    // write is called.
    for (const WrittenSection& part : page.written) {
        if (!image.has(part.section))
            return {SiteFailure::Refused, "section " + std::to_string(part.section) + " is not in the document"};
        if (!m_work->replaceSection(part.section, image.section(part.section)))
            return {SiteFailure::Refused,
                    "section " + std::to_string(part.section) + " did not arrive whole from this recorder"};
    }
    // Marks where this page's apply results start, so earlier results do not count.
    const std::size_t before = m_applyResults.size();
    // Only a return of 1 counts as the write being taken.
    if (page.write(*m_work) != 1) {
        m_window.pump();
        if (!loggedIn())
            return sessionEnded("while writing " + what);
        return {SiteFailure::Refused, "the recorder did not take " + what};
    }
    return waitForApplies(page, before);
}

RecorderConnection::Result RecorderConnection::waitForApplies(const PageCodec& page, std::size_t before)
{
    const std::string what = "the " + std::string(page.name) + " page";
    // With before 3 and applies 2 the wait ends at 5 results; with applies 0 it is answered at
    // once.
    const auto answered = [&] { return m_applyResults.size() >= before + static_cast<std::size_t>(page.applies); };
    m_window.pumpUntil([&] { return answered() || !loggedIn(); }, m_timeout);
    // Only results from this page are checked; a 0 among them is a rejection even when the
    // expected count arrived.
    const bool rejected =
        std::any_of(m_applyResults.begin() + static_cast<std::ptrdiff_t>(before), m_applyResults.end(),
                    [](std::uint32_t result) { return result == 0; });
    if (rejected) {
        m_window.pump();
        return {SiteFailure::Refused, "the recorder rejected " + what};
    }
    if (answered())
        return {};
    // Separates a session that ended during the wait from a plain timeout.
    if (!loggedIn())
        return sessionEnded("while writing " + what);
    return {SiteFailure::NoAnswer, "no apply answer for " + what + " within " +
                                       std::to_string(m_timeout.count() / 1000) + " s"};
}

} // namespace vordel::configtool
