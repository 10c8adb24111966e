#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/stencil_clip.h"
#include "engine/mirel2d/mirel/renderer/custom_command.h"
#include "engine/mirel2d/mirel/ui/layout_protocol.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d {
class DrawNode;
class LayerColor;
class LayerGradient;
}  // namespace mirel2d

namespace mirel2d::ui {

// The container widget: a colour or gradient background, clipping of its children to its
// rectangle by stencil or scissor, a layout type whose manager places the children, the layout
// parameters its children need, and the focus search among them.
class Layout : public Widget, public LayoutProtocol {
public:
    enum class Type : int32_t { ABSOLUTE = 0, VERTICAL = 1, HORIZONTAL = 2, RELATIVE = 3 };
    enum class ClippingType : int32_t { STENCIL = 0, SCISSOR = 1 };
    enum class BackGroundColorType : int32_t { NONE = 0, SOLID = 1, GRADIENT = 2 };

    static constexpr uint8_t kNodeKind = 13;
    static constexpr size_t kOwnMemSize = 872;

    static Layout* create();
    ~Layout() override;

    bool init() override;
    size_t GetMemSize() const override;
    std::string getDescription() const override { return "Layout"; }
    void onEnter() override;
    void onExit() override;

    // Children: child widgets get the layout parameter of this layout's type they lack.
    using Widget::addChild;
    void addChild(Node* child) override;
    void addChild(Node* child, int32_t localZOrder) override;
    void addChild(Node* child, int32_t localZOrder, int32_t tag) override;
    void addChild(Node* child, int32_t localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Background colour.
    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return colorType; }
    void setBackGroundColor(const Color3B& color);
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    const Color3B& getBackGroundColor() const { return solidColor; }
    const Color3B& getBackGroundStartColor() const { return startColor; }
    const Color3B& getBackGroundEndColor() const { return endColor; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return colorOpacity; }
    void setBackGroundColorVector(const Vec2& vector);
    const Vec2& getBackGroundColorVector() const { return colorVector; }

    // Clipping.
    virtual void setClippingEnabled(bool enabled);
    virtual bool isClippingEnabled() const { return clippingEnabled; }
    void setClippingType(ClippingType type);
    ClippingType getClippingType() const { return clippingType; }
    const Rect& computeClippingRect();
    // The scissor rectangles of the clipping layouts being drawn, innermost last (world space).
    static const std::vector<Rect>& scissorStack();

    // The layout pass.
    virtual void setLayoutType(Type type);
    virtual Type getLayoutType() const { return layoutType; }
    void requestDoLayout() { doLayoutDirty = true; }
    virtual void forceDoLayout();
    LayoutManager* makeLayoutManager() override;
    Size getLayoutAreaSize() const override { return getContentSize(); }
    const Vector<Node*>& getLayoutChildren() const override { return getChildren(); }
    void doLayout() override;

    // Focus among the children.
    void setLoopFocus(bool loop) { loopFocus = loop; }
    bool isLoopFocus() const { return loopFocus; }
    void setPassFocusToChild(bool pass) { passFocusToChild = pass; }
    bool isPassFocusToChild() const { return passFocusToChild; }
    Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;
    // The steps of the focus search.
    Widget* handFocusToChild(FocusDirection direction, Widget* current);
    int32_t nearestChildIndex(FocusDirection direction, Widget* base);
    int32_t farthestChildIndex(FocusDirection direction, Widget* base);
    float nearestDistanceTo(Widget* base);
    float farthestDistanceTo(Widget* base);
    Vec2 worldCentreOf(Widget* widget);
    Size accumulatedChildrenSize();
    Widget* firstPlainWidget();
    int32_t firstFocusableChildIndex();
    bool hasFocusableChild();
    Widget* childWidgetFrom(int32_t index);
    Widget* focusNextChild(FocusDirection direction, Widget* current);
    Widget* focusPreviousChild(FocusDirection direction, Widget* current);
    static bool isAtContainerEdge(Widget* widget, FocusDirection direction);
    static bool hasLoopingAncestor(Widget* widget, FocusDirection direction);
    void chooseChildSearch(FocusDirection direction, Widget* base);

    bool isSupportReloadTexture() const override { return true; }
    Node* createCloneInstance() const override;

    // The chosen child's index for a focus entering this layout from the base widget.
    std::function<int32_t(FocusDirection, Widget*)> passFocusToChildCallback;

    void visitHelper_before_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void visitHelper_after_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    // The scissor steps the renderer runs in command order.
    void onBeforeVisitScissor();
    void onAfterVisitScissor();

protected:
    Layout();

    void handleSizeChanged() override;
    void copyTypeProperties(const Widget* model) override;
    void copyChildWidgets(const Widget* model) override { copyClonedChildren(model); }

private:
    void supplyLayoutParameter(Widget* child);
    void drawStencilShape();
    void addSolidRenderer();
    void addGradientRenderer();
    void removeColorRenderers();
    void visitStencil(IRenderer* renderer);
    void applyScissor(const Rect& rect);
    // The nearest (or farthest) child's index and distance.
    int32_t extremeChildIndex(FocusDirection direction, Widget* base, bool farthest);
    float extremeDistanceTo(Widget* base, bool farthest);
    Widget* stepThroughChildren(FocusDirection direction, Widget* current, bool forward);
    // A focusable target takes the focus; past the children the search ends or goes up.
    Widget* enterOrFocus(FocusDirection direction, Widget* current, Widget* target);
    Widget* leaveAtEdge(FocusDirection direction, Widget* current);

    BackGroundColorType colorType = BackGroundColorType::NONE;
    LayerColor* solidRenderer = nullptr;
    LayerGradient* gradientRenderer = nullptr;
    Color3B solidColor = Color3B::WHITE;
    Color3B startColor = Color3B::WHITE;
    Color3B endColor = Color3B::WHITE;
    Vec2 colorVector = Vec2(0.0f, -1.0f);
    uint8_t colorOpacity = 255;
    bool clippingEnabled = false;
    Type layoutType = Type::ABSOLUTE;
    ClippingType clippingType = ClippingType::SCISSOR;
    DrawNode* clippingStencil = nullptr;
    StencilClip stencilClip;
    Rect clippingRect;
    bool clippingRectDirty = true;
    CustomCommand beforeScissorCommand;
    CustomCommand afterScissorCommand;
    bool doLayoutDirty = true;
    bool loopFocus = false;
    bool passFocusToChild = true;
    bool focusPassing = false;
    // Set while a child layout searches on behalf of this one's hand-off.
    bool handingFocus = false;
};

}  // namespace mirel2d::ui
