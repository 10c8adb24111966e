/*
 * Runs the engine's single embedded Python interpreter: starts it, ticks it, carries calls between
 * native code and script modules, and shuts it down. Init sets flags, importer and search path
 * before it imports the script module "init". Prerelease clears the script modules while the
 * interpreter still lives, and Release, which comes after it, finalises the interpreter. The
 * script call methods take the interpreter lock through ScriptScope, test initialised and pass
 * their arguments on to shared helpers. PrintError turns the pending exception into output, in
 * full or as a count of repeats.
 */
#include "engine/python/python.h"

#include <Python.h>
#include <frameobject.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "engine/game/script_lock_release.h"
#include "engine/python/compiled_script.h"
#include "engine/python/game_event.h"
#include "engine/python/game_link.h"
#include "engine/python/host_extensions.h"
#include "engine/python/i_script_files.h"
#include "engine/python/interpreter_access.h"
#include "engine/python/main_thread_calls.h"
#include "engine/python/py_callback.h"
#include "engine/python/python_options.h"
#include "engine/python/repeated_errors.h"
#include "engine/python/safesuper_module.h"
#include "engine/python/script_calls.h"
#include "engine/python/script_importer.h"
#include "engine/python/script_module_table.h"
#include "engine/python/script_stack.h"
#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"
#include "engine/utils/thread.h"

