#include <Python.h>
#include <frameobject.h>

#include "engine/client/script_stack_file.h"

#include <cstdio>

#include "engine/python/i_python.h"
#include "engine/python/interpreter_access.h"

namespace zubo::client {

namespace {

const char* TextOf(PyObject* text) { return text != nullptr && PyString_Check(text) ? PyString_AS_STRING(text) : "?"; }

}  // namespace

bool WriteScriptStackFile(python::IPython* python, const std::string& systemPath) {
    if (python == nullptr || !python->IsInitialized()) {
        return false;
    }
    // Only the thread that runs scripts has frames to show; any other would wait for the lock
    // inside a crash, perhaps for a thread that waits for it, and then find no frames.
    if (!python::ThisThreadHoldsInterpreterLock()) {
        return false;
    }
    const int32_t lock = python->EnsureGIL();
    bool written = false;
    PyThreadState* thread = PyThreadState_GET();
    if (thread != nullptr && thread->frame != nullptr) {
        if (std::FILE* file = std::fopen(systemPath.c_str(), "wb")) {
            for (PyFrameObject* frame = thread->frame; frame != nullptr; frame = frame->f_back) {
                std::fprintf(file, "%s(%d): %s\n", TextOf(frame->f_code->co_filename), PyFrame_GetLineNumber(frame),
                             TextOf(frame->f_code->co_name));
            }
            std::fclose(file);
            written = true;
        }
    }
    python->ReleaseGIL(lock);
    return written;
}

}  // namespace zubo::client
