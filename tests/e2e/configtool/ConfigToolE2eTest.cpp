/*
 * Runs the vordel-config command line in-process against simulated recorders on loopback, covering
 * backup, restore, diff and push. The fixture gives each test its own temporary folder with a
 * password file, initializes the link API, and starts simulators on ports the system picks, with
 * video off. TearDown stops the simulators before uninitializing the API. The tests read the raw
 * menu sections straight from each simulator's recorder and compare them before and after a run,
 * besides checking exit statuses and the exact report text. configure() edits sections directly,
 * so a source recorder differs from a fresh one on every page.
 */
#include "configtool/CommandLine.h"
#include "configtool/Restore.h"

#include "common/ByteWriter.h"
#include "dvrsim/Recorder.h"
#include "dvrsim/Simulator.h"
#include "linkapi/NSMGAPI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace vordel::configtool;
using Sections = std::map<std::uint32_t, std::vector<std::uint8_t>>;
using Json = nlohmann::ordered_json;

namespace {

// The ten menu sections the tests compare. sectionsOf dereferences each one, so every recorder
// profile used must have all of them.
constexpr std::uint32_t kMenuSectionNumbers[] = {2, 3, 4, 5, 13, 14, 15, 17, 18, 19};

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A port nothing listens on: bound by the system, then closed again.
std::uint16_t unusedPort()
{
    // Binding to port 0 lets the system choose a free port. Closing the socket leaves that port
    // with no listener, so a connection to it is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Counts the lines that contain part, each line at most once. For "a ok\nb ok ok\n" and "ok" the
// result is 2.
std::size_t countLines(const std::string& text, const std::string& part)
{
    std::istringstream lines(text);
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

class ConfigToolE2e : public ::testing::Test {
public:
    // The folder name carries the process id, suite and test name, so concurrent runs and tests
    // never share files. The password file holds 1234, and run passes it on every command.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path()
            / ("configtool-e2e-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "password") << "1234\n";
        NSMGAPI_Initialize();
    }

    // Simulators are stopped before NSMGAPI_Uninitialize and before the folder is removed.
    void TearDown() override
    {
        for (auto& sim : sims)
            sim->stop();
        NSMGAPI_Uninitialize();
        std::filesystem::remove_all(folder);
    }

    // Forces loopback, port 0 (read back through port()) and no video, whatever the caller set.
    // Simulators are held by unique_ptr, so the returned reference stays valid as more are
    // started.
    dvrsim::Simulator& startSim(dvrsim::SimulatorOptions options = {})
    {
        options.bindAddress = "127.0.0.1";
        options.port = 0;
        options.video = false;
        sims.push_back(std::make_unique<dvrsim::Simulator>(options));
        EXPECT_TRUE(sims.back()->start()) << sims.back()->lastError();
        return *sims.back();
    }

    // The site text the command line parses: user admin, loopback and the simulator's actual port.
    static std::string siteOf(dvrsim::Simulator& sim) { return "admin@127.0.0.1:" + std::to_string(sim.port()); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // Runs the program in-process, with `input` as its standard input.
    ToolRun run(std::vector<std::string> args, const std::string& input = "")
    {
        // The program name goes in as argv[0], and the password file is always appended so no
        // command prompts for one. argv points into args, which outlives the call.
        args.insert(args.begin(), "vordel-config");
        args.push_back("--password-file");
        args.push_back(path("password"));
        std::vector<const char*> argv;
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        std::ostringstream out;
        std::ostringstream err;
        std::istringstream in(input);
        ToolIo io{out, err, in};
        ToolRun result;
        result.status = runCommandLine(static_cast<int>(argv.size()), argv.data(), io);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    // Reads directly from the recorder's menu, not over the network, so it also sees writes made
    // by the tool.
    static Sections sectionsOf(dvrsim::Simulator& sim)
    {
        Sections sections;
        for (std::uint32_t number : kMenuSectionNumbers)
            sections[number] = *sim.recorder()->menu().section(number);
        return sections;
    }

    // Read, edit, then commit one section. The commit must be accepted by the recorder's own
    // rules.
    static void change(dvrsim::Simulator& sim, std::uint32_t number,
                       const std::function<void(std::vector<std::uint8_t>&)>& edit)
    {
        std::vector<std::uint8_t> bytes = *sim.recorder()->menu().section(number);
        edit(bytes);
        ASSERT_TRUE(sim.recorder()->menu().commit(number, bytes));
    }

    // Changes on every page, plus bytes that no page decodes, all within the recorder's rules.
    static void configure(dvrsim::Simulator& sim)
    {
        // Section 2 is sixteen 112-byte camera records. The loop fills bytes no page decodes; for
        // camera 0, byte 17 gets 0x41.
        change(sim, 2, [](auto& s) {
            s[2 * 112 + 31] = 0;                                   // camera 3 not recorded
            std::copy_n("LOBBY\0\0\0\0\0\0\0\0", 14, s.begin() + 2);  // camera 1 title
            s[1 * 112 + 107] = 42;                                 // alarm duration
            s[4 * 112 + 85] = 0;                                   // popup off
            for (std::size_t n = 0; n < 16; ++n)
                for (std::size_t b : {0u, 1u, 17u, 29u, 45u, 60u, 110u})
                    s[n * 112 + b] = static_cast<std::uint8_t>(0x30 + n + b);
        });
        // Byte 18 is the interval page's sequence time (3 -> 9 in a later test) and byte 24 is the
        // buzzer-on-alarm flag. Bytes 0 to 17 are filler that no page decodes.
        change(sim, 15, [](auto& s) {
            s[18] = 9;
            s[24] = 0;
            for (std::size_t b = 0; b < 18; ++b)
                s[b] = static_cast<std::uint8_t>(0x60 + b);
        });
        change(sim, 17, [](auto& s) {
            // -300 is written as the u32 0xFFFFFED4.
            vordel::putU32(s.data() + 1, static_cast<std::uint32_t>(-300));
            s[5] = 15;
            s[6] = 1;
        });
        // Puts 2468 at offset 14 of the third 44-byte record. The tests treat it as a password
        // that must not appear in output or in a backup made without passwords.
        change(sim, 13, [](auto& s) { std::copy_n("2468", 4, s.begin() + 2 * 44 + 14); });
        change(sim, 18, [](auto& s) { vordel::putU32(s.data(), 0); });
        change(sim, 3, [](auto& s) { s[12 + 2] = 4; });
        change(sim, 4, [](auto& s) { std::fill_n(s.begin() + 196 + 1 + 24, 24, 4); });
        change(sim, 5, [](auto& s) {
            vordel::putU16(s.data() + 16 + 1, 2026);
            s[16 + 3] = 7;
            s[16 + 4] = 4;
        });
        change(sim, 19, [](auto& s) {
            s[1] = 54;
            s[25] = 0x3;
        });
    }

    std::filesystem::path folder;
    std::vector<std::unique_ptr<dvrsim::Simulator>> sims;
};

// The backup file must be created with mode 0600. A password change shows in the restore report
// only by name.
TEST_F(ConfigToolE2e, BackupThenRestoreOntoASecondRecorderStoresIdenticalSections)
{
    dvrsim::SimulatorOptions profile;
    profile.channels = 8;
    profile.recorderType = 3;
    profile.pal = true;
    dvrsim::Simulator& source = startSim(profile);
    dvrsim::Simulator& target = startSim(profile);
    configure(source);
    ASSERT_NE(sectionsOf(source), sectionsOf(target));

    const ToolRun backup = run({"backup", siteOf(source), "-o", path("lobby.json"), "--include-passwords"});
    ASSERT_EQ(backup.status, 0) << backup.err;
    struct stat info{};
    ASSERT_EQ(::stat(path("lobby.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const ToolRun restore = run({"restore", siteOf(target), path("lobby.json"), "--yes"});
    ASSERT_EQ(restore.status, 0) << restore.out << restore.err;
    EXPECT_EQ(sectionsOf(target), sectionsOf(source));
    EXPECT_EQ(target.stats().appliesRejected, 0u);
    EXPECT_EQ(restore.out.find("2468"), std::string::npos);  // a password change is shown without its value
}

// Neither the written password nor the tool's own password may appear in the file. Restore reports
// "password: left out", leaves section 13 on the target as it was, and still copies section 2.
TEST_F(ConfigToolE2e, WithoutPasswordsTheFileHoldsNoneAndTheAccountsStayAsTheyAre)
{
    dvrsim::Simulator& source = startSim();
    dvrsim::Simulator& target = startSim();
    configure(source);
    const Sections targetUsers = sectionsOf(target);

    ASSERT_EQ(run({"backup", siteOf(source), "-o", path("plain.json")}).status, 0);
    std::ifstream file(path("plain.json"));
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("2468"), std::string::npos);
    EXPECT_EQ(text.find("1234"), std::string::npos);

    const ToolRun restore = run({"restore", siteOf(target), path("plain.json"), "--yes"});
    ASSERT_EQ(restore.status, 0) << restore.out << restore.err;
    EXPECT_NE(restore.out.find("password: left out"), std::string::npos);
    EXPECT_EQ(sectionsOf(target).at(13), targetUsers.at(13));
    EXPECT_EQ(sectionsOf(target).at(2), sectionsOf(source).at(2));
}

// diff exits 0 when the recorders match and 1 when they differ, printing both addresses and then
// page, field, old -> new.
TEST_F(ConfigToolE2e, DiffOfTwoRecordersAfterAPageChangeShowsExactlyThatField)
{
    dvrsim::Simulator& a = startSim();
    dvrsim::Simulator& b = startSim();
    const ToolRun same = run({"diff", siteOf(a), siteOf(b)});
    EXPECT_EQ(same.status, 0) << same.err;

    change(b, 15, [](auto& s) { s[24] = 0; });  // the buzzer page: no buzzer on alarm
    const ToolRun changed = run({"diff", siteOf(a), siteOf(b)});
    EXPECT_EQ(changed.status, 1) << changed.err;
    EXPECT_EQ(changed.out, "--- 127.0.0.1:" + std::to_string(a.port()) + "\n+++ 127.0.0.1:" +
                               std::to_string(b.port()) + "\nbuzzer\n  alarm: true -> false\n");
}

// Nineteen simulators plus one closed port make twenty sites. Index 4 is DVR5, which refuses
// login, and index 11 is DVR12, which rejects applies. Each of the other 17 must report the
// schedule page written and the buzzer page unchanged. Any failure makes the exit status 1, and
// only DVR5 and DVR12 keep their section 4.
TEST_F(ConfigToolE2e, PushToTwentyWithTwoRefusingAndOneNotListening)
{
    dvrsim::Simulator& model = startSim();
    change(model, 4, [](auto& s) { std::fill_n(s.begin() + 1, 24, 5); });  // camera 1, Sundays: motion + continuous
    ASSERT_EQ(run({"backup", siteOf(model), "-o", path("model.json")}).status, 0);

    std::vector<dvrsim::Simulator*> sites;
    for (int i = 0; i < 19; ++i) {
        dvrsim::SimulatorOptions options;
        if (i == 4)
            options.refuseLoginCode = 6;
        if (i == 11)
            options.rejectApplies = true;
        sites.push_back(&startSim(options));
    }
    std::string ini = "[SETUP_INFO]\r\nNUMBER=21\r\n";
    for (int i = 0; i < 20; ++i) {
        const int port = i < 19 ? sites[i]->port() : unusedPort();
        ini += "\r\n[DVR" + std::to_string(i + 1) + "]\r\nTYPE=0\r\nIP=127.0.0.1\r\nPORT=" + std::to_string(port)
            + "\r\nID=admin\r\nPWD=\r\nLOCATION=SITE " + std::to_string(i + 1) + "\t\r\n";
    }
    std::ofstream(path("H264Site.ini"), std::ios::binary) << ini;

    const ToolRun push = run({"push", path("model.json"), "--sites", path("H264Site.ini"), "--pages", "schedule,buzzer",
                          "--jobs", "8"});
    EXPECT_EQ(push.status, 1) << push.err;
    EXPECT_EQ(countLines(push.out, ": ok, 1 page(s) written, 1 unchanged"), 17u) << push.out;
    EXPECT_EQ(countLines(push.out, "DVR5 SITE 5 127.0.0.1:" + std::to_string(sites[4]->port())
                                       + ": refused: login refused"), 1u) << push.out;
    EXPECT_EQ(countLines(push.out, "DVR12 SITE 12 127.0.0.1:" + std::to_string(sites[11]->port())
                                       + ": refused: the recorder rejected the schedule page"), 1u) << push.out;
    EXPECT_EQ(countLines(push.out, "DVR20 SITE 20 127.0.0.1:"), 1u);
    EXPECT_EQ(countLines(push.out, ": unreachable: no connection"), 1u) << push.out;
    EXPECT_NE(push.out.find("20 site(s): 17 ok, 3 failed (1 unreachable, 2 refused)"), std::string::npos) << push.out;
    for (int i = 0; i < 19; ++i) {
        const bool failed = i == 4 || i == 11;
        EXPECT_EQ(sectionsOf(*sites[i]).at(4) == sectionsOf(model).at(4), !failed) << "site " << i + 1;
    }
}

// field is the start of the error text, after "vordel-config: <path>: ".
struct DamageCase {
    const char* name;
    std::function<void(Json&)> damage;
    const char* field;  // the error names it
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfigToolE2eDamage : public ConfigToolE2e, public ::testing::WithParamInterface<DamageCase> {};

// rfind(prefix, 0) == 0 checks that the error starts with that text. The damage must be caught
// before connecting: exit 2, no connection accepted and the sections unchanged.
TEST_P(ConfigToolE2eDamage, IsRefusedBeforeAnythingIsWritten)
{
    dvrsim::Simulator& source = startSim();
    ASSERT_EQ(run({"backup", siteOf(source), "-o", path("good.json")}).status, 0);
    Json json = Json::parse(std::ifstream(path("good.json")));
    GetParam().damage(json);
    std::ofstream(path("bad.json")) << json.dump(2);

    dvrsim::Simulator& target = startSim();
    const Sections before = sectionsOf(target);
    const ToolRun restore = run({"restore", siteOf(target), path("bad.json"), "--yes"});
    EXPECT_EQ(restore.status, 2);
    EXPECT_EQ(restore.err.rfind("vordel-config: " + path("bad.json") + ": " + GetParam().field, 0), 0u)
        << restore.err;
    EXPECT_EQ(target.stats().connectionsAccepted, 0u);
    EXPECT_EQ(sectionsOf(target), before);
}

// A default simulator has 16 cameras, so changing channels to 8 passes the channel check but fails
// on the camera list length. Cutting three characters breaks the base64.
INSTANTIATE_TEST_SUITE_P(
    Documents, ConfigToolE2eDamage,
    ::testing::Values(
        DamageCase{"MissingPage", [](Json& j) { j["pages"].erase("schedule"); }, "pages.schedule: missing"},
        DamageCase{"WrongType", [](Json& j) { j["pages"]["camera"]["cameras"][2]["recording"] = "yes"; },
                   "pages.camera.cameras[2].recording: expected true or false, found \"yes\""},
        DamageCase{"TruncatedBase64",
                   [](Json& j) {
                       const std::string text = j["sections"]["4"];
                       j["sections"]["4"] = text.substr(0, text.size() - 3);
                   },
                   "sections.4: not valid base64 (cut short or damaged)"},
        DamageCase{"WrongChannelCount", [](Json& j) { j["recorder"]["channels"] = 12; },
                   "recorder.channels: expected 4, 8 or 16, found 12"},
        DamageCase{"ChannelCountOfAnotherRecorder", [](Json& j) { j["recorder"]["channels"] = 8; },
                   "pages.camera.cameras: expected 8 entries, found 16"}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls runRestore directly to use the afterPage hook, and so sets the password itself. The target
// stops right after the alarm page. The next page is reported as dropped, and every later page as
// not written because the session ended, giving 2 of 10 and exit status 1.
TEST_F(ConfigToolE2e, ALinkThatDropsMidRestoreTellsWhichPagesWereWritten)
{
    dvrsim::Simulator& source = startSim();
    configure(source);
    ASSERT_EQ(run({"backup", siteOf(source), "-o", path("all.json")}).status, 0);

    dvrsim::Simulator& target = startSim();
    RestoreRequest request;
    request.site = *SiteAddress::parse(siteOf(target)).site;
    request.site.password = "1234";
    request.documentPath = path("all.json");
    request.assumeYes = true;
    request.afterPage = [&](std::string_view page) {
        if (page == "alarm")
            target.stop();
    };
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    ToolIo io{out, err, in};
    EXPECT_EQ(runRestore(request, io), 1);
    const std::string report = out.str();
    EXPECT_NE(report.find("camera: written\nalarm: written\nevent_popup: not written (dropped: "),
              std::string::npos) << report;
    for (const char* page : {"buzzer", "interval", "date_time", "record_config", "schedule", "holiday", "audio"})
        EXPECT_NE(report.find(std::string(page) + ": not written (the session had ended)"), std::string::npos)
            << page << "\n" << report;
    EXPECT_NE(report.find("Restored 2 of 10 changed page(s)"), std::string::npos) << report;
}

// A default simulator is type 1 with 16 channels. Without --force, the restore stops with status 1
// before any menu write. With --force, the buzzer byte is written.
TEST_F(ConfigToolE2e, AnotherRecorderTypeIsRefusedUnlessForced)
{
    dvrsim::Simulator& source = startSim();
    configure(source);
    ASSERT_EQ(run({"backup", siteOf(source), "-o", path("type1.json")}).status, 0);
    dvrsim::SimulatorOptions other;
    other.recorderType = 4;
    dvrsim::Simulator& target = startSim(other);

    const ToolRun refused = run({"restore", siteOf(target), path("type1.json"), "--yes", "--pages", "buzzer"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("refused: the document is for a recorder of type 1 with 16 channels, this one is of "
                               "type 4 with 16 channels"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(target.stats().menuWritesStored, 0u);

    const ToolRun forced = run({"restore", siteOf(target), path("type1.json"), "--yes", "--pages", "buzzer", "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(sectionsOf(target).at(15)[24], 0);
}

// The answer is read from standard input. "n" prints the changes and writes nothing, with status
// 1. "y" stores the new sequence time 9.
TEST_F(ConfigToolE2e, RestoreShowsTheChangesAndWritesNothingWhenTheAnswerIsNo)
{
    dvrsim::Simulator& source = startSim();
    configure(source);
    ASSERT_EQ(run({"backup", siteOf(source), "-o", path("doc.json")}).status, 0);
    dvrsim::Simulator& target = startSim();

    const ToolRun declined = run({"restore", siteOf(target), path("doc.json"), "--pages", "interval"}, "n\n");
    EXPECT_EQ(declined.status, 1);
    EXPECT_NE(declined.out.find("interval\n  sequence_s: 3 -> 9\n"), std::string::npos) << declined.out;
    EXPECT_NE(declined.err.find("Write 1 page(s) (interval) to"), std::string::npos) << declined.err;
    EXPECT_NE(declined.out.find("Nothing written."), std::string::npos);
    EXPECT_EQ(target.stats().menuWritesStored, 0u);

    const ToolRun accepted = run({"restore", siteOf(target), path("doc.json"), "--pages", "interval"}, "y\n");
    EXPECT_EQ(accepted.status, 0) << accepted.err;
    EXPECT_EQ(sectionsOf(target).at(15)[18], 9);
}

} // namespace
