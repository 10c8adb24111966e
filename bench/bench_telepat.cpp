// telepat's encode and decode of one message against protobuf's generated code for the same
// fields (sint32, uint32, bytes, bool, float, double, a packed list of 16 sint32). telepat reads
// script values and makes new ones; protobuf works from and into its C++ message, and its decode
// once more with the same script values made from what it read.
#include <Python.h>

#include <benchmark/benchmark.h>

#include <string>

#include "bench/telepat_bench.pb.h"
#include "engine/data/telepat_codec.h"
#include "engine/data/telepat_module.h"

namespace {

// The parameters stand in the order of the values in kArguments, and param_7 names the list type
// that kTypes defines, so the three strings must change together.
constexpr const char* kMessages = R"({"move": {
    "param_1": {"param_type": "SInt32"}, "param_2": {"param_type": "UInt32"},
    "param_3": {"param_type": "Str"}, "param_4": {"param_type": "Bool"},
    "param_5": {"param_type": "Float"}, "param_6": {"param_type": "Double"},
    "param_7": {"param_type": "List", "param_type_inst": "Path"}}})";
constexpr const char* kTypes = R"({"Path": {"meta_type": "List", "element": {"param_type": "SInt32"}}})";
// A Python expression: the message's name, then its seven values. The range gives the 16 steps
// from -8 to 7.
constexpr const char* kArguments = "('move', -1234, 987654, 'hero_of_the_day', True, 3.5, 1.25e9, range(-8, 8))";

// Starts the interpreter, then the module, then loads the definitions, on the first call. The flag
// takes LoadDefs' result, so a failed load is tried again on the next call.
telepat::Codec& Codec() {
    static bool loaded = false;
    if (!loaded) {
        // Zero leaves Python's signal handlers uninstalled, so an interrupt from the keyboard
        // still ends the benchmark.
        Py_InitializeEx(0);
        inittelepat();
        loaded = telepat::Codec::Instance().LoadDefs(kTypes, kMessages);
    }
    return telepat::Codec::Instance();
}

// Needs a running interpreter, so callers call Codec() first. The result is a new reference that
// the caller releases; the module and its dictionary are borrowed.
PyObject* Arguments() {
    PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
    return PyRun_String(kArguments, Py_eval_input, globals, globals);
}

// Holds the same values as kArguments, field by field; a change to one belongs in the other too.
zubo::bench::UnitMove ProtobufMessage() {
    zubo::bench::UnitMove message;
    message.set_id(-1234);
    message.set_tick(987654);
    message.set_name("hero_of_the_day");
    message.set_running(true);
    message.set_speed(3.5f);
    message.set_stamp(1.25e9);
    for (int step = -8; step < 8; ++step) {
        message.add_path(step);
    }
    return message;
}

void TelepatEncode(benchmark::State& state) {
    telepat::Codec& codec = Codec();
    PyObject* args = Arguments();
    std::string bytes;
    for (auto _ : state) {
        codec.Encode(args, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    // The rate counts this format's own encoded length, as protobuf's counts its own. Where the
    // lengths differ, compare the time per message rather than the bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    Py_DECREF(args);
}
BENCHMARK(TelepatEncode);

void ProtobufEncode(benchmark::State& state) {
    const zubo::bench::UnitMove message = ProtobufMessage();
    // Kept outside the loop: SerializeToString replaces the contents but can reuse the storage
    // from the pass before.
    std::string bytes;
    for (auto _ : state) {
        message.SerializeToString(&bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ProtobufEncode);

void TelepatDecode(benchmark::State& state) {
    telepat::Codec& codec = Codec();
    PyObject* args = Arguments();
    std::string bytes;
    // Encoded once before the timing; decoding needs just the bytes, so the arguments can go at
    // once.
    codec.Encode(args, bytes);
    Py_DECREF(args);
    for (auto _ : state) {
        PyObject* values = codec.Decode("move", bytes);
        benchmark::DoNotOptimize(values);
        // Freeing the decoded values is part of the measured time, as it is in
        // ProtobufDecodeToScript. The X form accepts null, should a decode return no values.
        Py_XDECREF(values);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(TelepatDecode);

void ProtobufDecode(benchmark::State& state) {
    const std::string bytes = ProtobufMessage().SerializeAsString();
    // Reused by each parse, which clears the fields but can keep their storage, so later passes
    // allocate less than the first.
    zubo::bench::UnitMove message;
    for (auto _ : state) {
        message.ParseFromString(bytes);
        benchmark::DoNotOptimize(message.path_size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ProtobufDecode);

// protobuf's parse with the fields read back into the script values telepat's decode makes: a
// list of the parameters in order, the path a list of its own.
void ProtobufDecodeToScript(benchmark::State& state) {
    // Called for its effect alone: the Python objects below can't be made before the interpreter
    // is running.
    Codec();
    const std::string bytes = ProtobufMessage().SerializeAsString();
    zubo::bench::UnitMove message;
    for (auto _ : state) {
        message.ParseFromString(bytes);
        // The slots start out null, and PyList_SET_ITEM fills them without releasing an old value.
        // It also takes over the reference, so the items need no release of their own.
        PyObject* values = PyList_New(7);
        PyList_SET_ITEM(values, 0, PyInt_FromLong(message.id()));
        PyList_SET_ITEM(values, 1, PyInt_FromSize_t(message.tick()));
        PyList_SET_ITEM(values, 2, PyString_FromStringAndSize(message.name().data(), message.name().size()));
        PyList_SET_ITEM(values, 3, PyBool_FromLong(message.running()));
        PyList_SET_ITEM(values, 4, PyFloat_FromDouble(message.speed()));
        PyList_SET_ITEM(values, 5, PyFloat_FromDouble(message.stamp()));
        PyObject* path = PyList_New(message.path_size());
        for (int i = 0; i < message.path_size(); ++i) {
            PyList_SET_ITEM(path, i, PyInt_FromLong(message.path(i)));
        }
        // The outer list now owns the path, so the one release below frees the whole tree of
        // values.
        PyList_SET_ITEM(values, 6, path);
        benchmark::DoNotOptimize(values);
        Py_DECREF(values);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ProtobufDecodeToScript);

}  // namespace

BENCHMARK_MAIN();
