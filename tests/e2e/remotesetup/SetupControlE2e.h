#pragma once

// The setup window's session control over the real link library against the
// recorder simulator in-process, without widgets: the window's widgets are a
// RecordingUi (the fixture's own `ui`, or the test's). start() starts the
// simulator with `options` and makes the control; connectToPages() presses
// CONNECT and waits for the menu. No Qt, so the sanitizer tree runs it.

#include "../../remotesetup/RecorderMenu.h"
#include "../../remotesetup/window/RecordingUi.h"

#include "remotesetup/session/CWork.h"
#include "remotesetup/session/NsmgSetupLink.h"
#include "remotesetup/window/SetupSessionControl.h"

#include "dvrsim/Simulator.h"
#include "linkapi/NSMGAPI.h"
#include "platform/TestWindow.h"

#include "../../platform/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace vordel::remotesetup::test {

class SetupControlE2e : public ::testing::Test {
public:
    static constexpr auto kPatience = std::chrono::seconds(15);
    using Sections = RecorderSections;

    void SetUp() override
    {
        NSMGAPI_Initialize();
        options.bindAddress = "127.0.0.1";
        options.port = 0;
        options.video = false;
    }

    void TearDown() override
    {
        control.reset();
        if (sim)
            sim->stop();
        NSMGAPI_Uninitialize();
    }

    // Starts the recorder with `options` and the session control over
    // `windowUi`, whose edits hold the recorder's address and account.
    void start(RecordingUi& windowUi)
    {
        sim = std::make_unique<dvrsim::Simulator>(options);
        ASSERT_TRUE(sim->start()) << sim->lastError();
        SetupSessionParts parts{mainWindow, windowUi, skin, clock, SetupDefaultsFile(folder / "defaults.inf"),
                                [this] {
                                    auto window = std::make_unique<platform::TestWindow>();
                                    workerWindow = window.get();
                                    return window;
                                },
                                [] { return std::make_unique<NsmgSetupLink>(); }, [](std::string_view) {}, nullptr};
        control = std::make_unique<SetupSessionControl>(std::move(parts));
        control->initialise();
        windowUi.edits = ConnectionFields{u"127.0.0.1", sim->port(), u"admin", u"1234", ConnectionMode::Manual};
    }
    void start() { start(ui); }

    // Pumps the windows (the link posts to the worker's, the progress thread to the main one).
    bool pumpUntil(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < until) {
            mainWindow.pump();
            if (control->worker() && workerWindow)
                workerWindow->pump();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    bool connectToPages()
    {
        return control->connectPressed()
            && pumpUntil([&] { return control->state() == SetupWindowState::Connected && !control->progressRunning(); });
    }
    // Disconnects, waits for the recorder to let go and connects again.
    bool reconnect()
    {
        control->disconnectPressed();
        return pumpUntil([&] { return sim->connectionCount() == 0; }) && connectToPages();
    }
    bool stillLoggedIn() const
    {
        return control->worker() != nullptr && control->worker()->state() == SetupSessionState::LoggedIn;
    }

    // The recorder's menu, all of it or one section.
    Sections recorderSections() const { return test::recorderSections(*sim); }
    std::vector<std::uint8_t> stored(std::uint32_t section) const { return storedSection(*sim, section); }
    // What the recorder holds before the session, as if its state file held it.
    void store(std::uint32_t section, const std::vector<std::uint8_t>& bytes)
    {
        ASSERT_TRUE(storeSection(*sim, section, bytes)) << "section " << section;
    }

    platform::test::TempFolder folder;
    dvrsim::SimulatorOptions options;
    std::unique_ptr<dvrsim::Simulator> sim;
    platform::TestWindow mainWindow;
    platform::TestWindow* workerWindow = nullptr;
    RecordingUi ui;
    PressConnectSkin skin;
    SteadyPollClock clock;
    std::unique_ptr<SetupSessionControl> control;
};

} // namespace vordel::remotesetup::test
