#pragma once

#include <cstdint>

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::common {
class SharedString;
}

namespace zubo::python {

inline constexpr const char* kPythonInterfaceName = "IPython_1.15";

// Result codes of the call and attribute operations.
inline constexpr int32_t kScriptOk = 0;
inline constexpr int32_t kScriptFailed = -1;
inline constexpr int32_t kScriptMissing = -2;
inline constexpr int32_t kScriptBadArguments = -3;
inline constexpr int32_t kScriptAbsent = 1;

// What GetThreadInfo hands the utilities interface before the game calls init.init().
struct ThreadInfo {
    uintptr_t threadId;
    void* threadState;
    void* evalFrameFunction;
    uint32_t tag;  // 0x281A
};

inline constexpr uint32_t kThreadInfoTag = 0x281A;

// The script host as every other module sees it. Argument formats are the interpreter's
// value-building formats ("(ii)", "()"), result formats its parse formats with exactly one
// output; the result format "O" hands the caller a new reference to release.
class IPython {
public:
    virtual ~IPython() = default;
    // mode 0 plain, 1 recording, 2 replaying.
    virtual bool Init(int32_t mode, const char* scriptRoot) = 0;
    virtual void TickWithCallable(PyObject* callable) = 0;
    virtual void TickLogic() = 0;
    virtual int32_t CallFunction(const char* module, const char* function, const char* resultFormat, void* result,
                                 const char* argumentFormat, ...) = 0;
    virtual int32_t CallObject(PyObject* callable, const char* resultFormat, void* result, const char* argumentFormat,
                               ...) = 0;
    // A module that raises NameError or a function missing or None answers 0 without a call.
    virtual int32_t CallFunctionIfExists(const char* module, const char* function, const char* resultFormat,
                                         void* result, const char* argumentFormat, ...) = 0;
    virtual int32_t GetModuleAttr(const char* module, const char* attribute, const char* resultFormat,
                                  void* result) = 0;
    // 1 when the attribute or the module is absent or None.
    virtual int32_t GetModuleAttrIfExists(const char* module, const char* attribute, const char* resultFormat,
                                          void* result) = 0;
    virtual int32_t SetModuleAttr(const char* module, const char* attribute, const char* valueFormat, ...) = 0;
    // A new reference to module.a.b.c, or null.
    virtual PyObject* LocateObject(const char* module, const char* dottedPath) = 0;
    virtual int32_t CallMethod(PyObject* object, const char* method, const char* resultFormat, void* result,
                               const char* argumentFormat, ...) = 0;
    // Kept for its place in the table; answers true.
    virtual bool Reserved() = 0;
    virtual bool LoadPlugin(const char* library) = 0;
    virtual void* GetPythonApi(const char* version) = 0;
    // Reports the pending script exception, if any, and counts it.
    virtual void PrintError() = 0;
    // Posts a one-shot game event that calls game.<function> with the built arguments.
    virtual void AddGameEvent(const char* function, const char* argumentFormat, ...) = 0;
    // A copy of the type that lives until the interpreter ends.
    virtual PyTypeObject* NewType(PyTypeObject* type) = 0;
    virtual void PushConsoleLine(const common::SharedString& line) = 0;
    virtual void PrintStack() = 0;
    virtual ThreadInfo* GetThreadInfo() = 0;
    // 0 and nothing taken while thread support is off.
    virtual int32_t EnsureGIL() = 0;
    virtual void ReleaseGIL(int32_t state) = 0;
    virtual bool IsInitialized() = 0;
};

}  // namespace zubo::python
