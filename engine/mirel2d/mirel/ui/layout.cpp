/*
 * Implements a container widget that gives its child widgets a parameter fitting the layout type
 * and can draw a solid or gradient background. Changes to the children, type or size just raise
 * doLayoutDirty; doLayout then sorts the children, runs a manager if there is one and lowers the
 * flag. Background settings are kept in fields and passed on to the live renderer, so they can be
 * set before or after the background type.
 */
#include "engine/mirel2d/mirel/ui/layout.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/draw_node.h"
#include "engine/mirel2d/mirel/nodes/layer_color.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"

namespace mirel2d::ui {

namespace {

constexpr int32_t kColorRendererZ = -2;
constexpr int32_t kRendererTag = -1;

}  // namespace

Layout::Layout() {
    // The top 8 bits of the visit flags hold the node kind and the lower 24 are kept: flags
    // 0x01000005 with a kind of 2 would become 0x02000005.
    setVisitFlags((getVisitFlags() & 0x00FFFFFFu) | (uint32_t{kNodeKind} << 24));
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionColor"));
}

Layout::~Layout() {
    if (clippingStencil != nullptr) {
        // Gives up the layout's own reference to the stencil.
        clippingStencil->release();
    }
}

Layout* Layout::create() {
    return autoreleasedIfInitialised(new (std::nothrow) Layout(), [](Layout* layout) { return layout->init(); });
}

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    // The size is set explicitly, not taken from content, and starts at zero with the anchor at
    // the origin.
    ignoreContentAdaptWithSize(false);
    setContentSize(Size());
    setAnchorPoint(Vec2());
    // The default choice of which child receives focus; it captures this, so it must not be called
    // after the layout is gone.
    passFocusToChildCallback = [this](FocusDirection direction, Widget* base) {
        return nearestChildIndex(direction, base);
    };
    return true;
}

size_t Layout::GetMemSize() const { return Widget::GetMemSize() + kOwnMemSize; }

Node* Layout::createCloneInstance() const { return create(); }

void Layout::onEnter() {
    Widget::onEnter();
    // The stencil gets its enter and exit calls by hand here and in onExit, and the two must stay
    // paired.
    if (clippingStencil != nullptr) {
        clippingStencil->onEnter();
    }
    // Both flags are raised so that placement and clipping are worked out afresh after each entry.
    doLayoutDirty = true;
    clippingRectDirty = true;
}

void Layout::onExit() {
    Widget::onExit();
    if (clippingStencil != nullptr) {
        clippingStencil->onExit();
    }
}

// The cast fails for a missing parameter as well as for one of the wrong kind, and both are
// replaced by a default. Going from VERTICAL to HORIZONTAL therefore keeps a child's linear
// settings, while going to RELATIVE discards them. ABSOLUTE leaves whatever the child has.
void Layout::supplyLayoutParameter(Widget* child) {
    LayoutParameter* current = child->getLayoutParameter();
    switch (layoutType) {
        case Type::VERTICAL:
        case Type::HORIZONTAL:
            if (dynamic_cast<LinearLayoutParameter*>(current) == nullptr) {
                child->setLayoutParameter(LinearLayoutParameter::create());
            }
            break;
        case Type::RELATIVE:
            if (dynamic_cast<RelativeLayoutParameter*>(current) == nullptr) {
                child->setLayoutParameter(RelativeLayoutParameter::create());
            }
            break;
        case Type::ABSOLUTE:
            break;
    }
}

// The child must not be null: its own z order and tag fill the missing arguments.
void Layout::addChild(Node* child) { addChild(child, child->getLocalZOrder(), child->getTag()); }

void Layout::addChild(Node* child, int32_t localZOrder) { addChild(child, localZOrder, child->getTag()); }

void Layout::addChild(Node* child, int32_t localZOrder, int32_t tag) {
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        // Supplied before the child is attached, so it already has a fitting parameter when the
        // base class takes it in. Children that are not widgets are added without one.
        supplyLayoutParameter(widget);
    }
    Widget::addChild(child, localZOrder, tag);
    doLayoutDirty = true;
}

void Layout::addChild(Node* child, int32_t localZOrder, const std::string& name) {
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        supplyLayoutParameter(widget);
    }
    Widget::addChild(child, localZOrder, name);
    doLayoutDirty = true;
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    doLayoutDirty = true;
}

void Layout::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    doLayoutDirty = true;
}

// Existing children are converted at once; those added later get their parameter in addChild.
void Layout::setLayoutType(Type type) {
    layoutType = type;
    for (Node* child : getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            supplyLayoutParameter(widget);
        }
    }
    doLayoutDirty = true;
}

// The managers that place children by their parameters come with their own widgets; until then a
// layout keeps its children where they are.
LayoutManager* Layout::makeLayoutManager() { return nullptr; }

