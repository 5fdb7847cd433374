/*
 * Runs the restore command: loads and checks the saved document and its page plan, connects,
 * compares recorder profiles, builds the image to write, shows the differences and asks, then
 * writes each changed page in plan order. Bad input returns kExitBadInput before any connection is
 * made. A profile mismatch without force, a declined question or any changed page left unwritten
 * returns kExitFailed. After the session ends, the remaining changed pages are reported as not
 * written without another attempt.
 */
#include "configtool/Restore.h"

#include "configtool/ConfigDocument.h"
#include "configtool/PageCatalog.h"
#include "configtool/PagePlan.h"
#include "configtool/RecorderConnection.h"
#include "configtool/SnapshotDiff.h"
#include "configtool/WriteImage.h"

namespace vordel::configtool {
namespace {

// Prints the question to io.err and reads one line from io.in; end of input, an empty line or any
// answer other than the four spellings of yes counts as no.
bool confirmed(const std::string& question, ToolIo& io)
{
    io.err << question << " [y/N] " << std::flush;
    std::string answer;
    if (!std::getline(io.in, answer))
        return false;
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES";
}

// Page names separated by ", ", e.g. "camera, schedule"; no pages give an empty string.
std::string joined(const std::vector<const PageCodec*>& pages)
{
    std::string text;
    for (const PageCodec* page : pages)
        text += (text.empty() ? "" : ", ") + std::string(page->name);
    return text;
}

} // namespace

int runRestore(const RestoreRequest& request, ToolIo& io)
{
    const ParsedDocument parsed = ConfigDocument::load(request.documentPath);
    if (!parsed.document) {
        io.err << "vordel-config: " << parsed.error << "\n";
        return kExitBadInput;
    }
    const ConfigDocument& document = *parsed.document;
    const PagePlan plan = PagePlan::choose(document, request.pages);
    if (!plan.error.empty()) {
        io.err << "vordel-config: " << plan.error << "\n";
        return kExitBadInput;
    }
    for (const std::string& note : plan.notes)
        io.out << note << "\n";

    RecorderConnection connection(io.timeout);
    if (!connection.openReporting(request.site, io.err))
        return kExitFailed;
    // Read with account passwords, so the comparison and the image start from the recorder's
    // complete current state.
    const MenuSnapshot current = connection.snapshot(true);
    if (const std::string mismatch = profileMismatch(document.snapshot().profile, current.profile);
        !mismatch.empty()) {
        if (!request.force) {
            io.err << "vordel-config: " << request.site.label << ": refused: " << mismatch
                   << " (--force writes it anyway)\n";
            return kExitFailed;
        }
        io.err << "vordel-config: warning: " << mismatch << "\n";
    }

    const MenuSnapshot image = WriteImage::forRestore(document.snapshot(), current, plan.pages);
    // Only pages whose image differs from the current settings are written; the others are
    // reported as unchanged in the loop below.
    std::vector<const PageCodec*> changed;
    for (const PageCodec* page : plan.pages)
        if (WriteImage::changes(*page, current, image))
            changed.push_back(page);
    if (changed.empty()) {
        io.out << request.site.label << ": nothing to change\n";
        return kExitOk;
    }
    io.out << "Changes on " << request.site.label << ":\n" << SnapshotDiff::compare(current, image, changed).text();
    // assumeYes skips the question; a no answer returns kExitFailed with nothing written.
    if (!request.assumeYes
        && !confirmed("Write " + std::to_string(changed.size()) + " page(s) (" + joined(changed) + ") to "
                          + request.site.label + "?",
                      io)) {
        io.out << "Nothing written.\n";
        return kExitFailed;
    }

    std::size_t written = 0;
    std::string stopReason;
    // Walks plan order rather than the changed list, so every planned page gets exactly one status
    // line.
    for (const PageCodec* page : plan.pages) {
        if (std::find(changed.begin(), changed.end(), page) == changed.end()) {
            io.out << page->name << ": unchanged\n";
            continue;
        }
        if (!stopReason.empty()) {
            io.out << page->name << ": not written (" << stopReason << ")\n";
            continue;
        }
        const RecorderConnection::Result result = connection.writePage(*page, image);
        if (result.ok()) {
            ++written;
            io.out << page->name << ": written\n";
            if (request.afterPage)
                request.afterPage(page->name);
            continue;
        }
        io.out << page->name << ": not written (" << failureWord(result.failure) << ": " << result.reason << ")\n";
        // While the session is still logged in, a failed page does not stop later pages; once it
        // is not, stopReason makes every later changed page be skipped.
        if (!connection.loggedIn())
            stopReason = "the session had ended";
    }
    // Skipped pages count as failed: 4 changed and 2 written prints "2 not written" and returns
    // kExitFailed.
    const std::size_t failed = changed.size() - written;
    io.out << "Restored " << written << " of " << changed.size() << " changed page(s) on " << request.site.label
           << (failed ? "; " + std::to_string(failed) + " not written" : std::string()) << ".\n";
    return failed == 0 ? kExitOk : kExitFailed;
}

} // namespace vordel::configtool
