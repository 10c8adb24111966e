#include <Python.h>
#include <frameobject.h>
#include <pythread.h>

#include "engine/client/script_stack_file.h"

#include "engine/crashreport/safe_file.h"
#include "engine/crashreport/safe_format.h"
#include "engine/python/i_python.h"

namespace zubo::client {

namespace {

// A chain longer than any stack the interpreter allows is a damaged one.
constexpr int kMaxFrames = 10000;

const char* TextOf(PyObject* text) { return text != nullptr && PyString_Check(text) ? PyString_AS_STRING(text) : "?"; }

// The thread state of the interpreter lock's holder when that is the calling thread. The lock-free
// reads only: the interpreter's own look-up of a thread's state takes a lock of its table.
PyThreadState* OwnRunningState() {
    PyThreadState* holder = __atomic_load_n(&_PyThreadState_Current, __ATOMIC_ACQUIRE);
    return holder != nullptr && holder->thread_id == PyThread_get_thread_ident() ? holder : nullptr;
}

}  // namespace

bool WriteScriptStackFile(python::IPython* python, const char* systemPath) {
    if (python == nullptr || !python->IsInitialized() || Py_IsInitialized() == 0) {
        return false;
    }
    PyThreadState* thread = OwnRunningState();
    if (thread == nullptr || thread->frame == nullptr) {
        return false;
    }
    crashreport::SafeFile file;
    if (!file.Open(systemPath, crashreport::SafeFile::Mode::kReplace, false)) {
        return false;
    }
    char line[1024];
    int frames = 0;
    for (PyFrameObject* frame = thread->frame; frame != nullptr && frames < kMaxFrames; frame = frame->f_back) {
        const size_t length =
            crashreport::SafeFormat(line, sizeof(line), "%s(%d): %s\n", TextOf(frame->f_code->co_filename),
                                    PyFrame_GetLineNumber(frame), TextOf(frame->f_code->co_name));
        if (length >= sizeof(line)) {
            // Cut, it still ends its line.
            line[sizeof(line) - 2] = '\n';
        }
        file.Write(line, length < sizeof(line) ? length : sizeof(line) - 1);
        ++frames;
    }
    return file.Close();
}

}  // namespace zubo::client
