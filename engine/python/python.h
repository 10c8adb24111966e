#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "engine/python/i_python.h"
#include "engine/python/repeated_errors.h"
#include "engine/utils/shared_string.h"

namespace zubo::common {
class ILog;
}

namespace zubo::python {

// The host of the embedded interpreter: starts and ends it and carries every call that other
// modules make into the scripts.
class Python final : public IPython {
public:
    static constexpr int32_t kScriptChannel = 13;
    static constexpr int32_t kPythonChannel = 23;
    static constexpr int32_t kScriptErrorLevel = 50;
    static constexpr size_t kScriptRootSize = 260;

    static Python& Instance();

    Python();
    ~Python() override;
    Python(const Python&) = delete;
    Python& operator=(const Python&) = delete;

    bool Init(int32_t mode, const char* scriptRoot) override;
    void TickWithCallable(PyObject* callable) override;
    void TickLogic() override;
    int32_t CallFunction(const char* module, const char* function, const char* resultFormat, void* result,
                         const char* argumentFormat, ...) override;
    int32_t CallObject(PyObject* callable, const char* resultFormat, void* result, const char* argumentFormat,
                       ...) override;
    int32_t CallFunctionIfExists(const char* module, const char* function, const char* resultFormat, void* result,
                                 const char* argumentFormat, ...) override;
    int32_t GetModuleAttr(const char* module, const char* attribute, const char* resultFormat, void* result) override;
    int32_t GetModuleAttrIfExists(const char* module, const char* attribute, const char* resultFormat,
                                  void* result) override;
    int32_t SetModuleAttr(const char* module, const char* attribute, const char* valueFormat, ...) override;
    PyObject* LocateObject(const char* module, const char* dottedPath) override;
    int32_t CallMethod(PyObject* object, const char* method, const char* resultFormat, void* result,
                       const char* argumentFormat, ...) override;
    bool Reserved() override;
    bool LoadPlugin(const char* library) override;
    void* GetPythonApi(const char* version) override;
    void PrintError() override;
    void AddGameEvent(const char* function, const char* argumentFormat, ...) override;
    PyTypeObject* NewType(PyTypeObject* type) override;
    void PushConsoleLine(const common::SharedString& line) override;
    void PrintStack() override;
    ThreadInfo* GetThreadInfo() override;
    int32_t EnsureGIL() override;
    void ReleaseGIL(int32_t state) override;
    bool IsInitialized() override;

    // The engine module's pre-release and release steps.
    void Prerelease();
    void Release();

    // The log the module found at Init; script errors and module lines go there.
    void SetLog(common::ILog* log);
    // That log, or the engine-wide one while the module has none.
    common::ILog* GetLog() const;
    // Whether "IAudio_1.16" was found when the module started.
    void SetAudioAvailable(bool available);

    uint32_t GetErrorCount() const { return errorCount; }
    const char* GetScriptRoot() const { return scriptRoot; }
    bool AreThreadsEnabled() const { return threadsEnabled; }
    // The thread that started the interpreter; script work without thread support belongs there.
    uintptr_t GetMainThreadId() const { return mainThreadId; }
    bool IsMainThread() const;

private:
    bool RunRedirectScript();
    void SetSearchPath(bool redirected);
    void RememberStartupModules();
    void ClearScriptModules();
    void ReportGarbage();

    uint32_t errorCount = 0;
    RepeatedErrors repeatedErrors;
    std::unordered_set<uintptr_t> startupModules;
    char scriptRoot[kScriptRootSize] = {};
    std::vector<PyTypeObject*> dynamicTypes;
    // Read by every thread that calls in; written by the main thread at start and end.
    std::atomic<bool> threadsEnabled{false};
    ThreadInfo* threadInfo = nullptr;
    std::mutex consoleLock;
    std::list<common::SharedString> consoleLines;
    std::atomic<bool> initialised{false};

    common::ILog* log = nullptr;
    bool audioAvailable = false;
    bool threadSupport = false;
    void* mainThreadState = nullptr;
    PyObject* initModule = nullptr;
    std::atomic<uintptr_t> mainThreadId{0};
};

}  // namespace zubo::python
