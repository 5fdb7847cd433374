#pragma once

#include "remotesetup/menu/MenuSection.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vordel::remotesetup {

// The recorder's menu information as the worker holds it: three buffers with
// the sections at fixed offsets, allocated on first use, plus which sections
// arrived whole from the recorder.
class MenuInformation {
public:
    // Allocates the three buffers zero-filled; nothing when they exist.
    void allocate();
    bool allocated() const { return !m_channel.empty(); }

    // The bytes of a section inside its buffer; empty when not allocated or unknown.
    std::span<std::uint8_t> section(std::uint32_t number);
    std::span<const std::uint8_t> section(std::uint32_t number) const;
    std::span<const std::uint8_t> buffer(MenuBuffer which) const;

    // True when the recorder delivered the section whole at least once.
    bool loaded(std::uint32_t number) const;
    void setLoaded(std::uint32_t number, bool loaded);

private:
    std::vector<std::uint8_t>& storage(MenuBuffer which);
    const std::vector<std::uint8_t>& storage(MenuBuffer which) const;
    static std::size_t indexOf(std::uint32_t number);

    std::vector<std::uint8_t> m_channel;
    std::vector<std::uint8_t> m_record;
    std::vector<std::uint8_t> m_system;
    std::vector<bool> m_loaded = std::vector<bool>(kMenuSections.size(), false);
};

} // namespace vordel::remotesetup
