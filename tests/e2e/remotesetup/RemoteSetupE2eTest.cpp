/*
 * End-to-end tests of the setup worker (CWork) over the real link library against an in-process
 * recorder simulator on the loopback address. Each test starts the simulator, builds a worker that
 * logs in and reads the menu, then drives page reads and writes and compares the recorder's stored
 * sections byte by byte with what is expected. Before a page write, bytes no page owns are filled
 * with a pattern, so a write that drops or alters one of them is caught. The worker's trace, state
 * changes and messages to the main window are recorded, so tests can check them. Further tests
 * cover refused logins, refused applies, a dropped link, reconnect and a clock query.
 */
#include "tests/remotesetup/RecorderMenu.h"

#include "remotesetup/menu/MenuEncoding.h"
#include "remotesetup/session/CWork.h"
#include "remotesetup/session/NsmgSetupLink.h"

#include "common/ByteWriter.h"
#include "common/Messages.h"
#include "dvrsim/Recorder.h"
#include "dvrsim/Simulator.h"
#include "linkapi/NSMGAPI.h"
#include "platform/TestWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace vordel::remotesetup;
namespace enc = vordel::remotesetup::encoding;
namespace msg = vordel::msg;
using State = SetupSessionState;
using Sections = vordel::remotesetup::test::RecorderSections;

namespace {

constexpr auto kWait = std::chrono::seconds(15);

// Bytes of a section that no page owns: they are filled with a pattern on the
// recorder so that a byte the worker fails to carry shows up.
bool ownedByAPage(std::uint32_t section, std::size_t offset)
{
    // Per-section layout of the bytes some page writes. Section 2 repeats every 112 bytes per
    // camera, and section 13 every 44 bytes per password slot with 10 characters at 14..23. For
    // example, offset 3*112+85 = 421 gives b = 85, an event-popup byte, so it is owned. Sections
    // not listed fall to the default and count as wholly owned, so seedCarriedBytes leaves them
    // alone.
    switch (section) {
    case 2: {
        const std::size_t b = offset % 112;
        return b == 30 || b == 31 || (b >= 85 && b <= 88) || (b >= 105 && b <= 107);
    }
    case 13: {
        const std::size_t b = offset % 44;
        return b >= 14 && b <= 23;
    }
    case 15: return (offset >= 18 && offset <= 25) || offset == 30 || offset == 31;
    case 17: return offset >= 1 && offset <= 6;
    case 19: return (offset >= 1 && offset <= 17) || offset == 19 || (offset >= 21 && offset <= 28);
    case 3: {
        const std::size_t b = offset % 12;
        return b == 2 || b == 3;
    }
    case 4: {
        const std::size_t b = offset % 196;
        return b >= 1 && b <= 168;
    }
    // Section 5 holds 8-byte holiday entries with year, month and day at bytes 1..4. The first 24
    // bytes, entries 0 to 2, are owned whole.
    case 5: return offset < 24 || (offset % 8 >= 1 && offset % 8 <= 4);  // entry 2 ends the list
    default: return true;
    }
}

// The bytes of the image sections (3, 4, 5) the page does not load: they go back as 0.
bool unloadedByItsPage(std::uint32_t section, std::size_t offset)
{
    // Section 4's 168 bytes per 196-byte entry are 7 days of 24 hours. Offset 196 gives 196 % 196
    // = 0, the first byte of camera 1's entry, so it is expected back as 0. Offset 197 is hour 0
    // of camera 1's first day and is kept.
    switch (section) {
    case 3: return offset % 12 == 0 || offset % 12 >= 5;
    case 4: return offset % 196 == 0 || offset % 196 >= 169;
    case 5: return offset % 8 == 0 || offset % 8 >= 5;
    default: return false;
    }
}

// One row of the page-write table. applies is how many applies the recorder must accept for this
// write. RecordConfig touches sections 18 and 3 and expects 2.
struct PageCase {
    const char* name;
    std::vector<std::uint32_t> sections;  // what the write may change
    int applies;
    // Reads the page from the worker, edits it and writes it; returns the write result.
    std::function<int(CWork&)> edit;
    // The recorder's sections as they must be after the write, from those before it.
    std::function<void(Sections&)> expect;
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.name;
}

class RemoteSetupE2e : public ::testing::Test {
public:
    void SetUp() override
    {
        // Paired with NSMGAPI_Uninitialize in TearDown.
        NSMGAPI_Initialize();
        // Records every message id sent to the main window, so tests can check that the
        // session-closed notice is the only one.
        mainWindow.setHandler([this](const platform::Message& m) {
            mainMessages.push_back(m.id);
            return platform::LResult{0};
        });
        options.bindAddress = "127.0.0.1";
        // Port 0 lets the simulator choose a free port. makeWork reads it back through
        // sim->port().
        options.port = 0;
        options.video = false;
    }

