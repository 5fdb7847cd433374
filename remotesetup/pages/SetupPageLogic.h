#pragma once

#include "remotesetup/pages/ApplyTracker.h"
#include "remotesetup/pages/PageResult.h"
#include "remotesetup/pages/PageSession.h"

#include <functional>
#include <string>

namespace vordel::remotesetup {

// The contract every configuration page follows, without widgets:
//
// - fill(): the worker copies the page's part of the menu information into
//   the page data buffer, the buffer is copied into the working copy, the
//   modified flag is cleared (UPDATE off). Runs whenever new menu
//   information arrives.
// - userChanged(): the operator's first change sets the modified flag (UPDATE
//   on); changes the page makes itself inside a Loading scope do not count.
// - update(): the working copy goes into the page data buffer and the worker
//   writes it; the modified flag is cleared. The page then waits for the
//   recorder's apply answer(s): Complete only when every one accepted.
//   Nothing is written without a logged-in session or for a section the
//   recorder did not deliver whole.
//
// A page class derives from this (usually through MenuPageLogic) and adds its
// conversions on the working copy. Window thread only.
class SetupPageLogic : private ApplyListener {
public:
    explicit SetupPageLogic(PageSession& session);
    virtual ~SetupPageLogic();
    SetupPageLogic(const SetupPageLogic&) = delete;
    SetupPageLogic& operator=(const SetupPageLogic&) = delete;

    // Reads the page from the logged-in session; false (result NoData, UPDATE
    // off) when there is none or the recorder did not deliver the page whole.
    bool fill();
    bool hasData() const { return m_hasData; }
    const SessionFacts& facts() const { return m_facts; }

    // An operator's change: sets the modified flag unless loading.
    void userChanged();
    bool modified() const { return m_modified; }

    // While one exists, changes are the page's own (showing values).
    class Loading {
    public:
        explicit Loading(SetupPageLogic& logic) : m_logic(logic) { ++m_logic.m_loading; }
        ~Loading() { --m_logic.m_loading; }
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;

    private:
        SetupPageLogic& m_logic;
    };
    bool loading() const { return m_loading > 0; }

    // UPDATE can be pressed: modified, with data, while logged in.
    bool updateAllowed() const;
    // UPDATE: commits the working copy and writes it. Returns the result now
    // shown (Sending, NotSent, NotConnected or NoData).
    PageResult update();

    // The session ended (DISCONNECT, link closed, refusal): UPDATE off; a
    // write still waiting ends as LinkEnded.
    void sessionEnded();

    PageResult result() const { return m_result; }
    // The text shown for result(); pages may word their own.
    std::u16string resultText() const { return textFor(m_result); }

    // Called whenever result(), modified() or updateAllowed() may have changed.
    void setChangeObserver(std::function<void()> observer) { m_observer = std::move(observer); }

protected:
    PageSession& session() { return m_session; }

    // The worker's read of this page into the page data buffer (1 = done).
    virtual int readPage(const CWork& worker) = 0;
    // Copies the page data buffer into the working copy (fill).
    virtual void loadWorkingCopy() = 0;
    // Copies the working copy into the page data buffer (UPDATE).
    virtual void commitWorkingCopy() = 0;
    // The worker's write of the page data buffer (its send result).
    virtual int writePage(CWork& worker) = 0;
    // Apply notices one write sends, each answered by the recorder.
    virtual int applyNotices() const { return 1; }
    // Runs at UPDATE before the working copy is committed: a page whose own
    // checks find nothing to send says why (setResult) and returns false;
    // nothing is written.
    virtual bool readyToWrite() { return true; }
    // The text for a result; by default pageResultText().
    virtual std::u16string textFor(PageResult result) const;

    void setResult(PageResult result);
    // Drops the operator's change without writing (UPDATE off), for a page
    // whose UPDATE finds nothing to send.
    void clearModified();

private:
    void applyFinished(ApplyOutcome outcome) override;
    void changed();

    PageSession& m_session;
    SessionFacts m_facts;
    bool m_hasData = false;
    bool m_modified = false;
    bool m_sessionLive = false;
    int m_loading = 0;
    int m_writesWaiting = 0;
    PageResult m_result = PageResult::None;
    std::function<void()> m_observer;
};

} // namespace vordel::remotesetup
