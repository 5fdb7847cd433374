#include "configtool/WriteImage.h"

#include "configtool/JsonField.h"
#include "configtool/PageCatalog.h"

#include <set>

namespace vordel::configtool {
namespace {

bool chosen(std::span<const PageCodec* const> pages, const PageCodec& page)
{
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

} // namespace

MenuSnapshot WriteImage::forRestore(const MenuSnapshot& document, const MenuSnapshot& recorder,
                                    std::span<const PageCodec* const> pages)
{
    MenuSnapshot image = recorder;
    const std::uint32_t cameras = recorder.profile.cameras();
    for (std::uint32_t section : writtenSections(pages)) {
        if (!document.has(section) || !image.has(section))
            continue;
        const auto from = document.section(section);
        auto to = image.section(section);
        std::vector<bool> ownBytes(to.size(), false);   // written by a chosen page
        std::vector<bool> pageBytes(to.size(), false);  // written by any page
        for (const PageCodec& page : pageCatalog()) {
            const std::vector<bool> mask = page.writtenBytes(section, to.size(), cameras);
            for (std::size_t i = 0; i < to.size(); ++i) {
                pageBytes[i] = pageBytes[i] || mask[i];
                ownBytes[i] = ownBytes[i] || (mask[i] && chosen(pages, page));
            }
        }
        for (std::size_t i = 0; i < to.size(); ++i)
            if (ownBytes[i] || !pageBytes[i])
                to[i] = from[i];
    }
    return image;
}

WriteImage::PushResult WriteImage::forPush(const ConfigDocument& document, const MenuSnapshot& recorder,
                                           std::span<const PageCodec* const> pages)
{
    MenuSnapshot encoded = recorder;
    encoded.passwordsIncluded = document.snapshot().passwordsIncluded;
    const nlohmann::ordered_json decoded = ConfigDocument::decodePages(document.snapshot());
    try {
        for (const PageCodec* page : pages) {
            if (!page->availableIn(encoded) || !decoded.contains(page->name))
                continue;
            page->encode(JsonField(decoded.at(std::string(page->name)), "pages." + std::string(page->name)),
                         encoded);
        }
    } catch (const DocumentError& error) {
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
            const std::vector<bool> mask = page->writtenBytes(part.section, to.size(), cameras);
            for (std::size_t i = 0; i < to.size(); ++i)
                if (mask[i])
                    to[i] = from[i];
        }
    return {std::move(image), {}};
}

} // namespace vordel::configtool
