/*
 * Implements the whole script interface with fixed answers and keeps no state, so calls may come
 * in any order and no Python code runs. Code under test takes its success path with 0 or true, but
 * gets null wherever it asks for an object.
 */
#pragma once

#include <cstdint>

#include "engine/python/i_python.h"

namespace zubo::testing {

// A script host that answers every operation without doing anything: started, every call a
// success, no objects. Test doubles derive from it and override what they watch.
class IdleScriptHost : public python::IPython {
public:
    bool Init(int32_t, const char*) override { return true; }
    void TickWithCallable(PyObject*) override {}
    void TickLogic() override {}
    // Success here writes nothing through the pointer arguments: a caller that reads a result
    // afterwards finds the value it put there itself.
    int32_t CallFunction(const char*, const char*, const char*, void*, const char*, ...) override { return 0; }
    int32_t CallObject(PyObject*, const char*, void*, const char*, ...) override { return 0; }
    int32_t CallFunctionIfExists(const char*, const char*, const char*, void*, const char*, ...) override { return 0; }
    int32_t GetModuleAttr(const char*, const char*, const char*, void*) override { return 0; }
    int32_t GetModuleAttrIfExists(const char*, const char*, const char*, void*) override { return 0; }
    int32_t SetModuleAttr(const char*, const char*, const char*, ...) override { return 0; }
    PyObject* LocateObject(const char*, const char*) override { return nullptr; }
    int32_t CallMethod(PyObject*, const char*, const char*, void*, const char*, ...) override { return 0; }
    bool Reserved() override { return true; }
    // The one yes-or-no answer that is false: no plugin ever counts as loaded.
    bool LoadPlugin(const char*) override { return false; }
    void* GetPythonApi(const char*) override { return nullptr; }
    void PrintError() override {}
    void AddGameEvent(const char*, const char*, ...) override {}
    // Hands back the caller's own pointer, null included.
    PyTypeObject* NewType(PyTypeObject* type) override { return type; }
    void PushConsoleLine(const common::SharedString&) override {}
    void PrintStack() override {}
    python::ThreadInfo* GetThreadInfo() override { return nullptr; }
    // Takes no lock, and ReleaseGIL ignores its argument, so unbalanced pairs go unnoticed.
    int32_t EnsureGIL() override { return 0; }
    void ReleaseGIL(int32_t) override {}
    // True even before Init is called.
    bool IsInitialized() override { return true; }
};

}  // namespace zubo::testing
