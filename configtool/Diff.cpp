/*
 * Compares two configurations and prints their differences; each side is read from a saved
 * document or fetched from a recorder. load yields either a snapshot or the exit status to return.
 * runDiff clears passwords on both sides unless both include them, then hands the two snapshots to
 * SnapshotDiff for the comparison text.
 */
#include "configtool/Diff.h"

#include "configtool/ConfigDocument.h"
#include "configtool/RecorderConnection.h"
#include "configtool/SnapshotDiff.h"
#include "configtool/SystemPages.h"

namespace vordel::configtool {
namespace {

struct Loaded {
    std::optional<MenuSnapshot> snapshot;
    int status = kExitOk;
};

// A damaged document gives kExitBadInput. A failed connection gives kExitFailed, and openReporting
// has already written its own message to io.err.
Loaded load(const DiffOperand& operand, ToolIo& io)
{
    if (operand.documentPath) {
        const ParsedDocument parsed = ConfigDocument::load(*operand.documentPath);
        if (!parsed.document) {
            io.err << "vordel-config: " << parsed.error << "\n";
            return {std::nullopt, kExitBadInput};
        }
        return {parsed.document->snapshot()};
    }
    RecorderConnection connection(io.timeout);
    if (!connection.openReporting(*operand.site, io.err))
        return {std::nullopt, kExitFailed};
    return {connection.snapshot(false)};
}

} // namespace

int runDiff(const DiffOperand& a, const DiffOperand& b, ToolIo& io)
{
    Loaded before = load(a, io);
    if (!before.snapshot)
        return before.status;
    // B is read only after A has loaded, so a failure in A stops before B is touched.
    Loaded after = load(b, io);
    if (!after.snapshot)
        return after.status;
    // Passwords are compared only when both sides hold them.
    if (!before.snapshot->passwordsIncluded || !after.snapshot->passwordsIncluded) {
        for (MenuSnapshot* side : {&*before.snapshot, &*after.snapshot}) {
            systemPages::clearPasswords(*side);
            side->passwordsIncluded = false;
        }
    }
    const SnapshotDiff diff = SnapshotDiff::compare(*before.snapshot, *after.snapshot);
    if (diff.empty()) {
        io.out << "no differences between " << a.label() << " and " << b.label() << "\n";
        return kExitOk;
    }
    io.out << "--- " << a.label() << "\n+++ " << b.label() << "\n" << diff.text();
    // A found difference returns the same status as a side that could not be read.
    return kExitFailed;
}

} // namespace vordel::configtool
