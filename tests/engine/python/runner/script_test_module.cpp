#include "tests/engine/python/runner/script_test_module.h"

#include <Python.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/game/async_data.h"
#include "engine/python/async_task_type.h"
#include "engine/python/byte_queue.h"
#include "engine/python/game3d_async_types.h"
#include "engine/python/i_script_debugger.h"
#include "engine/python/i_script_task.h"
#include "engine/python/py_object_plus.h"
#include "engine/python/script_conversions.h"
#include "engine/python/shared_object_type.h"
#include "engine/python/type_object_init.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/support/command_run.h"

namespace zubo::python::testing {
namespace {

HostHarness* g_harness = nullptr;

// The debugger's side of the console module.
class StandInDebugger final : public IScriptDebugger {
public:
    // A missing connection wins over queued commands. After that quietPolls counts down once per
    // call, even with an empty queue, and stops at zero. With quietPolls 2 and one queued command,
    // two calls return kNoCommand and the third delivers the command.
    Poll PollCommand(std::string& command) override {
        if (!connected) {
            return Poll::kNotConnected;
        }
        if (commands.empty() || quietPolls > 0) {
            if (quietPolls > 0) {
                --quietPolls;
            }
            return Poll::kNoCommand;
        }
        command = commands.front();
        commands.pop_front();
        return Poll::kCommand;
    }
    ByteQueue& GetSendQueue() override { return queue; }
    void RequestProfiling(bool start) override { requests.push_back(start); }

    bool connected = true;
    // Polls that find nothing before a queued command shows.
    int quietPolls = 0;
    std::deque<std::string> commands;
    ByteQueue queue;
    std::vector<bool> requests;
};

StandInDebugger g_debugger;

class StandInTask final : public IScriptTask {
public:
    int32_t GetProgress() override { return status; }
    void SetCancelled() override { cancelled = true; }
    bool IsCancelled() override { return cancelled; }

    int32_t status = 0;
    bool cancelled = false;
};

// Finds the native task behind a script wrapper. The keys are borrowed pointers, with no reference
// taken, and an entry owns its task until DetachTask erases and deletes it.
std::map<PyObject*, StandInTask*> g_tasks;

// Lives on the heap alone, because Release deletes it. Start and Load do no work and progress is
// fixed at construction, so a script sees the values it passed in.
class StandInResource final : public common::AsyncData {
public:
    StandInResource(const char* name, int32_t progress) : AsyncData(name), progress(progress) {}
    int32_t GetProgress() override { return progress; }
    void Start() override {}
    int32_t Load() override { return 0; }
    void Release() override {
        // Kept in a static, so the number can be read once the object is gone. Nothing here resets
        // it: a script compares readings from before and after.
        ++g_releasedResources;
        delete this;
    }

