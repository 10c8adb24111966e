// A list view laying out 1,000 items (refreshView: z orders, item parameters, the inner size and
// the column manager's pass), and a virtual list of 10 widgets over 10,000 entries dragged from its
// first entry to its last and back; beside a plain loop of the column manager's formulas over the
// same items. Counters: items placed a second, and entries the drag went through a second.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/ui/list_view.h"

namespace {

using mirel2d::Size;
using mirel2d::ui::ListView;
using mirel2d::ui::Widget;

constexpr float kItemWidth = 40.0f;
constexpr float kItemHeight = 30.0f;
constexpr float kMargin = 4.0f;

ListView* ListOf(int items, const Size& view) {
    ListView* list = ListView::create();
    list->retain();
    list->setContentSize(view);
    list->setItemsMargin(kMargin);
    list->setGravity(ListView::Gravity::CENTER_HORIZONTAL);
    for (int i = 0; i < items; ++i) {
        Widget* item = Widget::create();
        item->ignoreContentAdaptWithSize(false);
        item->setContentSize(Size(kItemWidth, kItemHeight));
        list->pushBackCustomItem(item);
    }
    list->doLayout();
    return list;
}

void DrainPool() { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }

void BM_RefreshView1000(benchmark::State& state) {
    ListView* list = ListOf(1000, Size(200, 300));
    for (auto _ : state) {
        list->refreshView();
        benchmark::DoNotOptimize(list->getItem(-1)->getPositionY());
        DrainPool();
    }
    state.counters["items"] =
        benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    list->release();
    DrainPool();
}
BENCHMARK(BM_RefreshView1000);

// The column manager's placement of the same 1,000 centred items, anchors (0.5, 0.5), scale 1.
void BM_ColumnFormulas1000(benchmark::State& state) {
    const float width = 200.0f;
    const float height = 1000.0f * kItemHeight + 999.0f * kMargin;
    std::vector<float> xs(1000);
    std::vector<float> ys(1000);
    for (auto _ : state) {
        float top = height;
        for (size_t i = 0; i < xs.size(); ++i) {
            const float margin = i == 0 ? 0.0f : kMargin;
            xs[i] = width * 0.5f - (0.5f - 0.5f) * kItemWidth;
            ys[i] = top - 0.5f * kItemHeight - margin;
            top = ys[i] - 0.5f * kItemHeight;
        }
        benchmark::DoNotOptimize(ys.data());
        benchmark::ClobberMemory();
    }
    state.counters["items"] =
        benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ColumnFormulas1000);

void BM_VirtualListDragged10000(benchmark::State& state) {
    ListView* list = ListOf(10, Size(200, 200));
    list->setTotalItemNum(10000);
    double entries = 0.0;
    for (auto _ : state) {
        while (list->scrollInnerBy(0.0f, 12.0f)) {
        }
        entries += list->getCurIdx();
        while (list->scrollInnerBy(0.0f, -12.0f)) {
        }
        DrainPool();
    }
    state.counters["entries"] = benchmark::Counter(entries, benchmark::Counter::kIsRate);
    list->release();
    DrainPool();
}
BENCHMARK(BM_VirtualListDragged10000)->Unit(benchmark::kMillisecond);

// The same drag as arithmetic: each 12-point step moves the window, and each entry passed places
// the 10 visible items again with the column formulas.
void BM_VirtualFormulas10000(benchmark::State& state) {
    std::vector<float> ys(10);
    double entries = 0.0;
    for (auto _ : state) {
        const float step = kItemHeight + kMargin;
        const float travel = (10000.0f - 10.0f) * step;
        for (int direction = 0; direction < 2; ++direction) {
            float moved = 0.0f;
            int passed = 0;
            while (moved < travel) {
                moved += 12.0f;
                if (moved >= static_cast<float>(passed + 1) * step) {
                    ++passed;
                    float top = 10.0f * kItemHeight + 9.0f * kMargin;
                    for (size_t i = 0; i < ys.size(); ++i) {
                        ys[i] = top - 0.5f * kItemHeight - (i == 0 ? 0.0f : kMargin);
                        top = ys[i] - 0.5f * kItemHeight;
                    }
                    benchmark::DoNotOptimize(ys.data());
                }
            }
            entries += direction == 0 ? passed : 0;
        }
    }
    state.counters["entries"] = benchmark::Counter(entries, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VirtualFormulas10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
