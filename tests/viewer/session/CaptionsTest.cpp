/*
 * Tests caption lookup from a captions file and the status line that shows session messages.
 * Captions read [SECTION] headers and KEY=VALUE lines. Lookups match section and key regardless of
 * case, and give back the key text itself when the file, section or key is missing. A session test
 * checks that replaced captions reach the status line and waiting text, while some texts stay
 * English. The StatusLine tests check appending, selection, observers and the separate passing
 * line.
 */
#include "tests/viewer/session/SessionFixture.h"

#include "viewer/session/Captions.h"
#include "viewer/session/StatusLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace viewer::test {
namespace {

class TempFolder {
public:
    // mkdtemp replaces the XXXXXX in place, which is why the pattern is kept in a mutable string.
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "captions-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    // Removes the folder together with every file written into it.
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::filesystem::path writeCaptions(const TempFolder& folder, const std::string& text)
{
    // Always writes to the name Captions looks for. Binary mode keeps the \r\n line ends exactly
    // as given.
    const auto file = folder.path() / Captions::kFileName;
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// English status texts. They serve both as keys and as the expected fallback.
const char* const kStatusTexts[] = {
    "PLEASE INPUT IP AND USER ID", "PLEASE WAIT...", "CONNECTION SUCCESS", "CONNECTION FAILURE", "LOGIN SUCCESS",
    "INCORRECT USER PASSWORD", "UNKNOWN ERROR", "CONNECTION DENIED DUE TO FULL OF USERS", "CONNECTION REJECTED",
    "REJECTED BY ADMIN", "LOGIN FAILURE", "DISCONNECTED", "RECONNECTED", "TWOWAY AUDIO CONNECTION SUCCESS",
    "TWOWAY AUDIO CONNECTION FAILURE", "PLEASE RECONNECT", "YOU DO NOT HAVE ACCESS", "KEYLOCK ON", "KEYLOCK OFF",
    "LIVE MODE", "DID MODE", "NONE MODE", "INCORRECT SEARCH TIME"};

TEST(Captions, MissingFileSectionOrKeyShowsEnglish)
{
    TempFolder folder;
    const Captions noFile(folder.path() / Captions::kFileName);
    // A Captions built with no file.
    const Captions none;
    const Captions otherSection(writeCaptions(folder, "[SETUP]\r\nDISCONNECTED=OFFLINE\r\n"));
    for (const char* text : kStatusTexts) {
        EXPECT_EQ(noFile.lookup("VIEW", text), text);
        EXPECT_EQ(none.lookup("VIEW", text), text);
        EXPECT_EQ(otherSection.lookup("VIEW", text), text);
    }
    // The section and key match regardless of case.
    EXPECT_EQ(otherSection.lookup("setup", "disconnected"), "OFFLINE");
}

TEST(Captions, LongCaptionIsCutTo259)
{
    TempFolder folder;
    const Captions captions(writeCaptions(folder, "[VIEW]\nLOGIN SUCCESS=" + std::string(400, 'x') + "\n"));
    // A value of 400 characters comes back cut to its first 259.
    EXPECT_EQ(captions.lookup("VIEW", "LOGIN SUCCESS"), std::string(259, 'x'));
}

TEST(Captions, FileBesideTheLibraryHoldingTheCode)
{
    // The expected file is named kFileName and sits in the folder of the module holding the code.
    const auto file = Captions::besideViewerLibrary();
    EXPECT_EQ(file.filename(), Captions::kFileName);
    // The session library is linked statically here, so its module is this test program.
    EXPECT_TRUE(std::filesystem::equivalent(file.parent_path(), std::filesystem::canonical("/proc/self/exe").parent_path()));
}

class CaptionsSession : public SessionFixture {
protected:
    // Each test gets its own folder, which is removed afterwards.
    TempFolder folder;
};

TEST_F(CaptionsSession, ReplacedStatusTextWhileDiagnosticsStayEnglish)
{
    // The file also replaces "16 CH DVR" and "KEY MODE", yet the status line still shows both in
    // English. Only the other replacements, including the one in the MESSAGE section, appear.
    makeSession(Captions(writeCaptions(folder,
        "[VIEW]\r\nDISCONNECTED=OFFLINE\r\nLOGIN SUCCESS=BIENVENUE\r\n16 CH DVR=SEIZE\r\n"
        "KEY MODE=X\r\nFORWARD PLAY=AVANT\r\nNORMAL=NORMALE\r\n[MESSAGE]\r\nWAITING FOR SERVER RESPONSE=ATTENDEZ\r\n")));
    login();
    session->cornerClick(ViewerSession::MouseButton::Right, 1, 1);
    session->applyFrameStatus(FrameStatusBlock{{}, 1, {}, {}, 0x05, 0, {}}, {});
    click(button::Setup);
    click(button::Disconnect);
    const auto items = statusLine.items();
    // The last six status items, from the diagnostics through to the disconnect.
    const std::vector<std::string> tail(items.end() - 6, items.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"16 CH DVR", "BIENVENUE", "KEY MODE", "AVANT : NORMALE", "PLAY MODE",
                                              "OFFLINE"}));
    EXPECT_EQ(ui.waitingText, "ATTENDEZ");
}

TEST(StatusLine, AppendsSelectsNewestAndNotifies)
{
    StatusLine line;
    EXPECT_FALSE(line.selected());
    std::vector<std::pair<std::size_t, std::string>> seen;
    // The observer runs after the item is stored, so it sees the list already including that item.
    const int id = line.addObserver([&](std::size_t index, const std::string& text) {
        seen.emplace_back(index, text);
        EXPECT_EQ(line.size(), index + 1);  // observers may read the list
    });
    line.append("A");
    line.append("B");
    EXPECT_EQ(line.items(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(line.selected(), 1u);
    EXPECT_EQ(line.last(), "B");
    // Once removed, the observer hears nothing about "C", but the selection still follows the
    // newest item.
    line.removeObserver(id);
    line.append("C");
    EXPECT_EQ(seen, (std::vector<std::pair<std::size_t, std::string>>{{0, "A"}, {1, "B"}}));
    EXPECT_EQ(line.selected(), 2u);
}

TEST(StatusLine, ThePassingLineIsReplacedAndClearedWithoutEnteringTheItems)
{
    StatusLine line;
    line.append("DISCONNECTED");
    std::vector<std::string> seen;
    // The observer receives the new passing text, or nullopt when it is cleared, recorded here as
    // "-".
    const int id = line.addPassingObserver([&](const std::optional<std::string>& text) { seen.push_back(text.value_or("-")); });
    line.setPassing("IN 2");
    line.setPassing("IN 2");  // unchanged: nobody is told
    line.setPassing("IN 1");
    EXPECT_EQ(line.passing(), "IN 1");
    // Clearing notifies with nullopt. Passing texts never enter the items.
    line.setPassing(std::nullopt);
    line.append("PLEASE WAIT...");
    EXPECT_EQ(line.items(), (std::vector<std::string>{"DISCONNECTED", "PLEASE WAIT..."}));
    EXPECT_EQ(seen, (std::vector<std::string>{"IN 2", "IN 1", "-"}));
    // The same removeObserver call also removes a passing observer.
    line.removeObserver(id);
    line.setPassing("IN 4");
    EXPECT_EQ(seen.size(), 3u);
}

} // namespace
} // namespace viewer::test
