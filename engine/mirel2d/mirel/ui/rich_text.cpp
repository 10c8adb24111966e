#include "engine/mirel2d/mirel/ui/rich_text.h"

#include <new>
#include <utility>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/touch.h"

namespace mirel2d::ui {
namespace {

constexpr int32_t kContainerZ = 0;
constexpr int32_t kContainerTag = -1;

}  // namespace

RichText::RichText() { setVisitFlags((getVisitFlags() & 0x00FFFFFFu) | (uint32_t{kNodeKind} << 24)); }

RichText::~RichText() {
    if (elementRenderersContainer != nullptr) {
        dropRenderers();
    }
}

RichText* RichText::create() {
    return autoreleasedIfInitialised(new (std::nothrow) RichText(), [](RichText* text) { return text->init(); });
}

RichText* RichText::create(std::string str, const std::string& fontFile, float fontSize, const Size& size) {
    return create(std::move(str), fontFile, fontSize, size, Color4B(255, 255, 255, 255));
}

RichText* RichText::create(std::string str, const std::string& fontFile, float fontSize, const Size& size,
                           const Color4B& color) {
    return autoreleasedIfInitialised(new (std::nothrow) RichText(), [&](RichText* text) {
        return text->initWithStr(std::move(str), fontFile, fontSize, size, color);
    });
}

void RichText::createRenderers() {
    elementRenderersContainer = Node::create();
    addProtectedChild(elementRenderersContainer, kContainerZ, kContainerTag);
}

void RichText::setAnchorPoint(const Vec2& point) { elementRenderersContainer->setAnchorPoint(point); }

const Vec2& RichText::getAnchorPoint() const { return elementRenderersContainer->getAnchorPoint(); }

Size RichText::getVirtualRendererSize() const { return elementRenderersContainer->getContentSize(); }

void RichText::visitHelper_preVisit(IRenderer*, const Mat4&, uint32_t) { formatText(); }

void RichText::pushBackElement(RichElement* element) {
    richElements.pushBack(element);
    markFormatDirty();
}

void RichText::insertElement(RichElement* element, int32_t index) {
    if (index < 0 || index > getElementCount()) {
        return;
    }
    richElements.insert(static_cast<size_t>(index), element);
    markFormatDirty();
}

void RichText::removeElement(int32_t index) {
    if (index < 0 || index >= getElementCount()) {
        return;
    }
    richElements.erase(static_cast<size_t>(index));
    markFormatDirty();
}

void RichText::removeElement(RichElement* element) {
    if (!richElements.contains(element)) {
        return;
    }
    richElements.eraseObject(element);
    markFormatDirty();
}

RichElement* RichText::getElement(int32_t index) const {
    if (index < 0 || index >= getElementCount()) {
        return nullptr;
    }
    return richElements.at(static_cast<size_t>(index));
}

void RichText::clear() {
    richElements.clear();
    markFormatDirty();
    formatText();
}

void RichText::setHorizontalAlign(int32_t alignWay) {
    if (alignWay != horizontalAlign) {
        horizontalAlign = alignWay;
        markFormatDirty();
    }
}

void RichText::setVerticalAlign(int32_t alignWay) {
    if (alignWay != verticalAlign) {
        verticalAlign = alignWay;
        markFormatDirty();
    }
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore == isIgnoreContentAdaptWithSize()) {
        return;
    }
    markFormatDirty();
    Widget::ignoreContentAdaptWithSize(ignore);
}

bool RichText::onTouchBegan(Touch* touch, Event* event) {
    bool taken = Widget::onTouchBegan(touch, event);
    if (isVisible() && isEnabled() && isReallyEnabled() && isAncestorsVisible(this)) {
        taken = dispatchElementTouch(touch, event) || taken;
    }
    return taken;
}

void RichText::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    dispatchElementTouch(touch, event);
}

void RichText::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    dispatchElementTouch(touch, event);
}

void RichText::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    dispatchElementTouch(touch, event);
}

// The first touchable node under the touch hands its element to the callback.
bool RichText::dispatchElementTouch(Touch* touch, Event* event) {
    if (!touchCallback || touchableRenderers.empty()) {
        return false;
    }
    for (Node* renderer : touchableRenderers) {
        const Vec2 local = renderer->convertToNodeSpace(touch->getLocation());
        const Size& size = renderer->getContentSize();
        if (Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local)) {
            auto* element = dynamic_cast<RichElement*>(renderer->getUserObject());
            // The callback may clear the list: the element stays while it runs.
            Vector<Ref*> held;
            held.pushBack(renderer);
            if (element != nullptr) {
                held.pushBack(element);
            }
            touchCallback(element, touch, event);
            return true;
        }
    }
    return false;
}

}  // namespace mirel2d::ui
