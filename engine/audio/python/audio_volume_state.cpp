/*
 * Keeps one script callable and passes it pairs of ringer mode and silent flag. Where the calling
 * thread may take the interpreter lock, VolumeStateTrampoline reports the pair at once. Otherwise
 * it queues the pair under g_pendingLock, and g_handOver brings DispatchPending to the main thread
 * to report it. Queued pairs need PrepareVolumeStateTrampoline to have run, since without
 * g_handOver nothing carries them over.
 */
#include "engine/audio/python/audio_volume_state.h"

#include <Python.h>

#include <mutex>
#include <utility>
#include <vector>

#include "engine/client/i_client.h"
#include "engine/client/win32_window.h"
#include "engine/python/py_callable.h"
#include "engine/python/python.h"
#include "engine/python/script_interfaces.h"

namespace zubo::python {
namespace {

// Changed on the main thread with the interpreter lock held.
PyObject* g_callback = nullptr;

// Volume states from other threads wait here for the main thread.
std::mutex g_pendingLock;
std::vector<std::pair<int32_t, int32_t>> g_pending;
// Calls the dispatcher below on the main thread.
PyCallable* g_handOver = nullptr;

// Interpreter lock held.
void Report(int32_t ringerMode, int32_t silent) {
    if (g_callback == nullptr)
        return;
    PyObject* callback = g_callback;
    // The callable may replace or clear g_callback while it runs, so a reference of our own keeps
    // it alive until the call returns.
    Py_INCREF(callback);
    PyObject* result = PyObject_CallFunction(callback, const_cast<char*>("(ii)"), ringerMode, silent);
    Py_DECREF(callback);
    // A script's exception is printed and ends here, so DispatchPending still reports the pairs
    // that follow.
    if (result == nullptr) {
        Python::Instance().PrintError();
        PyErr_Clear();
        return;
    }
    Py_DECREF(result);
}

PyObject* DispatchPending(PyObject*, PyObject*) {
    std::vector<std::pair<int32_t, int32_t>> taken;
    {
        // The swap empties the queue under the lock and the reports run after it is released, so a
        // slow callable does not hold up threads that queue. The empty queue also makes the next
        // pair a first one again, which asks for a new hand-over.
        std::lock_guard<std::mutex> guard(g_pendingLock);
        taken.swap(g_pending);
    }
    for (const auto& [ringerMode, silent] : taken)
        Report(ringerMode, silent);
    Py_RETURN_NONE;
}

PyMethodDef g_dispatchDef = {"dispatch_volume_state", DispatchPending, METH_NOARGS, nullptr};

void SetWindowReporting(bool report) {
    auto* client = static_cast<client::IClient*>(GetScriptInterface(ScriptInterface::kClient));
    if (toolkit::Win32Window* window = client != nullptr ? client->GetWindow() : nullptr)
        window->SetVolumeStateReporting(report);
}

}  // namespace

PyObject* SetVolumeStateCallback(PyObject*, PyObject* args) {
    PyObject* callback = nullptr;
    if (!PyArg_ParseTuple(args, "O", &callback))
        return nullptr;
    if (callback == g_callback)
        Py_RETURN_NONE;
    // Checked before the old callable is dropped: a rejected argument leaves the held one and the
    // window's reporting as they were.
    if (callback != Py_None && !PyCallable_Check(callback)) {
        PyErr_SetString(PyExc_TypeError, "Invalid callback");
        return nullptr;
    }
    Py_CLEAR(g_callback);
    if (callback == Py_None) {
        SetWindowReporting(false);
        Py_RETURN_NONE;
    }
    // The "O" format lends the reference without adding one, so holding the callable past this
    // call needs its own.
    Py_INCREF(callback);
    g_callback = callback;
    SetWindowReporting(true);
    Py_RETURN_NONE;
}

void VolumeStateTrampoline(int32_t ringerMode, int32_t silent) {
    Python& host = Python::Instance();
    if (host.AreThreadsEnabled() || host.IsMainThread()) {
        const int32_t state = host.EnsureGIL();
        Report(ringerMode, silent);
        host.ReleaseGIL(state);
        return;
    }
    std::lock_guard<std::mutex> guard(g_pendingLock);
    // Read before the pair is added. Three pairs queued ahead of the main thread give true, false,
    // false: one hand-over, three reports in order.
    const bool first = g_pending.empty();
    g_pending.emplace_back(ringerMode, silent);
    // One hand-over carries every state queued before the main thread gets to it.
    if (first && g_handOver != nullptr)
        g_handOver->Call(nullptr);
}

bool PrepareVolumeStateTrampoline() {
    PyObject* dispatch = PyCFunction_New(&g_dispatchDef, nullptr);
    if (dispatch == nullptr)
        return false;
    auto* handOver = new PyCallable(dispatch);
    Py_DECREF(dispatch);
    std::lock_guard<std::mutex> guard(g_pendingLock);
    // A second preparation keeps the hand-over already in place and gives up the new one.
    if (g_handOver != nullptr) {
        handOver->Release();
        return true;
    }
    g_handOver = handOver;
    return true;
}

void DropVolumeStateCallback() {
    Py_CLEAR(g_callback);
    PyCallable* handOver = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_pendingLock);
        // Taken out under the lock, so a trampoline call that gets the lock later finds null and
        // makes no hand-over.
        handOver = std::exchange(g_handOver, nullptr);
        g_pending.clear();
    }
    if (handOver != nullptr)
        handOver->Release();
}

}  // namespace zubo::python