    static int g_releasedResources;

private:
    int32_t progress;
};

int StandInResource::g_releasedResources = 0;

// An engine class that is a script object, as the animation types are.
struct Animator : public PyObjectPlus {
    explicit Animator(PyTypeObject* type) : PyObjectPlus(type) {}
    int32_t frames = 0;
};

PyTypeObject g_animatorType;

PyTypeObject* AnimatorType() {
    if (g_animatorType.tp_name == nullptr) {
        InitTypeObject(g_animatorType, "Animator", sizeof(Animator));
        // The base has to be in place before InitScriptTestModule calls PyType_Ready, which
        // inherits slots from it.
        g_animatorType.tp_base = PyObjectPlus::Type();
    }
    return &g_animatorType;
}

PyObject* g_heldSlot = nullptr;

PyObject* LogLines(PyObject*, PyObject*) {
    PyObject* list = PyList_New(0);
    for (const auto& line : g_harness->log.Lines()) {
        // The explicit length keeps text with zero bytes whole. It is an int because s# takes one
        // unless PY_SSIZE_T_CLEAN is defined before Python.h.
        PyObject* item =
            Py_BuildValue("(iis#)", line.channel, line.level, line.text.data(), static_cast<int>(line.text.size()));
        PyList_Append(list, item);
        // PyList_Append takes its own reference, so the one from Py_BuildValue has to go or the
        // tuple would leak.
        Py_DECREF(item);
    }
    return list;
}

PyObject* ClearLog(PyObject*, PyObject*) {
    g_harness->log.Clear();
    Py_RETURN_NONE;
}

// Runs one Script::setData overload, picked by kind, and returns what it wrote; a negative result
// becomes a null return. The number and string outputs start from a marker, so an int conversion
// that reported success without writing would come back as -7.
PyObject* Convert(PyObject*, PyObject* args) {
    const char* kind = nullptr;
    PyObject* value = nullptr;
    const char* name = "value";
    if (!PyArg_ParseTuple(args, "sO|s", &kind, &value, &name)) {
        return nullptr;
    }
    const std::string which = kind;
    if (which == "int") {
        int32_t out = -7;
        return Script::setData(value, out, name) < 0 ? nullptr : PyInt_FromLong(out);
    }
    if (which == "uint") {
        uint32_t out = 7;
        return Script::setData(value, out, name) < 0 ? nullptr : PyLong_FromUnsignedLong(out);
    }
    if (which == "float") {
        float out = -7.0f;
        return Script::setData(value, out, name) < 0 ? nullptr : Script::toPython(out);
    }
    if (which == "double") {
        double out = -7.0;
        return Script::setData(value, out, name) < 0 ? nullptr : Script::toPython(out);
    }
    if (which == "string") {
        std::string out = "unchanged";
        return Script::setData(value, out, name) < 0 ? nullptr : Script::toPython(out);
    }
    if (which == "cstring") {
        char* out = nullptr;
        if (Script::setData(value, out, name) < 0) {
            return nullptr;
        }
        // PyString_FromString copies the text, so the buffer, which setData leaves to its caller
        // to free, can go before the return.
        PyObject* text = PyString_FromString(out);
        std::free(out);
        return text;
    }
    if (which == "bool") {
        bool out = false;
        return Script::setData(value, out, name) < 0 ? nullptr : Script::toPython(out);
    }
    if (which == "object") {
        // The slot outlives the call, so a second conversion writes over the object from the
        // first. The script gets what the slot holds afterwards, whatever setData reported.
        Script::setData(value, g_heldSlot);
        return Script::toPython(g_heldSlot);
    }
    PyErr_SetString(PyExc_ValueError, "unknown kind");
    return nullptr;
}

// Turns a run-time list of type names into the braced list that raiseArgumentError takes. The
// length of a braced list is fixed when compiling, hence the cases. The default case passes the
// first three names: with four, the last is dropped.
PyObject* RaiseArgumentError(PyObject*, PyObject* args) {
    const char* name = nullptr;
    int minimum = 0;
    int maximum = 0;
    PyObject* types = nullptr;
    if (!PyArg_ParseTuple(args, "siiO!", &name, &minimum, &maximum, &PyList_Type, &types)) {
        return nullptr;
    }
    std::vector<const char*> names;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(types); ++i) {
        names.push_back(PyString_AsString(PyList_GET_ITEM(types, i)));
    }
    switch (names.size()) {
        case 0:
            return Script::raiseArgumentError(name, minimum, maximum, {});
        case 1:
            return Script::raiseArgumentError(name, minimum, maximum, {names[0]});
        case 2:
            return Script::raiseArgumentError(name, minimum, maximum, {names[0], names[1]});
        default:
            return Script::raiseArgumentError(name, minimum, maximum, {names[0], names[1], names[2]});
    }
}

PyObject* NewObjectPlus(PyObject*, PyObject*) { return (new PyObjectPlus(PyObjectPlus::Type()))->GetScriptObject(); }

PyObject* NewAnimator(PyObject*, PyObject*) { return (new Animator(AnimatorType()))->GetScriptObject(); }

// Keeps the raw task pointer both in the wrapper and in g_tasks, so a script can change the task
// that the engine sees.
PyObject* NewAsyncTaskWrapper(PyObject*, PyObject* args) {
    int status = 0;
    if (!PyArg_ParseTuple(args, "i", &status)) {
        return nullptr;
    }
    auto* task = new StandInTask();
    task->status = status;
    PyObject* wrapper = NewAsyncTask(task);
    g_tasks[wrapper] = task;
    return wrapper;
}

// Shared argument step for the task functions. It returns null with a Python error set when
// parsing fails or the wrapper is unknown. The number is optional and starts at 0, so
// set_task_status(w) without one sets the status to 0. The wrapper comes back as a borrowed
// reference.
StandInTask* TaskOf(PyObject* args, PyObject** wrapper, int* value) {
    PyObject* object = nullptr;
    int number = 0;
    if (!PyArg_ParseTuple(args, "O|i", &object, &number)) {
        return nullptr;
    }
    auto found = g_tasks.find(object);
    if (found == g_tasks.end()) {
        PyErr_SetString(PyExc_KeyError, "not a stand-in task");
        return nullptr;
    }
    *wrapper = object;
    if (value != nullptr) {
        *value = number;
    }
    return found->second;
}

PyObject* SetTaskStatus(PyObject*, PyObject* args) {
    PyObject* wrapper = nullptr;
    int status = 0;
    StandInTask* task = TaskOf(args, &wrapper, &status);
    if (task == nullptr) {
        return nullptr;
    }
    task->status = status;
    Py_RETURN_NONE;
}

PyObject* TaskCancelled(PyObject*, PyObject* args) {
    PyObject* wrapper = nullptr;
    StandInTask* task = TaskOf(args, &wrapper, nullptr);
    return task == nullptr ? nullptr : PyBool_FromLong(task->cancelled);
}

// The order matters: the wrapper lets go of the task first, then the map entry goes, and the
// delete comes last, when neither can lead to the task.
PyObject* DetachTask(PyObject*, PyObject* args) {
    PyObject* wrapper = nullptr;
    StandInTask* task = TaskOf(args, &wrapper, nullptr);
    if (task == nullptr) {
        return nullptr;
    }
    DetachAsyncTask(wrapper);
    g_tasks.erase(wrapper);
    delete task;
    Py_RETURN_NONE;
}

PyObject* SetTaskName(PyObject*, PyObject* args) {
    PyObject* wrapper = nullptr;
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "Os", &wrapper, &name)) {
        return nullptr;
    }
    SetAsyncTaskName(wrapper, common::SharedString(name));
    Py_RETURN_NONE;
}

