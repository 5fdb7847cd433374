#pragma once

#include "../FakeSetupLink.h"
#include "../RecorderMessages.h"

#include "remotesetup/pages/ApplyTracker.h"
#include "remotesetup/pages/PageSession.h"
#include "remotesetup/session/CWork.h"

#include "platform/TestWindow.h"

#include <memory>
#include <vector>

namespace vordel::remotesetup::test {

inline constexpr std::size_t kBuzzerOffset = 22;  // in SystemSetup (section 15)

// A logged-in worker over a scripted link, as the setup window gives it to
// its pages; the recorder's apply answers are the test's to give.
class WorkerSession final : public PageSession {
public:
    WorkerSession()
    {
        for (const MenuSection& section : kMenuSections)
            script->sections[section.number] = std::vector<std::uint8_t>(section.size, 0);
        script->sections[SECTION_SYSTEM][kBuzzerOffset] = 1;  // key beep on
        script->sections[SECTION_SYSTEM][kBuzzerOffset + 3] = 1;  // motion on
    }

    void logIn()
    {
        CWorkConfig config;
        config.trace = [](std::string_view) {};
        config.applyObserver = [this](std::uint32_t result) { tracker.onApplyResult(result); };
        work = std::make_unique<CWork>(window, &main, SessionRecord("dvr", 50000, "admin", "1234"),
                                       std::make_unique<FakeSetupLink>(script), config);
        work->connect();
        postAcceptingRecorder(window, static_cast<std::uint8_t>(sessionFacts.cameraCount));
        window.pump();
        work->readMenuInformation();
    }

    // The recorder answers the oldest apply notice.
    void answer(std::uint32_t result)
    {
        postPacket(window, PACKET_APPLY, u32Payload(result));
        window.pump();
    }

    void end()
    {
        work.reset();
        tracker.sessionEnded();
    }

    CWork* loggedInWorker() override
    {
        return work && work->state() == SetupSessionState::LoggedIn ? work.get() : nullptr;
    }
    SessionFacts facts() const override { return sessionFacts; }
    ApplyTracker& applyTracker() override { return tracker; }

    // What the login reply tells (its channel count goes to the worker at logIn()).
    SessionFacts sessionFacts{16, 2, 0};
    platform::TestWindow window;
    platform::TestWindow main;
    std::shared_ptr<FakeSetupLink::Script> script = std::make_shared<FakeSetupLink::Script>();
    std::unique_ptr<CWork> work;
    ApplyTracker tracker;
};

} // namespace vordel::remotesetup::test