    void TearDown() override
    {
        // The worker, which owns the link, is destroyed first, before the simulator stops and the
        // link library is uninitialized.
        work.reset();
        if (sim)
            sim->stop();
        NSMGAPI_Uninitialize();
    }

    void startSimulator()
    {
        sim = std::make_unique<dvrsim::Simulator>(options);
        ASSERT_TRUE(sim->start()) << sim->lastError();
    }

    void makeWork(const std::string& password = "1234", const std::string& user = "admin")
    {
        CWorkConfig config;
        config.vendorId = 1;
        config.trace = [this](std::string_view text) { traces += text; };
        // A no-op pause, so any wait the worker asks for takes no time in tests.
        config.pause = [](std::chrono::milliseconds) {};
        config.stateObserver = [this](State s) { states.push_back(s); };
        work = std::make_unique<CWork>(window, &mainWindow, SessionRecord("127.0.0.1", sim->port(), user, password),
                                       std::make_unique<NsmgSetupLink>(), config);
    }

    bool pumpUntil(const std::function<bool()>& done) { return window.pumpUntil(done, kWait); }

    void loginAndRead()
    {
        makeWork();
        ASSERT_NE(work->connect(), 0);
        // Stops waiting once the worker falls back to Idle, so a refused login fails fast instead
        // of after kWait. The next assert then tells the two outcomes apart.
        ASSERT_TRUE(pumpUntil([&] { return work->menuReady() || work->state() == State::Idle; }));
        ASSERT_EQ(work->state(), State::LoggedIn);
        ASSERT_EQ(work->readMenuInformation(), 10);
    }

    Sections recorderSections() { return test::recorderSections(*sim); }

    // Puts a pattern into every byte no page owns, keeping the recorder's values valid.
    void seedCarriedBytes()
    {
        // For each seeded section, reads what the recorder holds and rewrites only the unowned
        // bytes with 0x40 + (i*5 + number) % 61. That keeps values in 0x40..0x7C and varies them
        // by offset and section. For example, section 2 byte 0 becomes 0x42. The commit must
        // succeed, or the test stops.
        for (std::uint32_t number : {2u, 3u, 4u, 5u, 13u, 15u, 17u, 19u}) {
            std::vector<std::uint8_t> bytes = *sim->recorder()->menu().section(number);
            for (std::size_t i = 0; i < bytes.size(); ++i)
                if (!ownedByAPage(number, i))
                    bytes[i] = static_cast<std::uint8_t>(0x40 + (i * 5 + number) % 61);
            // Offsets 401..404 are owned, so the pattern skips them. This date is planted
            // directly, and the Holiday case expects it to be cleared.
            if (number == 5) {  // a date past the list's end: 2030-03-03 in entry 50
                vordel::putU16(bytes.data() + 50 * 8 + 1, 2030);
                bytes[50 * 8 + 3] = 3;
                bytes[50 * 8 + 4] = 3;
            }
            ASSERT_TRUE(sim->recorder()->menu().commit(number, bytes));
        }
    }

    // True if the observer saw state s at any point, not only as the last state.
    bool passedThrough(State s) const { return std::find(states.begin(), states.end(), s) != states.end(); }

