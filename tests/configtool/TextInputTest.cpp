/*
 * Checks the text parsers and terminal output of the config tool. base64 must round-trip known
 * texts and refuse damaged ones. SiteAddress::parse must split user, password, host and port or
 * explain a refusal. RegistrySiteDirectory must read an INI-style site file written to a
 * per-process temporary folder. TerminalProgress must interleave result lines with a redrawn bar
 * only when writing to a terminal.
 */
#include "configtool/Base64.h"
#include "configtool/RegistrySiteDirectory.h"
#include "configtool/SiteAddress.h"
#include "configtool/TerminalProgress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vordel::configtool;

namespace {

// ---- base64 --------------------------------------------------------------------------

TEST(Base64, KnownTextsBothWays)
{
    // The texts cover inputs of 0 to 5 bytes, so every padding length appears: 1 byte gives two
    // '=', 2 bytes one, 3 bytes none. The last case gives its length explicitly so the leading NUL
    // and the 0xFF byte are kept.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {std::string("\0\xff\x10", 3), "AP8Q"},
    };
    for (const auto& [plain, encoded] : cases) {
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(base64::encode(bytes), encoded);
        EXPECT_EQ(base64::decode(encoded), bytes) << encoded;
    }
}

TEST(Base64, DamagedTextIsRefused)
{
    // Refused in turn: a length not a multiple of four, padding that leaves the length short, a
    // character outside the alphabet, padding before the end, padding at the start, and a trailing
    // newline.
    for (const char* text : {"Zm9vY", "Zm9vYg=", "Zm9v!mE=", "Zg==Zm9v", "=Zm9", "Zm9vYmE=\n"})
        EXPECT_FALSE(base64::decode(text)) << text;
}

// ---- site addresses ----------------------------------------------------------------

struct AddressCase {
    const char* text;
    const char* host;
    int port;
    const char* user;
    const char* password;  // null: none given
    const char* error;     // null: parses
};

class SiteAddressParse : public ::testing::TestWithParam<AddressCase> {};