namespace zubo::python {
namespace {

// Running this script successfully reduces sys.path to the script root alone and turns
// optimisation on unless an option says otherwise.
constexpr const char* kRedirectScript = "redirect.zbs";
constexpr const char* kScriptErrorBanner =
    "SCRIPT ERROR **********************************************************************\n";
constexpr int32_t kReportLevel = 30;
constexpr int32_t kTraceLevel = -10;

// A pending error as the count lines show it (type, text and innermost place) and the key its repeats
// share: the type and place, or the type and text where there is no place, so that a text carrying ids
// or numbers still counts as the same error.
struct ErrorName {
    std::string key;
    std::string shown;
};

ErrorName NamePendingError(PyObject* type, PyObject* value, PyObject* traceback) {
    constexpr size_t kTextLimit = 200;
    std::string kind = type != nullptr && PyExceptionClass_Check(type) ? PyExceptionClass_Name(type) : "error";
    // Built-in types are named as their tracebacks name them.
    constexpr std::string_view kBuiltIn = "exceptions.";
    if (kind.starts_with(kBuiltIn)) {
        kind.erase(0, kBuiltIn.size());
    }
    std::string text;
    if (value != nullptr) {
        if (PyObject* shown = PyObject_Str(value)) {
            if (const char* chars = PyString_AsString(shown)) {
                text = ": ";
                // The text is cut at kTextLimit bytes, so one huge message cannot fill the log
                // line.
                text.append(chars, strnlen(chars, kTextLimit));
            }
            Py_DECREF(shown);
        }
        // PyObject_Str can run a script's own __str__, which may raise; that second exception is
        // dropped so it does not stay pending in place of the one being named.
        PyErr_Clear();
    }
    std::string place;
    if (traceback != nullptr && PyTraceBack_Check(traceback)) {
        // The chain runs from the outermost frame inwards, so its last entry is the place where
        // the exception was raised.
        auto* innermost = reinterpret_cast<PyTracebackObject*>(traceback);
        while (innermost->tb_next != nullptr) {
            innermost = innermost->tb_next;
        }
        const PyCodeObject* code = innermost->tb_frame != nullptr ? innermost->tb_frame->f_code : nullptr;
        if (code != nullptr && code->co_filename != nullptr && PyString_Check(code->co_filename)) {
            place = " (";
            place += PyString_AS_STRING(code->co_filename);
            place += ", line " + std::to_string(innermost->tb_lineno) + ")";
        }
    }
    return {kind + (place.empty() ? text : place), kind + text + place};
}

// Runs the wait with the interpreter lock let go when this thread holds it.
void RunWithoutInterpreterLock(const std::function<void()>& wait) {
    // A thread without the lock has no thread state to save, and PyEval_SaveThread would abort the
    // process there.
    if (!ThisThreadHoldsInterpreterLock()) {
        wait();
        return;
    }
    PyThreadState* saved = PyEval_SaveThread();
    wait();
    PyEval_RestoreThread(saved);
}

// Script-side operations hold the interpreter lock for their whole body.
class ScriptScope {
public:
    // Scopes may nest on one thread, and do: TickLogic holds one while CallFunctionIfExists opens
    // another. Each destructor hands back the state its own constructor got, on every return path.
    explicit ScriptScope(Python& host) : host(host), state(host.EnsureGIL()) {}
    ~ScriptScope() { host.ReleaseGIL(state); }
    ScriptScope(const ScriptScope&) = delete;
    ScriptScope& operator=(const ScriptScope&) = delete;

private:
    Python& host;
    int32_t state;
};

// Posts a pooled event that runs the callback; without a game the event goes straight back.
void PostPooledEvent(const PyCallback& callback) {
    auto* event = game::GameEvent<PyCallback>::Take();
    if (event == nullptr) {
        common::LogError("AddGameEvent: out of memory");
        return;
    }
    // The event gets its own copy, because the caller's callback is a temporary that ends with
    // this call.
    event->GetCallback() = callback;
    IGameLink* game = GetGameLink();
    if (game == nullptr) {
        common::LogError("AddGameEvent: no game to post to");
        event->Destroy();
        return;
    }
    game->PostEvent(event);
}

// The plug-ins' frame entries, then the debugger's update.
void RunFrameExtensions() {
    // Each hook is optional; a null entry means that the feature is not installed.
    const HostExtensions& extensions = GetHostExtensions();
    if (extensions.runPluginFrameEntries != nullptr) {
        extensions.runPluginFrameEntries();
    }
    if (extensions.updateDebugger != nullptr) {
        extensions.updateDebugger();
    }
}

}  // namespace

// Built on first use, and the language makes that first construction thread-safe.
Python& Python::Instance() {
    static Python instance;
    return instance;
}

Python::Python() = default;

// The record comes from malloc in GetThreadInfo, hence free; a null pointer is fine here.
Python::~Python() { std::free(threadInfo); }

void Python::SetLog(common::ILog* newLog) { log = newLog; }

// Falls back to the engine's log while no log of its own is set.
common::ILog* Python::GetLog() const { return log != nullptr ? log : common::GetEngineLog(); }

void Python::SetAudioAvailable(bool available) { audioAvailable = available; }

// An id of 0 stands for "not recorded yet", so the answer is false until Init has noted its
// thread.
bool Python::IsMainThread() const { return mainThreadId != 0 && mainThreadId == common::GetCurrentThreadId(); }

// The order of the steps matters: flags and built-in modules before Py_Initialize, the search path
// before the import of "init", and the lock given up only at the end. Thread support decides
// whether there is a lock to give up at all. If "init" cannot be imported, the result is false but
// initialised stays true, so another Init is refused until Release has run.
bool Python::Init(int32_t mode, const char* root) {
    if (initialised) {
        common::LogError("The script interpreter is already running");
        return false;
    }
    if (root == nullptr) {
        root = "";
    }
    // A cut root would point the search path at another folder.
    if (std::strlen(root) >= kScriptRootSize) {
        common::LogError("Script root too long: %s", root);
        return false;
    }
    // Repeat counts of an earlier run do not carry over.
    repeatedErrors = RepeatedErrors();
    // Py_Initialize and the modules it loads read these globals, so they are set first: no site
    // module, no bytecode files written, and no PYTHON environment variables obeyed.
    _Py_QnewFlag = QnewFlagOption().value;
    Py_NoSiteFlag = 1;
    Py_DontWriteBytecodeFlag = 1;
    Py_IgnoreEnvironmentFlag = 1;
    IScriptFiles* files = GetScriptFiles();
    // A first value, from the mere presence of the redirect script; it is settled further down,
    // once that script has been tried.
    Py_OptimizeFlag = files != nullptr && files->FindFile(kRedirectScript) ? 1 : 0;
    std::snprintf(scriptRoot, sizeof(scriptRoot), "%s", root);
    threadSupport = ThreadEnableOption().value;
    if (threadSupport) {
        // Creates the interpreter lock with this thread as its owner; the lock is held until the
        // end of Init.
        PyEval_InitThreads();
    }
    // The table of built-in modules has to be complete before Py_Initialize.
    AddSafesuperToBuiltinModules();
    Py_Initialize();
    if (!Py_IsInitialized()) {
        return false;
    }
    mainThreadId = common::GetCurrentThreadId();
    if (threadSupport) {
        mainThreadState = PyThreadState_Get();
    }
    InitEngineScriptModules(audioAvailable);
    // A failure here is printed and dropped, and the start goes on.
    if (!InstallScriptImporter(scriptRoot)) {
        PrintError();
        PyErr_Clear();
    }

    // Set this early because SetSearchPath works through GetModuleAttr and CallMethod, which
    // refuse with kScriptFailed while it is false; sys.path would then stay as it was.
    initialised = true;
    const bool redirected = RunRedirectScript();
    // An option that is present wins over the redirect result: with the option given as off, the
    // flag is 0 even if the redirect script ran. Without the option, a successful redirect gives
    // 1.
    Py_OptimizeFlag = OptimizeOption().found ? (OptimizeOption().value ? 1 : 0) : (redirected ? 1 : 0);
    SetSearchPath(redirected);
    InitLinkedScriptModules();
    if ((mode == 1 || mode == 2) && GetHostExtensions().installRecordHooks != nullptr) {
        GetHostExtensions().installRecordHooks(mode);
    }
    // Taken after the engine's modules exist and before "init" brings in script modules, so
    // ClearScriptModules can tell the two groups apart.
    RememberStartupModules();
    initModule = PyImport_ImportModule("init");
    if (initModule == nullptr) {
        common::LogError("Load init module failed!");
        PrintError();
        return false;
    }
    if (threadSupport) {
        // Until now EnsureGIL did nothing, which was right as this thread held the lock
        // throughout. From here each scope takes the lock for real, so it must be given up below
        // or other threads would wait for ever.
        threadsEnabled = true;
        game::SetScriptLockReleaser(&RunWithoutInterpreterLock);
        PyEval_ReleaseThread(static_cast<PyThreadState*>(mainThreadState));
    }
    if (GetHostExtensions().startDebugger != nullptr) {
        GetHostExtensions().startDebugger();
    }
    return true;
}

// True only if the script was read, unpacked and executed without an error. An exception left
// pending by a failure is printed by SetSearchPath.
bool Python::RunRedirectScript() {
    IScriptFiles* files = GetScriptFiles();
    std::string content;
    if (files == nullptr || !files->ReadFile(kRedirectScript, content)) {
        return false;
    }
    PyObject* code = ReadCompiledScript(content.data(), content.size(), kRedirectScript, true);
    if (code == nullptr) {
        return false;
    }
    PyObject* module = PyImport_ExecCodeModule(const_cast<char*>("redirect"), code);
    Py_DECREF(code);
    if (module == nullptr) {
        return false;
    }
    // Only this reference is dropped; sys.modules keeps the module itself alive.
    Py_DECREF(module);
    return true;
}

// With root "/data" the path becomes "/data", "/data/lib", "/data/engine" and
// "/data/engine/common"; after a redirect it is "/data" alone.
void Python::SetSearchPath(bool redirected) {
    if (!redirected) {
        // Prints what the redirect attempt left behind; with nothing pending, PrintError returns
        // at once.
        PrintError();
        PyErr_Clear();
    }
    PyObject* path = nullptr;
    if (GetModuleAttr("sys", "path", "O", &path) != kScriptOk || path == nullptr) {
        return;
    }
    // The list is emptied in place rather than replaced, so code that already holds sys.path sees
    // the new entries too.
    if (PySequence_DelSlice(path, 0, PY_SSIZE_T_MAX) < 0) {
        PrintError();
    }
    const char* const formats[] = {"%s", "%s/lib", "%s/engine", "%s/engine/common"};
    const size_t count = redirected ? 1 : sizeof(formats) / sizeof(formats[0]);
    for (size_t i = 0; i < count; ++i) {
        char entry[kScriptRootSize];
        std::snprintf(entry, sizeof(entry), formats[i], scriptRoot);
        CallMethod(path, "append", "", nullptr, "(s)", entry);
    }
    Py_DECREF(path);
}

// Stores bare addresses, without references. They serve for comparison only and are not turned
// back into pointers.
void Python::RememberStartupModules() {
    startupModules.clear();
    PyObject* modules = PyImport_GetModuleDict();
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    Py_ssize_t position = 0;
    while (PyDict_Next(modules, &position, &key, &value)) {
        startupModules.insert(reinterpret_cast<uintptr_t>(value));
    }
}

// Posted events, plug-ins and the debugger go first, while the script modules they may use are
// still whole. The flag initialised stays set, so script calls are still accepted until Release.
void Python::Prerelease() {
    const int32_t state = EnsureGIL();
    HostExtensions& extensions = GetHostExtensions();
    if (extensions.clearPostedScriptEvents != nullptr) {
        extensions.clearPostedScriptEvents();
    }
    if (extensions.runPluginShutdownEntries != nullptr) {
        extensions.runPluginShutdownEntries();
    }
    if (extensions.releaseDebugger != nullptr) {
        extensions.releaseDebugger();
    }
    if (initialised && extensions.releaseScriptProfiler != nullptr) {
        extensions.releaseScriptProfiler();
    }
    if (initialised) {
        if (extensions.stopAudioPlayback != nullptr) {
            extensions.stopAudioPlayback();
        }
        if (extensions.stopNetworking != nullptr) {
            extensions.stopNetworking();
        }
        // The engine's own reference goes before the modules are cleared and collected.
        Py_CLEAR(initModule);
        ClearScriptModules();
        // The last printed traceback holds its frames, and these hold their local variables; left
        // in place, it would keep such objects alive through the collection.
        PySys_SetObject(const_cast<char*>("last_traceback"), Py_None);
        PyGC_Collect();
        // Destructors run by the first pass can set further cycles loose, which the second one
        // picks up.
        PyGC_Collect();
        ReportGarbage();
    }
    ReleaseGIL(state);
}

void Python::ClearScriptModules() {
    // A snapshot: clearing a module may run code that changes sys.modules.
    PyObject* items = PyDict_Items(PyImport_GetModuleDict());
    if (items == nullptr) {
        PrintError();
        return;
    }
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(items); ++i) {
        PyObject* pair = PyList_GET_ITEM(items, i);
        PyObject* name = PyTuple_GET_ITEM(pair, 0);
        PyObject* module = PyTuple_GET_ITEM(pair, 1);
        // In Python 2, sys.modules can also hold None as a marker for failed relative imports, so
        // the type is tested before the entry is treated as a module.
        if (!PyModule_Check(module) || startupModules.count(reinterpret_cast<uintptr_t>(module)) != 0) {
            continue;
        }
        const char* text = PyString_Check(name) ? PyString_AS_STRING(name) : "";
        // Py_Finalize still calls into the threading module to wait for its threads, so its
        // globals must stay intact.
        if (std::strcmp(text, "threading") == 0) {
            continue;
        }
        common::LogMessage(kTraceLevel, "Clear module \"%s\"", text);
        // Sets the module's globals to None, all but __builtins__, which lets go of what they
        // held; the module object itself stays in sys.modules.
        _PyModule_Clear(module);
    }
    Py_DECREF(items);
}

