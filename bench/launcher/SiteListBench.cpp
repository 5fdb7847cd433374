// Opening a site list of 10,000 sites: the launcher's site list dialog
// (load through the site registry, fill the sortable list) and the registry
// load alone, each against reading the same file with the INI reader alone
// in the same run.

#include "bench/common/OffscreenBench.h"
#include "bench/common/RegistryKeys.h"
#include "launcher/core/LauncherSkin.h"
#include "launcher/registry/SiteRegistry.h"
#include "launcher/ui/CSiteSetup.h"
#include "launcher/ui/OperatorMessages.h"
#include "platform/CodePage.h"
#include "platform/profile/ProfileDocument.h"
#include "widgets/CMagicList.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace vordel::launcher;

constexpr int kSites = 10000;

const platform::CodePage& codePage()
{
    static const platform::CodePage page("UTF-8");
    return page;
}

// The file the launcher would write for 10,000 sites; removed at the end.
const fs::path& siteFile()
{
    static const fs::path file = [] {
        const fs::path path = fs::temp_directory_path() / ("vordel-sitelist-bench-" + std::to_string(::getpid()))
                              / SiteRegistry::kFileName;
        std::vector<SiteRecord> sites;
        for (int i = 1; i <= kSites; ++i) {
            SiteRecord site;
            const std::string address = "10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250);
            site.address.assign(address.begin(), address.end());
            const std::string number = std::to_string(i);
            site.location = u"Site number " + std::u16string(number.begin(), number.end());
            site.port = 50000 + i % 100;
            site.userId = u"admin";
            site.password = u"1234";
            sites.push_back(std::move(site));
        }
        if (SiteRegistry(path, codePage()).saveAll(sites))
            std::abort();
        return path;
    }();
    return file;
}

// Every key the registry reads, through the INI reader alone.
void BM_IniReaderAlone(benchmark::State& state)
{
    for (auto _ : state) {
        const platform::ProfileDocument document = platform::ProfileDocument::load(siteFile()).value();
        benchmark::DoNotOptimize(vordel::bench::readEveryRegistryKey(document));
    }
}
BENCHMARK(BM_IniReaderAlone)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_SiteRegistryLoad(benchmark::State& state)
{
    const SiteRegistry registry(siteFile(), codePage());
    for (auto _ : state) {
        const SiteLoad load = registry.loadAll();
        if (load.sites.size() != kSites)
            state.SkipWithError("the registry did not load every site");
        benchmark::DoNotOptimize(load.sites.data());
    }
}
BENCHMARK(BM_SiteRegistryLoad)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The "IP SETUP" dialog built and filled, as the operator opens it.
void BM_SiteListOpen(benchmark::State& state)
{
    const SiteRegistry registry(siteFile(), codePage());
    const TavikSkin skin;
    MessageBoxes messages;
    for (auto _ : state) {
        CSiteSetup dialog(skin, messages, registry, nullptr);
        if (dialog.list()->rowTotal() != kSites)
            state.SkipWithError("the list does not show every site");
        benchmark::DoNotOptimize(&dialog);
    }
}
BENCHMARK(BM_SiteListOpen)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    return vordel::bench::runOffscreenWithRatios(argc, argv, [](const vordel::bench::RatioReporter& reporter) {
        fs::remove_all(siteFile().parent_path());
        reporter.printRatio("open the site list of 10,000 sites", "BM_SiteListOpen", "BM_IniReaderAlone");
        reporter.printRatio("load 10,000 sites through the registry", "BM_SiteRegistryLoad", "BM_IniReaderAlone");
    });
}