TEST_P(SiteAddressParse, ReadsOrExplains)
{
    const AddressCase& c = GetParam();
    const ParsedSite parsed = SiteAddress::parse(c.text);
    if (c.error) {
        EXPECT_FALSE(parsed.site);
        EXPECT_EQ(parsed.error, c.error);
        return;
    }
    ASSERT_TRUE(parsed.site) << parsed.error;
    EXPECT_EQ(parsed.site->host, c.host);
    EXPECT_EQ(parsed.site->port, c.port);
    EXPECT_EQ(parsed.site->user, c.user);
    // The password is optional and separate from being empty: "ADMIN:@" yields a present empty
    // password.
    EXPECT_EQ(parsed.site->password.has_value(), c.password != nullptr);
    if (c.password) {
        EXPECT_EQ(*parsed.site->password, c.password);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SiteAddressParse,
    ::testing::Values(AddressCase{"admin@10.0.0.5", "10.0.0.5", 50000, "admin", nullptr, nullptr},
                      AddressCase{"admin:12@34@dvr.example:6000", "dvr.example", 6000, "admin", "12@34", nullptr},
                      AddressCase{"10.0.0.5:7000", "10.0.0.5", 7000, "admin", nullptr, nullptr},
                      AddressCase{"ADMIN:@[::1]:5000", "::1", 5000, "ADMIN", "", nullptr},
                      AddressCase{"admin@::1", nullptr, 0, nullptr, nullptr,
                                  "an IPv6 address goes in brackets: [::1]"},
                      AddressCase{"admin@host:", nullptr, 0, nullptr, nullptr, "no port after ':' in \"host:\""},
                      AddressCase{"admin:secret@host:70000", nullptr, 0, nullptr, nullptr,
                                  "port \"70000\" is not a number 1..65535"},
                      AddressCase{":secret@host", nullptr, 0, nullptr, nullptr,
                                  "no user name before '@' in \"host\""},
                      AddressCase{"admin@", nullptr, 0, nullptr, nullptr, "no recorder address in \"\""}));

// ---- the site file --------------------------------------------------------------------

class SiteFile : public ::testing::Test {
public:
    void SetUp() override
    {
        // The process id in the folder name keeps concurrent test processes from sharing one
        // folder.
        folder = std::filesystem::temp_directory_path() / ("configtool-sites-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::unique_ptr<RegistrySiteDirectory> load(const std::string& text, std::string& error)
    {
        // Binary mode writes the "\r\n" line ends exactly as given on every platform.
        std::ofstream(folder / RegistrySiteDirectory::kFileName, std::ios::binary) << text;
        return RegistrySiteDirectory::load(folder / RegistrySiteDirectory::kFileName, error);
    }

    std::filesystem::path folder;
};

TEST_F(SiteFile, ReadsTheSitesTheLauncherWould)
{
    // NUMBER is one more than the sites; DVR4 lies past it, DVR2 has no address.
    // Site numbers are positions in the launcher's list, as its site list shows them.
    const std::string text = "[SETUP_INFO]\r\nNUMBER=4\r\n\r\n"
                             "[DVR1]\r\nTYPE=0\r\nIP= 192.168. 0.9 \r\nPORT=6000\r\nID=admin\r\nPWD=1234\r\n"
                             "DDNS_MEMBER=\r\nDDNS_NAME=\r\nLOCATION=LOBBY\t\r\n\r\n"
                             "[DVR2]\r\nPORT=7000\r\n\r\n"
                             "[dvr3]\r\nip=dvr3.example\r\nid=ADMIN\r\n\r\n"
                             "[DVR4]\r\nIP=10.9.9.9\r\n";
    std::string error;
    const auto directory = load(text, error);
    ASSERT_TRUE(directory) << error;
    // DVR1 and the lower-case dvr3 survive. DVR2 is dropped for lacking an address, and DVR4 is
    // ignored because it lies beyond NUMBER - 1 = 3.
    ASSERT_EQ(directory->sites().size(), 2u);
    const SiteEntry& first = directory->sites()[0];
    EXPECT_EQ(first.number, 1);
    // Spaces inside and around the address are removed, and the trailing tab of LOCATION is
    // trimmed.
    EXPECT_EQ(first.address, "192.168.0.9");
    EXPECT_EQ(first.port, 6000);
    EXPECT_EQ(first.user, "admin");
    EXPECT_EQ(first.password, "1234");
    EXPECT_EQ(first.location, "LOBBY");
    const SiteEntry& second = directory->sites()[1];
    EXPECT_EQ(second.number, 2);
    EXPECT_EQ(second.address, "dvr3.example");
    // A site without PORT gets 50000 and without PWD an empty password.
    EXPECT_EQ(second.port, 50000);
    EXPECT_EQ(second.password, "");
    // site() looks up by site number. Number 3 is absent, since dvr3 was given number 2.
    EXPECT_FALSE(directory->site(3));
    EXPECT_EQ(directory->site(2)->user, "ADMIN");
}

TEST_F(SiteFile, AMissingFileIsAnError)
{
    std::string error;
    EXPECT_FALSE(RegistrySiteDirectory::load(folder / "none.ini", error));
    // The error carries the full path that was tried.
    EXPECT_EQ(error, "no site file " + (folder / "none.ini").string());
}

// ---- progress -------------------------------------------------------------------------

TEST(TerminalProgress, BarIsClearedBeforeEveryLineAndAtTheEnd)
{
    // Lines and bar go to one stream, so the order of bar, clear and line is visible.
    std::ostringstream screen;  // lines and bar on one terminal
    {
        // Arguments: line stream, bar stream, whether output is a terminal, and the expected total
        // of 4 results.
        TerminalProgress progress(screen, screen, true, 4);
        progress.finished("DVR1: ok");
        progress.finished("DVR2: unreachable");
    }
    const std::string bar0 = "\r" + TerminalProgress::barText(0, 4);
    const std::string clear = "\r\x1b[2K";
    // The bar is drawn at the start. Before each line it is erased with a carriage return and the
    // ANSI erase-line sequence, then redrawn with the count so far.
    EXPECT_EQ(screen.str(), bar0 + clear + "DVR1: ok\n" + "\r" + TerminalProgress::barText(1, 4) + clear +
                                "DVR2: unreachable\n" + "\r" + TerminalProgress::barText(2, 4) + clear);
    // The bar is 30 cells wide: 2 of 4 done fills 30 * 2 / 4 = 15 cells.
    EXPECT_EQ(TerminalProgress::barText(2, 4), "[" + std::string(15, '#') + std::string(15, '.') + "] 2/4");
}

TEST(TerminalProgress, WithoutATerminalOnlyTheLinesAppear)
{
    std::ostringstream lines;
    std::ostringstream bar;
    {
        // Not a terminal: the bar stream receives nothing, and lines go out plain.
        TerminalProgress progress(lines, bar, false, 2);
        progress.finished("a");
        progress.finished("b");
    }
    EXPECT_EQ(lines.str(), "a\nb\n");
    EXPECT_EQ(bar.str(), "");
}

} // namespace
