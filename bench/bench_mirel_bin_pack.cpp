// The runtime page packers inserting 1,000 random icons (8 to 64 texels a side) into 1024 x 1024
// pages, opening a page whenever none takes an icon as the packing groups do, then removing them
// all in random order; beside stb_rect_pack packing the same icons, all known up front, page after
// page. Counters: pages used and the share of their area the icons cover.
#include <benchmark/benchmark.h>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/binpack/bin_pack_factory.h"

namespace {

constexpr int kPage = 1024;
constexpr int kIcons = 1000;

struct Icon {
    int width;
    int height;
};

const std::vector<Icon>& Icons() {
    static const std::vector<Icon> icons = [] {
        // A fixed seed and a static list: every packer gets the same icons in the same order.
        std::mt19937 random(198);
        std::uniform_int_distribution<int> side(8, 64);
        std::vector<Icon> made;
        for (int i = 0; i < kIcons; ++i) {
            // Braces evaluate from left to right, so the width is always drawn before the height.
            made.push_back({side(random), side(random)});
        }
        return made;
    }();
    return icons;
}

double IconArea() {
    double area = 0;
    for (const Icon& icon : Icons()) {
        area += static_cast<double>(icon.width) * icon.height;
    }
    return area;
}

// firstPageArea: the icons' area on the first page, which filled before the second opened.
void ReportPages(benchmark::State& state, size_t pages, double firstPageArea) {
    state.counters["pages"] = static_cast<double>(pages);
    // The last page counts in full however empty it is. Icons totalling 1,296,000 texels on 2
    // pages would give about 0.62; first_page is reported beside it because it has no such
    // half-filled page in it.
    state.counters["occupancy"] = IconArea() / (static_cast<double>(pages) * kPage * kPage);
    state.counters["first_page"] = firstPageArea / (static_cast<double>(kPage) * kPage);
}

// A rectangle is only meaningful on its own page, so the page index is kept with it for the
// removal.
struct Placed {
    size_t page;
    mirel2d::BinPackRect rect;
};

void PackAndRemove(benchmark::State& state, const std::string& name) {
    const mirel2d::BinPackAlgorithmFactory factory = mirel2d::binPackAlgorithmFactory(name);
    std::vector<size_t> order(kIcons);
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Shuffled once, with a fixed seed and outside the timing, so all the algorithms remove in the
    // same order.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    size_t pages = 0;
    double firstPageArea = 0;
    for (auto _ : state) {
        std::vector<mirel2d::BinPackAlgorithm_Base*> bins;
        std::vector<Placed> placed;
        for (const Icon& icon : Icons()) {
            Placed where{};
            bool done = false;
            // Pages are tried from the oldest on and the first to accept the icon ends the search.
            // After a refusal by all of them, the page noted here is overwritten below.
            for (size_t page = 0; page < bins.size() && !done; ++page) {
                done = bins[page]->insert(icon.width, icon.height, &where.rect);
                where.page = page;
            }
            if (!done) {
                bins.push_back(factory());
                bins.back()->init(kPage, kPage, 0, 1, 1);
                // The result is not looked at: an icon of at most 64 a side is expected to fit an
                // empty page of 1024.
                bins.back()->insert(icon.width, icon.height, &where.rect);
                where.page = bins.size() - 1;
            }
            placed.push_back(where);
        }
        pages = bins.size();
        firstPageArea = 0;
        // One entry was added per icon, in order, so index i means the same icon in both lists.
        for (size_t i = 0; i < placed.size(); ++i) {
            if (placed[i].page == 0) {
                firstPageArea += static_cast<double>(Icons()[i].width) * Icons()[i].height;
            }
        }
        // Every rectangle goes back to the bin that handed it out; the bins are released only
        // after this.
        for (size_t index : order) {
            bins[placed[index].page]->remove(placed[index].rect);
        }
        for (mirel2d::BinPackAlgorithm_Base* bin : bins) {
            bin->release();
        }
    }
    ReportPages(state, pages, firstPageArea);
}

void BM_Lines(benchmark::State& state) { PackAndRemove(state, "Lines"); }
void BM_MaxRects(benchmark::State& state) { PackAndRemove(state, "MaxRects"); }
void BM_LinesForIcon(benchmark::State& state) { PackAndRemove(state, "Lines_ForIcon"); }
void BM_LinesGeneric(benchmark::State& state) { PackAndRemove(state, "Lines_Generic"); }

void BM_StbRectPack(benchmark::State& state) {
    size_t pages = 0;
    double firstPageArea = 0;
    for (auto _ : state) {
        // Rebuilt in each iteration, since packing writes into the rectangles and the loop below
        // erases them all.
        std::vector<stbrp_rect> rects(Icons().size());
        for (size_t i = 0; i < rects.size(); ++i) {
            rects[i] = {};
            rects[i].id = static_cast<int>(i);
            rects[i].w = Icons()[i].width;
            rects[i].h = Icons()[i].height;
        }
        // With as many nodes as the page is wide, stb_rect_pack need not round widths up to
        // coarser steps.
        std::vector<stbrp_node> nodes(kPage);
        pages = 0;
        // Each pass is a new empty page offered whatever the earlier ones left over. It ends
        // because any icon fits an empty page, so every pass places at least one.
        while (!rects.empty()) {
            stbrp_context context;
            stbrp_init_target(&context, kPage, kPage, nodes.data(), static_cast<int>(nodes.size()));
            stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));
            // The area is summed before the erase below, which removes the very rectangles it
            // counts.
            if (++pages == 1) {
                firstPageArea = 0;
                for (const stbrp_rect& rect : rects) {
                    firstPageArea += rect.was_packed != 0 ? static_cast<double>(rect.w) * rect.h : 0;
                }
            }
            std::erase_if(rects, [](const stbrp_rect& rect) { return rect.was_packed != 0; });
        }
        benchmark::DoNotOptimize(rects.data());
    }
    ReportPages(state, pages, firstPageArea);
}

BENCHMARK(BM_Lines);
BENCHMARK(BM_MaxRects);
BENCHMARK(BM_LinesForIcon);
BENCHMARK(BM_LinesGeneric);
BENCHMARK(BM_StbRectPack);

}  // namespace

BENCHMARK_MAIN();
