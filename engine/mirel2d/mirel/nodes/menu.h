#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/nodes/layer.h"

namespace mirel2d {

class MenuItem;

// A full-window layer over menu items: it tracks one touch at a time, highlights the item under
// it and activates the item where it ends. Its own one-by-one listener swallows claimed touches.
class Menu : public Layer {
public:
    enum State : int32_t { MENU_STATE_WAITING = 0, MENU_STATE_TRACKING_TOUCH = 1 };

    static Menu* create();
    // The items up to the first null.
    static Menu* create(MenuItem* item, ...);
    static Menu* createWithArray(const Vector<MenuItem*>& items);

    ~Menu() override;
    bool init() override;
    bool initWithArray(const Vector<MenuItem*>& items);
    std::string getDescription() const override;
    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    virtual bool isEnabled() const { return enabled; }
    virtual void setEnabled(bool value) { enabled = value; }

    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }
    void alignItemsVerticallyWithPadding(float padding);
    MenuItem* getItemForTouch(Touch* touch);
    State getState() const { return state; }
    MenuItem* getSelectedItem() const { return selectedItem; }

protected:
    Menu() = default;

private:
    bool enabled = false;
    State state = MENU_STATE_WAITING;
    MenuItem* selectedItem = nullptr;
};

}  // namespace mirel2d
