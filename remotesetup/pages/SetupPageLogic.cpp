/*
 * Implements the page life cycle without widgets. fill reads the page through the logged-in worker
 * into the working copy, and the operator's first change sets the modified flag. update commits
 * the working copy and writes it, and the recorder's apply answers come back through the tracker
 * as applyFinished. m_writesWaiting counts writes whose answers are still due, so Complete is
 * shown only once all of them have been accepted. Each state change calls the observer.
 */
#include "remotesetup/pages/SetupPageLogic.h"

#include "remotesetup/session/CWork.h"

namespace vordel::remotesetup {

SetupPageLogic::SetupPageLogic(PageSession& session) : m_session(session) {}

SetupPageLogic::~SetupPageLogic()
{
    // Unregisters from the apply tracker so it holds no reference to this page once it is
    // destroyed.
    m_session.applyTracker().forget(*this);
}

bool SetupPageLogic::fill()
{
    CWork* worker = m_session.loggedInWorker();
    m_facts = m_session.facts();
    // readPage runs only when there is a worker; a 0 from it leaves m_hasData false and the
    // working copy as it was.
    m_hasData = worker != nullptr && readPage(*worker) != 0;
    m_sessionLive = worker != nullptr;
    if (m_hasData)
        loadWorkingCopy();
    m_modified = false;
    m_result = m_hasData ? PageResult::None : PageResult::NoData;
    changed();
    return m_hasData;
}

void SetupPageLogic::userChanged()
{
    // Changes made inside a Loading scope, and every change after the first, notify no one.
    if (loading() || m_modified)
        return;
    m_modified = true;
    changed();
}

bool SetupPageLogic::updateAllowed() const
{
    return m_modified && m_hasData && m_sessionLive;
}

PageResult SetupPageLogic::update()
{
    // Cleared first, so UPDATE goes off even when nothing is written.
    m_modified = false;
    CWork* worker = m_session.loggedInWorker();
    if (!m_hasData) {
        setResult(PageResult::NoData);
        return m_result;
    }
    if (!worker || !m_sessionLive) {
        setResult(PageResult::NotConnected);
        return m_result;
    }
    if (!readyToWrite()) {
        changed();
        return m_result;
    }
    commitWorkingCopy();
    if (writePage(*worker) == 0) {
        setResult(PageResult::NotSent);
        return m_result;
    }
    // Counted per write: a second UPDATE while the first is still waiting raises the count to 2,
    // and Complete then needs both answers.
    ++m_writesWaiting;
    m_session.applyTracker().expect(*this, applyNotices());
    setResult(PageResult::Sending);
    return m_result;
}

void SetupPageLogic::sessionEnded()
{
    m_sessionLive = false;
    if (m_writesWaiting > 0) {
        // The tracker tells LinkEnded when the window ends the session; a page
        // told first does not wait for it.
        m_session.applyTracker().forget(*this);
        m_writesWaiting = 0;
        m_result = PageResult::LinkEnded;
    }
    changed();
}

void SetupPageLogic::applyFinished(ApplyOutcome outcome)
{
    if (m_writesWaiting > 0)
        --m_writesWaiting;
    switch (outcome) {
    case ApplyOutcome::Refused:
        setResult(PageResult::Refused);
        return;
    case ApplyOutcome::LinkEnded:
        setResult(PageResult::LinkEnded);
        return;
    case ApplyOutcome::Accepted:
        // An earlier write may have been refused or cut off: keep saying so.
        if (m_writesWaiting == 0 && m_result == PageResult::Sending)
            setResult(PageResult::Complete);
        return;
    }
}

std::u16string SetupPageLogic::textFor(PageResult result) const
{
    return std::u16string(pageResultText(result));
}

void SetupPageLogic::setResult(PageResult result)
{
    m_result = result;
    changed();
}

void SetupPageLogic::clearModified()
{
    m_modified = false;
    changed();
}

void SetupPageLogic::changed()
{
    if (m_observer)
        m_observer();
}

} // namespace vordel::remotesetup
