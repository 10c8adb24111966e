/*
 * Maps the design resolution the UI is laid out in onto the frame's pixels, and sends viewports
 * and scissor boxes to the device in those pixels. The frame size has to be set first; setting the
 * design resolution then derives the two scales and the viewport rectangle, which the
 * visible-area, scissor and touch conversions all read. The concrete view adds a frame zoom factor
 * and forwards keyboard requests to the input method provider.
 */
#include "engine/mirel2d/mirel/nodes/gl_view.h"

#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/base/ime_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"

namespace mirel2d {

namespace {

constexpr float kZoomEpsilon = 1.1920929e-07f;

}  // namespace

GLContextAttrs GLView::contextAttrs;

// Scales and viewport rectangle keep their old values here, so setDesignResolutionSize has to
// follow before conversions match the new frame.
void GLView::setFrameSize(float width, float height) {
    screenSize = Size(width, height);
    designResolutionSize = screenSize;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width == 0.0f || height == 0.0f) {
        return;
    }
    designResolutionSize = Size(width, height);
    resolutionPolicy = policy;
    updateDesignResolutionSize();
}

// Starts from one scale per axis, and the policy then decides whether they are made equal. With a
// 1920x1080 frame and a 960x640 design the raw scales are 2 and 1.6875. NO_BORDER takes 2 and
// overflows the frame vertically, SHOW_ALL takes 1.6875 and leaves side bars, and EXACT_FIT falls
// to the default and keeps both, stretching the picture.
void GLView::updateDesignResolutionSize() {
    if (screenSize.width <= 0.0f || screenSize.height <= 0.0f || designResolutionSize.width <= 0.0f ||
        designResolutionSize.height <= 0.0f) {
        return;
    }
    scaleX = screenSize.width / designResolutionSize.width;
    scaleY = screenSize.height / designResolutionSize.height;
    switch (resolutionPolicy) {
        case ResolutionPolicy::NO_BORDER:
            scaleX = scaleY = std::max(scaleX, scaleY);
            break;
        case ResolutionPolicy::SHOW_ALL:
            scaleX = scaleY = std::min(scaleX, scaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            scaleX = scaleY;
            // The design width gives way so that the frame is filled: 1920 / 1.6875 is 1137.8,
            // rounded up to 1138 so no uncovered strip remains at the edge.
            designResolutionSize.width = std::ceil(screenSize.width / scaleX);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            scaleY = scaleX;
            designResolutionSize.height = std::ceil(screenSize.height / scaleY);
            break;
        default:
            break;
    }
    float viewWidth = designResolutionSize.width * scaleX;
    float viewHeight = designResolutionSize.height * scaleY;
    // Centred in the frame, so the origin is negative when the scaled design is larger: NO_BORDER
    // above gives a 1920x1280 view at y = -100.
    viewportRect =
        Rect((screenSize.width - viewWidth) / 2.0f, (screenSize.height - viewHeight) / 2.0f, viewWidth, viewHeight);
    Director* director = Director::getInstance();
    // Passes on the design size as adjusted by the policy, so this has to stay after the switch.
    director->setWinSize(designResolutionSize);
    director->createStatsLabel();
    director->setGLDefaultValues();
}

Size GLView::getVisibleSize() const {
    if (resolutionPolicy == ResolutionPolicy::NO_BORDER) {
        return Size(screenSize.width / scaleX, screenSize.height / scaleY);
    }
    return designResolutionSize;
}

// Only NO_BORDER crops the design. In the 960x640 example 540 points of height are visible, so the
// visible area starts at y = (640 - 540) / 2 = 50.
Vec2 GLView::getVisibleOrigin() const {
    if (resolutionPolicy == ResolutionPolicy::NO_BORDER) {
        return Vec2((designResolutionSize.width - screenSize.width / scaleX) * 0.5f,
                    (designResolutionSize.height - screenSize.height / scaleY) * 0.5f);
    }
    return Vec2();
}

Rect GLView::getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }

// The arguments are ignored: the device viewport covers the whole frame whatever rectangle is
// asked for.
void GLView::setViewPortInPoints(float, float, float, float) {
    if (hal::Renderer* device = hal::getRenderer(); device != nullptr) {
        device->setViewport(0, 0, static_cast<int32_t>(screenSize.width), static_cast<int32_t>(screenSize.height));
    }
}

void GLView::setScissorInPoints(float x, float y, float width, float height) { sendScissor(x, y, width, height, 1.0f); }

void GLView::sendScissor(float x, float y, float width, float height, float factor) {
    // The casts drop fractions, so the box sits on whole pixels: x = 10 at scale 1.6875 with a
    // viewport origin of 150 gives 166.875, stored as 166. The box is remembered even when there
    // is no device, which keeps getScissorRect answering.
    lastScissor = Rect(static_cast<float>(static_cast<int32_t>(x * scaleX * factor + viewportRect.origin.x * factor)),
                       static_cast<float>(static_cast<int32_t>(y * scaleY * factor + viewportRect.origin.y * factor)),
                       static_cast<float>(static_cast<int32_t>(width * scaleX * factor)),
                       static_cast<float>(static_cast<int32_t>(height * scaleY * factor)));
    if (hal::Renderer* device = hal::getRenderer(); device != nullptr) {
        device->setScissor(static_cast<int32_t>(lastScissor.origin.x), static_cast<int32_t>(lastScissor.origin.y),
                           static_cast<int32_t>(lastScissor.size.width), static_cast<int32_t>(lastScissor.size.height));
    }
}

Rect GLView::getScissorRect() const {
    return Rect((lastScissor.origin.x - viewportRect.origin.x) / scaleX,
                (lastScissor.origin.y - viewportRect.origin.y) / scaleY, lastScissor.size.width / scaleX,
                lastScissor.size.height / scaleY);
}

// The rectangle is not used, so the frame size still has to be given through setFrameSize before
// isOpenGLReady can answer true. The view comes back autoreleased, and a caller that keeps it must
// retain it.
GLViewImpl* GLViewImpl::createWithRect(const std::string& name, const Rect&, float frameZoomFactor) {
    auto* view = new (std::nothrow) GLViewImpl();
    if (view == nullptr) {
        return nullptr;
    }
    view->setViewName(name);
    view->setFrameZoomFactor(frameZoomFactor);
    view->autorelease();
    return view;
}

// Gives up one reference, which may destroy the view, so it must not be used afterwards unless
// another reference is held.
void GLViewImpl::end() { release(); }

void GLViewImpl::setIMEKeyboardState(bool open) {
    IMEProvider* provider = IMEProvider::getInstance();
    if (provider == nullptr) {
        return;
    }
    if (open) {
        provider->openKeyboard();
    } else {
        provider->closeKeyboard();
    }
}

void GLViewImpl::setFrameZoomFactor(float factor) {
    if (std::fabs(frameZoomFactor - factor) < kZoomEpsilon) {
        return;
    }
    frameZoomFactor = factor;
}

void GLViewImpl::setScissorInPoints(float x, float y, float width, float height) {
    sendScissor(x, y, width, height, static_cast<float>(retinaFactor) * frameZoomFactor);
}

}  // namespace mirel2d
