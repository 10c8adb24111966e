#include "engine/python/log_output.h"

#include <Python.h>

#include <string>

#include "engine/python/python.h"
#include "engine/python/type_object_init.h"
#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

constexpr size_t kReservedLine = 1024;
constexpr int32_t kOutputLevel = 40;

struct LogOutputObject {
    PyObject_HEAD std::string* pending;
    int softspace;
};

void WriteLine(const std::string& line) {
    if (common::ILog* log = Python::Instance().GetLog()) {
        log->Log(Python::kScriptChannel, kOutputLevel, line.c_str());
    }
}

PyObject* Write(PyObject* self, PyObject* args) {
    auto* output = reinterpret_cast<LogOutputObject*>(self);
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text)) {
        return nullptr;
    }
    for (const char* byte = text; *byte != '\0'; ++byte) {
        if (*byte == '\n') {
            WriteLine(*output->pending);
            output->pending->clear();
        } else {
            output->pending->push_back(*byte);
        }
    }
    Py_RETURN_NONE;
}

PyObject* GetSoftspace(PyObject* self, void*) {
    return PyInt_FromLong(reinterpret_cast<LogOutputObject*>(self)->softspace);
}

int SetSoftspace(PyObject* self, PyObject* value, void*) {
    if (value == nullptr || !PyInt_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "an int is required!");
        return -1;
    }
    reinterpret_cast<LogOutputObject*>(self)->softspace = static_cast<int>(PyInt_AS_LONG(value));
    return 0;
}

void DeallocateLogOutput(PyObject* self) {
    auto* output = reinterpret_cast<LogOutputObject*>(self);
    if (output->pending != nullptr && !output->pending->empty()) {
        common::LogMessage(kOutputLevel, "%s", output->pending->c_str());
    }
    delete output->pending;
    PyObject_Del(self);
}

PyMethodDef g_logOutputMethods[] = {
    {"write", Write, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef g_logOutputMembers[] = {
    {const_cast<char*>("softspace"), GetSoftspace, SetSoftspace, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyTypeObject g_logOutputType;

bool ReadyLogOutputType() {
    if (g_logOutputType.tp_flags & Py_TPFLAGS_READY) {
        return true;
    }
    InitTypeObject(g_logOutputType, "C_debug.logoutput", sizeof(LogOutputObject));
    g_logOutputType.tp_dealloc = DeallocateLogOutput;
    g_logOutputType.tp_doc = "Zubo LogOutput";
    g_logOutputType.tp_methods = g_logOutputMethods;
    g_logOutputType.tp_getset = g_logOutputMembers;
    return PyType_Ready(&g_logOutputType) == 0;
}

}  // namespace

PyObject* NewLogOutput() {
    if (!ReadyLogOutputType()) {
        return nullptr;
    }
    auto* output = PyObject_New(LogOutputObject, &g_logOutputType);
    if (output == nullptr) {
        return nullptr;
    }
    output->pending = new std::string();
    output->pending->reserve(kReservedLine);
    output->softspace = 0;
    return reinterpret_cast<PyObject*>(output);
}

}  // namespace zubo::python
