#pragma once

#include "common/ControlIds.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vordel::launcher {

// The host window types; a host builds its content only for its own type.
enum class HostType : int {
    ZazClient = 1,
    WebViewer = 2,
    Player = 3,
    Backup = 4,
    WebSearch = 5,
    RemoteSetup = 6,
};

// The tool that is open in the launcher.
enum class ToolMode : int {
    None = 0,
    RemoteSetup = 1,
    ZazClient = 2,
    WebBackup = 3,
    WebPlayer = 4,
};

// Class identifiers the tools register under. The viewer and the remote
// setup control are the suite's own; the backup and player controls come
// from outside and are fixed by them.
using controls::kBackupClassId;
using controls::kPlayerClassId;
using controls::kRemoteSetupClassId;
using controls::kViewerClassId;

// How a host hands the site to its control.
enum class HostProperties {
    None,            // no control
    Connection,      // URLorIP, PortNumber (text), UserID, UserPWD, then SetAddr
    ConnectionPort32,  // the same with PortNumber as an unsigned 32-bit number
    PlayerChoice,    // only the default property (0), the player choice as a boolean
};

// One host window class: what it creates and where it sits.
struct HostDescription {
    HostType type;
    std::string_view className;        // the window's object name
    std::string_view classId;          // empty: the host has no control
    int childId;                       // the control's child identifier; 0 = none
    std::uint16_t nameString;          // skin name string of the window title
    std::optional<std::uint16_t> skinRect;
    HostProperties properties;
};

inline constexpr std::array<HostDescription, 6> kHostSpecs{{
    {HostType::ZazClient, "CActiveXCtlDlg", kViewerClassId, 2001, 7, 36, HostProperties::Connection},
    {HostType::RemoteSetup, "CActiveXRemoteSetupCtlDlg", kRemoteSetupClassId, 2005, 2, 32,
     HostProperties::ConnectionPort32},
    {HostType::Backup, "CActiveXBackupCtlDlg", kBackupClassId, 2003, 4, 34, HostProperties::Connection},
    {HostType::Player, "CActiveXPlayerCtlDlg", kPlayerClassId, 2004, 5, 35, HostProperties::PlayerChoice},
    {HostType::WebViewer, "CActiveXViewerCtlDlg", {}, 0, 3, std::nullopt, HostProperties::None},
    {HostType::WebSearch, "CActiveXSearchCtlDlg", {}, 0, 6, std::nullopt, HostProperties::None},
}};

const HostDescription& hostDescription(HostType type);

// Host placement of the modeless tools beside the main window.
inline constexpr int kToolHostOffsetX = 60;
inline constexpr int kToolHostOffsetY = 6;
inline constexpr int kToolHostWidth = 880;
inline constexpr int kToolHostHeight = 660;
// Where a host creates its control, in host coordinates.
inline constexpr int kControlWidth = 1024;
inline constexpr int kControlHeight = 768;

} // namespace vordel::launcher
