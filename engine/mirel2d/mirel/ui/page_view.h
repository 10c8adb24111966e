#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/ui/layout.h"

namespace mirel2d::ui {

// A row of pages the size of the view, one showing: horizontal drags follow the finger (held at
// the first and the last page), and a release glides to the page the drag went far enough
// towards, reporting TURNING when the glide ends.
class PageView : public Layout {
public:
    enum class EventType : int32_t { TURNING = 0 };
    enum class TouchDirection : int32_t { LEFT = 0, RIGHT = 1 };
    enum class AutoScrollDirection : int32_t { LEFT = 0, RIGHT = 1 };
    using ccPageViewCallback = std::function<void(Ref*, EventType)>;

    // The glide lasts this long, seconds.
    static constexpr float kGlideTime = 0.2f;

    static PageView* create();
    static Ref* createInstance() { return create(); }
    ~PageView() override;

    bool init() override;
    std::string getDescription() const override { return "PageView"; }
    Node* createCloneInstance() const override;
    void onEnter() override;
    void update(float dt) override;

    void addEventListener(const ccPageViewCallback& callback) { eventCallback = callback; }

    // Pages.
    void addPage(Layout* page);
    void insertPage(Layout* page, int32_t index);
    void addWidgetToPage(Widget* widget, int32_t pageIdx, bool forceCreate);
    void removePage(Layout* page);
    void removePageAtIndex(int32_t index);
    void removeAllPages();
    Layout* getPage(int32_t index) const;
    const Vector<Layout*>& getPages() const { return pages; }
    int32_t getCurPageIndex() const { return curPageIdx; }
    void scrollToPage(int32_t index);

    void setCustomScrollThreshold(float threshold);
    float getCustomScrollThreshold() const { return customScrollThreshold; }
    void setUsingCustomScrollThreshold(bool value) { usingCustomScrollThreshold = value; }
    bool isUsingCustomScrollThreshold() const { return usingCustomScrollThreshold; }
    bool isAutoScrolling() const { return autoScrolling; }

    // Pages are placed by the view itself.
    void setLayoutType(Type) override {}
    Type getLayoutType() const override { return Type::ABSOLUTE; }
    void doLayout() override;

    // Touches: drags on the view, and on its children past the cancel offset, move the pages.
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    // Moves every page by the offset, held so the first and last pages do not leave the edges;
    // false when held.
    virtual bool shiftPagesClamped(float offset);
    virtual void followDrag(Touch* touch);
    virtual void settleAfterDrag(Touch* touch);

protected:
    PageView() = default;

    void handleSizeChanged() override;
    void copyTypeProperties(const Widget* model) override;
    void copyChildWidgets(const Widget* model) override;

private:
    Layout* makePage() const;
    void stepGlide(float dt);
    void dispatchTurningEvent();

    bool autoScrolling = false;
    float autoScrollDistance = 0.0f;
    float autoScrollSpeed = 0.0f;
    AutoScrollDirection autoScrollDirection = AutoScrollDirection::LEFT;
    int32_t curPageIdx = 0;
    Vector<Layout*> pages;
    TouchDirection touchMoveDirection = TouchDirection::LEFT;
    Widget* leftBoundaryChild = nullptr;
    Widget* rightBoundaryChild = nullptr;
    float leftBoundary = 0.0f;
    float rightBoundary = 0.0f;
    float customScrollThreshold = 0.0f;
    bool usingCustomScrollThreshold = false;
    float childFocusCancelOffset = 5.0f;
    bool intercepting = false;
    ccPageViewCallback eventCallback;
};

}  // namespace mirel2d::ui