    dvrsim::SimulatorOptions options;
    std::unique_ptr<dvrsim::Simulator> sim;
    platform::TestWindow window;
    platform::TestWindow mainWindow;
    std::unique_ptr<CWork> work;
    std::vector<State> states;
    std::vector<std::uint32_t> mainMessages;
    std::string traces;
};

TEST_F(RemoteSetupE2e, AdminLoginReachesLoggedInAndMenuReady)
{
    options.channels = 8;
    options.recorderType = 3;
    options.pal = true;
    startSimulator();
    loginAndRead();

    // The observer is expected to report Idle first, then each login step in order.
    EXPECT_EQ(states, (std::vector<State>{State::Idle, State::Connecting, State::Connected, State::VersionReceived,
                                          State::LoggedIn}));
    EXPECT_EQ(work->sessionRecord().channelCount(), 8u);
    EXPECT_EQ(work->sessionRecord().recorderType(), 3u);
    EXPECT_NE(work->sessionRecord().videoStandard(), 0);
    const Sections recorder = recorderSections();
    for (const MenuSection& s : kMenuSections) {
        const auto held = work->menuInformation().section(s.number);
        EXPECT_TRUE(std::equal(held.begin(), held.end(), recorder.at(s.number).begin())) << s.number;
    }
    CameraPageData camera;
    ASSERT_EQ(work->readCamera(camera), 1);
    // Camera 7's live byte sits at 7*112+30.
    EXPECT_EQ(camera.live(7), recorder.at(2)[7 * 112 + 30]);
    EXPECT_EQ(camera.live(8), 0);  // beyond the recorder's 8 cameras: not loaded
    RecordConfigPageData record;
    ASSERT_EQ(work->readRecordConfig(record), 1);
    EXPECT_EQ(enc::frameRateIndex(record.rate(0), work->sessionRecord().videoStandard()), 3);  // 12 of 3,5,8,12,25
    // The password given to the worker must never reach the trace.
    EXPECT_EQ(traces.find("1234"), std::string::npos);
}

class RemoteSetupE2ePage : public RemoteSetupE2e, public ::testing::WithParamInterface<PageCase> {};

TEST_P(RemoteSetupE2ePage, WriteChangesExactlyTheBytesItOwns)
{
    const PageCase& c = GetParam();
    startSimulator();
    seedCarriedBytes();
    loginAndRead();
    const Sections before = recorderSections();
    // Baseline, so that only the applies caused by this case's write are counted.
    const std::uint64_t applied = sim->stats().appliesAccepted;

    ASSERT_EQ(c.edit(*work), 1);
    ASSERT_TRUE(pumpUntil([&] { return sim->stats().appliesAccepted >= applied + c.applies; }))
        << "applies rejected: " << sim->stats().appliesRejected;
    EXPECT_EQ(sim->stats().appliesAccepted, applied + c.applies);

    Sections expected = before;
    // In each section the write may change, bytes its page does not load are expected back as 0.
    // The case's own edits are applied afterwards.
    for (std::uint32_t number : c.sections)
        for (std::size_t i = 0; i < expected[number].size(); ++i)
            if (unloadedByItsPage(number, i))
                expected[number][i] = 0;
    c.expect(expected);
    const Sections after = recorderSections();
    // Every menu section is compared, not just the ones the case names, so a write that leaks into
    // another section fails.
    for (const MenuSection& s : kMenuSections) {
        const auto& want = expected.at(s.number);
        const auto& got = after.at(s.number);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], want[i]) << "section " << s.number << " byte " << i;
    }
    // One more pump lets any late reply arrive before the state is checked.
    window.pump();
    EXPECT_EQ(work->state(), State::LoggedIn);
}

// Builds a case's edit step. It reads the page through the given member pointer and returns -1 if
// the read does not give 1, which makes the caller's ASSERT_EQ(..., 1) fail. Otherwise it applies
// the change and returns the write's result.
template <typename Page>
std::function<int(CWork&)> edit(int (CWork::*read)(Page&) const, int (CWork::*write)(const Page&),
                                std::function<void(Page&)> change)
{
    return [=](CWork& work) {
        Page page;
        if ((work.*read)(page) != 1)
            return -1;
        change(page);
        return (work.*write)(page);
    };
}

