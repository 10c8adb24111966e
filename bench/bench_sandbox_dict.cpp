// d[k] = v from a script loop: in the engine's interpreter before any dictionary is protected,
// after the first dict protector has replaced the dict type's entry points (d itself not
// protected, calls not allowed), and with d protected while calls are allowed; beside it the same
// loop in stock Debian python2.7, timed by that interpreter in its own process.
#include <Python.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <string>

#include "bench/script_host_main.h"
#include "engine/python/i_script_files.h"
#include "engine/python/python.h"
#include "engine/python/sandbox/sandbox.h"

namespace {

constexpr int kStoresPerLoop = 1000;

// The mask keeps the keys to 0 through 63, so after the first 64 stores the dictionary stops
// growing and the loop only replaces values. The two module-level dictionaries let a benchmark
// protect either the one being written or another.
constexpr const char* kStoreScript =
    "def store(d, count):\n"
    "    for i in xrange(count):\n"
    "        d[i & 63] = i\n"
    "protected = {}\n"
    "target = {}\n";

class BenchScripts final : public zubo::python::IScriptFiles {
public:
    bool FindFile(const char* path) override { return files.count(path) != 0; }
    // Paths are matched exactly, and an unknown one returns false with `content` untouched.
    bool ReadFile(const char* path, std::string& content) override {
        auto found = files.find(path);
        if (found == files.end()) {
            return false;
        }
        content = found->second;
        return true;
    }

    std::map<std::string, std::string> files = {{"init.py", ""}, {"stores.py", kStoreScript}};
};

struct Bench {
    BenchScripts scripts;
    PyObject* store = nullptr;
    PyObject* target = nullptr;
};

Bench& Setup() {
    static Bench bench;
    static bool started = false;
    if (!started) {
        // Set before the attempt, so a failed start is not tried again. Later calls then get the
        // same null pointers, which Store reports as an error.
        started = true;
        // The map is registered ahead of Init and the import, since the source of `stores` exists
        // nowhere but in it.
        zubo::python::SetScriptFiles(&bench.scripts);
        zubo::python::Python::Instance().Init(0, "bench");
        PyObject* module = PyImport_ImportModule("stores");
        // Both attributes are new references held in the static Bench, so the function and the
        // dictionary stay alive from one benchmark to the next.
        bench.store = module != nullptr ? PyObject_GetAttrString(module, "store") : nullptr;
        bench.target = module != nullptr ? PyObject_GetAttrString(module, "target") : nullptr;
        Py_XDECREF(module);
    }
    return bench;
}

void Store(benchmark::State& state) {
    Bench& bench = Setup();
    if (bench.store == nullptr || bench.target == nullptr) {
        state.SkipWithError("the script host did not start");
        return;
    }
    for (auto _ : state) {
        // One iteration is one script call making 1000 stores, so the call's own cost is spread
        // thin. A script exception gives null, which Py_XDECREF accepts.
        PyObject* result = PyObject_CallFunction(bench.store, const_cast<char*>("Oi"), bench.target, kStoresPerLoop);
        benchmark::DoNotOptimize(result);
        Py_XDECREF(result);
    }
    state.SetItemsProcessed(state.iterations() * kStoresPerLoop);
}

void BM_DictStoreBeforeProtector(benchmark::State& state) { Store(state); }

void BM_DictStoreAfterFirstProtector(benchmark::State& state) {
    Setup();
    zubo::python::Sandbox& sandbox = zubo::python::Sandbox::Instance();
    sandbox.SetCallsAllowed(false);
    // The protected dictionary is not the one Store writes to, so what is timed is the detour that
    // every dictionary takes.
    sandbox.ProtectDict("stores", "protected");
    Store(state);
    sandbox.Clear();
}

void BM_DictStoreProtectedCallsAllowed(benchmark::State& state) {
    Setup();
    zubo::python::Sandbox& sandbox = zubo::python::Sandbox::Instance();
    sandbox.SetCallsAllowed(true);
    sandbox.ProtectDict("stores", "target");
    Store(state);
    // Clearing and then disallowing calls puts the sandbox back for the next run; the library may
    // call this function several times while settling the iteration count.
    sandbox.Clear();
    sandbox.SetCallsAllowed(false);
}

// Stock python2.7 runs the same loop and reports each pass's seconds, one line per pass.
void BM_DictStoreStockPython27(benchmark::State& state) {
    int output[2];
    if (pipe(output) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], 1);
        close(output[0]);
        char program[512];
        // %s takes the script and %d the store count, while the doubled percent signs reach Python
        // as single ones. The program comes to about 240 characters; snprintf would cut one past
        // 511 without any error.
        std::snprintf(program, sizeof(program),
                      "%simport sys, time\n"
                      "while True:\n"
                      "    start = time.time()\n"
                      "    store(target, %d)\n"
                      "    sys.stdout.write('%%.9f\\n' %% (time.time() - start))\n",
                      kStoreScript, kStoresPerLoop);
        execl("/usr/bin/python2.7", "python2.7", "-S", "-c", program, static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and buffers copied from the
        // parent, which then sees end of file and skips with an error.
        _exit(127);
    }
    // The parent must drop its write end, or reading would block for ever instead of ending when
    // the child dies.
    close(output[1]);
    FILE* lines = fdopen(output[0], "r");
    for (auto _ : state) {
        double seconds = 0.0;
        if (std::fscanf(lines, "%lf", &seconds) != 1) {
            state.SkipWithError("stock python2.7 did not answer");
            break;
        }
        // The time comes from the child's own clock, so waiting on the pipe does not count.
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kStoresPerLoop);
    // The child loops endlessly, so it is stopped here and then reaped; the error path above
    // breaks out of the loop and passes here too.
    kill(child, SIGTERM);
    std::fclose(lines);
    waitpid(child, nullptr, 0);
}

// The order matters: the unprotected case has to run before the first ProtectDict call, and the
// stock case forks before this process has started its own interpreter.
BENCHMARK(BM_DictStoreStockPython27)->UseManualTime();
BENCHMARK(BM_DictStoreBeforeProtector);
BENCHMARK(BM_DictStoreAfterFirstProtector);
BENCHMARK(BM_DictStoreProtectedCallsAllowed);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksThenReleaseScriptHost(argc, argv); }
