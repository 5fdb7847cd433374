#pragma once

// The class identifiers under which the tool controls register themselves and
// by which a host (the launcher, the standalone host, a video wall) creates
// them. Host and control must agree, so both read them from here.

#include <string_view>

namespace vordel::controls {

inline constexpr std::string_view kViewerClassId = "{5D3C2B1A-7E4F-4A8B-9C6D-0F1E2D3C4B5A}";
inline constexpr std::string_view kViewerProgId = "VORDELNVSCLIENT.VordelZAZClientCtrl.1";
inline constexpr std::string_view kRemoteSetupClassId = "{8E2F4C71-3B6A-4D95-A1C8-7F0E9B2D6A43}";
inline constexpr std::string_view kRemoteSetupProgId = "VORDEL_REMOTESETUP.Vordel_RemoteSetupCtrl.1";
// The backup and player controls are outside the suite; these are the
// identifiers they register under.
inline constexpr std::string_view kBackupClassId = "{A41C7E92-0B3D-4F65-9D28-7E5B1C0A3F84}";
inline constexpr std::string_view kPlayerClassId = "{C7D28F4E-6A91-4B0C-B3E5-19F02A7D6C58}";

} // namespace vordel::controls
