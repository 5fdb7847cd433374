/*
 * Builds the section bytes sent when chosen pages of a document are written to a recorder, always
 * starting from a copy of the recorder's current snapshot. Which page owns which byte comes from
 * masksOf, which asks every catalog page which bytes of a section it writes and marks those of the
 * chosen pages separately from all others. forRestore copies the chosen bytes and the unowned
 * bytes from the saved snapshot. forPush re-encodes the document's pages and copies only each
 * page's own bytes. changes tells whether such a write would alter what the recorder holds.
 */
#include "configtool/WriteImage.h"

#include "configtool/JsonField.h"
#include "configtool/PageCatalog.h"

#include <set>

namespace vordel::configtool {
namespace {

bool chosen(std::span<const PageCodec* const> pages, const PageCodec& page)
{
    // Pages are matched by address, so the chosen pointers must point at entries of pageCatalog(),
    // not at copies of them.
    return std::find(pages.begin(), pages.end(), &page) != pages.end();
}

std::set<std::uint32_t> writtenSections(std::span<const PageCodec* const> pages)
{
    std::set<std::uint32_t> sections;
    for (const PageCodec* page : pages)
        for (const WrittenSection& part : page->written)
            sections.insert(part.section);
    return sections;
}

// Which bytes of a section the chosen pages write, and which any page writes.
struct SectionMasks {
    std::vector<bool> chosen;
    std::vector<bool> anyPage;
};

SectionMasks masksOf(std::uint32_t section, std::size_t size, std::uint32_t cameras,
                     std::span<const PageCodec* const> pages)
{
    SectionMasks masks{std::vector<bool>(size, false), std::vector<bool>(size, false)};
    // A byte stays false in anyPage only when no catalog page writes it; forRestore and changes
    // treat such bytes as travelling with the chosen pages.
    for (const PageCodec& page : pageCatalog()) {
        const std::vector<bool> mask = page.writtenBytes(section, size, cameras);
        const bool isChosen = chosen(pages, page);
        for (std::size_t i = 0; i < size; ++i) {
            masks.anyPage[i] = masks.anyPage[i] || mask[i];
            masks.chosen[i] = masks.chosen[i] || (mask[i] && isChosen);
        }
    }
    return masks;
}

} // namespace

bool WriteImage::changes(const PageCodec& page, const MenuSnapshot& recorder, const MenuSnapshot& image)
{
    const PageCodec* const pages[] = {&page};
    for (const WrittenSection& part : page.written) {
        const auto now = recorder.section(part.section);
        const auto then = image.section(part.section);
        if (now.empty() || now.size() != then.size())
            return true;  // a section the recorder did not deliver: the write itself says why it cannot go
        // With only `page` chosen, a byte counts when this page writes it or when no catalog page
        // does; bytes owned by other pages are ignored.
        const SectionMasks masks = masksOf(part.section, now.size(), recorder.profile.cameras(), pages);
        for (std::size_t i = 0; i < now.size(); ++i)
            if ((masks.chosen[i] || !masks.anyPage[i]) && now[i] != then[i])
                return true;
    }
    return false;
}

MenuSnapshot WriteImage::forRestore(const MenuSnapshot& document, const MenuSnapshot& recorder,
                                    std::span<const PageCodec* const> pages)
{
    MenuSnapshot image = recorder;
    const std::uint32_t cameras = recorder.profile.cameras();
    for (std::uint32_t section : writtenSections(pages)) {
        // A section missing from either snapshot keeps the recorder's bytes, or stays absent.
        if (!document.has(section) || !image.has(section))
            continue;
        const auto from = document.section(section);
        auto to = image.section(section);
        const SectionMasks masks = masksOf(section, to.size(), cameras, pages);
        for (std::size_t i = 0; i < to.size(); ++i)
            if (masks.chosen[i] || !masks.anyPage[i])
                to[i] = from[i];
    }
    return image;
}

WriteImage::PushResult WriteImage::forPush(const ConfigDocument& document, const MenuSnapshot& recorder,
                                           std::span<const PageCodec* const> pages)
{
    MenuSnapshot encoded = recorder;
    // Encoding runs on a copy of the recorder; only the password flag is taken from the document's
    // snapshot.
    encoded.passwordsIncluded = document.snapshot().passwordsIncluded;
    const nlohmann::ordered_json decoded = ConfigDocument::decodePages(document.snapshot());
    try {
        for (const PageCodec* page : pages) {
            // Pages this recorder lacks, or that the document has no entry for, are skipped and
            // leave the recorder's bytes as they are.
            if (!page->availableIn(encoded) || !decoded.contains(page->name))
                continue;
            page->encode(JsonField(decoded.at(std::string(page->name)), "pages." + std::string(page->name)),
                         encoded);
        }
    } catch (const DocumentError& error) {
        // The first field that does not fit ends the push with no image.
        return {std::nullopt, error.what()};
    }
    MenuSnapshot image = recorder;
    const std::uint32_t cameras = recorder.profile.cameras();
    for (const PageCodec* page : pages)
        for (const WrittenSection& part : page->written) {
            if (!image.has(part.section))
                continue;
            auto to = image.section(part.section);
            const auto from = encoded.section(part.section);
            // Unlike forRestore, only this page's own bytes are copied; unowned bytes keep the
            // recorder's values.
            const std::vector<bool> mask = page->writtenBytes(part.section, to.size(), cameras);
            for (std::size_t i = 0; i < to.size(); ++i)
                if (mask[i])
                    to[i] = from[i];
        }
    return {std::move(image), {}};
}

} // namespace vordel::configtool
