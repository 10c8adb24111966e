#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log/engine_log.h"
#include "engine/log/log_file.h"
#include "engine/utils/thread.h"

namespace {

constexpr const char* kText = "Loaded scene res\\scene\\city\\block_07.scn with 1284 objects in 12.5 ms";

// A fresh folder under the temp folder, removed afterwards with the counter's lock files.
class Workspace {
public:
    Workspace() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zubo_bench_log_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            folder = pattern;
        }
        counter = "ZuboBenchLog_" + std::to_string(getpid());
    }
    ~Workspace() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ignored)) {
            if (entry.path().filename().string().rfind(counter + ".", 0) == 0) {
                std::filesystem::remove(entry.path(), ignored);
            }
        }
    }
    std::string folder;
    std::string counter;
};

// Lines through the engine log: filters, time of day, thread tag, channel name, the
// output lock and the file output flushing each line.
void BM_EngineLogToFile(benchmark::State& state) {
    Workspace workspace;
    zubo::common::LogFile file(workspace.counter);
    file.SetOption("FileName", (workspace.folder + "/log.txt").c_str());
    zubo::common::EngineLog log;
    log.SetChannelName(18, "WORLD");
    log.SetThreadTag(0, zubo::common::GetCurrentThreadId());
    log.AddOutput(&file);
    for (auto _ : state) {
        log.Log(18, 0, kText);
    }
    log.RemoveOutput(&file);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineLogToFile);

// The floor: the same bytes written with fprintf and flushed per line.
void BM_FprintfFlushPerLine(benchmark::State& state) {
    Workspace workspace;
    std::FILE* file = std::fopen((workspace.folder + "/plain.txt").c_str(), "w");
    if (file == nullptr) {
        state.SkipWithError("cannot open the file");
        return;
    }
    const char* prefix = "[12:34:56.789] M [WORLD] ";
    for (auto _ : state) {
        std::fprintf(file, "%s%s\n", prefix, kText);
        std::fflush(file);
    }
    std::fclose(file);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FprintfFlushPerLine);

}  // namespace

BENCHMARK_MAIN();
