// A table of 100,000 rows of uneven heights scrolled by a row a frame from its first row to its
// last: each frame the table finds the rows at its view's two edges with its halving search,
// recycles the cells that left and places those that came in. Beside it, std::upper_bound finding
// the same two rows over the same row positions. Counters: frames a second; the table's cells in
// view and made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/extension/table_view.h"

namespace {

using mirel2d::Size;
using mirel2d::Vec2;
using mirel2d::extension::TableView;
using mirel2d::extension::TableViewCell;

constexpr ptrdiff_t kRows = 100000;
constexpr float kViewHeight = 440.0f;

float RowHeight(ptrdiff_t index) { return 20.0f + static_cast<float>((index * 7) % 31); }

class Rows : public mirel2d::extension::TableViewDataSource {
public:
    Size tableCellSizeForIndex(TableView*, ptrdiff_t index) override { return Size(320, RowHeight(index)); }
    TableViewCell* tableCellAtIndex(TableView* table, ptrdiff_t) override {
        TableViewCell* cell = table->dequeueCell();
        return cell != nullptr ? cell : TableViewCell::create();
    }
    ptrdiff_t numberOfCellsInTableView(TableView*) override { return kRows; }
};

// Where each row starts, from the content's bottom (rows filled from the bottom up).
std::vector<float> RowStarts() {
    std::vector<float> starts(kRows + 1);
    for (ptrdiff_t i = 0; i < kRows; ++i) {
        starts[static_cast<size_t>(i) + 1] = starts[static_cast<size_t>(i)] + RowHeight(i);
    }
    return starts;
}

void DrainPool() { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }

void BM_TableScrolledARowPerFrame(benchmark::State& state) {
    Rows rows;
    TableView* table = TableView::create(&rows, Size(320, kViewHeight));
    table->retain();
    table->reloadData();
    const std::vector<float> starts = RowStarts();
    size_t row = 0;
    for (auto _ : state) {
        table->setContentOffset(Vec2(0, -starts[row]));
        benchmark::DoNotOptimize(table->getUsedCells().size());
        row = starts[row] + kViewHeight < starts.back() ? row + 1 : 0;
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The cells in view at the end, and those made in all: a view's worth, however far it went.
    state.counters["cells"] = static_cast<double>(table->getUsedCells().size());
    state.counters["made"] = static_cast<double>(table->getUsedCells().size() + table->getFreeCellCount());
    table->release();
    DrainPool();
}
BENCHMARK(BM_TableScrolledARowPerFrame);

void BM_UpperBoundRowsAtEdges(benchmark::State& state) {
    const std::vector<float> starts = RowStarts();
    size_t row = 0;
    for (auto _ : state) {
        const float bottom = starts[row];
        const auto first = std::upper_bound(starts.begin(), starts.end(), bottom) - starts.begin() - 1;
        const auto last = std::upper_bound(starts.begin(), starts.end(), bottom + kViewHeight) - starts.begin() - 1;
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(last);
        row = starts[row] + kViewHeight < starts.back() ? row + 1 : 0;
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UpperBoundRowsAtEdges);

}  // namespace

BENCHMARK_MAIN();
