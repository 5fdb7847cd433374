// The simulator's state files: "accounts.conf" and "menu.bin" of any content.
// What parses must write back to text that parses to the same accounts and
// sections; a recorder started on such a folder comes up or names its error.
#include "fuzz/FuzzSupport.h"

#include "common/ByteWriter.h"
#include "dvrsim/AccountStore.h"
#include "dvrsim/MenuStore.h"
#include "dvrsim/NullMedia.h"
#include "dvrsim/Recorder.h"

#include <filesystem>
#include <string>

namespace {

using namespace dvrsim;
using vordel::fuzz::check;
using vordel::fuzz::FuzzReader;
using vordel::fuzz::SeedBuilder;

// Text either parses or must give a reason. Accounts that parse are formatted and parsed again,
// and must come back equal, so format and parse agree.
void checkAccounts(const std::string& text)
{
    std::string error;
    const auto accounts = AccountStore::parse(text, error);
    check(accounts.has_value() || !error.empty(), "a refused accounts file names its error");
    if (!accounts)
        return;
    const std::string written = AccountStore::format(*accounts);
    const auto again = AccountStore::parse(written, error);
    check(again && *again == *accounts, "accounts read back as they were written");
}

void checkMenu(const std::string& bytes)
{
    // decode accepts any bytes. The check is that the sections it yields survive encode and then
    // decode; the bytes themselves need not survive.
    const SectionMap sections = MenuStore::decode(bytes);
    check(MenuStore::decode(MenuStore::encode(sections)) == sections, "menu sections read back as they were written");
}

} // namespace

namespace vordel::fuzz {

void writeSeeds(SeedSink& sink)
{
    // The default accounts are followed by a comment, a blank line and a line with a tab between
    // fields.
    const std::string accounts = AccountStore::format(AccountStore::defaults())
        + "# a comment\nguard 9999 4 user\n\nops  pass\t6 admin\n";
    std::map<std::uint32_t, std::vector<std::uint8_t>> sections{
        {18, {1, 0, 0, 0}}, {17, std::vector<std::uint8_t>(24, 2)}, {99, {1, 2, 3}}};
    const std::string menu = MenuStore::encode(sections);
    SeedBuilder seed;
    seed.u8(0).blob16(std::vector<std::uint8_t>(accounts.begin(), accounts.end()));
    seed.bytes(std::vector<std::uint8_t>(menu.begin(), menu.end()));
    sink.add("state", seed);
    SeedBuilder broken;
    // Profile 1, a seven-byte accounts text and eight bytes of menu data.
    broken.u8(1).blob16(std::vector<std::uint8_t>{'a', 'd', 'm', 'i', 'n', ' ', '1'}).bytes(ByteWriter(8).u32(0, 2).u32(4, 0xFFFFFFFF).take());
    sink.add("broken", broken);
}

} // namespace vordel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzReader in({data, size});
    // Input layout: profile byte, accounts text with a u16 prefix, then everything left over as
    // menu bytes.
    const std::uint8_t profile = in.u8();
    const auto accountBytes = in.blob16();
    const auto menuBytes = in.rest();
    const std::string accounts(accountBytes.begin(), accountBytes.end());
    const std::string menu(menuBytes.begin(), menuBytes.end());
    checkAccounts(accounts);
    checkMenu(menu);

    // A recorder started on these files: up with its sections, or an error.
    vordel::fuzz::writeFile(vordel::fuzz::scratchFolder() / "accounts.conf", accountBytes);
    // Both files are truncated and rewritten on each run before the recorder reads the folder.
    vordel::fuzz::writeFile(vordel::fuzz::scratchFolder() / "menu.bin", menuBytes);
    SimulatorOptions options;
    options.stateDir = vordel::fuzz::scratchFolder();
    // Only the channel bits of the profile are used here: bit 0 gives 4, otherwise bit 1 gives 8,
    // otherwise 16.
    options.channels = profile & 1 ? 4 : profile & 2 ? 8 : 16;
    options.video = false;
    NullMedia media;
    std::string error;
    const auto recorder = Recorder::create(options, media, error);
    // The result must be a running recorder or a named error; a null recorder with an empty error
    // stops the run.
    check(recorder != nullptr || !error.empty(), "a recorder that cannot start names its error");
    return 0;
}
