#pragma once

#include <mutex>
#include <vector>

typedef struct _object PyObject;

namespace zubo::python {

class PyCallable;

// Script work that other threads ask for while the interpreter has no thread support; the
// main thread passes it on once per frame (the host's TickLogic and TickWithCallable).
class MainThreadCalls {
public:
    static MainThreadCalls& Instance();

    // Any thread. The arguments' reference passes to the host.
    void PostCall(PyCallable* holder, PyObject* arguments);
    void PostRelease(PyCallable* holder);

    // Main thread, interpreter lock held: each call becomes a game event that runs in the next
    // event step (run at once while no game is installed); released holders are destroyed.
    void Drain();

    size_t GetQueuedCount();

private:
    struct Request {
        PyCallable* holder;
        PyObject* arguments;
        bool release;
    };

    std::mutex lock;
    std::vector<Request> requests;
};

}  // namespace zubo::python
