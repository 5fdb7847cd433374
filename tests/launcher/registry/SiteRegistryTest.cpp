/*
 * Tests SiteRegistry's sectioned settings file. It covers loading every site and the first site
 * from hand-made text, byte-exact saving with owner-only permissions, round trips, renumbering
 * after a delete, code page conversion, line breaks in values, and failures that keep the old
 * file. It also checks deriveConnection and chooseConfigDirectory. The fixture puts the file in
 * CONFIG under a TempFolder, and each registry() call builds a fresh SiteRegistry over that path,
 * so tests see only what reached the disk.
 */
#include "launcher/registry/ConfigFolder.h"
#include "launcher/registry/ConnectionAddress.h"
#include "launcher/registry/SiteRegistry.h"
#include "platform/CodePage.h"

#include "../../platform/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

namespace vordel::launcher {

// Failures show the record's texts, not its bytes.
void PrintTo(const SiteRecord& site, std::ostream* out)
{
    // Found by gtest through argument-dependent lookup; prints the texts in UTF-8 and leaves the
    // password out.
    const platform::CodePage page("UTF-8");
    *out << "{" << page.fromUtf16(site.address) << ":" << site.port << " type " << int(site.type) << " \""
         << page.fromUtf16(site.location) << "\" " << page.fromUtf16(site.userId) << " marker " << site.sizeMarker << "}";
}

} // namespace vordel::launcher

namespace {

namespace fs = std::filesystem;
using namespace vordel::launcher;
using platform::test::readBytes;
using platform::test::TempFolder;
using platform::test::writeBytes;

const platform::CodePage& utf8()
{
    // Built once and shared by every registry() call that names no code page.
    static const platform::CodePage page("UTF-8");
    return page;
}

// What a test checks of one loaded site.
struct Site {
    std::u16string address;
    std::u16string location;
    std::int32_t port;
    std::uint8_t type;
    std::u16string userId;
    friend bool operator==(const Site&, const Site&) = default;
};

std::vector<Site> summary(const std::vector<SiteRecord>& sites)
{
    std::vector<Site> out;
    for (const SiteRecord& s : sites)
        out.push_back({s.address, s.location, s.port, s.type, s.userId});
    return out;
}

SiteRecord site(std::u16string address, std::u16string location, std::int32_t port, std::u16string id = u"admin",
                std::u16string password = u"1234")
{
    SiteRecord record;
    record.address = std::move(address);
    record.location = std::move(location);
    record.port = port;
    record.userId = std::move(id);
    record.password = std::move(password);
    return record;
}

class SiteRegistryTest : public ::testing::Test {
protected:
    // The CONFIG folder does not exist until writeFile or a save creates it.
    fs::path file() const { return m_folder / "CONFIG" / SiteRegistry::kFileName; }
    SiteRegistry registry(const platform::CodePage& page = utf8()) const { return SiteRegistry(file(), page); }
    void writeFile(std::string_view text)
    {
        fs::create_directories(file().parent_path());
        writeBytes(file(), text);
    }
    std::size_t filesInConfig() const
    {
        // Counts every entry, so a leftover temporary file shows up.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(file().parent_path()), {}));
    }

    TempFolder m_folder;
};

struct LoadCase {
    const char* name;
    std::string text;                 // file content; empty = no file
    std::vector<Site> sites;          // what loadAll gives
    std::u16string firstAddress;      // what readFirst gives; empty = none
};

class SiteRegistryLoadTest : public SiteRegistryTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SiteRegistryLoadTest, LoadsSitesAndTheFirstSite)
{
    const LoadCase& c = GetParam();
    // An empty text writes no file, and a missing file must load as no sites without an error.
    if (!c.text.empty())
        writeFile(c.text);
    const SiteLoad load = registry().loadAll();
    EXPECT_FALSE(load.error);
    EXPECT_EQ(summary(load.sites), c.sites);
    const std::optional<SiteRecord> first = registry().readFirst();
    EXPECT_EQ(first ? first->address : u"", c.firstAddress);
}

