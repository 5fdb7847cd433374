/*
 * Lays the password page over the UserTable. User IDs load into page bytes 0..99 only, while
 * passwords at 100..199 travel both ways, and Patch mode keeps every other UserTable byte as read.
 * field and setPassword work on the ten-byte slots directly.
 */
#include "remotesetup/menu/PasswordPageData.h"

#include "remotesetup/menu/MenuLayout.h"
#include "remotesetup/menu/MenuSection.h"

#include <algorithm>

namespace vordel::remotesetup {
namespace {

namespace us = layout::user;

constexpr FieldCopy kFields[] = {
    // User IDs are shown only; the table keeps its own copy.
    {us::kUserId, us::kEntrySize, 0, us::kFieldSize, us::kFieldSize, us::kEntries, FieldRepeat::Fixed,
     FieldDirection::LoadOnly},
    {us::kPassword, us::kEntrySize, 100, us::kFieldSize, us::kFieldSize, us::kEntries},
};
constexpr PageLayout kLayout{SECTION_USER, menuSectionSize(SECTION_USER), PasswordPageData::kSize,
                             WriteMode::Patch, kFields};

} // namespace

const PageLayout& PasswordPageData::layout()
{
    return kLayout;
}

std::string PasswordPageData::field(std::size_t base, std::size_t entry) const
{
    if (entry >= kEntries)
        return {};
    // The slot starts at base plus 10 per entry, so entry 3's password starts at 130.
    const auto begin = m_bytes.begin() + static_cast<std::ptrdiff_t>(base + kFieldSize * entry);
    // The search stops after ten bytes, so a full slot with no zero still ends.
    const auto end = std::find(begin, begin + kFieldSize, std::uint8_t{0});
    return std::string(begin, end);
}

void PasswordPageData::setPassword(std::size_t entry, std::string_view text)
{
    if (entry >= kEntries)
        return;
    const std::size_t offset = 100 + kFieldSize * entry;
    // Zeroing first clears the tail of a longer old password; a 4-byte text leaves bytes 4..9 at
    // zero.
    std::fill_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset), kFieldSize, std::uint8_t{0});
    std::copy_n(text.begin(), std::min(text.size(), kFieldSize), m_bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace vordel::remotesetup
