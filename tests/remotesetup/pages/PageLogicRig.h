#pragma once

#include "WorkerSession.h"

#include "remotesetup/pages/PageResult.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

namespace vordel::remotesetup::test {

using SectionBytes = std::vector<std::uint8_t>;

// One edge case of a page: the recorder's section before, what the operator
// does, and how the section the page sends at UPDATE differs from before.
template <class Logic>
struct PageEditCase {
    const char* name;
    std::uint32_t cameras;
    std::function<void(SectionBytes&)> recorder;  // may be empty
    std::function<void(Logic&)> operate;
    std::function<void(SectionBytes&)> expect;    // applied to the section as it was read
};

template <class Logic>
void PrintTo(const PageEditCase<Logic>& c, std::ostream* os)
{
    *os << c.name;
}

// A page of class `Logic` filled from a logged-in worker over a scripted link
// whose section `section` the test prepares.
template <class Logic>
class PageLogicRig {
public:
    PageLogicRig(std::uint32_t section, SessionFacts facts, const std::function<void(SectionBytes&)>& recorder = {})
        : m_section(section)
    {
        session.sessionFacts = facts;
        if (recorder)
            recorder(session.script->sections[section]);
        before = session.script->sections[section];
        session.logIn();
        filled = page.fill();
    }

    // UPDATE; the section as the worker sent it (empty when nothing was sent).
    SectionBytes update()
    {
        const std::size_t writes = session.script->writes.size();
        page.update();
        if (session.script->writes.size() == writes)
            return {};
        EXPECT_EQ(session.script->writes.back().section, m_section);
        return session.script->writes.back().data;
    }

    // Runs one edge case: the section UPDATE sends equals the one read with the case's changes.
    static void run(std::uint32_t section, std::uint32_t recorderType, const PageEditCase<Logic>& c)
    {
        PageLogicRig rig(section, SessionFacts{c.cameras, recorderType, 0}, c.recorder);
        ASSERT_TRUE(rig.filled);
        c.operate(rig.page);
        SectionBytes expected = rig.before;
        c.expect(expected);
        const SectionBytes sent = rig.update();
        ASSERT_EQ(sent.size(), expected.size());
        for (std::size_t i = 0; i < sent.size(); ++i)
            EXPECT_EQ(sent[i], expected[i]) << "byte " << i;
        EXPECT_EQ(rig.page.result(), PageResult::Sending);
    }

    WorkerSession session;
    Logic page{session};
    SectionBytes before;
    bool filled = false;

private:
    std::uint32_t m_section;
};

} // namespace vordel::remotesetup::test
