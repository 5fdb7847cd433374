#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vordel::launcher {

// What a main-window button does.
enum class MainCommand { IpSetup, RemoteSetup, WebViewer, WebBackup, WebPlayer, WebSearch, ZazClient, Cancel };

// One bitmap button of the main window: control ID, resource text, skin
// number (bitmaps and rectangle) and help number.
struct MainButton {
    int controlId;
    std::u16string_view text;
    std::uint16_t skinNumber;
    std::optional<std::uint16_t> helpNumber;
    MainCommand command;
};

inline constexpr std::array<MainButton, 8> kMainButtons{{
    {1008, u"IP SETUP", 1, 1, MainCommand::IpSetup},
    {1005, u"Remote Setup", 2, 2, MainCommand::RemoteSetup},
    {1001, u"Web Viewer", 3, 3, MainCommand::WebViewer},
    {1002, u"Web Backup", 4, 4, MainCommand::WebBackup},
    {1003, u"Web Player", 5, 5, MainCommand::WebPlayer},
    {1004, u"Web Search", 6, 6, MainCommand::WebSearch},
    {1000, u"ZAZ Client", 7, 7, MainCommand::ZazClient},
    {1011, u"Cancel", 9, std::nullopt, MainCommand::Cancel},
}};

// The button with `controlId`, or null.
const MainButton* mainButton(int controlId);

// Skin numbers of the main window's own items.
inline constexpr std::uint16_t kSkinBackground = 0;
inline constexpr std::uint16_t kSkinHelpBox = 10;
inline constexpr std::uint16_t kSkinUserIdLine = 11;
inline constexpr std::uint16_t kSkinAddressLine = 12;
inline constexpr std::uint16_t kSkinVersion = 13;
inline constexpr std::uint16_t kSkinIcon = 48;
inline constexpr std::uint16_t kHelpAboutItem = 48;     // system menu item text
inline constexpr std::uint16_t kHelpAboutVersion = 49;
inline constexpr std::uint16_t kHelpAboutNotice = 50;
inline constexpr std::uint16_t kNameTitle = 0;          // main window title
inline constexpr std::uint16_t kNameSetupTitle = 1;     // site list and editor titles

// The help timer: identifier and period.
inline constexpr std::uint32_t kHelpTimerId = 100;
inline constexpr std::uint32_t kHelpTimerMs = 100;

} // namespace vordel::launcher