// Lists what gc.garbage holds after the collections: objects that were found unreachable but could
// not be freed.
void Python::ReportGarbage() {
    PyObject* garbage = nullptr;
    if (GetModuleAttr("gc", "garbage", "O", &garbage) != kScriptOk || garbage == nullptr) {
        return;
    }
    if (PyList_Check(garbage) && PyList_GET_SIZE(garbage) > 0) {
        common::LogMessage(kReportLevel, "*** Python garbage: ***");
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(garbage); ++i) {
            PyObject* item = PyList_GET_ITEM(garbage, i);
            // This can fail in a script's own __str__; the line is then logged with an empty text
            // and the exception is cleared.
            PyObject* text = PyObject_Str(item);
            common::LogMessage(kReportLevel, "\t%p: %s", static_cast<void*>(item),
                               text != nullptr && PyString_Check(text) ? PyString_AS_STRING(text) : "");
            if (text == nullptr) {
                PyErr_Clear();
            }
            Py_XDECREF(text);
        }
    }
    Py_DECREF(garbage);
}

// Has to come after Prerelease, which needs a live interpreter. The sandbox is left and released
// before Py_Finalize, and the flags are reset afterwards so that later calls are turned away.
void Python::Release() {
    // Removed first, so that no wait tries to let go of the lock of an interpreter that is ending.
    game::SetScriptLockReleaser(nullptr);
    // Not given back: the interpreter ends here.
    EnsureGIL();
    if (initialised) {
        HostExtensions& extensions = GetHostExtensions();
        if (extensions.isSandboxEntered != nullptr && extensions.isSandboxEntered() &&
            extensions.leaveSandbox != nullptr) {
            extensions.leaveSandbox();
        }
        if (extensions.releaseSandbox != nullptr) {
            extensions.releaseSandbox();
        }
        Py_Finalize();
        // Objects of these types can live until Py_Finalize, so the memory of the types is freed
        // only after it.
        for (PyTypeObject* type : dynamicTypes) {
            std::free(type);
        }
        dynamicTypes.clear();
    }
    // Nothing may call into a finalised interpreter.
    initialised = false;
    threadsEnabled = false;
    initModule = nullptr;
    mainThreadState = nullptr;
    startupModules.clear();
}

