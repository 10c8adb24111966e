#pragma once

#include "engine/mirel2d/mirel/ui/list_view.h"

namespace mirel2d::ui {

// An endless vertical list: the item a drag takes out at one end comes back in at the other, so
// the same widgets go round. There is no first entry and no last.
class CircleListView : public ListView {
public:
    static CircleListView* create();
    static Ref* createInstance() { return create(); }
    Node* createCloneInstance() const override;
    // Every move sends the scrolling event first, as the plain view's do.
    bool scrollInnerBy(float x, float y) override;

protected:
    CircleListView() = default;

    bool scrollVerticallyBy(float x, float y) override;
    bool scrollCircularVertically(float x, float y);
};

}  // namespace mirel2d::ui
