/*
 * Keeps the recorder's login accounts in a whitespace-separated text file in the state folder.
 * open creates the file from the defaults when it does not exist; otherwise it reads the file and
 * parses it line by line. format writes the same form that parse reads, so the defaults round-trip
 * through the file. Lookups go through find and passwordMatches on the loaded list.
 */
#include "dvrsim/AccountStore.h"

#include "dvrsim/StateFiles.h"
#include "platform/Paths.h"

#include <charconv>
#include <sstream>

namespace dvrsim {
namespace {

constexpr const char* kFileName = "accounts.conf";

std::vector<std::string> words(std::string_view line)
{
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string word;
    // Splitting on any whitespace also drops a trailing carriage return.
    while (in >> word)
        out.push_back(word);
    return out;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

std::vector<Account> AccountStore::defaults()
{
    return {
        Account{"admin", "1234", kRightLiveControl | kRightSearch, true},
        Account{"user", "1111", kRightSearch, false},
    };
}

AccountStore::AccountStore(std::vector<Account> accounts) : m_accounts(std::move(accounts)) {}

std::optional<AccountStore> AccountStore::open(const std::filesystem::path& folder, std::string& error)
{
    const std::filesystem::path file = folder / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // A new file is written with the defaults, and the store then uses them directly without
        // reading the file back.
        if (!platform::writeFileReplacing(file, format(defaults()), platform::FilePrivacy::OwnerOnly)) {
            error = "cannot create " + file.string();
            return std::nullopt;
        }
        return AccountStore(defaults());
    }
    platform::createPrivateFile(file);
    const auto text = stateFiles::read(file);
    if (!text) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    auto accounts = parse(*text, error);
    if (!accounts) {
        error = file.string() + ": " + error;
        return std::nullopt;
    }
    return AccountStore(std::move(*accounts));
}

std::optional<Account> AccountStore::find(std::string_view name) const
{
    // An exact match is tried first; with duplicate names the first one listed wins.
    for (const Account& account : m_accounts)
        if (account.name == name)
            return account;
    if (name == "ADMIN")
        for (const Account& account : m_accounts)
            if (account.administrator && lower(account.name) == "admin")
                return account;
    return std::nullopt;
}

bool AccountStore::passwordMatches(const Account& account, std::string_view password)
{
    const std::string& stored = account.password;
    if (stored.size() != password.size())
        return false;
    // The OR of every byte's XOR is zero only when all bytes match, and the loop never stops
    // early.
    unsigned difference = 0;
    for (std::size_t i = 0; i < password.size(); ++i)
        difference |= static_cast<unsigned char>(stored[i]) ^ static_cast<unsigned char>(password[i]);
    return difference == 0;
}

std::string AccountStore::format(const std::vector<Account>& accounts)
{
    // The header line starts with '#', so parse skips it. The default administrator is written as
    // "admin 1234 6 admin".
    std::string text = "# name password rights admin|user\n";
    for (const Account& account : accounts)
        text += account.name + " " + account.password + " " + std::to_string(account.rights) + " "
            + (account.administrator ? "admin" : "user") + "\n";
    return text;
}

std::optional<std::vector<Account>> AccountStore::parse(std::string_view text, std::string& error)
{
    std::vector<Account> accounts;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Blank and comment lines are counted too, so the error names the line as numbered in the
        // file.
        ++lineNumber;
        const auto fields = words(line);
        // Only a first word starting with '#' makes a comment; a '#' later in a line is read as
        // data.
        if (fields.empty() || fields[0][0] == '#')
            continue;
        std::uint32_t rights = 0;
        // Rights must be a plain unsigned decimal filling the whole field, so "6x" and "-1" are
        // rejected.
        const bool rightsOk = fields.size() == 4
            && std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), rights).ptr
                == fields[2].data() + fields[2].size();
        if (!rightsOk || (fields[3] != "admin" && fields[3] != "user") || fields[0].size() > 127
            || fields[1].size() > 127) {
            error = "line " + std::to_string(lineNumber) + " is not \"name password rights admin|user\"";
            return std::nullopt;
        }
        accounts.push_back(Account{fields[0], fields[1], rights, fields[3] == "admin"});
    }
    // Text with no account lines gives an empty list, not an error.
    return accounts;
}

} // namespace dvrsim
