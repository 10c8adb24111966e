#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/ui/list_view.h"

namespace mirel2d::ui {

// A vertical picker: a pointer inside the view marks the chosen slot, a spacer item at either end
// lets the first and the last item reach it, and when a drag ends the item nearest the pointer is
// selected and glides onto it. The real items are items[headSpacerCount .. lastItemIndex].
class StepListView : public ListView {
public:
    static StepListView* create();
    static Ref* createInstance() { return create(); }
    Node* createCloneInstance() const override;

    // The pointer in the view's own coordinates.
    void SetPointer(const Vec2& pointerPosToStepList) { pointer = pointerPosToStepList; }
    void SetAutoScrollTime(float time) { autoScrollTime = time; }
    void SetAttenuated(bool attenuated) { isAttenuated = attenuated; }
    // Adds the spacer items and puts the given real item on the pointer.
    void InitialForStep(int32_t firstPointedItemIdx);
    // Selects the real item nearest the pointer and glides it there.
    void endRecordSlidAction() override;

    // Named children are real items, placed after the last one.
    using ListView::addChild;
    void addChild(Node* child, int32_t localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void pushBackCustomItem(Widget* item);
    // index counts real items; outside 0..their count it is refused.
    void insertCustomItem(Widget* item, int32_t index);

    int32_t getHeadSpacerCount() const { return headSpacerCount; }
    int32_t getLastItemIndex() const { return lastItemIndex; }
    // Takes real item j (counted from the first real item) as the selection; others are refused.
    void selectPointedItem(int32_t j);

protected:
    StepListView() = default;

private:
    bool hasRealItems() const;
    Vec2 pointerInContainer() const;
    Vec2 centreOf(const Widget* item) const;
    void scrollItemToPointer(const Vec2& pointed, const Vec2& centre);

    Vec2 pointer;
    int32_t headSpacerCount = 0;
    int32_t lastItemIndex = -1;
    float autoScrollTime = 0.2f;
    bool isAttenuated = true;
};

}  // namespace mirel2d::ui
