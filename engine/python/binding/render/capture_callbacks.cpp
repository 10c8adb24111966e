#include "engine/python/binding/render/capture_callbacks.h"

#include <Python.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/game/async_data.h"
#include "engine/python/python.h"
#include "engine/utils/log_front.h"

namespace zubo::python::render_module {
namespace {

constexpr int32_t kTraceLevel = 100;

bool EndedWithSuccess(common::AsyncData* task) { return task->GetProgress() == 0; }

}  // namespace

SaveScreenToFileCallback::SaveScreenToFileCallback(PyObject* callable) : callback(callable, nullptr, nullptr) {}

void SaveScreenToFileCallback::operator()(common::AsyncData* task) const {
    common::LogMessage(kTraceLevel, "Call SaveScreenToFileCallback::operator().");
    if (callback.GetCallable() == nullptr || task == nullptr) {
        return;
    }
    const bool success = EndedWithSuccess(task);
    common::LogMessage(kTraceLevel, "set arg, suc: %d.", success ? 1 : 0);
    Python& host = Python::Instance();
    const int32_t state = host.EnsureGIL();
    PyObject* arguments = Py_BuildValue("(N)", PyBool_FromLong(success));
    common::LogMessage(kTraceLevel, "call operator().");
    PyCallback(callback.GetCallable(), arguments, nullptr).Call();
    Py_XDECREF(arguments);
    host.ReleaseGIL(state);
}

bool SaveScreenToFileCallback::Matches(const void* key) const {
    common::LogMessage(kTraceLevel, "Call CallbackTraits<SaveScreenToFileCallback>::MatchCallback.");
    return callback.Matches(key);
}

SaveScreenToArrayCallback::SaveScreenToArrayCallback(PyObject* callable, PyObject* array,
                                                     std::shared_ptr<std::vector<uint8_t>> pixels)
    : callback(callable, nullptr, array), pixels(std::move(pixels)) {}

void SaveScreenToArrayCallback::operator()(common::AsyncData* task) const {
    if (task == nullptr || EndedWithSuccess(task)) {
        CopyIntoArray();
    }
    callback.Call();
}

// The script may have shrunk the array since: only what it still holds is written.
void SaveScreenToArrayCallback::CopyIntoArray() const {
    Python& host = Python::Instance();
    const int32_t state = host.EnsureGIL();
    void* storage = nullptr;
    Py_ssize_t length = 0;
    if (PyObject_AsWriteBuffer(callback.GetOwner(), &storage, &length) == 0) {
        const size_t count = std::min(pixels->size(), static_cast<size_t>(length));
        if (count != 0) {
            std::memcpy(storage, pixels->data(), count);
        }
    } else {
        PyErr_Clear();
    }
    host.ReleaseGIL(state);
}

}  // namespace zubo::python::render_module
