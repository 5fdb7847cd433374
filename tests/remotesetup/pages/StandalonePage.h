#pragma once

#include "WorkerSession.h"

#include "remotesetup/pages/SetupPageInfo.h"
#include "remotesetup/pages/SetupPageWidget.h"
#include "remotesetup/pages/SetupSkin.h"

#include <functional>

namespace vordel::remotesetup::test {

// One page window of class `Page` on its own (no setup window), shown and
// filled from a logged-in worker over a scripted link; `prepare` sets what
// the recorder holds and tells before the login.
template <class Page, SetupPageId Id>
struct StandalonePage {
    explicit StandalonePage(const std::function<void(WorkerSession&)>& prepare = {})
    {
        if (prepare)
            prepare(session);
        session.logIn();
        page.show();
        page.fill();
    }
    template <class T>
    T* child(const char* name) const
    {
        return page.template findChild<T*>(QString::fromLatin1(name));
    }
    template <class Logic>
    Logic& logic()
    {
        return static_cast<Logic&>(page.logic());
    }
    // What the page's n-th section write sent.
    const std::vector<std::uint8_t>& written(std::size_t n = 0) const { return session.script->writes.at(n).data; }

    WorkerSession session;
    SkinPackSetupSkin skin;
    SetupPageEnv env{session, skin};
    Page page{setupPageInfo(Id), env, nullptr};
};

} // namespace vordel::remotesetup::test
