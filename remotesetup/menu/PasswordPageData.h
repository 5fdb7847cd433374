#pragma once

#include "remotesetup/menu/PageBuffer.h"
#include "remotesetup/menu/PageLayout.h"

#include <string>
#include <string_view>

namespace vordel::remotesetup {

// Password page buffer (200 bytes): user ID of table entry k at 10k, its
// password at 100 + 10k, 10 bytes each, zero-padded with no terminator when
// all 10 bytes are used. Only the passwords go back to the recorder.
class PasswordPageData : public PageBuffer<200> {
public:
    static constexpr std::size_t kEntries = 10;
    static constexpr std::size_t kFieldSize = 10;
    static constexpr std::uint32_t kApplyCode = 13;
    static const PageLayout& layout();

    // Text of the field, ending at the first zero or after 10 bytes.
    std::string userId(std::size_t entry) const { return field(0, entry); }
    std::string password(std::size_t entry) const { return field(100, entry); }
    // Zeroes the field and copies at most 10 bytes of `text` into it.
    void setPassword(std::size_t entry, std::string_view text);

private:
    std::string field(std::size_t base, std::size_t entry) const;
};

} // namespace vordel::remotesetup
