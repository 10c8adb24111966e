// random.random() called from a script loop: hooked for recording (tracing off and on) against
// the interpreter's own function. The recorder writes each record to a stream that only counts
// bytes; no engine log is installed, so the wrapper's trace line costs only its level test.
#include <Python.h>

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/script_host_main.h"
#include "engine/game/i_event_recorder.h"
#include "engine/game/i_record_data.h"
#include "engine/game/i_record_stream.h"
#include "engine/game/interface_mgr.h"
#include "engine/game/record_kinds.h"
#include "engine/python/i_script_files.h"
#include "engine/python/python.h"
#include "engine/python/record/record_hooks.h"
#include "engine/python/script_interfaces.h"

namespace {

// One call from C++ into the script covers this many calls of the measured function, which makes
// the cost of entering the script a small share of each.
constexpr int kCallsPerLoop = 1000;

// Serves scripts from memory. Paths must match a key of the map exactly; for any other path
// ReadFile returns false and leaves content as it was.
class BenchScripts final : public zubo::python::IScriptFiles {
public:
    bool FindFile(const char* path) override { return files.count(path) != 0; }
    bool ReadFile(const char* path, std::string& content) override {
        auto found = files.find(path);
        if (found == files.end()) {
            return false;
        }
        content = found->second;
        return true;
    }

    std::map<std::string, std::string> files = {
        {"init.py", ""},
        {"spin.py", "def spin(function, count):\n    for i in xrange(count):\n        function()\n"},
    };
};

class CountingStream final : public zubo::common::IRecordStream {
public:
    // Reports success without touching the buffer. Together with IsReading returning false, this
    // lets a record run its writing path with no storage cost.
    bool Transfer(void*, size_t size) override {
        bytes += size;
        return true;
    }
    bool IsReading() const override { return false; }
    size_t bytes = 0;
};

// Records as a recording recorder would, into a stream that keeps nothing.
class BenchRecorder final : public zubo::game::IEventRecorder {
public:
    // The recorder is a member of the static Bench, so there is nothing to free.
    void Release() override {}
    void Stop() override {}
    int32_t GetMode() override { return zubo::game::kRecordModeRecording; }
    void OnFrameEnd() override {}
    void RegisterRecordFactory(uint32_t, zubo::game::RecordFactory, zubo::game::RecordHook install,
                               zubo::game::RecordHook) override {
        // The install hook runs at once, at registration, and may be null. The kind, the factory
        // and the check for missed records are ignored, as nothing is replayed here.
        if (install != nullptr) {
            install();
        }
    }
    void RegisterRecordFactories(uint32_t count, const zubo::game::RecordFactoryEntry* table) override {
        for (uint32_t i = 0; i < count; ++i) {
            RegisterRecordFactory(table[i].kind, table[i].factory, table[i].install, table[i].checkMissed);
        }
    }
    void Record(uint32_t, zubo::common::IRecordData* data, intptr_t flag) override {
        // The record is applied first, so that what gets serialised is its state after the call.
        // Release comes last because the record may not be used after it.
        data->Apply(flag);
        data->Serialize(stream);
        data->Release();
    }
    void GetRecordedWindowSize(int32_t*, int32_t*) override {}
    void QueryRecorder() override {}
    void Prepare() override {}
    int32_t IsFileRecorded(const char*) override { return 0; }
    void SetRecordConfigFile(const char*, const char*) override {}
    void SetGameVersion(int32_t) override {}
    bool StoreReply(uint32_t, uint32_t, zubo::common::IRecordData*) override { return false; }
    zubo::common::IRecordData* FindReply(uint32_t, uint32_t) override { return nullptr; }
    void SetPassThrough(bool) override {}
    // The answer is read from the field on every query, so a benchmark can switch tracing without
    // installing the hooks again.
    bool IsTraceEnabled() override { return trace; }
    bool IsFrameIndexed() override { return false; }