const PageCase kPages[] = {
    {"Camera", {2}, 1,
     edit<CameraPageData>(&CWork::readCamera, &CWork::writeCamera,
                          [](auto& p) {
                              p.setLive(1, 0);
                              p.setRecording(15, 0);
                          }),
     [](Sections& s) {
         // Camera 1's live byte is at 1*112+30, and camera 15's recording byte at 15*112+31.
         s[2][1 * 112 + 30] = 0;
         s[2][15 * 112 + 31] = 0;
     }},
    {"Alarm", {2}, 1,
     edit<AlarmPageData>(&CWork::readAlarm, &CWork::writeAlarm,
                         [](auto& p) {
                             p.setRelay(0, 1);
                             p.setInputType(1, static_cast<std::uint8_t>(AlarmInputType::Disable));
                             p.setDuration(2, 42);
                         }),
     [](Sections& s) {
         // Alarm bytes for cameras 0, 1 and 2: relay at 105, input type at 106, duration at 107 of
         // each 112-byte entry.
         s[2][105] = 1;
         s[2][112 + 106] = 2;
         s[2][224 + 107] = 42;
     }},
    {"EventPopup", {2}, 1,
     edit<EventPopupPageData>(&CWork::readEventPopup, &CWork::writeEventPopup,
                              [](auto& p) {
                                  p.setPopup(3, 1);
                                  p.setMotion(3, 0);
                                  p.setDwell(3, 77);
                              }),
     [](Sections& s) {
         s[2][3 * 112 + 85] = 1;
         s[2][3 * 112 + 87] = 0;
         s[2][3 * 112 + 88] = 77;
     }},
    {"Buzzer", {15}, 1,
     edit<BuzzerPageData>(&CWork::readBuzzer, &CWork::writeBuzzer,
                          [](auto& p) {
                              p.setBuzzer(BuzzerEvent::Key, 0);
                              p.setBuzzer(BuzzerEvent::Motion, 0);
                          }),
     [](Sections& s) {
         s[15][22] = 0;
         s[15][25] = 0;
     }},
    {"DateTime", {17}, 1,
     edit<DateTimePageData>(&CWork::readDateTime, &CWork::writeDateTime,
                            [](auto& p) {
                                p.setBiasMinutes(-300);
                                p.setZoneIndex(15);
                                p.setDaylightSaving(1);
                            }),
     [](Sections& s) {
         vordel::putU32(s[17].data() + 1, static_cast<std::uint32_t>(-300));
         s[17][5] = 15;
         s[17][6] = 1;
     }},
    {"Interval", {15}, 1,
     edit<IntervalPageData>(&CWork::readInterval, &CWork::writeInterval,
                            [](auto& p) {
                                p.setSequence(7);
                                p.setPip(9);
                                p.setSpot(11);
                                // The encoding helpers' results for 120 and 4 are expected at byte
                                // 21 as 12 and at bytes 30..31 as 300.
                                p.setEventUpdateUnits(enc::updateTimeUnits(120));
                                p.setMenuTimeout(enc::timeoutSeconds(4));
                            }),
     [](Sections& s) {
         s[15][18] = 7;
         s[15][19] = 9;
         s[15][20] = 11;
         s[15][21] = 12;
         vordel::putU16(s[15].data() + 30, 300);
     }},
    {"Password", {13}, 1,
     edit<PasswordPageData>(&CWork::readPassword, &CWork::writePassword,
                            [](auto& p) {
                                p.setPassword(2, "0123456789");
                                p.setPassword(5, "42");
                            }),
     [](Sections& s) {
         const std::string ten = "0123456789";
         std::copy(ten.begin(), ten.end(), s[13].begin() + 2 * 44 + 14);
         // Slot 5's 10-byte field is zeroed first, so "42" is followed by zeros and none of the
         // old characters remain.
         std::fill_n(s[13].begin() + 5 * 44 + 14, 10, 0);
         s[13][5 * 44 + 14] = '4';
         s[13][5 * 44 + 15] = '2';
     }},
    {"RecordConfig", {18, 3}, 2,
     edit<RecordConfigPageData>(&CWork::readRecordConfig, &CWork::writeRecordConfig,
                                [](auto& p) {
                                    p.setOverwrite(0);
                                    // Quality index 2 for channel 0 is expected as 4 at s[3][2].
                                    // Rate index 4 for channel 1 is expected as 30 at byte 12+3.
                                    p.setQuality(0, enc::qualityStored(2, p.quality(0)));
                                    p.setRate(1, enc::frameRateStored(4, 0));
                                }),
     [](Sections& s) {
         vordel::putU32(s[18].data(), 0);
         s[3][2] = 4;
         s[3][12 + 3] = 30;
     }},
    {"Schedule", {4}, 1,
     edit<SchedulePageData>(&CWork::readSchedule, &CWork::writeSchedule,
                            [](auto& p) {
                                // Camera 0, day 0, hour 0 is byte 1, expected as 4. Camera 4, day
                                // 6, hour 23 is 4*196 + 1 + 6*24 + 23 = 4*196 + 168, and motion
                                // plus continuous gives 5.
                                p.setMode(0, 0, 0, scheduleMode::kMotion);
                                p.setMode(4, 6, 23, scheduleMode::kMotion | scheduleMode::kContinuous);
                            }),
     [](Sections& s) {
         s[4][1] = 4;
         s[4][4 * 196 + 168] = 5;
     }},
    {"Holiday", {5}, 1,
     edit<HolidayPageData>(&CWork::readHoliday, &CWork::writeHoliday,
                           [](auto& p) {
                               auto list = p.holidays();
                               list.push_back({2026, 7, 4});
                               p.setHolidays(list);
                           }),
     [](Sections& s) {
         // Everything after the list is cleared, the pattern past entry 2 included.
         std::fill(s[5].begin() + 16, s[5].end(), 0);
         // The added date becomes entry 2, at offset 16.
         vordel::putU16(s[5].data() + 16 + 1, 2026);
         s[5][16 + 3] = 7;
         s[5][16 + 4] = 4;
     }},
    {"Audio", {19}, 1,
     edit<AudioPageData>(&CWork::readAudio, &CWork::writeAudio,
                         [](auto& p) {
                             p.setOutputLevel(0, enc::levelStored(170));
                             p.setMicLevel(enc::levelStored(0));
                             p.setMicMute(1);
                             p.setOutputMuteMask(p.outputMuteMask() | 0x2);
                         }),
     [](Sections& s) {
         // The level helpers' results for 170 and 0 are expected as 54 at byte 1 and as -116,
         // stored as a byte, at byte 17.
         s[19][1] = 54;
         s[19][17] = static_cast<std::uint8_t>(-116);
         s[19][19] = 1;
         // Only bit 1 of the output mute mask changes, and the other bits stay as read.
         s[19][25] |= 0x2;
     }},
};

