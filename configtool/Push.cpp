/*
 * Pushes one document to many recorders. runPush loads the document, plans its pages and hands the
 * sites to pushToSites, which starts up to `jobs` threads that draw site indexes from a shared
 * atomic counter. Each pushOne opens its own RecorderConnection, checks the recorder's profile,
 * builds a write image and sends only the pages that change something. Each outcome lands in the
 * slot of its site, so results keep the request's order whatever order the sites finish in.
 */
#include "configtool/Push.h"

#include "configtool/ConfigDocument.h"
#include "configtool/PageCatalog.h"
#include "configtool/PagePlan.h"
#include "configtool/TerminalProgress.h"
#include "configtool/WriteImage.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace vordel::configtool {
namespace {

PushOutcome pushOne(const ConfigDocument& document, const std::vector<const PageCodec*>& pages,
                    const SiteAddress& site, bool force, std::chrono::milliseconds timeout)
{
    // The outcome starts with a default Result, which the site's ok() test treats as success, and
    // zero counts.
    PushOutcome outcome{site, {}, 0, 0};
    if (!site.password) {
        outcome.result = {SiteFailure::NotTried, "no password (--password-file, VORDEL_PASSWORD or the site file)"};
        return outcome;
    }
    RecorderConnection connection(timeout);
    outcome.result = connection.open(site);
    if (!outcome.result.ok())
        return outcome;
    // Read with passwords, so the image and the change test compare against every byte the
    // recorder holds.
    const MenuSnapshot current = connection.snapshot(true);
    // A profile that differs refuses the site unless --force; forPush can still refuse a document
    // that does not fit.
    if (const std::string mismatch = profileMismatch(document.snapshot().profile, current.profile);
        !mismatch.empty() && !force) {
        outcome.result = {SiteFailure::Refused, mismatch + " (--force writes it anyway)"};
        return outcome;
    }
    const WriteImage::PushResult image = WriteImage::forPush(document, current, pages);
    if (!image.image) {
        outcome.result = {SiteFailure::Refused, "the document does not fit this recorder: " + image.error};
        return outcome;
    }
    // Pages go in plan order; one whose bytes in the image equal the recorder's counts as
    // unchanged and is never sent.
    for (const PageCodec* page : pages) {
        if (!WriteImage::changes(*page, current, *image.image)) {
            ++outcome.unchanged;
            continue;
        }
        outcome.result = connection.writePage(*page, *image.image);
        if (!outcome.result.ok()) {
            // Pages already written stay on the recorder, so the reason says how many to show the
            // site is partly updated.
            if (outcome.written > 0)
                outcome.result.reason += " (after " + std::to_string(outcome.written) + " page(s) written)";
            return outcome;
        }
        ++outcome.written;
    }
    return outcome;
}

} // namespace

std::string PushOutcome::line() const
{
    if (!result.ok())
        return result.describe(site);
    return site.label + ": ok, " + std::to_string(written) + " page(s) written, " + std::to_string(unchanged)
        + " unchanged";
}

std::vector<PushOutcome> pushToSites(const ConfigDocument& document, const std::vector<const PageCodec*>& pages,
                                     const PushRequest& request, std::chrono::milliseconds timeout,
                                     const std::function<void(const PushOutcome&)>& finished)
{
    std::vector<PushOutcome> outcomes(request.sites.size());
    std::atomic<std::size_t> next{0};
    const auto job = [&](unsigned number) {
        const std::string name = "push-job-" + std::to_string(number);
        // Linux takes thread names of at most 15 characters.
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
        // next++ gives each index to exactly one thread, and a thread stops when it draws an index
        // past the end; each thread writes only its own slots, but `finished` may run on several
        // threads at once.
        for (std::size_t i = next++; i < request.sites.size(); i = next++) {
            outcomes[i] = pushOne(document, pages, request.sites[i], request.force, timeout);
            if (finished)
                finished(outcomes[i]);
        }
    };
    // Clamped to 1..site count: jobs 8 with 3 sites starts 3 threads, jobs 0 starts 1; the max
    // with 1 keeps the bound valid when there are no sites.
    const unsigned jobs = std::clamp<unsigned>(request.jobs, 1, static_cast<unsigned>(std::max<std::size_t>(request.sites.size(), 1)));
    std::vector<std::jthread> threads;
    for (unsigned n = 0; n < jobs; ++n)
        threads.emplace_back(job, n + 1);
    // Destroying the jthreads joins them, so every outcome is filled before return and the
    // lambda's references stay valid until then.
    threads.clear();  // joins
    return outcomes;
}

int runPush(const PushRequest& request, ToolIo& io)
{
    const ParsedDocument parsed = ConfigDocument::load(request.documentPath);
    if (!parsed.document) {
        io.err << "vordel-config: " << parsed.error << "\n";
        return kExitBadInput;
    }
    const PagePlan plan = PagePlan::choose(*parsed.document, request.pages);
    if (!plan.error.empty()) {
        io.err << "vordel-config: " << plan.error << "\n";
        return kExitBadInput;
    }
    // Checked after the plan, so a bad document or page list is reported first.
    if (request.sites.empty()) {
        io.err << "vordel-config: no sites to push to\n";
        return kExitBadInput;
    }
    for (const std::string& note : plan.notes)
        io.out << note << "\n";

    std::vector<PushOutcome> outcomes;
    {
        // The inner block ends the progress display's lifetime before the summary is printed.
        TerminalProgress progress(io.out, io.err, io.terminal, request.sites.size());
        outcomes = pushToSites(*parsed.document, plan.pages, request, io.timeout,
                               [&](const PushOutcome& outcome) { progress.finished(outcome.line()); });
    }
    // The map orders kinds by enum value; 4 sites with 3 ok and 1 refused print "4 site(s): 3 ok,
    // 1 failed (1 refused)". counts[None] is created as zero when every site fails.
    std::map<SiteFailure, std::size_t> counts;
    for (const PushOutcome& outcome : outcomes)
        ++counts[outcome.result.failure];
    const std::size_t failed = outcomes.size() - counts[SiteFailure::None];
    io.out << outcomes.size() << " site(s): " << counts[SiteFailure::None] << " ok, " << failed << " failed";
    if (failed > 0) {
        std::string kinds;
        for (const auto& [failure, count] : counts)
            if (failure != SiteFailure::None && count > 0)
                kinds += (kinds.empty() ? "" : ", ") + std::to_string(count) + " " + std::string(failureWord(failure));
        io.out << " (" << kinds << ")";
    }
    io.out << "\n";
    return failed == 0 ? kExitOk : kExitFailed;
}

} // namespace vordel::configtool