// Calls queued for the main thread run first, then the frame hooks, then the callable, all under
// one hold of the lock. The hooks run even without an initialised interpreter, while CallObject
// then does nothing.
void Python::TickWithCallable(PyObject* callable) {
    ScriptScope scope(*this);
    if (initialised) {
        MainThreadCalls::Instance().Drain();
    }
    RunFrameExtensions();
    CallObject(callable, "", nullptr, "()");
}

// Same order as TickWithCallable, ending in the function logic of the script module "render". The
// result code is dropped, so a failure there does not reach the caller.
void Python::TickLogic() {
    ScriptScope scope(*this);
    if (initialised) {
        MainThreadCalls::Instance().Drain();
    }
    RunFrameExtensions();
    CallFunctionIfExists("render", "logic", "", nullptr, "()");
}

// The scope outlives va_end, so the lock is held while the arguments are turned into script
// objects and the result is converted back. The call methods below follow the same pattern.
int32_t Python::CallFunction(const char* module, const char* function, const char* resultFormat, void* result,
                             const char* argumentFormat, ...) {
    ScriptScope scope(*this);
    if (!initialised) {
        return kScriptFailed;
    }
    va_list arguments;
    va_start(arguments, argumentFormat);
    const int32_t code = CallScriptFunction(false, module, function, resultFormat, result, argumentFormat, arguments);
    va_end(arguments);
    return code;
}

