#pragma once

#include <cstdint>

namespace zubo::python {

// The engine command behind a game3d.async_task (the game's recordable asynchronous task).
class IScriptTask {
public:
    // The status word: 0 finished, 65535 not started, negative failed, other values running.
    virtual int32_t GetProgress() = 0;
    // The task's cancelled byte, which scripts set through cancel().
    virtual void SetCancelled() = 0;
    virtual bool IsCancelled() = 0;

protected:
    ~IScriptTask() = default;
};

}  // namespace zubo::python
