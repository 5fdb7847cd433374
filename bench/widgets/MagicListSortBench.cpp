// Sorting 10,000 rows of the sortable list by a text column and by a numeric
// column, against std::stable_sort of the same keys in the same run. The
// list's sort swaps whole rows in place and keeps the view's selection with
// its rows; the ratio says what that costs over sorting bare keys.

#include "bench/common/OffscreenBench.h"
#include "widgets/CMagicList.h"

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using vordel::widgets::CMagicList;
using vordel::widgets::leadingNumber;

constexpr int kRows = 10000;
constexpr int kTextColumn = 0;
constexpr int kNumberColumn = 1;
constexpr int kOriginColumn = 2;

struct Table {
    std::vector<std::u16string> texts;
    std::vector<std::u16string> numbers;
};

const Table& table()
{
    static const Table rows = [] {
        Table t;
        std::mt19937 random(42);
        for (int i = 0; i < kRows; ++i) {
            t.texts.push_back(QStringLiteral("SITE %1 %2").arg(random() % 7000).arg(random() % 100).toStdU16String());
            t.numbers.push_back(QString::number(random() % 65530).toStdU16String());
        }
        return t;
    }();
    return rows;
}

// One list filled with the table; column 2 holds each row's first place so
// that the rows can be put back between iterations.
CMagicList& list()
{
    static const std::unique_ptr<CMagicList> list = [] {
        auto made = std::make_unique<CMagicList>();
        const std::array widths{120, 80, 60};
        made->insertColumns(QStringLiteral("Text,Number,Origin"), widths);
        made->setNumericColumn(kNumberColumn);
        made->setNumericColumn(kOriginColumn);
        made->resize(400, 300);
        const Table& t = table();
        for (int i = 0; i < kRows; ++i) {
            made->addRow({QString::fromStdU16String(t.texts[static_cast<std::size_t>(i)]),
                          QString::fromStdU16String(t.numbers[static_cast<std::size_t>(i)]), QString::number(i)});
        }
        made->selectRow(kRows / 2);
        return made;
    }();
    return *list;
}

void sortList(benchmark::State& state, int column)
{
    CMagicList& rows = list();
    for (auto _ : state) {
        state.PauseTiming();
        rows.sortByColumn(kOriginColumn, true);
        state.ResumeTiming();
        rows.sortByColumn(column, true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_MagicListSortText(benchmark::State& state)
{
    sortList(state, kTextColumn);
}
BENCHMARK(BM_MagicListSortText)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_MagicListSortNumber(benchmark::State& state)
{
    sortList(state, kNumberColumn);
}
BENCHMARK(BM_MagicListSortNumber)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_StableSortTextKeys(benchmark::State& state)
{
    std::vector<std::u16string> keys;
    for (auto _ : state) {
        state.PauseTiming();
        keys = table().texts;
        state.ResumeTiming();
        std::stable_sort(keys.begin(), keys.end());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_StableSortTextKeys)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_StableSortNumberKeys(benchmark::State& state)
{
    std::vector<int> keys;
    for (auto _ : state) {
        state.PauseTiming();
        keys.clear();
        for (const std::u16string& cell : table().numbers)
            keys.push_back(leadingNumber(cell));
        state.ResumeTiming();
        std::stable_sort(keys.begin(), keys.end());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_StableSortNumberKeys)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    return vordel::bench::runOffscreenWithRatios(argc, argv, [](const vordel::bench::RatioReporter& reporter) {
        reporter.printRatio("sort 10,000 rows by text", "BM_MagicListSortText", "BM_StableSortTextKeys");
        reporter.printRatio("sort 10,000 rows by number", "BM_MagicListSortNumber", "BM_StableSortNumberKeys");
    });
}
