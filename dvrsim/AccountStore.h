#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dvrsim {

// Rights word bits of the login reply as the viewer reads them.
inline constexpr std::uint32_t kRightSearch = 2;
inline constexpr std::uint32_t kRightLiveControl = 4;

// One login account of the recorder.
struct Account {
    std::string name;
    std::string password;
    std::uint32_t rights = 0;
    bool administrator = false;

    friend bool operator==(const Account&, const Account&) = default;
};

// The recorder's accounts, kept in "accounts.conf" in the state folder (mode
// 0600, one "name password rights admin|user" line per account, '#' comments).
class AccountStore {
public:
    // The accounts of a new recorder: admin/1234 (administrator, rights 6)
    // and user/1111 (rights 2).
    static std::vector<Account> defaults();

    // In-memory store holding `accounts`.
    explicit AccountStore(std::vector<Account> accounts = defaults());

    // Loads the file in `folder`, creating it with the defaults when it is
    // missing. Errors: an unreadable or malformed file (the line is named).
    static std::optional<AccountStore> open(const std::filesystem::path& folder, std::string& error);

    // The account with this exact name (names are case-sensitive, except that
    // "ADMIN" also finds "admin" as the setup control may send either).
    std::optional<Account> find(std::string_view name) const;
    // True when the password matches, compared in constant time.
    static bool passwordMatches(const Account& account, std::string_view password);

    const std::vector<Account>& accounts() const { return m_accounts; }

    // Text form of the file.
    static std::string format(const std::vector<Account>& accounts);
    // Parses the text form; nullopt with `error` set on a malformed line.
    static std::optional<std::vector<Account>> parse(std::string_view text, std::string& error);

private:
    std::vector<Account> m_accounts;
};

} // namespace dvrsim
