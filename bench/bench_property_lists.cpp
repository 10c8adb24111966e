// Reading a 1 MB sprite-sheet property list into values, against libplist's plist_from_xml, and
// resolving resource names through the file utilities' cache (hits) and their full search (misses).
#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace {

// Builds the document as text: an opening, as many frame entries as it takes to reach 1,048,576
// bytes, and a closing part.
std::string SpriteSheet() {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    // The size is tested before each frame is added, so the last one may carry the text a little
    // past the limit. At roughly 350 characters a frame this makes about 3,000 frames.
    for (int i = 0; text.size() < (1u << 20); ++i) {
        char frame[512];
        // The frames lie on a grid of 64-unit cells, 32 to a row, so frame 33 gets the position
        // {64,64}. snprintf cuts text that does not fit, which would break the XML, so a longer
        // entry needs a larger buffer.
        std::snprintf(frame, sizeof frame,
                      "<key>hero_%05d.png</key>\n<dict>\n<key>frame</key>\n<string>{{%d,%d},{64,64}}</string>\n"
                      "<key>offset</key>\n<string>{0,0}</string>\n<key>rotated</key>\n<false/>\n"
                      "<key>sourceColorRect</key>\n<string>{{0,0},{64,64}}</string>\n"
                      "<key>sourceSize</key>\n<string>{64,64}</string>\n<key>scale</key>\n<real>0.5</real>\n"
                      "<key>index</key>\n<integer>%d</integer>\n</dict>\n",
                      i, i % 32 * 64, i / 32 * 64, i);
        text += frame;
    }
    text +=
        "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key>\n<integer>2</integer>\n</dict>\n</dict>\n</plist>\n";
    return text;
}

// The text is built on the first call and kept until exit, so both parsers read the same bytes.
const std::string& Sheet() {
    static const std::string sheet = SpriteSheet();
    return sheet;
}

void BM_ValueMapFromData(benchmark::State& state) {
    mirel2d::FileUtils& files = *mirel2d::FileUtils::getInstance();
    for (auto _ : state) {
        // The map is destroyed at the end of each iteration, so the time covers freeing the values
        // as well as parsing.
        mirel2d::ValueMap map = files.getValueMapFromData(Sheet().data(), static_cast<int>(Sheet().size()));
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Sheet().size()));
}
BENCHMARK(BM_ValueMapFromData)->Unit(benchmark::kMillisecond);

void BM_LibplistFromXml(benchmark::State& state) {
    for (auto _ : state) {
        plist_t plist = nullptr;
        plist_from_xml(Sheet().data(), static_cast<uint32_t>(Sheet().size()), &plist);
        benchmark::DoNotOptimize(plist);
        // The tree is freed inside the loop, to match the map's destruction in the other benchmark
        // and to keep memory from growing with the iterations.
        plist_free(plist);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Sheet().size()));
}
BENCHMARK(BM_LibplistFromXml)->Unit(benchmark::kMillisecond);

// Four search paths by two resolutions, the file in the last place searched.
struct SearchTree {
    SearchTree() {
        // The process id in the name keeps runs that overlap from sharing, or deleting, one
        // another's directory.
        root = std::filesystem::temp_directory_path() / ("bench-search-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "d" / "ui");
        // The temporary stream closes at the end of this statement, so the file is on disk before
        // any lookup. Only d is created; a, b and c are search paths without a directory.
        std::ofstream(root / "d" / "ui" / "icon.png") << "x";
        mirel2d::FileUtils& files = *mirel2d::FileUtils::getInstance();
        files.setPopupNotify(false);
        std::vector<std::string> paths;
        for (const char* name : {"a", "b", "c", "d"}) {
            paths.push_back((root / name).string());
        }
        files.setSearchPaths(paths);
        files.setSearchResolutionsOrder({"hd"});
    }
    ~SearchTree() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

void BM_FullPath(benchmark::State& state, const char* name) {
    // The tree must live through the loop, since its destructor deletes the file that the hit
    // looks for.
    SearchTree tree;
    mirel2d::FileUtils& files = *mirel2d::FileUtils::getInstance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(files.fullPathForFilename(name));
    }
}
BENCHMARK_CAPTURE(BM_FullPath, Hit, "ui/icon.png");
BENCHMARK_CAPTURE(BM_FullPath, Miss, "ui/missing.png");

}  // namespace

BENCHMARK_MAIN();
