/*
 * Draws progress either by cropping the sprite's texture rectangle or, when sliced, by resizing
 * the scale-9 sprite. loadTexture records the uncropped size and rectangle, and updateProgressBar
 * works out each crop from those and the stored percent. barRendererScaleChangedWithSize sets
 * totalLength, the bar's full extent along its direction, together with scale and position. A
 * change of size only marks the renderer dirty, and adaptRenderers catches up later.
 */
#include "engine/mirel2d/mirel/ui/loading_bar.h"

#include <algorithm>
#include <new>
#include <typeinfo>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/deferred_texture_loader.h"
#include "engine/mirel2d/mirel/ui/helper.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"

namespace mirel2d::ui {
namespace {

constexpr int32_t kLoadingBarRendererZ = -1;
constexpr int32_t kLoadingBarRendererTag = -1;

}  // namespace

LoadingBar* LoadingBar::create() {
    return autoreleasedIfInitialised(new (std::nothrow) LoadingBar(), [](LoadingBar* bar) { return bar->init(); });
}

LoadingBar* LoadingBar::create(const std::string& textureName, float percentage) {
    return create(textureName, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType type, float percentage) {
    return autoreleasedIfInitialised(new (std::nothrow) LoadingBar(), [&](LoadingBar* bar) {
        if (!bar->init()) {
            return false;
        }
        // Loaded before the percent is set, because setPercent draws only once totalLength is
        // above zero.
        bar->loadTexture(textureName, type);
        bar->setPercent(percentage);
        return true;
    });
}

// Compares the exact type, so an object of a derived class answers false where a dynamic_cast
// would succeed.
bool LoadingBar::isDrivenByProgressActions() const { return typeid(*this) == typeid(LoadingBar); }

Node* LoadingBar::createCloneInstance() const { return create(); }

void LoadingBar::createRenderers() {
    barRenderer = Scale9Sprite::create();
    barRenderer->setScale9Enabled(false);
    addProtectedChild(barRenderer, kLoadingBarRendererZ, kLoadingBarRendererTag);
    barRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
}

// Anchors the renderer at the end the bar grows from. With place false the position is left to the
// caller, as in loadTexture, where barRendererScaleChangedWithSize sets it once totalLength is up
// to date.
void LoadingBar::setupDirection(bool place) {
    const Size& size = getContentSize();
    Sprite* inner = barRenderer->getSprite();
    switch (direction) {
        case Direction::LEFT:
            barRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
            if (place) {
                barRenderer->setPosition(0.0f, size.height * 0.5f);
            }
            if (!scale9Enabled && inner != nullptr) {
                inner->setFlippedX(false);
            }
            break;
        case Direction::RIGHT:
            barRenderer->setAnchorPoint(Vec2(1.0f, 0.5f));
            if (place) {
                // The anchor is the bar's right end, so it stays at the full length: with
                // totalLength 200, a half-full bar covers 100 to 200.
                barRenderer->setPosition(totalLength, size.height * 0.5f);
            }
            if (!scale9Enabled && inner != nullptr) {
                // Cropping keeps the left part of the texture; mirrored, that part starts from the
                // right.
                inner->setFlippedX(true);
            }
            break;
        case Direction::UPWARD:
            barRenderer->setAnchorPoint(Vec2(0.5f, 0.0f));
            if (place) {
                barRenderer->setPosition(size.width * 0.5f, 0.0f);
            }
            if (!scale9Enabled && inner != nullptr) {
                inner->setFlippedY(false);
            }
            break;
    }
}

void LoadingBar::setDirection(Direction value) {
    if (direction == value) {
        return;
    }
    direction = value;
    setupDirection(true);
}

void LoadingBar::loadTexture(const std::string& file, TextureResType type) {
    if (file.empty()) {
        return;
    }
    renderBarTexType = type;
    textureFile = file;
    setUnloadTexture(false);
    if (type == TextureResType::LOCAL) {
        barRenderer->initWithFile(file);
    } else {
        barRenderer->initWithSpriteFrameName(file);
    }
    // Taken before any cropping, since every later crop is measured from this full size.
    barRendererTextureSize = barRenderer->getContentSize();
    Sprite* inner = barRenderer->getSprite();
    // The origin matters for a frame inside a larger texture, where it need not be zero;
    // updateProgressBar adds its y back for upward bars.
    textureRect = inner != nullptr ? inner->getTextureRect() : Rect::ZERO;
    setupDirection(false);
    barRenderer->setCapInsets(capInsets);
    refreshDisplayedRGBA();
    // Must run before updateProgressBar, which multiplies the ratio by the totalLength set here
    // when the bar is sliced.
    barRendererScaleChangedWithSize();
    fitContentSizeToTexture(barRendererTextureSize);
    updateProgressBar();
    // Fitting the content size may have changed what scale and position were based on, so they are
    // worked out again at the next adaptation.
    barRendererAdaptDirty = true;
}

void LoadingBar::setTexture(const std::string& file, TextureResType type) {
    setTextureDeferred(this, textureFile, renderBarTexType, file, type, true,
                       [this](const std::string& name, TextureResType kind) { loadTexture(name, kind); });
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (scale9Enabled == enabled) {
        return;
    }
    scale9Enabled = enabled;
    barRenderer->setScale9Enabled(enabled);
    ignoreSizeWhileSlicing(enabled, prevIgnoreSize);
    // While slicing was off, setCapInsets merely stored the insets; calling it again now clamps
    // and applies them. The flag must already be set, or it would return early.
    setCapInsets(capInsets);
    updateProgressBar();
    barRendererAdaptDirty = true;
}

void LoadingBar::setCapInsets(const Rect& insets) {
    capInsets = insets;
    if (!scale9Enabled || barRenderer->getSprite() == nullptr) {
        return;
    }
    // The clamped insets replace the stored ones, so getting the wider ones back means setting
    // them again.
    capInsets = Helper::restrictCapInsetRect(insets, barRendererTextureSize);
    barRenderer->setCapInsets(capInsets);
}

void LoadingBar::ignoreContentAdaptWithSize(bool ignore) {
    // A sliced bar takes its length from the content size, so it cannot ignore that size. The
    // refused request does not change prevIgnoreSize either.
    if (scale9Enabled && ignore) {
        return;
    }
    Widget::ignoreContentAdaptWithSize(ignore);
    prevIgnoreSize = ignore;
}

void LoadingBar::setPercent(float value) {
    // Keeps the value in 0 to 100: 130 is stored as 100, and setting 130 again then counts as no
    // change.
    const float clamped = std::max(std::min(value, 100.0f), 0.0f);
    if (clamped == percent) {
        return;
    }
    percent = clamped;
    // Without a length the percent is only stored, and the callback, which updateProgressBar
    // calls, is not told yet.
    if (totalLength > 0.0f) {
        updateProgressBar();
    }
}

void LoadingBar::updateProgressBar() {
    // Runs on every redraw, so a listener may see the same percent more than once, for example
    // after a texture load. The ratio is read afterwards, so a percent set by the listener is the
    // one drawn.
    if (percentChangedCallback) {
        percentChangedCallback(this, percent);
    }
    const float ratio = percent / 100.0f;
    if (scale9Enabled) {
        const Size& size = getContentSize();
        barRenderer->setPreferredSize(direction == Direction::UPWARD ? Size(size.width, ratio * totalLength)
                                                                     : Size(ratio * totalLength, size.height));
        return;
    }
    Sprite* inner = barRenderer->getSprite();
    if (inner == nullptr) {
        return;
    }
    Rect rect = inner->getTextureRect();
    if (direction == Direction::UPWARD) {
        rect.size.height = barRendererTextureSize.height * ratio;
        // The lower part of the image stays in view.
        rect.origin.y = (1.0f - ratio) * barRendererTextureSize.height + textureRect.origin.y;
    } else {
        rect.size.width = barRendererTextureSize.width * ratio;
    }
    inner->setTextureRect(rect, inner->isTextureRectRotated(), rect.size);
}

Node* LoadingBar::getVirtualRenderer() { return barRenderer; }

void LoadingBar::handleSizeChanged() {
    Widget::handleSizeChanged();
    barRendererAdaptDirty = true;
}

void LoadingBar::adaptRenderers() {
    if (barRendererAdaptDirty) {
        barRendererScaleChangedWithSize();
        barRendererAdaptDirty = false;
    }
}

void LoadingBar::barRendererScaleChangedWithSize() {
    const Size& size = getContentSize();
    const bool upward = direction == Direction::UPWARD;
    if (isUnifySizeEnabled()) {
        totalLength = upward ? size.height : size.width;
        // The stored percent again: shown only when it changed, as any other set.
        setPercent(percent);
    } else if (isIgnoreContentAdaptWithSize()) {
        // The bar takes the texture's own length, unscaled. A sliced bar keeps its totalLength and
        // scale in this branch.
        if (!scale9Enabled) {
            totalLength = upward ? barRendererTextureSize.height : barRendererTextureSize.width;
            barRenderer->setScale(1.0f);
        }
    } else {
        totalLength = upward ? size.height : size.width;
        if (scale9Enabled) {
            // Called after totalLength is set, because the sliced width or height is derived from
            // it.
            updateProgressBar();
            barRenderer->setScale(1.0f);
        } else {
            const Size& texture = barRendererTextureSize;
            // Avoids dividing by zero when no texture has a size yet; the early return also leaves
            // the position untouched.
            if (texture.width <= 0.0f || texture.height <= 0.0f) {
                barRenderer->setScale(1.0f);
                return;
            }
            // Stretches the full texture to the bar, so the crop scales with it: a texture 100
            // wide on a bar of 200 gets scale 2, and half of it covers 100.
            barRenderer->setScaleX(size.width / texture.width);
            barRenderer->setScaleY(size.height / texture.height);
        }
    }
    switch (direction) {
        case Direction::LEFT:
            barRenderer->setPosition(0.0f, size.height * 0.5f);
            break;
        case Direction::RIGHT:
            barRenderer->setPosition(totalLength, size.height * 0.5f);
            break;
        case Direction::UPWARD:
            barRenderer->setPosition(size.width * 0.5f, 0.0f);
            break;
    }
}

void LoadingBar::unloadTexture() {
    if (isUnloadTexture()) {
        return;
    }
    // textureFile and its type are kept, and reloadTexture loads from them.
    barRenderer->unloadSprite();
    setUnloadTexture(true);
}

void LoadingBar::reloadTexture() {
    if (textureFile.empty()) {
        return;
    }
    if (renderBarTexType == TextureResType::LOCAL && !FileUtils::getInstance()->isFileExist(textureFile)) {
        // Forgetting a missing file makes later reloads stop at the first check. Sprite frame
        // names are not file paths, so they skip this test.
        textureFile.clear();
        return;
    }
    loadTexture(textureFile, renderBarTexType);
    if (scale9Enabled) {
        // Unloading switched the sprite's slicing off: switching it on again applies it anew.
        scale9Enabled = false;
        setScale9Enabled(true);
    }
}

void LoadingBar::copyTypeProperties(const Widget* model) {
    const auto* bar = dynamic_cast<const LoadingBar*>(model);
    if (bar == nullptr) {
        return;
    }
    // Copied before setScale9Enabled, which hands it to ignoreSizeWhileSlicing.
    prevIgnoreSize = bar->prevIgnoreSize;
    setScale9Enabled(bar->scale9Enabled);
    if (isLoadTexture()) {
        loadTexture(bar->textureFile, bar->renderBarTexType);
    } else {
        setTexture(bar->textureFile, bar->renderBarTexType);
    }
    // Clamping uses barRendererTextureSize, which loadTexture records, so the insets follow the
    // texture.
    setCapInsets(bar->capInsets);
    setPercent(bar->percent);
    setDirection(bar->direction);
}

}  // namespace mirel2d::ui