// Longer than every text field, so each value gets cut.
const std::string kLong70(70, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, SiteRegistryLoadTest,
    ::testing::Values(
        LoadCase{"NoFile", "", {}, u""},
        LoadCase{"WrittenWithNoSites", "[SETUP_INFO]\r\nNUMBER=1\r\n", {}, u""},
        // The first-site reader only checks that NUMBER is not 0.
        LoadCase{"HandMadeNumberOneWithDvr1", "[SETUP_INFO]\r\nNUMBER=1\r\n\r\n[DVR1]\r\nIP=10.0.0.1\r\n", {},
                 u"10.0.0.1"},
        LoadCase{"NumberCountsOneMore",
                 "[SETUP_INFO]\r\nNUMBER=3\r\n[DVR1]\r\nIP=a\r\nPORT=1\r\n[DVR2]\r\nIP=b\r\nPORT=2\r\n[DVR3]\r\nIP=c\r\n",
                 {{u"a", u"", 1, 0, u""}, {u"b", u"", 2, 0, u""}}, u"a"},
        LoadCase{"SectionWithoutAddressIsSkipped",
                 "[SETUP_INFO]\r\nNUMBER=5\r\n[DVR1]\r\nIP=a\r\n[DVR2]\r\nPORT=7\r\n[DVR3]\r\nIP=\r\n[DVR4]\r\nIP=d\r\n",
                 {{u"a", u"", 50000, 0, u""}, {u"d", u"", 50000, 0, u""}}, u"a"},
        LoadCase{"NoPortLinesGiveTheDefaultPort",
                 "[SETUP_INFO]\r\nNUMBER=3\r\n[DVR1]\r\nIP=a\r\nID=x\r\n[DVR2]\r\nIP=b\r\nTYPE=1\r\n",
                 {{u"a", u"", 50000, 0, u"x"}, {u"b", u"", 50000, 1, u""}}, u"a"},
        LoadCase{"ZeroOrNegativeNumber", "[SETUP_INFO]\r\nNUMBER=-2\r\n[DVR1]\r\nIP=a\r\n", {}, u"a"},
        LoadCase{"NumberZeroHasNoFirstSite", "[SETUP_INFO]\r\nNUMBER=0\r\n[DVR1]\r\nIP=a\r\n", {}, u""},
        LoadCase{"NamesWithoutCaseAndBlanksAroundValues",
                 "[setup_info]\r\nnumber = 2\r\n[ dvr1 ]\r\n ip =  10.1.1.1 \t\r\nLocation= Gate \t\r\nport=6000\r\n",
                 {{u"10.1.1.1", u"Gate", 6000, 0, u""}}, u"10.1.1.1"},
        LoadCase{"TypeKeepsItsLowByte", "[SETUP_INFO]\r\nNUMBER=2\r\n[DVR1]\r\nIP=a\r\nTYPE=257\r\n",
                 {{u"a", u"", 50000, 1, u""}}, u"a"},
        LoadCase{"LongValuesAreCutToTheFields",
                 "[SETUP_INFO]\r\nNUMBER=2\r\n[DVR1]\r\nIP=" + kLong70 + "\r\nLOCATION=" + kLong70 + "\r\nID=" + kLong70
                     + "\r\n",
                 {{std::u16string(59, u'x'), std::u16string(30, u'x'), 50000, 0, std::u16string(29, u'x')}},
                 std::u16string(59, u'x')},
        // A hand-edited huge NUMBER reads the sections that are there, at once.
        LoadCase{"HugeNumber", "[SETUP_INFO]\r\nNUMBER=2147483647\r\n[DVR2]\r\nIP=b\r\n[DVR1]\r\nIP=a\r\n[DVR01]\r\nIP=z\r\n",
                 {{u"a", u"", 50000, 0, u""}, {u"b", u"", 50000, 0, u""}}, u"a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SiteRegistryTest, SavesExactlyTheFileFormat)
{
    // A DDNS site with an empty address is saved with IP=INVALID IP.
    SiteRecord ddns = site(u"", u"Back door", -1, u"user", u"");
    ddns.type = 1;
    ddns.ddnsMember = u"member";
    ddns.ddnsName = u"name";
    ASSERT_FALSE(registry().saveAll({site(u"10.0.0.5", u"Front gate", 50000), ddns}));
    // NUMBER is the site count plus one, each section follows a blank line, and LOCATION ends with
    // a tab.
    EXPECT_EQ(readBytes(file()),
              "[SETUP_INFO]\r\nNUMBER=3\r\n"
              "\r\n[DVR1]\r\nTYPE=0\r\nIP=10.0.0.5\r\nPORT=50000\r\nID=admin\r\nPWD=1234\r\nDDNS_MEMBER=\r\n"
              "DDNS_NAME=\r\nLOCATION=Front gate\t\r\n"
              "\r\n[DVR2]\r\nTYPE=1\r\nIP=INVALID IP\r\nPORT=-1\r\nID=user\r\nPWD=\r\nDDNS_MEMBER=member\r\n"
              "DDNS_NAME=name\r\nLOCATION=Back door\t\r\n");
    // It holds passwords: owner only, and the folder made for it too.
    struct stat info {};
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file().parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ASSERT_FALSE(registry().saveAll({}));
    // An empty list writes only the header.
    EXPECT_EQ(readBytes(file()), "[SETUP_INFO]\r\nNUMBER=1\r\n");
    // Only the file itself remains, with no temporary file beside it.
    EXPECT_EQ(filesInConfig(), 1u);
}

TEST_F(SiteRegistryTest, RoundTripKeepsEveryField)
{
    SiteRecord ddns = site(u"dvr.example.net", u"Store", 65530, u"operator", u"secret");
    ddns.type = 1;
    ddns.ddnsMember = u"member";
    ddns.ddnsName = u"name";
    const std::vector<SiteRecord> sites{site(u"10.0.0.5", u"Front gate", 1), ddns};
    ASSERT_FALSE(registry().saveAll(sites));
    // Passwords and DDNS fields survive the round trip as well.
    EXPECT_EQ(registry().loadAll().sites, sites);
    // The first-site reader takes everything but the location.
    SiteRecord first = sites.front();
    first.location.clear();
    EXPECT_EQ(registry().readFirst(), first);
}

TEST_F(SiteRegistryTest, DeletingASiteRenumbersTheSections)
{
    ASSERT_FALSE(registry().saveAll({site(u"a", u"A", 1), site(u"b", u"B", 2), site(u"c", u"C", 3)}));
    std::vector<SiteRecord> sites = registry().loadAll().sites;
    // Saving after removing the first site renumbers from DVR1 and drops DVR3, with NUMBER=3 for
    // two sites.
    sites.erase(sites.begin());
    ASSERT_FALSE(registry().saveAll(sites));
    const std::string text = readBytes(file());
    EXPECT_NE(text.find("NUMBER=3\r\n"), std::string::npos);
    EXPECT_NE(text.find("[DVR1]\r\nTYPE=0\r\nIP=b\r\n"), std::string::npos);
    EXPECT_NE(text.find("[DVR2]\r\nTYPE=0\r\nIP=c\r\n"), std::string::npos);
    EXPECT_EQ(text.find("[DVR3]"), std::string::npos);
    EXPECT_EQ(summary(registry().loadAll().sites),
              (std::vector<Site>{{u"b", u"B", 2, 0, u"admin"}, {u"c", u"C", 3, 0, u"admin"}}));
}

struct CodePageCase {
    const char* name;
    const char* codePage;
    std::u16string expected;  // the location after a save and a load
};

class SiteRegistryCodePageTest : public SiteRegistryTest, public ::testing::WithParamInterface<CodePageCase> {};

TEST_P(SiteRegistryCodePageTest, HangulLocationRoundTrip)
{
    const platform::CodePage page(GetParam().codePage);
    // The same code page is used to save and to load.
    ASSERT_FALSE(registry(page).saveAll({site(u"10.0.0.1", u"\uC11C\uC6B8 \uC9C0\uC810", 50000)}));
    const SiteLoad load = registry(page).loadAll();
    ASSERT_EQ(load.sites.size(), 1u);
    EXPECT_EQ(load.sites[0].location, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(CodePages, SiteRegistryCodePageTest,
                         ::testing::Values(CodePageCase{"Utf8", "UTF-8", u"\uC11C\uC6B8 \uC9C0\uC810"},
                                           CodePageCase{"Korean", "CP949", u"\uC11C\uC6B8 \uC9C0\uC810"},
                                           // A code page without Hangul keeps the blanks only.
                                           CodePageCase{"Latin1", "ISO-8859-1", u"## ##"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SiteRegistryTest, LineBreaksInValuesDoNotAddKeysOrSections)
{
    // Each CR or LF becomes one blank, so "\r\n" gives two blanks and "\n" one. The port staying
    // 50000 shows PORT=1 inside the password is not read as a key.
    SiteRecord record = site(u"10.0.0.1", u"Gate\r\n[DVR2]", 50000, u"admin", u"pw\nPORT=1");
    ASSERT_FALSE(registry().saveAll({record}));
    const SiteLoad load = registry().loadAll();
    ASSERT_EQ(load.sites.size(), 1u);
    EXPECT_EQ(load.sites[0].location, u"Gate  [DVR2]");
    EXPECT_EQ(load.sites[0].password, u"pw PORT=1");
    EXPECT_EQ(load.sites[0].port, 50000);
}

TEST_F(SiteRegistryTest, FailedSaveSaysWhyAndLeavesTheOldFile)
{
    ASSERT_FALSE(registry().saveAll({site(u"10.0.0.1", u"Old", 50000)}));
    const std::string before = readBytes(file());

    // The file's place is taken by a folder: the rename fails.
    const fs::path blocked = m_folder / "blocked";
    // A folder at the target path makes the save fail; the error carries is_a_directory and names
    // the path.
    fs::create_directories(blocked / SiteRegistry::kFileName);
    const auto inFolder = SiteRegistry(blocked / SiteRegistry::kFileName, utf8()).saveAll({site(u"x", u"", 1)});
    ASSERT_TRUE(inFolder);
    EXPECT_EQ(inFolder->code, std::errc::is_a_directory);
    EXPECT_NE(inFolder->message.find((blocked / SiteRegistry::kFileName).string()), std::string::npos);
    // Only the blocking folder is left in that directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(blocked), {}), 1) << "no temporary file left";

    // The CONFIG folder cannot be made because a file has its name.
    writeBytes(m_folder / "NOTDIR", "x");
    const auto noFolder = SiteRegistry(m_folder / "NOTDIR" / SiteRegistry::kFileName, utf8()).saveAll({});
    ASSERT_TRUE(noFolder);
    EXPECT_NE(noFolder->message.find("NOTDIR"), std::string::npos);
    // Neither failed save touched the real file.
    EXPECT_EQ(readBytes(file()), before);
}

// A write that fails part-way (the process may write no more than 64 bytes
// per file) leaves the old file whole and no temporary file behind.
TEST_F(SiteRegistryTest, SaveInterruptedByAFailingWriteLeavesTheOldFileWhole)
{
    std::vector<SiteRecord> old;
    // Twenty sites give a file well over the 64-byte limit the child will run under.
    for (int i = 0; i < 20; ++i)
        old.push_back(site(u"10.0.0." + std::u16string(1, static_cast<char16_t>(u'a' + i)), u"Old", 50000 + i));
    ASSERT_FALSE(registry().saveAll(old));
    const std::string before = readBytes(file());
    ASSERT_GT(before.size(), 1000u);

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The file-size limit is set only in the child, so the parent can still read and check the
    // file afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::vector<SiteRecord> bigger = old;
        bigger.push_back(site(u"10.9.9.9", u"New", 1));
        // The child's result goes to the parent through the pipe, since gtest checks made in the
        // child would not reach the parent.
        const auto error = registry().saveAll(bigger);
        const std::string message = error ? error->message : std::string("saved");
        [[maybe_unused]] const ssize_t n = ::write(fds[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string message;
    char buffer[512];
    ssize_t n;
    // Reads until end of file, which comes once the child exits. The parent closed its own write
    // end first, otherwise the read would wait for ever.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    // The reported message contains the system text for file_too_large.
    EXPECT_NE(message.find(std::make_error_code(std::errc::file_too_large).message()), std::string::npos) << message;
    EXPECT_EQ(readBytes(file()), before);
    EXPECT_EQ(filesInConfig(), 1u);
    EXPECT_EQ(registry().loadAll().sites, old);
}

TEST_F(SiteRegistryTest, UnreadableFileIsReportedNotTakenForEmpty)
{
    // A folder where the file should be cannot be read as a file.
    fs::create_directories(file());
    const SiteLoad load = registry().loadAll();
    EXPECT_TRUE(load.sites.empty());
    ASSERT_TRUE(load.error);
    // The error names the path it could not read.
    EXPECT_NE(load.error->message.find(file().string()), std::string::npos);
}

struct ConnectionCase {
    const char* name;
    LauncherVariant variant;
    std::u16string typed;
    std::u16string shown;     // current site
    std::u16string connect;   // connection copy
};

class ConnectionAddressTest : public ::testing::TestWithParam<ConnectionCase> {};

TEST_P(ConnectionAddressTest, DerivesTheConnectionCopy)
{
    const ConnectionCase& c = GetParam();
    SiteRecord record = site(c.typed, u"loc", 50000);
    // current has the blanks removed; connection may also get the suffix for a customer's bare
    // name.
    const ChosenSite chosen = deriveConnection(record, c.variant);
    EXPECT_EQ(chosen.current.address, c.shown);
    EXPECT_EQ(chosen.connection.address, c.connect);
    // Everything else is copied whole.
    record.address = c.connect;
    EXPECT_EQ(chosen.connection, record);
}

const std::u16string kBare58(58, u'n');

INSTANTIATE_TEST_SUITE_P(
    Addresses, ConnectionAddressTest,
    ::testing::Values(
        ConnectionCase{"BlanksRemoved", LauncherVariant::Standard, u"192.168. 0.9", u"192.168.0.9", u"192.168.0.9"},
        ConnectionCase{"StandardKeepsBareName", LauncherVariant::Standard, u"myrecorder", u"myrecorder", u"myrecorder"},
        ConnectionCase{"CustomerBareNameGetsSuffix", LauncherVariant::Customer, u"my recorder", u"myrecorder",
                       u"myrecorder.vddns.example"},
        ConnectionCase{"CustomerAddressWithFullStop", LauncherVariant::Customer, u"10.0.0.5", u"10.0.0.5", u"10.0.0.5"},
        ConnectionCase{"CustomerEmptyAddress", LauncherVariant::Customer, u"", u"", u""},
        ConnectionCase{"CustomerSuffixCutToTheField", LauncherVariant::Customer, kBare58, kBare58,
                       kBare58 + u"."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigFolder, OverrideThenBesideTheProgramThenUserSettings)
{
    TempFolder folder;
    const fs::path program = folder / "bin";
    const fs::path user = folder / "user";
    fs::create_directories(program);
    // Only called when neither the override nor the program's CONFIG is chosen.
    auto userDir = [&] { return user; };
    // An absolute override wins, whether or not it exists.
    EXPECT_EQ(chooseConfigDirectory("/etc/site-config", program, userDir), fs::path("/etc/site-config"));
    EXPECT_EQ(chooseConfigDirectory("relative", program, userDir), user / "CONFIG") << "only an absolute override";
    // An installed copy: no CONFIG beside the program.
    EXPECT_EQ(chooseConfigDirectory("", program, userDir), user / "CONFIG");
    // A build tree: CONFIG exists beside the program and is writable.
    fs::create_directories(program / "CONFIG");
    EXPECT_EQ(chooseConfigDirectory("", program, userDir), program / "CONFIG");
    if (::geteuid() != 0) {  // the superuser may write anywhere
        ::chmod((program / "CONFIG").c_str(), 0500);
        EXPECT_EQ(chooseConfigDirectory("", program, userDir), user / "CONFIG");
        ::chmod((program / "CONFIG").c_str(), 0700);
    }
}

} // namespace
