#include "engine/python/debugger/py_socket_debugger.h"

#include <Python.h>

#include "engine/python/binding/profiling_module.h"
#include "engine/python/python.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

constexpr int32_t kProfileReportLevel = 30;

class ScriptLock {
public:
    ScriptLock() : state(Python::Instance().EnsureGIL()) {}
    ~ScriptLock() { Python::Instance().ReleaseGIL(state); }
    ScriptLock(const ScriptLock&) = delete;
    ScriptLock& operator=(const ScriptLock&) = delete;

private:
    int32_t state;
};

}  // namespace

PySocketDebugger& PySocketDebugger::Instance() {
    static PySocketDebugger debugger;
    return debugger;
}

int32_t PySocketDebugger::Listen(uint16_t port) {
    {
        ScriptLock lock;
        PyObject* module = PyImport_ImportModule("jdb");
        if (module == nullptr) {
            Python::Instance().PrintError();
            PyErr_Clear();
            return kJdbMissing;
        }
        Py_XDECREF(jdb);
        jdb = module;
    }
    SetScriptDebugger(this);
    return common::SocketDebugger::Listen(port);
}

bool PySocketDebugger::Accept() {
    if (!common::SocketDebugger::Accept()) {
        return false;
    }
    if (jdb != nullptr) {
        Python::Instance().CallMethod(jdb, "start", "", nullptr, "()");
    }
    return true;
}

void PySocketDebugger::Disconnect() {
    common::SocketDebugger::Disconnect();
    ScriptLock lock;
    Python::Instance().CallFunction("sys", "settrace", "", nullptr, "(O)", Py_None);
}

void PySocketDebugger::Update() {
    if (startRequest || stopRequest) {
        ScriptLock lock;
        // Made once per interpreter: the profiler goes with the interpreter that made it.
        CreateScriptProfiler("profiler.dat");
        if (startRequest) {
            common::LogMessage(kProfileReportLevel, "profile start");
            StartScriptProfiler();
            startRequest = false;
        }
        if (stopRequest) {
            common::LogMessage(kProfileReportLevel, "profile stop");
            StopScriptProfiler();
            stopRequest = false;
        }
    }
    common::SocketDebugger::Update();
}

IScriptDebugger::Poll PySocketDebugger::PollCommand(std::string& command) {
    const uint8_t* data = nullptr;
    size_t length = 0;
    switch (ReadMessage(data, length)) {
        case 1:
            command.assign(reinterpret_cast<const char*>(data), length);
            return Poll::kCommand;
        case 0:
            return Poll::kNoCommand;
        default:
            return Poll::kNotConnected;
    }
}

void PySocketDebugger::RequestProfiling(bool start) {
    if (start) {
        startRequest = true;
    } else {
        stopRequest = true;
    }
}

void PySocketDebugger::Release() {
    if (GetScriptDebugger() == this) {
        SetScriptDebugger(nullptr);
    }
    Close();
    startRequest = false;
    stopRequest = false;
    ScriptLock lock;
    Py_CLEAR(jdb);
}

}  // namespace zubo::python
