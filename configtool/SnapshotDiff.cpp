/*
 * Builds a readable difference between two menu snapshots. Each chosen page is decoded on both
 * sides and flattened to maps from path to JSON text, which compareFlat joins by path. Each
 * section those pages read is then checked for being present on one side only, or for differing
 * bytes that no decoded field reveals, found by probing single-byte swaps. Groups are stored as
 * recorder profile, pages in catalog order, then sections by number; text() and changedPaths()
 * only render them.
 */
#include "configtool/SnapshotDiff.h"

#include "configtool/PageCatalog.h"

#include <algorithm>
#include <map>
#include <set>

namespace vordel::configtool {
namespace {

using Flat = std::map<std::string, std::string>;

// Leaf values by path: "cameras[2].recording" -> "true".
void flatten(const nlohmann::ordered_json& value, const std::string& path, Flat& out)
{
    // Objects extend the path with ".key"; arrays with any non-number element extend it with
    // "[i]"; numeric arrays, empty arrays and scalars are stored whole, so {"a":[1,2]} gives "a"
    // -> "[1,2]".
    if (value.is_object()) {
        for (const auto& [key, member] : value.items())
            flatten(member, path.empty() ? key : path + "." + key, out);
    } else if (value.is_array() && !std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_number(); })) {
        for (std::size_t i = 0; i < value.size(); ++i)
            flatten(value[i], path + "[" + std::to_string(i) + "]", out);
    } else {
        // The replace handler substitutes invalid UTF-8 in strings instead of letting dump throw.
        out[path] = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
}

std::vector<SnapshotDiff::FieldChange> compareFlat(const Flat& before, const Flat& after)
{
    // The union of both sides' paths in std::set order, so changes list alphabetically:
    // "cameras[10]" comes before "cameras[2]".
    std::set<std::string> paths;
    for (const auto& [path, value] : before)
        paths.insert(path);
    for (const auto& [path, value] : after)
        paths.insert(path);
    std::vector<SnapshotDiff::FieldChange> changes;
    for (const std::string& path : paths) {
        const auto b = before.find(path);
        const auto a = after.find(path);
        // A dumped JSON value is never empty text, so empty here means the path is missing on that
        // side; text() prints it as "(missing)".
        const std::string was = b == before.end() ? std::string() : b->second;
        const std::string now = a == after.end() ? std::string() : a->second;
        if (was == now)
            continue;
        // A password is compared, never shown.
        const bool secret = path.ends_with("password");
        const auto shown = [&](const std::string& value, const char* mask) {
            return secret && !value.empty() ? std::string(mask) : value;
        };
        changes.push_back({path, shown(was, "(hidden)"), shown(now, "(changed)")});
    }
    return changes;
}

Flat decodedFlat(const PageCodec& page, const MenuSnapshot& snapshot)
{
    Flat flat;
    // A page not available in a snapshot contributes no paths, so all of its fields on the other
    // side show as missing.
    if (page.availableIn(snapshot))
        flatten(page.decode(snapshot), "", flat);
    return flat;
}

// The decoded pages that read `section`, flattened together.
Flat pagesOfSection(std::uint32_t section, const MenuSnapshot& snapshot)
{
    Flat flat;
    for (const PageCodec& page : pageCatalog())
        if (std::count(page.sections.begin(), page.sections.end(), section) != 0 && page.availableIn(snapshot))
            flatten(page.decode(snapshot), std::string(page.name), flat);
    return flat;
}

// Offsets where the sections differ although no decoded field shows it: a
// byte counts when swapping it alone, in either snapshot, leaves every page
// of the section reading the same (a field of several bytes shows up on the
// side where the others already changed).
std::vector<std::size_t> hiddenDifferences(std::uint32_t section, const MenuSnapshot& before,
                                           const MenuSnapshot& after)
{
    std::vector<std::size_t> offsets;
    const auto a = before.section(section);
    const auto b = after.section(section);
    // Sections of different sizes yield no offsets.
    if (a.size() != b.size())
        return offsets;
    const Flat shownBefore = pagesOfSection(section, before);
    const Flat shownAfter = pagesOfSection(section, after);
    // Probing works on copies, so the callers' snapshots are never altered; bytesBefore and
    // bytesAfter are views into those copies.
    MenuSnapshot probeBefore = before;
    MenuSnapshot probeAfter = after;
    auto bytesBefore = probeBefore.section(section);
    auto bytesAfter = probeAfter.section(section);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        // Gives each side the other's byte at i; if both decoded views stay the same, the byte is
        // counted. Restoring it afterwards keeps every probe to a single byte.
        bytesBefore[i] = b[i];
        bytesAfter[i] = a[i];
        // Each differing byte decodes every page of the section twice.
        if (pagesOfSection(section, probeBefore) == shownBefore && pagesOfSection(section, probeAfter) == shownAfter)
            offsets.push_back(i);
        bytesBefore[i] = a[i];
        bytesAfter[i] = b[i];
    }
    return offsets;
}

