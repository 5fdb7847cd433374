#pragma once

#include "WorkerSession.h"

namespace vordel::remotesetup::test {

// A WorkerSession seen with other login facts (camera count, recorder type).
class FactsSession final : public PageSession {
public:
    FactsSession(WorkerSession& inner, SessionFacts facts) : m_inner(inner), m_facts(facts) {}

    CWork* loggedInWorker() override { return m_inner.loggedInWorker(); }
    SessionFacts facts() const override { return m_facts; }
    ApplyTracker& applyTracker() override { return m_inner.applyTracker(); }

private:
    WorkerSession& m_inner;
    SessionFacts m_facts;
};

} // namespace vordel::remotesetup::test
