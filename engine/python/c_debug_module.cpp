#include "engine/python/c_debug_module.h"

#include <Python.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/python/byte_queue.h"
#include "engine/python/i_script_debugger.h"
#include "engine/python/log_output.h"
#include "engine/python/python.h"
#include "engine/utils/i_log.h"

namespace zubo::python {
namespace {

constexpr int kModuleApiVersion = 1013;
constexpr int32_t kDefaultMessageLevel = 40;
constexpr int32_t kWindowOutput = 1;
constexpr int32_t kDebugStringOutput = 4;
constexpr auto kCommandPollInterval = std::chrono::milliseconds(100);

PyObject* Message(PyObject*, PyObject* args) {
    const char* text = nullptr;
    int length = 0;
    int level = kDefaultMessageLevel;
    if (!PyArg_ParseTuple(args, "s#|i", &text, &length, &level)) {
        return nullptr;
    }
    if (common::ILog* log = Python::Instance().GetLog()) {
        log->Log(Python::kScriptChannel, level, std::string(text, static_cast<size_t>(length)).c_str());
    }
    Py_RETURN_NONE;
}

PyObject* Tell(PyObject*, PyObject* args) {
    const char* data = nullptr;
    int length = 0;
    if (!PyArg_ParseTuple(args, "s#", &data, &length)) {
        return nullptr;
    }
    // The frame's 16-bit length cannot carry more; a cut length would garble the stream.
    if (static_cast<size_t>(length) > ByteQueue::kMaxFramedMessage) {
        PyErr_SetString(PyExc_ValueError, "message longer than 65535 bytes");
        return nullptr;
    }
    if (IScriptDebugger* debugger = GetScriptDebugger()) {
        debugger->GetSendQueue().AppendFramed(data, static_cast<size_t>(length));
    }
    Py_RETURN_NONE;
}

PyObject* CommandString(const std::string& command) {
    return PyString_FromStringAndSize(command.data(), static_cast<Py_ssize_t>(command.size()));
}

PyObject* WaitCommand(PyObject*, PyObject*) {
    std::string command;
    for (;;) {
        IScriptDebugger* debugger = GetScriptDebugger();
        const IScriptDebugger::Poll poll =
            debugger != nullptr ? debugger->PollCommand(command) : IScriptDebugger::Poll::kNotConnected;
        if (poll == IScriptDebugger::Poll::kCommand) {
            return CommandString(command);
        }
        if (poll == IScriptDebugger::Poll::kNotConnected) {
            Py_RETURN_NONE;
        }
        // Other threads may run scripts while this one waits.
        Py_BEGIN_ALLOW_THREADS std::this_thread::sleep_for(kCommandPollInterval);
        Py_END_ALLOW_THREADS
    }
}

PyObject* ProcessCommand(PyObject*, PyObject*) {
    std::string command;
    IScriptDebugger* debugger = GetScriptDebugger();
    const IScriptDebugger::Poll poll =
        debugger != nullptr ? debugger->PollCommand(command) : IScriptDebugger::Poll::kNotConnected;
    switch (poll) {
        case IScriptDebugger::Poll::kCommand:
            return CommandString(command);
        case IScriptDebugger::Poll::kNotConnected:
            return PyString_FromString("e");
        case IScriptDebugger::Poll::kNoCommand:
            break;
    }
    Py_RETURN_NONE;
}

PyObject* SetProfileActive(PyObject*, PyObject* args) {
    int active = 0;
    if (!PyArg_ParseTuple(args, "i", &active)) {
        return nullptr;
    }
    if (IScriptDebugger* debugger = GetScriptDebugger()) {
        debugger->RequestProfiling(active != 0);
    }
    Py_RETURN_NONE;
}

PyObject* SwitchOutput(PyObject* args, int32_t kind) {
    int on = 0;
    if (!PyArg_ParseTuple(args, "i", &on)) {
        return nullptr;
    }
    common::ILog* log = Python::Instance().GetLog();
    if (log != nullptr) {
        if (common::ILogOutput* output = log->GetOutput(kind)) {
            if (on != 0) {
                log->AddOutput(output);
            } else {
                log->RemoveOutput(output);
            }
        }
    }
    Py_RETURN_NONE;
}

PyObject* SetLogDebugString(PyObject*, PyObject* args) { return SwitchOutput(args, kDebugStringOutput); }

PyObject* SetLogWindow(PyObject*, PyObject* args) { return SwitchOutput(args, kWindowOutput); }

PyMethodDef g_functions[] = {
    {"message", Message, METH_VARARGS, nullptr},
    {"tell", Tell, METH_VARARGS, nullptr},
    {"wait_command", WaitCommand, METH_NOARGS, nullptr},
    {"process_command", ProcessCommand, METH_NOARGS, nullptr},
    {"set_profile_active", SetProfileActive, METH_VARARGS, nullptr},
    {"set_log_debug_string", SetLogDebugString, METH_VARARGS, nullptr},
    {"set_log_window", SetLogWindow, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

void InitCDebugModule() {
    if (Py_InitModule4("C_debug", g_functions, nullptr, nullptr, kModuleApiVersion) == nullptr) {
        return;
    }
    PyObject* output = NewLogOutput();
    if (output == nullptr) {
        // The interpreter keeps its own standard output.
        PyErr_Clear();
        return;
    }
    PySys_SetObject(const_cast<char*>("stdout"), output);
    PySys_SetObject(const_cast<char*>("stderr"), output);
    Py_DECREF(output);
}

}  // namespace zubo::python