std::string offsetList(const std::vector<std::size_t>& offsets)
{
    // At most twelve offsets are listed: fifteen offsets show the first twelve followed by ",
    // ...".
    constexpr std::size_t kListed = 12;
    std::string text;
    for (std::size_t i = 0; i < offsets.size() && i < kListed; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(offsets[i]);
    if (offsets.size() > kListed)
        text += ", ...";
    return text;
}

} // namespace

SnapshotDiff SnapshotDiff::compare(const MenuSnapshot& before, const MenuSnapshot& after,
                                   std::span<const PageCodec* const> pages)
{
    SnapshotDiff diff;
    Group recorder{"recorder", {}};
    // Profile values are compared as numbers; the "recorder" group is added only when at least one
    // of them differs.
    const auto profileLine = [&](const char* name, std::uint32_t was, std::uint32_t now) {
        if (was != now)
            recorder.changes.push_back({name, std::to_string(was), std::to_string(now)});
    };
    profileLine("type", before.profile.recorderType, after.profile.recorderType);
    profileLine("channels", before.profile.channels, after.profile.channels);
    profileLine("video_standard", before.profile.videoStandard, after.profile.videoStandard);
    if (!recorder.changes.empty())
        diff.m_groups.push_back(std::move(recorder));

    std::set<std::uint32_t> sections;
    for (const PageCodec& page : pageCatalog()) {
        // An empty `pages` selects every catalog page; otherwise pages are matched by address, so
        // the pointers must point into pageCatalog().
        const bool chosen = pages.empty() || std::find(pages.begin(), pages.end(), &page) != pages.end();
        if (!chosen)
            continue;
        sections.insert(page.sections.begin(), page.sections.end());
        std::vector<FieldChange> changes = compareFlat(decodedFlat(page, before), decodedFlat(page, after));
        if (!changes.empty())
            diff.m_groups.push_back({std::string(page.name), std::move(changes)});
    }
    for (std::uint32_t section : sections) {
        // A section present on one side only gets one "bytes" line, "whole" against missing, and
        // is not probed byte by byte.
        if (before.has(section) != after.has(section)) {
            diff.m_groups.push_back({"section " + std::to_string(section),
                                     {{"bytes", before.has(section) ? "whole" : "", after.has(section) ? "whole" : ""}}});
            continue;
        }
        const std::vector<std::size_t> hidden = hiddenDifferences(section, before, after);
        // The note is carried in the path with both sides empty, so text() prints it alone.
        if (!hidden.empty())
            diff.m_groups.push_back({"section " + std::to_string(section),
                                     {{std::to_string(hidden.size()) + " bytes that no page shows differ, at offsets "
                                           + offsetList(hidden),
                                       "", ""}}});
    }
    return diff;
}

std::vector<std::string> SnapshotDiff::changedPaths() const
{
    std::vector<std::string> paths;
    for (const Group& group : m_groups)
        for (const FieldChange& change : group.changes)
            paths.push_back(group.title + " " + change.path);
    return paths;
}

std::string SnapshotDiff::text() const
{
    std::string text;
    for (const Group& group : m_groups) {
        text += group.title + "\n";
        for (const FieldChange& change : group.changes) {
            text += "  " + change.path;
            // Lines with both sides empty print only the path, as the hidden-byte notes do.
            if (!change.before.empty() || !change.after.empty())
                text += ": " + (change.before.empty() ? "(missing)" : change.before) + " -> "
                    + (change.after.empty() ? "(missing)" : change.after);
            text += "\n";
        }
    }
    return text;
}

} // namespace vordel::configtool