PyObject* NewSharedResource(PyObject*, PyObject* args) {
    const char* name = nullptr;
    int state = 0;
    int progress = 0;
    if (!PyArg_ParseTuple(args, "sii", &name, &state, &progress)) {
        return nullptr;
    }
    auto* resource = new StandInResource(name, progress);
    resource->SetState(state);
    return NewSharedObject(resource);
}

PyObject* ReleasedResources(PyObject*, PyObject*) { return PyInt_FromLong(StandInResource::g_releasedResources); }

PyObject* GameCancels(PyObject*, PyObject*) {
    return Py_BuildValue("(ii)", static_cast<int>(g_harness->game.removedFor.size()),
                         static_cast<int>(g_harness->game.cancelledTasks.size()));
}

PyObject* RegisterAsyncTypesInto(PyObject*, PyObject* args) {
    PyObject* module = nullptr;
    if (!PyArg_ParseTuple(args, "O!", &PyModule_Type, &module)) {
        return nullptr;
    }
    RegisterAsyncTypes(module);
    Py_RETURN_NONE;
}

PyObject* AddScriptFile(PyObject*, PyObject* args) {
    const char* path = nullptr;
    const char* bytes = nullptr;
    int length = 0;
    if (!PyArg_ParseTuple(args, "ss#", &path, &bytes, &length)) {
        return nullptr;
    }
    g_harness->files.Add(path, std::string(bytes, static_cast<size_t>(length)));
    Py_RETURN_NONE;
}

// Clears what earlier tests left before the engine gets the pointer. Passing 0 gives an installed
// debugger that answers kNotConnected, which is a different case from none installed.
PyObject* InstallDebugger(PyObject*, PyObject* args) {
    int connected = 1;
    if (!PyArg_ParseTuple(args, "|i", &connected)) {
        return nullptr;
    }
    g_debugger.connected = connected != 0;
    g_debugger.quietPolls = 0;
    g_debugger.commands.clear();
    g_debugger.requests.clear();
    g_debugger.queue = ByteQueue();
    SetScriptDebugger(&g_debugger);
    Py_RETURN_NONE;
}

// Takes back the pointer and leaves g_debugger as it is, so sent_bytes and profile_requests still
// work afterwards.
PyObject* UninstallDebugger(PyObject*, PyObject*) {
    SetScriptDebugger(nullptr);
    Py_RETURN_NONE;
}

