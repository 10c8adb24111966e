#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/extension/invocation.h"
#include "engine/mirel2d/mirel/nodes/layer.h"

namespace mirel2d::extension {

// The base of the extension controls: one touch listener, the enabled, selected and highlighted
// flags, a state, and target-action lists per event bit that the controls send to.
class Control : public Layer {
public:
    enum class State : int32_t { NORMAL = 1, HIGH_LIGHTED = 2, DISABLED = 4, SELECTED = 8 };
    // Bits of an event mask, always visited from TOUCH_DOWN to VALUE_CHANGED.
    enum EventType : uint32_t {
        TOUCH_DOWN = 1u << 0,
        DRAG_INSIDE = 1u << 1,
        DRAG_OUTSIDE = 1u << 2,
        DRAG_ENTER = 1u << 3,
        DRAG_EXIT = 1u << 4,
        TOUCH_UP_INSIDE = 1u << 5,
        TOUCH_UP_OUTSIDE = 1u << 6,
        TOUCH_CANCEL = 1u << 7,
        VALUE_CHANGED = 1u << 8,
    };
    static constexpr int kEventBits = 9;
    using Handler = ControlHandler;
    using InvocationList = Vector<Invocation*>;

    static Control* create();
    ~Control() override;

    bool init() override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return opacityModifyRGB; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    virtual void setEnabled(bool value);
    virtual bool isEnabled() const { return enabled; }
    virtual void setSelected(bool value);
    virtual bool isSelected() const { return selected; }
    virtual void setHighlighted(bool value);
    virtual bool isHighlighted() const { return highlighted; }
    virtual void needsLayout() {}
    virtual void sendActionsForControlEvents(uint32_t events);
    virtual void addTargetWithActionForControlEvents(Ref* target, Handler action, uint32_t events);
    virtual void removeTargetWithActionForControlEvents(Ref* target, Handler action, uint32_t events);
    // The touch in this control's node space.
    virtual Vec2 getTouchLocation(Touch* touch) const;
    // The touch in the parent's space within the bounding box; false without a parent.
    virtual bool isTouchInside(Touch* touch) const;
    virtual State getState() const { return state; }

    void addTargetWithActionForControlEvent(Ref* target, Handler action, uint32_t event);
    void removeTargetWithActionForControlEvent(Ref* target, Handler action, uint32_t event);
    InvocationList& dispatchListForControlEvent(uint32_t event);
    bool hasVisibleParents() const;

protected:
    Control();

    void setState(State value) { state = value; }
    // Stores the flag alone, for controls whose own look follows it.
    void storeEnabled(bool value) { enabled = value; }

private:
    bool enabled = false;
    bool selected = false;
    bool highlighted = false;
    std::unordered_map<uint32_t, std::unique_ptr<InvocationList>> dispatchTable;
    bool opacityModifyRGB = false;
    State state = State::NORMAL;
};

}  // namespace mirel2d::extension
