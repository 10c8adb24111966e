#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/ui/scroll_view.h"

namespace mirel2d::ui {

// A scroll view whose children are items laid out one after another along the direction, a fixed
// margin apart and aligned across it by a gravity. Negative indices count from the end. With a
// total item count it is a virtual list: its few item widgets stand for that many entries and are
// moved from one end to the other while the list is dragged vertically, curIdx naming the entry
// the first widget shows.
class ListView : public ScrollView {
public:
    enum class Gravity : int32_t {
        LEFT = 0,
        RIGHT = 1,
        CENTER_HORIZONTAL = 2,
        TOP = 3,
        BOTTOM = 4,
        CENTER_VERTICAL = 5
    };
    enum class EventType : int32_t { ON_SELECTED_ITEM_START = 0, ON_SELECTED_ITEM_END = 1 };
    using ccListViewCallback = std::function<void(Ref*, EventType)>;

    static ListView* create();
    static Ref* createInstance() { return create(); }
    ~ListView() override;

    bool init() override;
    size_t GetMemSize() const override;
    std::string getDescription() const override { return "ListView"; }
    // Skipping is switched on for the items whatever the value.
    void setSkipInvisible(bool value) override;
    Node* createCloneInstance() const override;

    // Children are items: every widget added joins the list at its end.
    using ScrollView::addChild;
    void addChild(Node* child) override;
    void addChild(Node* child, int32_t localZOrder) override;
    void addChild(Node* child, int32_t localZOrder, int32_t tag) override;
    void addChild(Node* child, int32_t localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Items.
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return model; }
    void pushBackDefaultItem();
    // An index outside 0..count is refused.
    void insertDefaultItem(int32_t index);
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, int32_t index);
    void removeItem(int32_t index);
    void removeLastItem();
    void removeAllItems();
    // A negative index counts from the end (-1 is the last item); null outside the list.
    Widget* getItem(int32_t index) const;
    const Vector<Widget*>& getItems() const { return items; }
    int32_t getIndex(Widget* item) const;
    void setGravity(Gravity value);
    Gravity getGravity() const { return gravity; }
    void setItemsMargin(float value);
    float getItemsMargin() const { return itemsMargin; }
    int32_t getCurSelectedIndex() const { return curSelectedIndex; }
    using ScrollView::addEventListener;
    void addEventListener(const ccListViewCallback& callback) { eventCallback = callback; }

    // The layout pass: the items are placed again when something changed.
    void refreshView();
    void requestRefreshView() { refreshViewDirty = true; }
    void doLayout() override;

    // Both and unknown directions are ignored; the others set the matching layout type first.
    void setDirection(Direction value) override;

    // Virtual list.
    void setTotalItemNum(int32_t count);
    int32_t getTotalItemNum() const { return totalItemNum; }
    int32_t getCurIdx() const { return curIdx; }
    // Turns the items so that the first stands for entry idx; only the order changes.
    void setCurIdx(int32_t idx);

    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    bool scrollInnerBy(float x, float y) override;

protected:
    ListView() = default;

    void handleSizeChanged() override;
    void copyTypeProperties(const Widget* model) override;
    void copyChildWidgets(const Widget* model) override;

    bool scrollVerticallyBy(float x, float y) override;
    void dispatchSelectedItemEvent(TouchEventType event);
    void applyItemLayoutParameter(Widget* item);
    // The same for the item at a known index, which a refresh has without searching for it.
    void applyItemLayoutParameter(Widget* item, int32_t index);
    void fitInnerContainerToItems();
    // Drags the virtual list, moving an item across when an end shows and entries are left.
    bool scrollVirtualListVertically(float x, float y);
    // Moves an item to the end of the container's children and the container by the item's
    // step (towardsTop -1 for an item going to the back, 1 to the front), less what a scrolling
    // listener grew the container by meanwhile.
    void recycleItem(Widget* item, float towardsTop);

    // Moves an item from the front of the list to the back, or from the back to the front.
    void moveFirstItemToBack();
    void moveLastItemToFront();

    Vector<Widget*> items;
    int32_t curSelectedIndex = 0;
    bool refreshViewDirty = true;

private:
    ccListViewCallback eventCallback;
    Widget* model = nullptr;
    Gravity gravity = Gravity::CENTER_VERTICAL;
    float itemsMargin = 0.0f;
    int32_t curIdx = 0;
    int32_t totalItemNum = 0;
};

}  // namespace mirel2d::ui
