// Packing a 20 MiB dump into a report archive: the crash reporter's minizip packer against Info-ZIP's
// zip -6 (Debian zip) on the same file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/crashreport/crash_archive.h"
#include "engine/crashreport/kestrix_log.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// 20,971,520 bytes, or 5,120 pages of 4,096.
constexpr size_t kDumpBytes = size_t{20} << 20;

// The process id keeps runs at the same time apart. Each call in one process yields the same
// folder, so main can remove it by calling this again.
fs::path Scratch() {
    const char* folder = std::getenv("TMPDIR");
    const fs::path path =
        fs::path(folder != nullptr ? folder : "/tmp") / ("zubo-bench-archive-" + std::to_string(getpid()));
    fs::create_directories(path);
    return path;
}

// What a dump holds: zero pages, code and text that repeat, and pointers and data that do not.
const fs::path& SourceDump() {
    static const fs::path path = [] {
        const fs::path made = Scratch() / "source.dmp";
        // The vector starts zeroed, so the zero pages need no write.
        std::vector<char> bytes(kDumpBytes);
        std::mt19937 random(7);
        for (size_t page = 0; page < kDumpBytes / 4096; ++page) {
            char* at = bytes.data() + page * 4096;
            // Of each four pages one is zero, one is text and two are random: 5 MiB, 5 MiB and 10
            // MiB in all.
            switch (page % 4) {
                case 0:
                    break;
                case 1:
                    for (size_t i = 0; i < 4096; ++i) {
                        // The literal has 49 characters and a terminating zero, so % 50 stays
                        // inside it and each repeat ends in a zero byte.
                        at[i] = "push rbp; mov rbp, rsp; call PyEval_EvalFrameEx; "[i % 50];
                    }
                    break;
                default:
                    for (size_t i = 0; i < 4096; i += 4) {
                        const uint32_t word = random();
                        std::memcpy(at + i, &word, 4);
                    }
            }
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(made, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return made;
    }();
    return path;
}

void BM_ReporterArchive(benchmark::State& state) {
    zubo::crashreport::KestrixLog log("");
    zubo::crashreport::CrashArchive archive(log);
    const fs::path dump = Scratch() / "mymaindump.dmp";
    const fs::path zip = Scratch() / "WINDOWS_NATIVE_ERROR_1_crash.zip";
    for (auto _ : state) {
        // Untimed, each pass gets a fresh copy of the dump and no earlier archive, so it starts
        // from the same state.
        state.PauseTiming();
        fs::copy_file(SourceDump(), dump, fs::copy_options::overwrite_existing);
        fs::remove(zip);
        state.ResumeTiming();
        archive.zipTo(zip.string(), {dump.string()});
    }
    state.counters["archive_bytes"] = static_cast<double>(fs::file_size(zip));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDumpBytes));
}

void BM_InfoZip(benchmark::State& state) {
    const fs::path zip = Scratch() / "infozip.zip";
    for (auto _ : state) {
        state.PauseTiming();
        // zip adds to an archive that already exists, so the last one has to go first.
        fs::remove(zip);
        state.ResumeTiming();
        std::vector<std::string> words = {"zip", "-6", "-q", "-j", zip.string(), SourceDump().string()};
        // The pointers lead into the strings of words, which must stay unchanged until the spawn.
        // The list has to end in a null pointer.
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        pid_t child = -1;
        if (posix_spawnp(&child, "zip", nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("zip is not installed");
            break;
        }
        int status = 0;
        // Waiting here puts the child's whole run inside the timed part.
        waitpid(child, &status, 0);
    }
    // When zip could not be started there is no file, and file_size would throw.
    state.counters["archive_bytes"] = static_cast<double>(fs::exists(zip) ? fs::file_size(zip) : 0);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDumpBytes));
}

// Wall time is needed because the packing done by the zip child does not show in this process's
// own CPU time.
BENCHMARK(BM_ReporterArchive)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InfoZip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Written out instead of BENCHMARK_MAIN so that the scratch folder, with its dump copies and
// archives, is removed after the last benchmark.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Scratch());
    return 0;
}
