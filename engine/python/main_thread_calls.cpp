#include "engine/python/main_thread_calls.h"

#include <Python.h>

#include "engine/python/game_link.h"
#include "engine/python/imme_event.h"
#include "engine/python/py_callable.h"
#include "engine/python/py_callback.h"

namespace zubo::python {

MainThreadCalls& MainThreadCalls::Instance() {
    static MainThreadCalls calls;
    return calls;
}

void MainThreadCalls::PostCall(PyCallable* holder, PyObject* arguments) {
    std::lock_guard<std::mutex> guard(lock);
    requests.push_back({holder, arguments, false});
}

void MainThreadCalls::PostRelease(PyCallable* holder) {
    std::lock_guard<std::mutex> guard(lock);
    requests.push_back({holder, nullptr, true});
}

size_t MainThreadCalls::GetQueuedCount() {
    std::lock_guard<std::mutex> guard(lock);
    return requests.size();
}

void MainThreadCalls::Drain() {
    std::vector<Request> taken;
    {
        std::lock_guard<std::mutex> guard(lock);
        taken.swap(requests);
    }
    for (const Request& request : taken) {
        if (request.release) {
            delete request.holder;
            continue;
        }
        PyCallback callback(request.holder->GetCallable(), request.arguments, nullptr);
        Py_XDECREF(request.arguments);
        request.holder->CallHandedOver();
        if (IGameLink* game = GetGameLink()) {
            game->PostEvent(new utils::ImmeEvent<PyCallback>(callback));
        } else {
            callback.Call();
        }
    }
}

}  // namespace zubo::python
