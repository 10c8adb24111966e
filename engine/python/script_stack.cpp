/*
 * Walks the current thread's Python frames from the innermost outwards and either logs each one or
 * joins them into a text with one line per frame. Both functions share ForEachScriptFrame and need
 * the interpreter lock, because the frames are read through borrowed pointers.
 */
#include "engine/python/script_stack.h"

#include <Python.h>
#include <frameobject.h>

#include <cstdio>

#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

constexpr int32_t kStackLevel = 40;

// The result points into the string object, so it is valid only while that object lives.
const char* TextOf(PyObject* text) { return text != nullptr && PyString_Check(text) ? PyString_AS_STRING(text) : "?"; }

// Calls visit(file, line, function) for each frame of the current thread, innermost first.
template <typename Visit>
void ForEachScriptFrame(Visit visit) {
    PyThreadState* thread = PyThreadState_GET();
    if (thread == nullptr) {
        return;
    }
    for (PyFrameObject* frame = thread->frame; frame != nullptr; frame = frame->f_back) {
        PyCodeObject* code = frame->f_code;
        visit(TextOf(code->co_filename), PyFrame_GetLineNumber(frame), TextOf(code->co_name));
    }
}

}  // namespace

void LogScriptCallStack() {
    ForEachScriptFrame([](const char* file, int line, const char* function) {
        common::LogMessage(kStackLevel, "\tFile '%s', line %i ,in '%s'", file, line, function);
    });
}

std::string ScriptCallStackText() {
    std::string text;
    ForEachScriptFrame([&text](const char* file, int line, const char* function) {
        // Sixteen bytes are enough for a 32-bit int: "-2147483648" takes eleven characters plus
        // the terminator.
        char number[16];
        std::snprintf(number, sizeof(number), "%i", line);
        text.append("File '").append(file).append("', line ").append(number).append(" ,in '");
        text.append(function).append("'\n");
    });
    return text;
}

}  // namespace zubo::python
