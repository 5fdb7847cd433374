/*
 * Keeps the recorder's menu sections in memory under one mutex and, when given a folder, mirrors
 * them to menu.bin. The constructor lays the decoded file over the defaults and records which
 * section numbers came from the file. commit replaces one section and rewrites the whole file
 * through save while it still holds the lock. encode and decode convert between the map and the
 * file's record form.
 */
#include "dvrsim/MenuStore.h"

#include "common/ByteWriter.h"
#include "dvrsim/MenuLayout.h"
#include "dvrsim/StateFiles.h"
#include "platform/Paths.h"

#include <algorithm>

namespace dvrsim {

MenuStore::MenuStore(SectionMap defaults, std::optional<std::filesystem::path> folder)
    : m_sections(std::move(defaults))
{
    // With no folder m_file stays empty, so save reports success without writing anything.
    if (!folder)
        return;
    m_file = *folder / "menu.bin";
    // The file's sections are decoded only when the file can be read, and each one replaces the
    // default of that number.
    if (const auto text = stateFiles::read(*m_file)) {
        platform::createPrivateFile(*m_file);
        for (auto& [number, bytes] : decode(*text)) {
            m_sections[number] = std::move(bytes);
            m_fromFile.push_back(number);
        }
    }
}

std::optional<std::vector<std::uint8_t>> MenuStore::section(std::uint32_t number) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_sections.find(number);
    if (it == m_sections.end())
        return std::nullopt;
    return it->second;
}

bool MenuStore::commit(std::uint32_t number, std::span<const std::uint8_t> bytes)
{
    const auto size = menu::sectionSize(number);
    // The size check runs before the lock is taken or anything changes, so a wrong number or size
    // leaves the map untouched.
    if (!size || *size != bytes.size())
        return false;
    std::lock_guard lock(m_mutex);
    m_sections[number].assign(bytes.begin(), bytes.end());
    // If the write fails, the new bytes stay in memory and the call returns false.
    return save();
}

bool MenuStore::loadedFromFile(std::uint32_t number) const
{
    std::lock_guard lock(m_mutex);
    return std::find(m_fromFile.begin(), m_fromFile.end(), number) != m_fromFile.end();
}

bool MenuStore::save() const
{
    if (!m_file)
        return true;
    // The whole map is written each time, not just the changed section.
    return platform::writeFileReplacing(*m_file, encode(m_sections), platform::FilePrivacy::OwnerOnly);
}

std::string MenuStore::encode(const SectionMap& sections)
{
    std::string out;
    // std::map iterates by number, so records come out in ascending section order. For example,
    // the 4-byte section 18 becomes an 8-byte head followed by 4 data bytes, 12 bytes in all.
    for (const auto& [number, bytes] : sections) {
        std::uint8_t head[8];
        vordel::putU32(head, number);
        vordel::putU32(head + 4, static_cast<std::uint32_t>(bytes.size()));
        out.append(reinterpret_cast<const char*>(head), sizeof head);
        out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    return out;
}

SectionMap MenuStore::decode(std::string_view text)
{
    SectionMap sections;
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t at = 0;
    // The loop runs only while a full 8-byte head remains, so a tail shorter than 8 bytes is
    // ignored.
    while (text.size() - at >= 8) {
        const std::uint32_t number = vordel::getU32(data + at);
        const std::uint32_t size = vordel::getU32(data + at + 4);
        at += 8;
        if (size > text.size() - at)
            break;  // truncated record: the rest is unusable
        const auto expected = menu::sectionSize(number);
        // A record with an unknown number or a mismatched size is skipped, but its bytes are still
        // stepped over so the records after it parse. If a number appears twice, the later record
        // wins.
        if (expected && *expected == size)
            sections[number].assign(data + at, data + at + size);
        at += size;
    }
    return sections;
}

} // namespace dvrsim