    bool trace = false;
    CountingStream stream;
};

// Lives as a static in Setup, because the script host and the registry are given the addresses of
// its members. The three function pointers stay null if their setup step fails, and Spin tests for
// that.
struct Bench {
    BenchScripts scripts;
    BenchRecorder recorder;
    zubo::game::InterfaceMgr registry;
    PyObject* spin = nullptr;
    PyObject* unhooked = nullptr;
    PyObject* hooked = nullptr;
};

// Returns a new reference to whatever random.random is at the time of the call, or null on
// failure. Called before and after the hooks are installed, it yields the two functions to
// compare.
PyObject* RandomFunction() {
    PyObject* random = PyImport_ImportModule("random");
    PyObject* function = random != nullptr ? PyObject_GetAttrString(random, "random") : nullptr;
    Py_XDECREF(random);
    return function;
}

// The host runs the standard library from the system, as the tests do; the hooks go in after
// the unhooked function has been taken.
Bench& Setup() {
    static Bench bench;
    static bool started = false;
    if (!started) {
        // Set before the work starts, so a setup that fails is not tried again.
        started = true;
        zubo::python::SetScriptFiles(&bench.scripts);
        zubo::python::Python::Instance().Init(0, "bench");
        // This reference is borrowed and is not released, unlike the string and the list made
        // below.
        PyObject* path = PySys_GetObject(const_cast<char*>("path"));
        PyObject* system = PyString_FromString(Py_GetPath());
        PyObject* parts = system != nullptr
                              ? PyObject_CallMethod(system, const_cast<char*>("split"), const_cast<char*>("s"), ":")
                              : nullptr;
        if (path != nullptr && parts != nullptr) {
            _PyList_Extend(reinterpret_cast<PyListObject*>(path), parts);
        }
        Py_XDECREF(parts);
        Py_XDECREF(system);
        bench.unhooked = RandomFunction();
        // The order matters: the recorder must be in the registry before the interfaces are
        // fetched from it, and fetched before the hooks are installed.
        bench.registry.RegisterInterface("IEventRecorder_1.0", &bench.recorder);
        zubo::python::FetchScriptInterfaces(&bench.registry);
        zubo::python::InstallRecordHooks(zubo::game::kRecordModeRecording);
        bench.hooked = RandomFunction();
        // The same object twice means that no hook took its place. Clearing the pointer makes Spin
        // report an error instead of timing the plain function under the hooked name. Two nulls
        // also end here, which Py_XDECREF accepts.
        if (bench.hooked == bench.unhooked) {
            Py_XDECREF(bench.hooked);
            bench.hooked = nullptr;
        }
        PyObject* spinModule = PyImport_ImportModule("spin");
        bench.spin = spinModule != nullptr ? PyObject_GetAttrString(spinModule, "spin") : nullptr;
        Py_XDECREF(spinModule);
    }
    return bench;
}

// The function is borrowed from Bench, which keeps its reference, so it is not released here.
void Spin(benchmark::State& state, PyObject* function) {
    Bench& bench = Setup();
    if (bench.spin == nullptr || function == nullptr) {
        state.SkipWithError("the script host or its hooks did not start");
        return;
    }
    for (auto _ : state) {
        // The format passes the function object and the count as the two arguments of spin.
        PyObject* result = PyObject_CallFunction(bench.spin, const_cast<char*>("Oi"), function, kCallsPerLoop);
        benchmark::DoNotOptimize(result);
        Py_XDECREF(result);
    }
    // Counting single calls, 1,000 to an iteration, makes the reported rate one of random() calls.
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}

// Setup runs while the arguments are evaluated, so starting the interpreter is not timed.
void BM_RandomUnhooked(benchmark::State& state) { Spin(state, Setup().unhooked); }
BENCHMARK(BM_RandomUnhooked);

void BM_RandomHookedTraceOff(benchmark::State& state) {
    // The recorder is shared by the benchmarks, so each hooked one sets the flag itself and does
    // not depend on the order they run in.
    Setup().recorder.trace = false;
    Spin(state, Setup().hooked);
}
BENCHMARK(BM_RandomHookedTraceOff);

// Each call also walks the script stack and hashes its text.
void BM_RandomHookedTraceOn(benchmark::State& state) {
    Setup().recorder.trace = true;
    Spin(state, Setup().hooked);
}
BENCHMARK(BM_RandomHookedTraceOn);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksThenReleaseScriptHost(argc, argv); }
