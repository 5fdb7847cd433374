#pragma once

// The setup window's session control over the real link library against the
// recorder simulator in-process, without widgets: the ui is a record of what
// the control asked of it. start() starts the simulator with `options` and
// makes the control; connectToPages() presses CONNECT and waits for the menu.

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
#include <functional>
#include <memory>
#include <thread>

namespace vordel::remotesetup::test {

constexpr auto kPatience = std::chrono::seconds(15);

class SetupWindowE2e : public ::testing::Test {
public:
    void SetUp() override
    {
        NSMGAPI_Initialize();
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

    void start()
    {
        sim = std::make_unique<dvrsim::Simulator>(options);
        ASSERT_TRUE(sim->start()) << sim->lastError();
        SetupSessionParts parts{mainWindow, ui, skin, clock, SetupDefaultsFile(folder / "defaults.inf"),
                                [this] {
                                    auto window = std::make_unique<platform::TestWindow>();
                                    workerWindow = window.get();
                                    return window;
                                },
                                [] { return std::make_unique<NsmgSetupLink>(); }, [](std::string_view) {}, nullptr};
        control = std::make_unique<SetupSessionControl>(std::move(parts));
        control->initialise();
        ui.edits = ConnectionFields{u"127.0.0.1", sim->port(), u"admin", u"1234", ConnectionMode::Manual};
    }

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
