#pragma once

namespace zubo::game {

class ICustomUI;

// The input handler as the game object fills it: the custom UIs that input events pass through,
// in the order they were added.
class IInputHandler {
public:
    virtual ~IInputHandler() = default;
    // Null is ignored; otherwise the layer is attached with the value and appended unless it is
    // already there.
    virtual void AddLayer(ICustomUI* layer, bool passing) = 0;
};

}  // namespace zubo::game
