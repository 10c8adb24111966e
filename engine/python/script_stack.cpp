#include "engine/python/script_stack.h"

#include <Python.h>
#include <frameobject.h>

#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

constexpr int32_t kStackLevel = 40;

const char* TextOf(PyObject* text) { return text != nullptr && PyString_Check(text) ? PyString_AS_STRING(text) : "?"; }

}  // namespace

void LogScriptCallStack() {
    PyThreadState* thread = PyThreadState_GET();
    if (thread == nullptr) {
        return;
    }
    for (PyFrameObject* frame = thread->frame; frame != nullptr; frame = frame->f_back) {
        PyCodeObject* code = frame->f_code;
        common::LogMessage(kStackLevel, "\tFile '%s', line %i ,in '%s'", TextOf(code->co_filename),
                           PyFrame_GetLineNumber(frame), TextOf(code->co_name));
    }
}

}  // namespace zubo::python
