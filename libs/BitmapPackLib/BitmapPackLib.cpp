// BLDAPI_* over a skin pack file; the only symbols this library exports.
#pragma GCC visibility push(default)
#include "linkapi/BLDAPI.h"
#pragma GCC visibility pop

#include "libs/BitmapPackLib/PackLocation.h"
#include "libs/BitmapPackLib/SkinPack.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

namespace {

using vordel::skinpack::PackError;
using vordel::skinpack::SkinPack;

// Every control of a process shares the one pack: each successful
// BLDAPI_Initialize takes a reference and each BLDAPI_UnInitialize gives one
// back, so the pack stays open until the last control that opened it goes.
std::mutex g_mutex;
std::shared_ptr<const SkinPack> g_pack;   // guarded by g_mutex
std::size_t g_users = 0;                  // guarded by g_mutex

std::shared_ptr<const SkinPack> currentPack()
{
    std::lock_guard lock(g_mutex);
    return g_pack;
}

SkinPack::Opened openPackFile(const std::filesystem::path& file)
{
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status))
        return {PackError::FileNotFound, nullptr};
    if (!std::filesystem::is_regular_file(status))
        return {PackError::ReadError, nullptr};
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > vordel::skinpack::kMaxFileSize)
        return {PackError::ReadError, nullptr};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {PackError::ReadError, nullptr};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return SkinPack::fromBytes(std::move(bytes));
}

} // namespace

std::uint32_t BLDAPI_Initialize(const char16_t* file, std::uint32_t /*flags*/)
{
    if (file == nullptr || file[0] == 0)
        return static_cast<std::uint32_t>(PackError::BadArgument);
    const std::filesystem::path name(vordel::skinpack::utf8FromUtf16(file));
    SkinPack::Opened opened = openPackFile(vordel::skinpack::resolvePackFile(name));
    if (opened.error != PackError::None)
        return static_cast<std::uint32_t>(opened.error);
    std::lock_guard lock(g_mutex);
    g_pack = std::move(opened.pack);  // the newest file serves every user from now on
    ++g_users;
    return 0;
}

void BLDAPI_UnInitialize()
{
    std::lock_guard lock(g_mutex);
    if (g_users == 0)
        return;  // nothing open: a release without a successful open changes nothing
    if (--g_users == 0)
        g_pack.reset();
}

void BLDAPI_GetResourceRect(std::uint32_t id, platform::Rect* out)
{
    const auto pack = currentPack();
    if (out == nullptr || !pack)
        return;
    if (const auto rect = pack->rect(id))
        *out = *rect;
}

HBITMAP BLDAPI_GetResourceBitmapHandle(std::uint32_t id)
{
    const auto pack = currentPack();
    return pack ? pack->bitmap(id).release() : nullptr;
}

void BLDAPI_GetBtnResourceBitmapHandle(std::uint32_t id, HBITMAP* normal, HBITMAP* hover, HBITMAP* pressed,
                                       HBITMAP* disabled)
{
    const auto pack = currentPack();
    std::array<std::unique_ptr<platform::Bitmap>, 4> pictures;
    if (pack)
        pictures = pack->button(id);
    HBITMAP* outputs[4] = {normal, hover, pressed, disabled};
    for (std::size_t i = 0; i < 4; ++i) {
        if (outputs[i] != nullptr)
            *outputs[i] = pictures[i].release();
    }
}

std::uint32_t BLDAPI_GetCompanyProductID()
{
    const auto pack = currentPack();
    return pack ? pack->productId() : 0;
}
