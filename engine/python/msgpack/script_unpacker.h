#pragma once

#include <Python.h>

#include <cstddef>
#include <memory>

namespace zubo::msgpack {

// What the unpacking calls ask of the values they build; the hooks are borrowed from the caller.
struct UnpackOptions {
    bool useList = true;
    const char* encoding = nullptr;
    const char* unicodeErrors = "strict";
    PyObject* objectHook = nullptr;
    PyObject* objectPairsHook = nullptr;
    PyObject* listHook = nullptr;
    PyObject* extHook = nullptr;
};

// Outcome of one step over the bytes: a whole value, more bytes wanted, or a script exception set.
enum class UnpackStep { kValue, kIncomplete, kFailed };

// Builds script values from MessagePack bytes, resuming where the last call stopped, so bytes may
// arrive in pieces. Containers nest at most kMaxDepth deep; a container's count never reserves
// room ahead of the elements read.
class ScriptUnpacker {
public:
    static constexpr unsigned kMaxDepth = 1024;

    explicit ScriptUnpacker(const UnpackOptions& options);
    ~ScriptUnpacker();
    ScriptUnpacker(const ScriptUnpacker&) = delete;
    ScriptUnpacker& operator=(const ScriptUnpacker&) = delete;

    // Reads from data[*offset, size); *offset moves past what was used. kValue hands the value
    // (a new reference) to *value.
    UnpackStep Execute(const char* data, size_t size, size_t* offset, PyObject** value);

    // Drops any value half built, ready for a fresh start.
    void Reset();

    const UnpackOptions& Options() const { return options; }

private:
    struct Context;
    UnpackOptions options;
    std::unique_ptr<Context> context;
};

}  // namespace zubo::msgpack