void Layout::forceDoLayout() {
    // Without raising the flag, doLayout would return at once on a layout that has not changed.
    doLayoutDirty = true;
    doLayout();
}

void Layout::doLayout() {
    if (!doLayoutDirty) {
        return;
    }
    // Sorting comes first so that a manager meets the children in their final order.
    sortAllChildren();
    if (LayoutManager* manager = makeLayoutManager()) {
        manager->doLayout(this);
    }
    // Lowered last, so a flag raised by the manager's own changes does not cause another pass. It
    // is lowered even when no manager ran.
    doLayoutDirty = false;
}

void Layout::handleSizeChanged() {
    Widget::handleSizeChanged();
    // The stencil's shape follows the layout's size, so it is redrawn and the clipping rectangle
    // marked stale.
    drawStencilShape();
    doLayoutDirty = true;
    clippingRectDirty = true;
    // The background renderers hold a size of their own and would keep the old area if not told.
    if (solidRenderer != nullptr) {
        solidRenderer->setContentSize(getContentSize());
    }
    if (gradientRenderer != nullptr) {
        gradientRenderer->setContentSize(getContentSize());
    }
}

void Layout::setBackGroundColorType(BackGroundColorType type) {
    if (colorType == type) {
        return;
    }
    // The old renderer goes before the new one is built, so at most one background exists. A type
    // other than SOLID or GRADIENT leaves none.
    removeColorRenderers();
    colorType = type;
    if (type == BackGroundColorType::SOLID) {
        addSolidRenderer();
    } else if (type == BackGroundColorType::GRADIENT) {
        addGradientRenderer();
    }
}

void Layout::removeColorRenderers() {
    if (solidRenderer != nullptr) {
        removeProtectedChild(solidRenderer, true);
        // Removal may destroy the renderer, and the setters take a non-null pointer to mean a live
        // one.
        solidRenderer = nullptr;
    }
    if (gradientRenderer != nullptr) {
        removeProtectedChild(gradientRenderer, true);
        gradientRenderer = nullptr;
    }
}

// A new renderer starts from the stored fields, which picks up colours and opacity set while it
// did not exist.
void Layout::addSolidRenderer() {
    solidRenderer = LayerColor::create();
    solidRenderer->setContentSize(getContentSize());
    solidRenderer->setOpacity(colorOpacity);
    solidRenderer->setColor(solidColor);
    addProtectedChild(solidRenderer, kColorRendererZ, kRendererTag);
}

void Layout::addGradientRenderer() {
    gradientRenderer = LayerGradient::create();
    gradientRenderer->setContentSize(getContentSize());
    gradientRenderer->setOpacity(colorOpacity);
    gradientRenderer->setStartColor(startColor);
    gradientRenderer->setEndColor(endColor);
    gradientRenderer->setVector(colorVector);
    addProtectedChild(gradientRenderer, kColorRendererZ, kRendererTag);
}

// The solid colour and the gradient's pair are stored apart, so changing type and back brings back
// the earlier colours.
void Layout::setBackGroundColor(const Color3B& color) {
    solidColor = color;
    if (solidRenderer != nullptr) {
        solidRenderer->setColor(color);
    }
}

void Layout::setBackGroundColor(const Color3B& start, const Color3B& end) {
    startColor = start;
    endColor = end;
    if (gradientRenderer != nullptr) {
        gradientRenderer->setStartColor(start);
        gradientRenderer->setEndColor(end);
    }
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    // One opacity serves both background kinds and carries over when the type changes.
    colorOpacity = opacity;
    if (colorType == BackGroundColorType::SOLID && solidRenderer != nullptr) {
        solidRenderer->setOpacity(opacity);
    } else if (colorType == BackGroundColorType::GRADIENT && gradientRenderer != nullptr) {
        gradientRenderer->setOpacity(opacity);
    }
}

void Layout::setBackGroundColorVector(const Vec2& vector) {
    colorVector = vector;
    if (gradientRenderer != nullptr) {
        gradientRenderer->setVector(vector);
    }
}

void Layout::copyTypeProperties(const Widget* widget) {
    const auto* model = dynamic_cast<const Layout*>(widget);
    if (model == nullptr) {
        return;
    }
    // Creates the renderer with this layout's old values; the setters below then update it with
    // the model's.
    setBackGroundColorType(model->colorType);
    setBackGroundColor(model->solidColor);
    setBackGroundColor(model->startColor, model->endColor);
    setBackGroundColorOpacity(model->colorOpacity);
    setBackGroundColorVector(model->colorVector);
    // Also gives any children already present a parameter fitting the copied type.
    setLayoutType(model->layoutType);
    setClippingEnabled(model->clippingEnabled);
    setClippingType(model->clippingType);
    loopFocus = model->loopFocus;
    passFocusToChild = model->passFocusToChild;
}

}  // namespace mirel2d::ui