int32_t Python::CallObject(PyObject* callable, const char* resultFormat, void* result, const char* argumentFormat,
                           ...) {
    ScriptScope scope(*this);
    if (!initialised) {
        // Unlike the other call methods, this one reports kScriptOk when there is no interpreter.
        // The result is then left unwritten, so a caller that reads it should set it beforehand.
        return kScriptOk;
    }
    va_list arguments;
    va_start(arguments, argumentFormat);
    const int32_t code = CallScriptObject(callable, resultFormat, result, argumentFormat, arguments);
    va_end(arguments);
    return code;
}

int32_t Python::CallFunctionIfExists(const char* module, const char* function, const char* resultFormat, void* result,
                                     const char* argumentFormat, ...) {
    ScriptScope scope(*this);
    if (!initialised) {
        return kScriptFailed;
    }
    va_list arguments;
    va_start(arguments, argumentFormat);
    const int32_t code = CallScriptFunction(true, module, function, resultFormat, result, argumentFormat, arguments);
    va_end(arguments);
    return code;
}

// With the format "O" the caller receives an object that it must release, as SetSearchPath and
// ReportGarbage do.
int32_t Python::GetModuleAttr(const char* module, const char* attribute, const char* resultFormat, void* result) {
    ScriptScope scope(*this);
    if (!initialised) {
        return kScriptFailed;
    }
    return GetScriptModuleAttr(false, module, attribute, resultFormat, result);
}

