/*
 * Holds the recorder's menu sections inside three byte buffers and tracks which sections have been
 * loaded. A section is reached by its number through kMenuSections, which gives its buffer, offset
 * and size. allocate must run before section returns anything but an empty span. Load flags are
 * indexed by the section's position in kMenuSections.
 */
#include "remotesetup/menu/MenuInformation.h"

namespace vordel::remotesetup {

void MenuInformation::allocate()
{
    // The guard keeps existing contents, so a second call does not zero the buffers.
    if (allocated())
        return;
    m_channel.assign(kChannelBufferSize, 0);
    m_record.assign(kRecordBufferSize, 0);
    m_system.assign(kSystemBufferSize, 0);
}

std::vector<std::uint8_t>& MenuInformation::storage(MenuBuffer which)
{
    switch (which) {
    case MenuBuffer::Channel: return m_channel;
    case MenuBuffer::Record: return m_record;
    // System leaves the switch, so the return after it also covers any value outside the three
    // cases.
    case MenuBuffer::System: break;
    }
    return m_system;
}

const std::vector<std::uint8_t>& MenuInformation::storage(MenuBuffer which) const
{
    // Reuses the non-const lookup; the cast only selects that overload and nothing is modified.
    return const_cast<MenuInformation*>(this)->storage(which);
}

std::span<std::uint8_t> MenuInformation::section(std::uint32_t number)
{
    const MenuSection* info = findMenuSection(number);
    if (!info || !allocated())
        return {};
    // The offset and size come from kMenuSections; for example, SystemSetup is bytes 452..579 of
    // the system buffer.
    return std::span<std::uint8_t>(storage(info->buffer)).subspan(info->offset, info->size);
}

std::span<const std::uint8_t> MenuInformation::section(std::uint32_t number) const
{
    return const_cast<MenuInformation*>(this)->section(number);
}

std::span<const std::uint8_t> MenuInformation::buffer(MenuBuffer which) const
{
    return storage(which);
}

std::size_t MenuInformation::indexOf(std::uint32_t number)
{
    for (std::size_t i = 0; i < kMenuSections.size(); ++i)
        if (kMenuSections[i].number == number)
            return i;
    // An unknown number yields the table size, which both callers treat as out of range.
    return kMenuSections.size();
}

bool MenuInformation::loaded(std::uint32_t number) const
{
    const std::size_t index = indexOf(number);
    return index < m_loaded.size() && m_loaded[index];
}

void MenuInformation::setLoaded(std::uint32_t number, bool loaded)
{
    const std::size_t index = indexOf(number);
    // An unknown section number is ignored.
    if (index < m_loaded.size())
        m_loaded[index] = loaded;
}

} // namespace vordel::remotesetup
