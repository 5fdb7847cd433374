#include "remotesetup/pages/DateTimePageLogic.h"

namespace vordel::remotesetup {

DateTimePageLogic::DateTimePageLogic(PageSession& session, DateTimePageModel::Listener listener,
                                     DateTimePageParts parts)
    : SetupPageLogic(session), m_model(std::move(listener), std::move(parts))
{
}

DateTimePageLogic::~DateTimePageLogic()
{
    stopClock();
}

void DateTimePageLogic::stopClock()
{
    m_model.stopClock();
    m_worker.reset();
    m_filledFrom = nullptr;
}

int DateTimePageLogic::readPage(const CWork& worker)
{
    // A new session (or none): the old clock must not outlive its worker.
    stopClock();
    m_filledFrom = &worker;
    return worker.readDateTime(m_data);
}

void DateTimePageLogic::loadWorkingCopy()
{
    CWork* worker = session().loggedInWorker();
    if (worker == nullptr || worker != m_filledFrom)
        return;
    m_worker.emplace(*worker);
    m_model.fill(m_data, &*m_worker);
}

int DateTimePageLogic::writePage(CWork& worker)
{
    // The model writes through the worker it was filled with; any other
    // worker means a session this page was never filled from.
    if (!m_worker || &worker != m_filledFrom)
        return 0;
    const int written = m_model.update();
    m_data = m_model.pageData();
    return written;
}

} // namespace vordel::remotesetup
