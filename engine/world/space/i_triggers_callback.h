#pragma once

namespace zubo::world {

// Where a scene trigger tells the scripts of every event that fires. Not owned by the triggers that call
// it. Main thread.
class ITriggersCallback {
public:
    virtual ~ITriggersCallback() = default;
    virtual void OnEventEnter(int type) = 0;
    virtual void OnEventLeave(int type) = 0;
    // Where the firing event may leave a number for the script; null for none.
    virtual double* GetValueSlot(int type) = 0;
    // The firing trigger's name; null once its exit is done.
    virtual void SetCurrentTrigger(const char* name) = 0;
};

}  // namespace zubo::world