// The wait belongs to the whole queue and is overwritten by each push. Pushing a command with 3
// and then another without a number leaves 0, so the first one shows at the next poll.
PyObject* PushCommand(PyObject*, PyObject* args) {
    const char* command = nullptr;
    int length = 0;
    int quietPolls = 0;
    if (!PyArg_ParseTuple(args, "s#|i", &command, &length, &quietPolls)) {
        return nullptr;
    }
    g_debugger.commands.emplace_back(command, static_cast<size_t>(length));
    g_debugger.quietPolls = quietPolls;
    Py_RETURN_NONE;
}

PyObject* QuietPollsLeft(PyObject*, PyObject*) { return PyInt_FromLong(g_debugger.quietPolls); }

// Test reports go straight to the console, not through the log output under test.
PyObject* ConsoleWrite(PyObject*, PyObject* args) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text)) {
        return nullptr;
    }
    std::fputs(text, stdout);
    std::fflush(stdout);
    Py_RETURN_NONE;
}

PyObject* SentBytes(PyObject*, PyObject*) {
    return PyString_FromStringAndSize(reinterpret_cast<const char*>(g_debugger.queue.Data()),
                                      static_cast<Py_ssize_t>(g_debugger.queue.Size()));
}

PyObject* ProfileRequests(PyObject*, PyObject*) {
    PyObject* list = PyList_New(0);
    for (bool start : g_debugger.requests) {
        PyList_Append(list, start ? Py_True : Py_False);
    }
    return list;
}

PyObject* OutputActive(PyObject*, PyObject* args) {
    int kind = 0;
    if (!PyArg_ParseTuple(args, "i", &kind)) {
        return nullptr;
    }
    return PyBool_FromLong(g_harness->log.IsOutputActive(kind));
}

// A command's words from a list of strings; false with the error set otherwise.
bool CommandWords(PyObject* list, std::vector<std::string>& words) {
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(list); ++i) {
        PyObject* word = PyList_GET_ITEM(list, i);
        if (!PyString_Check(word)) {
            PyErr_SetString(PyExc_TypeError, "command words are strings");
            return false;
        }
        words.emplace_back(PyString_AS_STRING(word), static_cast<size_t>(PyString_GET_SIZE(word)));
    }
    // Callers use words[0] when reporting a failed start, so an empty list has to stop here.
    if (words.empty()) {
        PyErr_SetString(PyExc_ValueError, "empty command");
        return false;
    }
    return true;
}

// PyErr_SetFromErrnoWithFilename builds the exception from errno, so the stored code is put back
// first; other calls may have changed errno since. The interpreter lock must be held.
PyObject* StartFailed(const zubo::testing::StartedCommand& command, const std::string& name) {
    errno = command.error;
    return PyErr_SetFromErrnoWithFilename(PyExc_OSError, const_cast<char*>(name.c_str()));
}

// Python's subprocess forks and runs Python code in the child, which hangs when an io thread held
// the allocator's lock at the fork; these start commands without running any code in a child.
PyObject* RunCommandCall(PyObject*, PyObject* args) {
    PyObject* list = nullptr;
    const char* input = "";
    int length = 0;
    if (!PyArg_ParseTuple(args, "O!|s#", &PyList_Type, &list, &input, &length)) {
        return nullptr;
    }
    std::vector<std::string> words;
    if (!CommandWords(list, words)) {
        return nullptr;
    }
    const std::string data(input, static_cast<size_t>(length));
    zubo::testing::StartedCommand command;
    zubo::testing::CommandRun run;
    // Lets other Python threads run while the command does. The macros open and close a block, so
    // both results are declared outside it, and errors are raised once the lock is back.
    Py_BEGIN_ALLOW_THREADS;
    command = zubo::testing::StartCommand(words, {true, true, true});
    run = zubo::testing::FinishCommand(command, data);
    Py_END_ALLOW_THREADS;
    if (command.error != 0) {
        return StartFailed(command, words[0]);
    }
    return Py_BuildValue("(is#s#)", run.status, run.out.data(), static_cast<int>(run.out.size()), run.err.data(),
                         static_cast<int>(run.err.size()));
}

// A command that runs beside the test, its standard output piped back: (process id, pipe).
PyObject* StartCommandCall(PyObject*, PyObject* args) {
    PyObject* list = nullptr;
    if (!PyArg_ParseTuple(args, "O!", &PyList_Type, &list)) {
        return nullptr;
    }
    std::vector<std::string> words;
    if (!CommandWords(list, words)) {
        return nullptr;
    }
    zubo::testing::StartedCommand command;
    Py_BEGIN_ALLOW_THREADS;
    command = zubo::testing::StartCommand(words, {.out = true});
    Py_END_ALLOW_THREADS;
    if (command.pid < 0) {
        return StartFailed(command, words[0]);
    }
    // Both numbers pass to the script: it closes the pipe and hands the process id to
    // wait_command.
    return Py_BuildValue("(ii)", static_cast<int>(command.pid), command.out);
}

