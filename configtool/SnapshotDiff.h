#pragma once

#include "configtool/MenuSnapshot.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vordel::configtool {

struct PageCodec;

// What differs between two recorders' configurations, page by page: each
// decoded field that changed, then per section the bytes that differ where
// no page shows them.
class SnapshotDiff {
public:
    struct FieldChange {
        std::string path;    // inside its page, e.g. "cameras[2].recording"
        std::string before;  // JSON text; empty when the field is missing on that side
        std::string after;
    };
    struct Group {
        std::string title;  // "recorder", a page name, or "section N"
        std::vector<FieldChange> changes;
    };

    // Compares `before` with `after`. `pages` limits the comparison to those
    // pages (and their sections); empty compares everything.
    static SnapshotDiff compare(const MenuSnapshot& before, const MenuSnapshot& after,
                                std::span<const PageCodec* const> pages = {});

    bool empty() const { return m_groups.empty(); }
    const std::vector<Group>& groups() const { return m_groups; }
    // Every change as "path" of its group, for tests and summaries: "camera cameras[2].recording".
    std::vector<std::string> changedPaths() const;
    // The report: a group title per line, its changes indented below it.
    std::string text() const;

private:
    std::vector<Group> m_groups;
};

} // namespace vordel::configtool