int32_t Python::GetModuleAttrIfExists(const char* module, const char* attribute, const char* resultFormat,
                                      void* result) {
    ScriptScope scope(*this);
    if (!initialised) {
        return kScriptFailed;
    }
    return GetScriptModuleAttr(true, module, attribute, resultFormat, result);
}

int32_t Python::SetModuleAttr(const char* module, const char* attribute, const char* valueFormat, ...) {
    ScriptScope scope(*this);
    if (!initialised) {
        return kScriptFailed;
    }
    va_list values;
    va_start(values, valueFormat);
    const int32_t code = SetScriptModuleAttr(module, attribute, valueFormat, values);
    va_end(values);
    return code;
}

// Null also stands for an interpreter that is not running, without an exception being set for it.
PyObject* Python::LocateObject(const char* module, const char* dottedPath) {
    ScriptScope scope(*this);
    if (!initialised) {
        return nullptr;
    }
    return LocateScriptObject(module, dottedPath);
}

int32_t Python::CallMethod(PyObject* object, const char* method, const char* resultFormat, void* result,
                           const char* argumentFormat, ...) {
    ScriptScope scope(*this);
    if (!initialised) {
        return kScriptFailed;
    }
    va_list arguments;
    va_start(arguments, argumentFormat);
    const int32_t code = CallScriptMethod(object, method, resultFormat, result, argumentFormat, arguments);
    va_end(arguments);
    return code;
}

bool Python::Reserved() { return true; }

// The hook is looked up on each call, so plug-in support may be installed after this object was
// made.
bool Python::LoadPlugin(const char* library) {
    if (GetHostExtensions().loadPlugin == nullptr) {
        common::LogError("Script plug-ins are not available: %s", library != nullptr ? library : "");
        return false;
    }
    return GetHostExtensions().loadPlugin(library);
}

void* Python::GetPythonApi(const char* version) {
    if (GetHostExtensions().getPythonApi == nullptr) {
        return nullptr;
    }
    return GetHostExtensions().getPythonApi(version);
}

void Python::PrintError() {
    // Tests the interpreter itself and not initialised, because Init prints an importer failure
    // before it sets that flag.
    if (!Py_IsInitialized()) {
        return;
    }
    ScriptScope scope(*this);
    if (PyErr_Occurred() == nullptr) {
        return;
    }
    // Repeats that are not printed count here as well.
    ++errorCount;
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    // Clears the pending exception and hands its three references to this method. The short branch
    // releases them; the full one gives them back through PyErr_Restore.
    PyErr_Fetch(&type, &value, &traceback);
    // Until this is done, value may be a plain string or argument tuple instead of an exception
    // object.
    PyErr_NormalizeException(&type, &value, &traceback);
    const ErrorName name = NamePendingError(type, value, traceback);
    const RepeatedErrors::Verdict verdict = repeatedErrors.Note(name.key);
    common::ILog* target = GetLog();
    if (!verdict.printInFull) {
        Py_XDECREF(type);
        Py_XDECREF(value);
        Py_XDECREF(traceback);
        // A count line of 0 means that this repeat is passed over without any output.
        if (target != nullptr && verdict.countLine != 0) {
            const std::string line =
                "SCRIPT ERROR again, " + std::to_string(verdict.countLine) + " times so far: " + name.shown + "\n";
            target->Log(kScriptChannel, kScriptErrorLevel, line.c_str());
        }
        return;
    }
    if (target != nullptr) {
        target->Log(kScriptChannel, kScriptErrorLevel, "\n");
        target->Log(kScriptChannel, kScriptErrorLevel, kScriptErrorBanner);
    }
    // Takes the three references back, so they must not be released here as well. PyErr_Print then
    // writes the traceback, clears the exception and keeps the traceback in sys.last_traceback,
    // which Prerelease resets.
    PyErr_Restore(type, value, traceback);
    PyErr_Print();
}