INSTANTIATE_TEST_SUITE_P(RemoteSetupPages, RemoteSetupE2ePage, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteSetupE2e, FourCameraRecorderGetsOnlyItsOwnEntriesChanged)
{
    options.channels = 4;
    startSimulator();
    seedCarriedBytes();
    loginAndRead();
    const Sections before = recorderSections();
    CameraPageData camera;
    ASSERT_EQ(work->readCamera(camera), 1);
    // Live is switched off for all 16 cameras. On a 4-channel recorder only the first four entries
    // may change, and the whole sections are compared.
    for (std::size_t n = 0; n < 16; ++n)
        camera.setLive(n, 0);
    ASSERT_EQ(work->writeCamera(camera), 1);
    ASSERT_TRUE(pumpUntil([&] { return sim->stats().appliesAccepted == 1; }));

    Sections expected = before;
    for (std::size_t n = 0; n < 4; ++n)
        expected[2][n * 112 + 30] = 0;
    EXPECT_EQ(recorderSections(), expected);
}

TEST_F(RemoteSetupE2e, TwoWritesEachApplyAndARejectedApplyClosesTheSession)
{
    startSimulator();
    loginAndRead();
    const Sections before = recorderSections();
    BuzzerPageData buzzer;
    ASSERT_EQ(work->readBuzzer(buzzer), 1);
    buzzer.setBuzzer(BuzzerEvent::Alarm, 0);
    ASSERT_EQ(work->writeBuzzer(buzzer), 1);
    ASSERT_TRUE(pumpUntil([&] { return sim->stats().appliesAccepted == 1; }));

    // An alarm duration of 200 s is out of the recorder's range: it refuses the apply.
    AlarmPageData alarm;
    ASSERT_EQ(work->readAlarm(alarm), 1);
    alarm.setDuration(0, 200);
    ASSERT_EQ(work->writeAlarm(alarm), 1);
    // After the refused apply the worker is expected to go through Failed and end in Idle.
    ASSERT_TRUE(pumpUntil([&] { return work->state() == State::Idle; }));

    EXPECT_EQ(sim->stats().appliesRejected, 1u);
    EXPECT_TRUE(passedThrough(State::Failed));
    EXPECT_NE(traces.find("RESULT FAILED "), std::string::npos);
    mainWindow.pump();
    EXPECT_EQ(mainMessages, (std::vector<std::uint32_t>{msg::WM_SETUP_SESSION_CLOSED}));
    // The alarm section is unchanged, while the earlier accepted buzzer write is still stored at
    // section 15 byte 24.
    EXPECT_EQ(recorderSections().at(2), before.at(2));
    EXPECT_EQ(recorderSections().at(15)[24], 0);
    // Once the session has closed, a write returns 0.
    EXPECT_EQ(work->writeBuzzer(buzzer), 0);
}

