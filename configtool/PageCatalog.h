#pragma once

#include "configtool/JsonField.h"
#include "configtool/MenuSnapshot.h"
#include "remotesetup/menu/PageLayout.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vordel::remotesetup {
class CWork;
}

namespace vordel::configtool {

// A section a page writes, and which of its bytes: `layout` names them (a
// layout that sends its own image writes the whole section); none means the
// whole section.
struct WrittenSection {
    std::uint32_t section;
    const remotesetup::PageLayout& (*layout)() = nullptr;
};

// One page of the recorder's configuration as the tool handles it: the
// sections it needs, how its fields read and write in a document, and the
// setup worker's write for it.
struct PageCodec {
    std::string_view name;
    std::vector<std::uint32_t> sections;  // every section decoding needs
    std::vector<WrittenSection> written;  // empty: the page is shown, never written
    int applies = 0;                      // apply notices one write sends
    nlohmann::ordered_json (*decode)(const MenuSnapshot&) = nullptr;
    // Puts the document's fields into the snapshot's sections; DocumentError names a bad field.
    void (*encode)(const JsonField&, MenuSnapshot&) = nullptr;
    // Reads the page from the worker's buffers and writes it back (the setup page's UPDATE).
    int (*write)(remotesetup::CWork&) = nullptr;

    bool writable() const { return !written.empty(); }
    // True when the snapshot holds every section the page needs.
    bool availableIn(const MenuSnapshot& snapshot) const;
    // Which bytes of `section` this page's write sends from its own fields
    // for a recorder of `cameras` cameras (all false when it does not write it).
    std::vector<bool> writtenBytes(std::uint32_t section, std::size_t size, std::uint32_t cameras) const;
};

// Every page, in the order a restore writes them.
std::span<const PageCodec> pageCatalog();
const PageCodec* findPage(std::string_view name);
// "camera, alarm, ..." for messages.
std::string pageNames(bool writableOnly);

// Parses "camera,schedule,..." (empty: every writable page); an unknown or
// read-only name is an error naming it.
struct PageSelection {
    std::vector<const PageCodec*> pages;
    std::string error;
};
PageSelection selectPages(std::string_view list);

} // namespace vordel::configtool
