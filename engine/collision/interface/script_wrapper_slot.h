#pragma once

namespace zubo::collision {

// The one script object of an engine object, kept by the engine object so that the scripts see the same
// object every time, and told before the engine object goes. Main thread, under the interpreter lock.
class ScriptWrapperSlot {
public:
    using DetachFunction = void (*)(void* wrapper);

    void Bind(void* object, DetachFunction detachFunction) {
        wrapper = object;
        detach = detachFunction;
    }
    // The script object no longer holds the engine object.
    void Forget() { Bind(nullptr, nullptr); }
    void* Get() const { return wrapper; }
    // Tells the script object that the engine object goes; the slot is empty afterwards.
    void Detach() {
        void* object = wrapper;
        DetachFunction function = detach;
        Forget();
        if (object != nullptr && function != nullptr)
            function(object);
    }

private:
    void* wrapper = nullptr;
    DetachFunction detach = nullptr;
};

}  // namespace zubo::collision
