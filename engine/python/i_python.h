#pragma once

#include <cstdint>

namespace zubo::common {
class SharedString;
}

namespace zubo::python {

// The script host as the engine sees it ("IPython_1.15"). Formats are the interpreter's
// value-building notation ("(ii)", "()", "O").
class IPython {
public:
    virtual ~IPython() = default;
    // False means the script host failed to start.
    virtual bool Init(int32_t recorderMode, const char* scriptRoot) = 0;
    // Runs the per-frame callbacks and "render"."logic" under the interpreter lock.
    virtual void Update() = 0;
    // Calls module.function with the tuple the format builds; the result is dropped.
    virtual void CallFunction(const char* module, const char* function, const char* unused,
                              int32_t zero, const char* format, ...) = 0;
    // 0 success, -1 not initialised or import/call/conversion failed, -2 function missing,
    // -3 argument tuple failed.
    virtual int32_t CallStrict(const char* module, const char* function, const char* resultFormat,
                               void* result, const char* argumentFormat, ...) = 0;
    // As CallStrict, but a missing module or function, or a None function, answers 0.
    virtual int32_t CallTolerant(const char* module, const char* function,
                                 const char* resultFormat, void* result,
                                 const char* argumentFormat, ...) = 0;
    virtual int32_t GetAttributeStrict(const char* module, const char* attribute,
                                       const char* resultFormat, void* result) = 0;
    // 0 converted, 1 missing or None, -1 not initialised or import failed, -2 lookup failed.
    virtual int32_t GetAttributeTolerant(const char* module, const char* attribute,
                                         const char* resultFormat, void* result) = 0;
    // Posts an event that calls game.<function> with the tuple the format builds.
    virtual void AddGameEvent(const char* function, const char* format, ...) = 0;
    virtual int32_t AcquireLock() = 0;
    virtual void ReleaseLock(int32_t state) = 0;
    virtual void ReportScriptError() = 0;
    // Null while the interpreter has no main state.
    virtual void* GetMainThreadDescription() = 0;
    virtual void AddConsoleCommand(const common::SharedString& command) = 0;
};

}  // namespace zubo::python
