#pragma once

#include "configtool/ConfigDocument.h"
#include "configtool/MenuSnapshot.h"

#include <optional>
#include <span>
#include <string>

namespace vordel::configtool {

struct PageCodec;

// The sections that writing some pages of a document to a recorder will
// send, built from what the recorder holds now (with its passwords: the
// image replaces the worker's sections whole). Bytes of pages not chosen
// always stay the recorder's.
class WriteImage {
public:
    // Restore: the chosen pages' bytes and the bytes no page writes (titles,
    // motion maps, ...) come from the document, so an unedited backup puts
    // back exactly what it saved.
    static MenuSnapshot forRestore(const MenuSnapshot& document, const MenuSnapshot& recorder,
                                   std::span<const PageCodec* const> pages);

    // Push: only the fields the chosen pages write come from the document;
    // every other byte stays this recorder's own. The error names a document
    // field that does not fit this recorder.
    struct PushResult {
        std::optional<MenuSnapshot> image;
        std::string error;
    };
    static PushResult forPush(const ConfigDocument& document, const MenuSnapshot& recorder,
                              std::span<const PageCodec* const> pages);

    // True when writing `page` from `image` changes a byte the recorder holds
    // now: one of the page's own bytes or one that no page writes.
    static bool changes(const PageCodec& page, const MenuSnapshot& recorder, const MenuSnapshot& image);
};

} // namespace vordel::configtool
