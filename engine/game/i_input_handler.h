#pragma once

#include "engine/client/interface/i_window_listeners.h"

namespace zubo::game {

class ICustomUI;

// The game's listener of every input kind of the window, which passes each event through the
// custom UIs in the order they were added.
class IInputHandler : public toolkit::IKeyEventListener,
                      public toolkit::IMouseEventListener,
                      public toolkit::ITouchEventListener,
                      public toolkit::IGestureEventListener,
                      public toolkit::IVirtualKeyboardListener,
                      public toolkit::ICharEventListener,
                      public toolkit::IGamepadEventListener {
public:
    // Null is ignored; otherwise the layer is attached with the value and appended unless it is
    // already there.
    virtual void AddLayer(ICustomUI* layer, bool passing) = 0;
};

}  // namespace zubo::game