PyObject* WaitCommandCall(PyObject*, PyObject* args) {
    int pid = 0;
    if (!PyArg_ParseTuple(args, "i", &pid)) {
        return nullptr;
    }
    int status = -1;
    Py_BEGIN_ALLOW_THREADS;
    status = zubo::testing::WaitCommand(static_cast<pid_t>(pid));
    Py_END_ALLOW_THREADS;
    return PyInt_FromLong(status);
}

// The flag has to match how the function uses its second argument: METH_NOARGS passes null there,
// so a function that parses arguments needs METH_VARARGS. Python keeps pointers into this table,
// so it stays in static storage.
PyMethodDef g_functions[] = {
    {"log_lines", LogLines, METH_NOARGS, nullptr},
    {"clear_log", ClearLog, METH_NOARGS, nullptr},
    {"convert", Convert, METH_VARARGS, nullptr},
    {"raise_argument_error", RaiseArgumentError, METH_VARARGS, nullptr},
    {"new_object_plus", NewObjectPlus, METH_NOARGS, nullptr},
    {"new_animator", NewAnimator, METH_NOARGS, nullptr},
    {"new_async_task", NewAsyncTaskWrapper, METH_VARARGS, nullptr},
    {"set_task_status", SetTaskStatus, METH_VARARGS, nullptr},
    {"task_cancelled", TaskCancelled, METH_VARARGS, nullptr},
    {"detach_task", DetachTask, METH_VARARGS, nullptr},
    {"set_task_name", SetTaskName, METH_VARARGS, nullptr},
    {"new_shared_object", NewSharedResource, METH_VARARGS, nullptr},
    {"released_resources", ReleasedResources, METH_NOARGS, nullptr},
    {"game_cancels", GameCancels, METH_NOARGS, nullptr},
    {"register_async_types", RegisterAsyncTypesInto, METH_VARARGS, nullptr},
    {"add_script_file", AddScriptFile, METH_VARARGS, nullptr},
    {"install_debugger", InstallDebugger, METH_VARARGS, nullptr},
    {"uninstall_debugger", UninstallDebugger, METH_NOARGS, nullptr},
    {"push_command", PushCommand, METH_VARARGS, nullptr},
    {"sent_bytes", SentBytes, METH_NOARGS, nullptr},
    {"quiet_polls_left", QuietPollsLeft, METH_NOARGS, nullptr},
    {"console_write", ConsoleWrite, METH_VARARGS, nullptr},
    {"profile_requests", ProfileRequests, METH_NOARGS, nullptr},
    {"output_active", OutputActive, METH_VARARGS, nullptr},
    {"run_command", RunCommandCall, METH_VARARGS, nullptr},
    {"start_command", StartCommandCall, METH_VARARGS, nullptr},
    {"wait_command", WaitCommandCall, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// Needs a running interpreter, so call it after the harness has started. If the module cannot be
// made, the error is printed and the caller is not told.
void InitScriptTestModule(HostHarness& harness) {
    g_harness = &harness;
    PyObject* module = Py_InitModule4("_script_test", g_functions, nullptr, nullptr, 1013);
    if (module == nullptr) {
        PyErr_Print();
        return;
    }
    PyTypeObject* animator = AnimatorType();
    if (PyType_Ready(animator) == 0) {
        // PyModule_AddObject takes over a reference, so each shared type is given an extra one
        // first. If PyType_Ready fails, the module has no Animator.
        Py_INCREF(animator);
        PyModule_AddObject(module, "Animator", reinterpret_cast<PyObject*>(animator));
    }
    Py_INCREF(PyObjectPlus::Type());
    PyModule_AddObject(module, "PyObjectPlus", reinterpret_cast<PyObject*>(PyObjectPlus::Type()));
    Py_INCREF(PyMetaClassPlusType());
    PyModule_AddObject(module, "PyMetaClassPlus", reinterpret_cast<PyObject*>(PyMetaClassPlusType()));
}

}  // namespace zubo::python::testing
