#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vordel::remotesetup {

// How many times a field repeats: a fixed count, or once per camera of the
// recorder (never beyond the count given, which is the table's size).
enum class FieldRepeat { Fixed, PerCamera };

// Whether a field goes back to the section on writing or is only shown.
enum class FieldDirection { Both, LoadOnly };

// How a page's write reaches the section: patching the section as read, or
// replacing it with the page's own image (every byte not loaded becomes 0).
enum class WriteMode { Patch, Image };

// One run of bytes copied between a section and a page data buffer, repeated
// `count` times with the given strides.
struct FieldCopy {
    std::size_t sectionOffset;
    std::size_t sectionStride;
    std::size_t pageOffset;
    std::size_t pageStride;
    std::size_t width;  // bytes per copy (a 16-bit page slot of a 1-byte field takes width 1)
    std::size_t count;
    FieldRepeat repeat = FieldRepeat::Fixed;
    FieldDirection direction = FieldDirection::Both;
};

// Where one page's data lives in a menu section.
struct PageLayout {
    std::uint32_t section;
    std::size_t sectionSize;
    std::size_t pageSize;
    WriteMode writeMode;
    std::span<const FieldCopy> fields;
};

// Fills `page` (zeroed first) from the section. `cameras` limits the
// per-camera fields. False, and nothing copied, when a buffer is too small.
bool loadPage(const PageLayout& layout, std::span<const std::uint8_t> section, std::uint32_t cameras,
              std::span<std::uint8_t> page);

// Puts the page's fields into the section (Patch) or builds the section from
// them (Image). False, and nothing changed, when a buffer is too small.
bool storePage(const PageLayout& layout, std::span<const std::uint8_t> page, std::uint32_t cameras,
               std::span<std::uint8_t> section);

// True when every copy of every field lies inside both buffers.
bool layoutFits(const PageLayout& layout);

} // namespace vordel::remotesetup
