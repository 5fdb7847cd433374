#pragma once

#include "launcher/registry/ConnectionAddress.h"
#include "launcher/registry/SiteRecord.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vordel::launcher {

// A caption or message the operator's "Title.ini" may override: section, key, default text.
struct Caption {
    std::u16string_view section;
    std::u16string_view key;
    std::u16string_view text;
};

namespace captions {
inline constexpr std::u16string_view kSiteSection = u"SITE SETUP";
inline constexpr std::u16string_view kEditorSection = u"SETUP CONNECTION";

inline constexpr Caption kSiteGroup{kSiteSection, u"Group", u"SITE SETUP"};
inline constexpr Caption kNewSite{kSiteSection, u"New Site", u"REGISTERING SITE"};
inline constexpr Caption kUpdate{kSiteSection, u"Update", u"UPDATE"};
inline constexpr Caption kDelete{kSiteSection, u"Delete", u"DELETE"};
inline constexpr Caption kSave{kSiteSection, u"Save", u"SAVE"};
inline constexpr Caption kSelect{kSiteSection, u"Select", u"OK"};
inline constexpr Caption kCancel{kSiteSection, u"Cancel", u"CANCEL"};
inline constexpr Caption kNoSiteSelected{kSiteSection, u"ErrorMsg", u"One Site Select Please."};
// The list's five columns, with their widths.
inline constexpr std::array<Caption, 5> kSiteColumns{{
    {kSiteSection, u"Address", u"Address"},
    {kSiteSection, u"Location", u"Location"},
    {kSiteSection, u"Port", u"Port#"},
    {kSiteSection, u"Type", u"Type"},
    {kSiteSection, u"ID", u"ID"},
}};
inline constexpr std::array<int, 5> kSiteColumnWidths{180, 120, 70, 80, 80};

inline constexpr Caption kEditorGroup{kEditorSection, u"Group", u"IP SETUP"};
inline constexpr Caption kEditorConnection{kEditorSection, u"SubGroup", u"CONNECTION"};
inline constexpr Caption kEditorLogin{kEditorSection, u"Login", u"LOGIN"};
inline constexpr Caption kEditorManual{kEditorSection, u"Manual", u"MANUAL"};
inline constexpr Caption kEditorDdns{kEditorSection, u"DDNS", u"DDNS"};
inline constexpr Caption kEditorDdnsId{kEditorSection, u"DDNS ID", u"MEMBER ID"};
inline constexpr Caption kEditorDdnsName{kEditorSection, u"DDNS Name", u"NAME"};
inline constexpr Caption kEditorDdnsTest{kEditorSection, u"DDNS Test", u"GET ADDRESS & PORT"};
inline constexpr Caption kEditorAddress{kEditorSection, u"Address", u"ADDRESS"};
inline constexpr Caption kEditorLocation{kEditorSection, u"Location", u"LOCATION"};
inline constexpr Caption kEditorPort{kEditorSection, u"Port", u"PORT"};
inline constexpr Caption kEditorUserId{kEditorSection, u"UserID", u"USER ID"};
inline constexpr Caption kEditorPassword{kEditorSection, u"Password", u"PASSWORD"};
inline constexpr Caption kEditorOk{kEditorSection, u"OK", u"OK"};
inline constexpr Caption kEditorCancel{kEditorSection, u"Cancel", u"CANCEL"};
inline constexpr Caption kAddressEmpty{kEditorSection, u"ErrMsg3", u"ADDRESS EMPTY"};
inline constexpr Caption kInvalidPort{kEditorSection, u"ErrMsg4", u"INVALID PORT"};
inline constexpr Caption kUserIdEmpty{kEditorSection, u"ErrMsg5", u"USER ID EMPTY"};
} // namespace captions

// Typing limits of the editor's fields, in characters.
inline constexpr int kAddressTypingLimit = 60;
inline constexpr int kLocationTypingLimit = 60;
inline constexpr int kPortTypingLimit = 5;
inline constexpr int kUserIdTypingLimit = 8;
inline constexpr int kPasswordTypingLimit = 10;
inline constexpr std::int32_t kHighestPort = kHighestHostPort;

// What the editor's fields hold when OK is pressed.
struct SiteEditFields {
    std::u16string address;
    std::u16string port;
    std::u16string location;
    std::u16string userId;
    std::u16string password;
};

// The record the editor makes of its fields (an address site: type 0, no
// DDNS names; texts cut to the editor's widths), or the caption of the
// first check that fails: empty address, port outside 1..65530, empty user ID.
std::variant<SiteRecord, Caption> siteFromFields(const SiteEditFields& fields);

// The port edit's text after a change: "65530" when the value exceeds it, else unchanged.
std::u16string clampPortText(std::u16string_view text);
// The port a text holds: its decimal number, 0 when it is none.
std::int32_t portOf(std::u16string_view text);

// The port a new or edited site without one gets.
std::int32_t defaultNewSitePort(LauncherVariant variant);
// The launcher's variant for a skin code.
LauncherVariant variantForSkinCode(std::uint32_t skinCode);

// The five texts of a site's row in the site list.
std::array<std::u16string, 5> siteRowTexts(const SiteRecord& site);

} // namespace vordel::launcher