// Looks up a function of the script module "game" now, but only queues the call. A function
// reported as kScriptAbsent is passed over silently, other failures are logged, and nothing is
// returned to the caller.
void Python::AddGameEvent(const char* function, const char* argumentFormat, ...) {
    PyObject* callable = nullptr;
    const int32_t found = GetModuleAttrIfExists("game", function, "O", &callable);
    if (found == kScriptAbsent) {
        return;
    }
    if (found != kScriptOk || callable == nullptr) {
        common::LogError("AddGameEvent: get function \"%s\" failed!", function);
        return;
    }
    // The lock is needed from here to the last release of a reference, and the early return has to
    // give it back by hand.
    const int32_t state = EnsureGIL();
    va_list arguments;
    va_start(arguments, argumentFormat);
    PyObject* argumentTuple = nullptr;
    const bool built = BuildScriptArguments(argumentFormat, arguments, argumentTuple);
    va_end(arguments);
    if (!built) {
        PyErr_Clear();
        Py_DECREF(callable);
        ReleaseGIL(state);
        common::LogError("AddGameEvent: create args \"%s\" failed!", argumentFormat);
        return;
    }
    PostPooledEvent(PyCallback(callable, argumentTuple, nullptr));
    Py_DECREF(callable);
    // Py_XDECREF allows for an argument build that succeeded but left the tuple null.
    Py_XDECREF(argumentTuple);
    ReleaseGIL(state);
}

// The copy belongs to dynamicTypes and is freed by Release, so callers must not free it. A null
// type or a failed allocation gives null.
PyTypeObject* Python::NewType(PyTypeObject* type) {
    if (type == nullptr) {
        return nullptr;
    }
    auto* copy = static_cast<PyTypeObject*>(std::malloc(sizeof(PyTypeObject)));
    if (copy == nullptr) {
        return nullptr;
    }
    // Copied byte for byte, so the copy shares the name, tables and other pointers of the source;
    // what they point to must outlive it.
    std::memcpy(copy, type, sizeof(PyTypeObject));
    dynamicTypes.push_back(copy);
    common::LogMessage(kReportLevel, "NewType %s: %p", type->tp_name, static_cast<void*>(copy));
    return copy;
}

void Python::PushConsoleLine(const common::SharedString& line) {
    if (line.length() == 0) {
        return;
    }
    // A mutex of its own guards the list, so a thread can add a line without holding the
    // interpreter lock.
    std::lock_guard<std::mutex> guard(consoleLock);
    consoleLines.push_back(line);
}

void Python::PrintStack() {
    if (initialised) {
        LogScriptCallStack();
    }
}

// The record is filled once, by the first call that finds a current thread state, and later calls
// return it whatever thread they come from. With no current state the result is null and nothing
// is kept, so a later call can still succeed.
ThreadInfo* Python::GetThreadInfo() {
    if (threadInfo == nullptr) {
        PyThreadState* current = PyThreadState_GET();
        if (current == nullptr) {
            return nullptr;
        }
        threadInfo = static_cast<ThreadInfo*>(std::malloc(sizeof(ThreadInfo)));
        if (threadInfo == nullptr) {
            return nullptr;
        }
        threadInfo->threadId = common::GetCurrentThreadId();
        threadInfo->threadState = current;
        threadInfo->evalFrameFunction = reinterpret_cast<void*>(&PyEval_EvalFrameEx);
        threadInfo->tag = kThreadInfoTag;
    }
    return threadInfo;
}

// The returned state must go back to ReleaseGIL on the same thread, innermost first. Without
// threading it is a plain 0 that ReleaseGIL ignores. The flag threadsEnabled must not change
// between the two calls, or a lock would be released that was never taken, or the reverse.
int32_t Python::EnsureGIL() {
    if (!threadsEnabled) {
        return 0;
    }
    return static_cast<int32_t>(PyGILState_Ensure());
}

void Python::ReleaseGIL(int32_t state) {
    if (threadsEnabled) {
        PyGILState_Release(static_cast<PyGILState_STATE>(state));
    }
}

bool Python::IsInitialized() { return initialised; }

}  // namespace zubo::python