TEST_F(RemoteSetupE2e, RecorderRejectingEveryApplyClosesTheSession)
{
    options.rejectApplies = true;
    startSimulator();
    loginAndRead();
    const Sections before = recorderSections();
    CameraPageData camera;
    ASSERT_EQ(work->readCamera(camera), 1);
    camera.setLive(0, 0);
    ASSERT_EQ(work->writeCamera(camera), 1);
    ASSERT_TRUE(pumpUntil([&] { return work->state() == State::Idle; }));
    EXPECT_TRUE(passedThrough(State::Failed));
    // With every apply refused, the failure line is the only text in the trace.
    EXPECT_EQ(traces, "RESULT FAILED ");
    EXPECT_EQ(recorderSections(), before);
}

struct RefusalCase {
    const char* name;
    // With no refuse code, the simulator is given none, and login is refused through the wrong
    // password "9999".
    std::optional<std::uint32_t> refuseCode;
    const char* password;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class RemoteSetupE2eRefusal : public RemoteSetupE2e, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RemoteSetupE2eRefusal, RefusedLoginFailsAndCloses)
{
    options.refuseLoginCode = GetParam().refuseCode;
    startSimulator();
    makeWork(GetParam().password);
    ASSERT_NE(work->connect(), 0);
    // Waits for Failed first, since Idle also holds before connecting. Only then does it wait for
    // the return to Idle.
    ASSERT_TRUE(pumpUntil([&] { return passedThrough(State::Failed); }));
    ASSERT_TRUE(pumpUntil([&] { return work->state() == State::Idle; }));
    EXPECT_FALSE(passedThrough(State::LoggedIn));
    EXPECT_FALSE(work->menuReady());
    mainWindow.pump();
    EXPECT_EQ(mainMessages, (std::vector<std::uint32_t>{msg::WM_SETUP_SESSION_CLOSED}));
    // Even a wrong password must stay out of the trace.
    EXPECT_EQ(traces.find(GetParam().password), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(RemoteSetupLogins, RemoteSetupE2eRefusal,
                         ::testing::Values(RefusalCase{"WrongPassword", std::nullopt, "9999"},
                                           RefusalCase{"TooManyUsers", 4u, "1234"},
                                           RefusalCase{"RejectedByAdmin", 6u, "1234"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteSetupE2e, DroppedLinkMovesToClosingAndTellsTheMainWindow)
{
    startSimulator();
    loginAndRead();
    // Stopping the simulator drops the link under a logged-in session.
    sim->stop();
    ASSERT_TRUE(pumpUntil([&] { return work->state() == State::Closing; }));
    EXPECT_EQ(work->sessionRecord().state(), 6);
    EXPECT_EQ(mainMessages, (std::vector<std::uint32_t>{msg::WM_SETUP_SESSION_CLOSED}));
    CameraPageData camera;
    // A write in the Closing state returns 0. close() then brings the worker back to Idle.
    EXPECT_EQ(work->writeCamera(camera), 0);
    work->close();
    EXPECT_EQ(work->state(), State::Idle);
}

TEST_F(RemoteSetupE2e, ReconnectAfterADroppedLinkLogsInAgain)
{
    // The simulator drops the link about 1.5 s after the test starts. Posting WM_SETUP_RECONNECT
    // to the setup window must then replay the full login sequence.
    options.dropAfter = std::chrono::milliseconds(1500);
    startSimulator();
    loginAndRead();
    ASSERT_TRUE(pumpUntil([&] { return work->state() == State::Closing; }));
    states.clear();
    window.post(msg::WM_SETUP_RECONNECT);
    ASSERT_TRUE(pumpUntil([&] { return work->menuReady(); }));
    EXPECT_EQ(states, (std::vector<State>{State::Idle, State::Connecting, State::Connected, State::VersionReceived,
                                          State::LoggedIn}));
}

TEST_F(RemoteSetupE2e, ClockQueryGetsTheRecorderTime)
{
    // A fixed recorder clock of 15 June 2011, 10:00, so the queried date can be checked exactly.
    options.clockSource = [] {
        return std::chrono::sys_days(std::chrono::year(2011) / 6 / 15) + std::chrono::hours(10);
    };
    startSimulator();
    loginAndRead();
    // A query sends an empty SetupTime. The answer arrives later, so the test pumps until
    // recorderTime() is known.
    ASSERT_EQ(work->requestClock(TimeRequestMode::Query, SetupTime{}), 1);
    ASSERT_TRUE(pumpUntil([&] { return work->recorderTime().known(); }));
    const SetupTime time = work->recorderTime();
    EXPECT_EQ(time.year, 2011);
    EXPECT_EQ(time.month, 6);
    EXPECT_EQ(time.day, 15);
}

} // namespace
