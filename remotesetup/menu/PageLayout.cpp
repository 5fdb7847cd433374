/*
 * Copies page fields between a menu section's bytes and a page data buffer, following a
 * PageLayout's list of FieldCopy runs. loadPage and storePage first check that both buffers are
 * large enough and that every run fits the layout's sizes. When a check fails, they return false
 * before touching either buffer. Per-camera runs are cut to the recorder's camera count.
 */
#include "remotesetup/menu/PageLayout.h"

#include <algorithm>
#include <cstring>

namespace vordel::remotesetup {
namespace {

std::size_t copiesOf(const FieldCopy& field, std::uint32_t cameras)
{
    // A per-camera field of 16 entries on an 8-camera recorder copies 8 times; a fixed field
    // ignores cameras.
    if (field.repeat == FieldRepeat::PerCamera)
        return std::min<std::size_t>(field.count, cameras);
    return field.count;
}

bool sizesOk(const PageLayout& layout, std::size_t sectionSize, std::size_t pageSize)
{
    // Buffers larger than the layout are accepted and smaller ones are not; the layout's own sizes
    // bound every copy.
    return sectionSize >= layout.sectionSize && pageSize >= layout.pageSize && layoutFits(layout);
}

} // namespace

bool layoutFits(const PageLayout& layout)
{
    for (const FieldCopy& field : layout.fields) {
        // A run with no copies reaches no bytes, and count - 1 would wrap around.
        if (field.count == 0)
            continue;
        // Checking the last copy is enough because copies advance by the stride; the schedule run
        // ends at 1 + 15 * 196 + 168 = 3109, within 3136.
        const std::size_t last = field.count - 1;
        if (field.sectionOffset + last * field.sectionStride + field.width > layout.sectionSize)
            return false;
        if (field.pageOffset + last * field.pageStride + field.width > layout.pageSize)
            return false;
    }
    return true;
}

bool loadPage(const PageLayout& layout, std::span<const std::uint8_t> section, std::uint32_t cameras,
              std::span<std::uint8_t> page)
{
    if (!sizesOk(layout, section.size(), page.size()))
        return false;
    // Page bytes that no run covers read as 0.
    std::fill(page.begin(), page.end(), std::uint8_t{0});
    for (const FieldCopy& field : layout.fields) {
        const std::size_t copies = copiesOf(field, cameras);
        for (std::size_t i = 0; i < copies; ++i)
            std::memcpy(page.data() + field.pageOffset + i * field.pageStride,
                        section.data() + field.sectionOffset + i * field.sectionStride, field.width);
    }
    return true;
}

bool storePage(const PageLayout& layout, std::span<const std::uint8_t> page, std::uint32_t cameras,
               std::span<std::uint8_t> section)
{
    if (!sizesOk(layout, section.size(), page.size()))
        return false;
    if (layout.writeMode == WriteMode::Image)
        std::fill(section.begin(), section.begin() + static_cast<std::ptrdiff_t>(layout.sectionSize),
                  std::uint8_t{0});
    for (const FieldCopy& field : layout.fields) {
        // LoadOnly runs, such as user IDs, are shown on the page but stay in the section as read.
        if (field.direction == FieldDirection::LoadOnly)
            continue;
        const std::size_t copies = copiesOf(field, cameras);
        for (std::size_t i = 0; i < copies; ++i)
            std::memcpy(section.data() + field.sectionOffset + i * field.sectionStride,
                        page.data() + field.pageOffset + i * field.pageStride, field.width);
    }
    return true;
}

} // namespace vordel::remotesetup
