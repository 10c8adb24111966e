/*
 * Draws a bar, a fill and a ball, and turns the ball's position into a percentage from 0 to 100.
 * Loading a texture or changing the size only marks the bar and fill as dirty; adaptRenderers
 * later fits them and sets barLength, the length that links percentages to positions. Everything
 * that moves the ball ends in setPercent, which places the ball and trims the fill together.
 * Touches reach it through percentAtBallX and then notify the callbacks, while a call from code
 * changes the value silently.
 */
#include "engine/mirel2d/mirel/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/ui/helper.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"

namespace mirel2d::ui {
namespace {

// The bar and the fill share one z order, so the order in which they are added puts the fill on
// top; the ball's higher value keeps it above both.
constexpr int32_t kSliderBarZ = -2;
constexpr int32_t kSliderBallZ = -1;
constexpr int32_t kSliderRendererTag = -1;

GLProgramState* sliderNormalProgram() {
    return GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP");
}

GLProgramState* sliderGrayProgram() {
    return GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColorGray_noMVP");
}

void sliderLoadNineSlice(Scale9Sprite* renderer, const std::string& name, Widget::TextureResType type) {
    if (type == Widget::TextureResType::LOCAL) {
        renderer->initWithFile(name);
    } else {
        renderer->initWithSpriteFrameName(name);
    }
}

// Scale per axis that fits `texture` to `size`; 1 where the texture has no extent.
Vec2 sliderFitScale(const Size& size, const Size& texture) {
    // Each axis is worked out alone: a size of 200 x 20 over a texture of 100 x 0 gives (2, 1),
    // with no division by zero.
    return Vec2(texture.width > 0.0f ? size.width / texture.width : 1.0f,
                texture.height > 0.0f ? size.height / texture.height : 1.0f);
}

}  // namespace

Slider::Slider() = default;

Slider* Slider::create() {
    return autoreleasedIfInitialised(new (std::nothrow) Slider(), [](Slider* s) { return s->init(); });
}

Slider* Slider::create(const std::string& barTexture, const std::string& ballTexture, TextureResType type) {
    return autoreleasedIfInitialised(new (std::nothrow) Slider(), [&](Slider* s) {
        // The load calls below write straight into the renderers, so they may run only once init
        // has succeeded. The fill gets no picture here and waits for loadProgressBarTexture.
        if (!s->init()) {
            return false;
        }
        s->loadBarTexture(barTexture, type);
        s->loadSlidBallTextureNormal(ballTexture, type);
        return true;
    });
}

bool Slider::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

Node* Slider::createCloneInstance() const { return create(); }

void Slider::createRenderers() {
    barRenderer = Scale9Sprite::create();
    progressBarRenderer = Scale9Sprite::create();
    barRenderer->setScale9Enabled(false);
    progressBarRenderer->setScale9Enabled(false);
    // Anchored at the middle of its left edge, so that a change of width moves only the right end
    // of the fill.
    progressBarRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
    addProtectedChild(barRenderer, kSliderBarZ, kSliderRendererTag);
    addProtectedChild(progressBarRenderer, kSliderBarZ, kSliderRendererTag);
    slidBallNormalRenderer = Sprite::create();
    slidBallPressedRenderer = Sprite::create();
    slidBallPressedRenderer->setVisible(false);
    slidBallDisabledRenderer = Sprite::create();
    slidBallDisabledRenderer->setVisible(false);
    // The three ball sprites hang under one plain node: setPercent moves that node alone, and
    // whichever sprite is visible is already in place. Cascading passes the node's colour and
    // opacity on to them.
    slidBallRenderer = Node::create();
    slidBallRenderer->addChild(slidBallNormalRenderer);
    slidBallRenderer->addChild(slidBallPressedRenderer);
    slidBallRenderer->addChild(slidBallDisabledRenderer);
    slidBallRenderer->setCascadeColorEnabled(true);
    slidBallRenderer->setCascadeOpacityEnabled(true);
    addProtectedChild(slidBallRenderer, kSliderBallZ, kSliderRendererTag);
}

void Slider::loadBarTexture(const std::string& name, TextureResType type) {
    // An empty name leaves the current picture in place. copyTypeProperties relies on this when
    // its model never had a given texture.
    if (name.empty()) {
        return;
    }
    textureFile = name;
    barTexType = type;
    sliderLoadNineSlice(barRenderer, name, type);
    updateRGBAToRenderer(barRenderer);
    barRendererAdaptDirty = true;
    // The fill is stretched to the slider's size, which may change below to follow the new bar
    // texture, so it needs fitting again too.
    progressBarRendererAdaptDirty = true;
    // Read straight after loading, before a fit gives the renderer a preferred size; fitBar
    // divides by this natural size to find its scale.
    barTextureSize = barRenderer->getContentSize();
    fitContentSizeToTexture(barTextureSize);
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
    if (name.empty()) {
        return;
    }
    progressBarTextureFile = name;
    progressBarTexType = type;
    sliderLoadNineSlice(progressBarRenderer, name, type);
    updateRGBAToRenderer(progressBarRenderer);
    // Set again after the renderer's init, since the fill must keep growing from its left edge
    // whatever anchor the init leaves.
    progressBarRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
    // Kept as the full width of the picture. setPercent crops from this value and not from the
    // current crop, so repeated calls don't shrink the fill step by step. Unlike the bar's, this
    // size doesn't drive the size of the slider.
    progressBarTextureSize = progressBarRenderer->getContentSize();
    progressBarRendererAdaptDirty = true;
}

void Slider::loadBall(Sprite* ball, const std::string& name, TextureResType type) {
    if (type == TextureResType::LOCAL) {
        ball->setTexture(name);
    } else {
        ball->setSpriteFrame(name);
    }
    updateRGBAToRenderer(ball);
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType type) {
    loadSlidBallTextureNormal(normal, type);
    loadSlidBallTexturePressed(pressed, type);
    loadSlidBallTextureDisabled(disabled, type);
}

void Slider::loadSlidBallTextureNormal(const std::string& name, TextureResType type) {
    if (name.empty()) {
        return;
    }
    slidBallNormalTextureFile = name;
    ballNTexType = type;
    loadBall(slidBallNormalRenderer, name, type);
}

void Slider::loadSlidBallTexturePressed(const std::string& name, TextureResType type) {
    if (name.empty()) {
        return;
    }
    slidBallPressedTextureFile = name;
    ballPTexType = type;
    loadBall(slidBallPressedRenderer, name, type);
}

void Slider::loadSlidBallTextureDisabled(const std::string& name, TextureResType type) {
    if (name.empty()) {
        return;
    }
    slidBallDisabledTextureFile = name;
    ballDTexType = type;
    loadBall(slidBallDisabledRenderer, name, type);
}

void Slider::setScale9Enabled(bool enabled) {
    if (scale9Enabled == enabled) {
        return;
    }
    // The flag must change before the inset setters below run: they hand the insets to the
    // renderers only while it is set. Insets given earlier in plain mode are stored and take
    // effect here.
    scale9Enabled = enabled;
    barRenderer->setScale9Enabled(enabled);
    progressBarRenderer->setScale9Enabled(enabled);
    ignoreSizeWhileSlicing(enabled, prevIgnoreSize);
    setCapInsetsBarRenderer(capInsetsBarRenderer);
    setCapInsetProgressBarRebderer(capInsetsProgressBarRenderer);
    barRendererAdaptDirty = true;
    progressBarRendererAdaptDirty = true;
}

void Slider::ignoreContentAdaptWithSize(bool ignore) {
    // While slicing is on, a request to ignore the size is dropped and isn't remembered either;
    // prevIgnoreSize keeps the last value that was accepted.
    if (scale9Enabled && ignore) {
        return;
    }
    Widget::ignoreContentAdaptWithSize(ignore);
    prevIgnoreSize = ignore;
}

void Slider::setCapInsets(const Rect& insets) {
    setCapInsetsBarRenderer(insets);
    setCapInsetProgressBarRebderer(insets);
}

void Slider::setCapInsetsBarRenderer(const Rect& insets) {
    // The stored insets are the restricted ones, held to the renderer's size at the time of this
    // call.
    capInsetsBarRenderer = Helper::restrictCapInsetRect(insets, barRenderer->getContentSize());
    if (scale9Enabled) {
        barRenderer->setCapInsets(capInsetsBarRenderer);
    }
}

void Slider::setCapInsetProgressBarRebderer(const Rect& insets) {
    capInsetsProgressBarRenderer = Helper::restrictCapInsetRect(insets, progressBarRenderer->getContentSize());
    if (scale9Enabled) {
        progressBarRenderer->setCapInsets(capInsetsProgressBarRenderer);
    }
}

// Places the ball and sizes the fill for a value held to 0..100. With a bar 200 long, 25 puts the
// ball at x = 50. A sliced fill becomes 50 wide; a plain one with a 180 wide texture is cropped to
// 45, which the scale of 200 / 180 from fitProgressBar draws as 50. No callback runs from here. A
// call made before the first fit still stores the value, and the fits apply it again with the
// right barLength.
void Slider::setPercent(float value) {
    percent = std::clamp(value, 0.0f, 100.0f);
    const float ratio = percent / 100.0f;
    const float distance = barLength * ratio;
    slidBallRenderer->setPosition(distance, getContentSize().height * 0.5f);
    if (scale9Enabled) {
        progressBarRenderer->setPreferredSize(Size(distance, getContentSize().height));
    } else if (Sprite* fill = progressBarRenderer->getSprite()) {
        Rect rect = fill->getTextureRect();
        // Only the width changes, so the picture is cut off at the ball and not squeezed. A fill
        // without a sprite skips this branch.
        rect.size.width = progressBarTextureSize.width * ratio;
        fill->setTextureRect(rect, fill->isTextureRectRotated(), rect.size);
    }
}

// The inverse of the ball placement in setPercent, without limits of its own: on a bar 200 long, x
// = 250 gives 125, which setPercent then holds to 100.
float Slider::percentAtBallX(float x) const {
    // A bar of no length has no position along it; its NaN would pass the clamp.
    if (barLength == 0.0f) {
        return 0.0f;
    }
    return x / barLength * 100.0f;
}

// Only the ball's rectangle counts, not the bar's. It is measured on the normal ball even while
// another ball picture is showing, and in that sprite's own space, so its scale is taken into
// account.
bool Slider::hitTest(const Vec2& point) {
    const Vec2 local = slidBallNormalRenderer->convertToNodeSpace(point);
    const Size& ball = slidBallNormalRenderer->getContentSize();
    return Rect(0.0f, 0.0f, ball.width, ball.height).containsPoint(local);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    const bool pass = Widget::onTouchBegan(touch, event);
    if (pass) {
        const Vec2 local = convertToNodeSpace(getTouchBeganPosition());
        // The ball jumps so that its position matches the finger's x; the offset between the
        // finger and the ball at the press isn't kept.
        setPercent(percentAtBallX(local.x));
        dispatchPercentChanged();
    }
    return pass;
}

// Follows the finger without calling the base handler and without another hit test, so the drag
// goes on when the finger leaves the ball. The percentage event goes out for each move, even if
// the value stays the same.
void Slider::onTouchMoved(Touch* touch, Event*) {
    setTouchMovePosition(touch->getLocation());
    const Vec2 local = convertToNodeSpace(getTouchMovePosition());
    setPercent(percentAtBallX(local.x));
    dispatchPercentChanged();
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    if (eventCallback) {
        eventCallback(this, EventType::ON_TOUCH_RELEASED);
    }
}

void Slider::dispatchPercentChanged() {
    // A callback may drop the last outside reference to this slider. The extra one keeps it alive
    // until the second callback has been read and called.
    retain();
    if (eventCallback) {
        eventCallback(this, EventType::ON_PERCENTAGE_CHANGED);
    }
    if (const ccWidgetEventCallback& generic = getEditorEventCallback()) {
        generic(this, static_cast<int32_t>(EventType::ON_PERCENTAGE_CHANGED));
    }
    release();
}

Node* Slider::getVirtualRenderer() { return barRenderer; }

void Slider::handleSizeChanged() {
    Widget::handleSizeChanged();
    // Fitting waits for adaptRenderers, so several size changes in a row cost one fit.
    barRendererAdaptDirty = true;
    progressBarRendererAdaptDirty = true;
}

void Slider::adaptRenderers() {
    // The bar goes first: fitBar sets barLength, which the setPercent at the end of fitProgressBar
    // uses to size the fill.
    if (barRendererAdaptDirty) {
        fitBar();
        barRendererAdaptDirty = false;
    }
    if (progressBarRendererAdaptDirty) {
        fitProgressBar();
        progressBarRendererAdaptDirty = false;
    }
}

void Slider::fitBar() {
    const Size& size = getContentSize();
    // Taken from the slider's size before any branch, as positions are counted along the whole
    // widget whichever way the bar is drawn.
    barLength = size.width;
    if (isUnifySizeEnabled()) {
        barRenderer->setPreferredSize(size);
    } else if (isIgnoreContentAdaptWithSize()) {
        barRenderer->setScale(1.0f);
    } else if (scale9Enabled) {
        barRenderer->setPreferredSize(size);
        barRenderer->setScale(1.0f);
    } else {
        if (barTextureSize.width <= 0.0f || barTextureSize.height <= 0.0f) {
            barRenderer->setScale(1.0f);
            return;
        }
        const Vec2 scale = sliderFitScale(size, barTextureSize);
        barRenderer->setScaleX(scale.x);
        barRenderer->setScaleY(scale.y);
    }
    barRenderer->setPosition(size.width * 0.5f, size.height * 0.5f);
    // The length may have changed, so the same percentage now lies elsewhere: at 50, a slider
    // going from 200 to 300 wide moves its ball from 100 to 150.
    setPercent(percent);
}

void Slider::fitProgressBar() {
    const Size& size = getContentSize();
    if (isUnifySizeEnabled()) {
        progressBarRenderer->setPreferredSize(size);
    } else if (isIgnoreContentAdaptWithSize()) {
        if (!scale9Enabled) {
            // A fill without a picture has nothing to fit: it keeps scale 1.
            const Vec2 scale = sliderFitScale(size, progressBarTextureSize);
            progressBarRenderer->setScaleX(scale.x);
            progressBarRenderer->setScaleY(scale.y);
        }
    } else if (scale9Enabled) {
        // The full size is only a starting point for a sliced fill; the setPercent at the end cuts
        // its width down to the ball, so that call has to come last.
        progressBarRenderer->setPreferredSize(size);
        progressBarRenderer->setScale(1.0f);
    } else {
        if (progressBarTextureSize.width <= 0.0f || progressBarTextureSize.height <= 0.0f) {
            progressBarRenderer->setScale(1.0f);
            return;
        }
        // Based on the full texture and not on the cropped part, so the scale is the same at every
        // percentage.
        const Vec2 scale = sliderFitScale(size, progressBarTextureSize);
        progressBarRenderer->setScaleX(scale.x);
        progressBarRenderer->setScaleY(scale.y);
    }
    progressBarRenderer->setPosition(0.0f, size.height * 0.5f);
    setPercent(percent);
}

void Slider::showNormalState() {
    slidBallNormalRenderer->setVisible(true);
    slidBallPressedRenderer->setVisible(false);
    slidBallDisabledRenderer->setVisible(false);
    // Takes back what the other states may have left on this sprite: the gray program and the
    // enlarged scale.
    slidBallNormalRenderer->setGLProgramState(sliderNormalProgram());
    slidBallNormalRenderer->setScale(ballNormalScaleX, ballNormalScaleY);
}

void Slider::showPressedState() {
    slidBallNormalRenderer->setGLProgramState(sliderNormalProgram());
    if (slidBallPressedTextureFile.empty()) {
        // The zoom is added to the scale and not multiplied: with a zoom of 0.1, a ball at scale 2
        // goes to 2.1. Starting from the stored normal scale keeps repeated presses from adding
        // up.
        slidBallNormalRenderer->setScale(ballNormalScaleX + zoomScale, ballNormalScaleY + zoomScale);
    } else {
        slidBallNormalRenderer->setVisible(false);
        slidBallPressedRenderer->setVisible(true);
        slidBallDisabledRenderer->setVisible(false);
    }
}

void Slider::showDisabledState() {
    if (slidBallDisabledTextureFile.empty()) {
        slidBallNormalRenderer->setGLProgramState(sliderGrayProgram());
    } else {
        slidBallNormalRenderer->setVisible(false);
        slidBallDisabledRenderer->setVisible(true);
    }
    // Undoes the enlargement of a press that had no picture of its own.
    slidBallNormalRenderer->setScale(ballNormalScaleX, ballNormalScaleY);
    slidBallPressedRenderer->setVisible(false);
}

void Slider::copyTypeProperties(const Widget* model) {
    const auto* slider = dynamic_cast<const Slider*>(model);
    if (slider == nullptr) {
        return;
    }
    // Copied before the slicing switch, which passes it on to ignoreSizeWhileSlicing.
    prevIgnoreSize = slider->prevIgnoreSize;
    setScale9Enabled(slider->scale9Enabled);
    loadBarTexture(slider->textureFile, slider->barTexType);
    loadProgressBarTexture(slider->progressBarTextureFile, slider->progressBarTexType);
    loadSlidBallTextureNormal(slider->slidBallNormalTextureFile, slider->ballNTexType);
    loadSlidBallTexturePressed(slider->slidBallPressedTextureFile, slider->ballPTexType);
    loadSlidBallTextureDisabled(slider->slidBallDisabledTextureFile, slider->ballDTexType);
    // The textures loaded above have left the fits pending, so what counts here is the stored
    // value; the next adaptRenderers places the ball and the fill from it.
    setPercent(slider->getPercent());
    eventCallback = slider->eventCallback;
    addEditorEventListener(slider->getEditorEventCallback());
}

}  // namespace mirel2d::ui
