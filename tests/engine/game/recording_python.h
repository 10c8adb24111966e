#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/python/i_python.h"

namespace zubo::game::testing {

// A script host that notes the calls of script functions; only the game-pad format's values
// are read back.
class RecordingPython final : public python::IPython {
public:
    struct Call {
        std::string module;
        std::string function;
        std::string resultFormat;
        void* result;
        std::string format;
        std::vector<double> values;
    };

    bool Init(int32_t, const char*) override { return true; }
    void TickWithCallable(PyObject*) override {}
    void TickLogic() override {}
    int32_t CallFunction(const char* module, const char* function, const char* resultFormat, void* result,
                         const char* format, ...) override {
        Call call{module, function, resultFormat, result, format, {}};
        if (call.format == "(iibffii)") {
            va_list arguments;
            va_start(arguments, format);
            for (char kind : std::string("iibffii")) {
                if (kind == 'f')
                    call.values.push_back(va_arg(arguments, double));
                else
                    call.values.push_back(va_arg(arguments, int));
            }
            va_end(arguments);
        }
        calls.push_back(call);
        return 0;
    }
    int32_t CallObject(PyObject*, const char*, void*, const char*, ...) override { return 0; }
    int32_t CallFunctionIfExists(const char*, const char*, const char*, void*, const char*, ...) override {
        return 0;
    }
    int32_t GetModuleAttr(const char*, const char*, const char*, void*) override { return 0; }
    int32_t GetModuleAttrIfExists(const char*, const char*, const char*, void*) override { return 0; }
    int32_t SetModuleAttr(const char*, const char*, const char*, ...) override { return 0; }
    PyObject* LocateObject(const char*, const char*) override { return nullptr; }
    int32_t CallMethod(PyObject*, const char*, const char*, void*, const char*, ...) override { return 0; }
    bool Reserved() override { return true; }
    bool LoadPlugin(const char*) override { return false; }
    void* GetPythonApi(const char*) override { return nullptr; }
    void PrintError() override {}
    void AddGameEvent(const char*, const char*, ...) override {}
    PyTypeObject* NewType(PyTypeObject*) override { return nullptr; }
    void PushConsoleLine(const common::SharedString&) override {}
    void PrintStack() override {}
    python::ThreadInfo* GetThreadInfo() override { return nullptr; }
    int32_t EnsureGIL() override { return 0; }
    void ReleaseGIL(int32_t) override {}
    bool IsInitialized() override { return true; }

    std::vector<Call> calls;
};

}  // namespace zubo::game::testing
