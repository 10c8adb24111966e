#pragma once

#include <atomic>

#include "engine/python/i_script_factory.h"

typedef struct _object PyObject;

namespace zubo::python {

// A script callable held for native code. Without thread support, a call or release made on
// another thread than the interpreter's is handed to the main thread, which runs it as a game
// event; the argument tuple's reference then passes to the host.
class PyCallable final : public script::ICallableScriptObject {
public:
    explicit PyCallable(PyObject* callable);
    ~PyCallable() override;
    PyCallable(const PyCallable&) = delete;
    PyCallable& operator=(const PyCallable&) = delete;

    void Call(script::ScriptObject* arguments) override;
    void Release() override;

    PyObject* GetCallable() const { return callable; }
    // Calls handed over and not yet passed on by the main thread.
    int GetPendingCalls() const { return pendingCalls.load(); }
    void CallHandedOver() { pendingCalls.fetch_sub(1); }

private:
    PyObject* callable;
    std::atomic<int> pendingCalls{0};
};

}  // namespace zubo::python
