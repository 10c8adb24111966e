#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {

class Touch;
enum class ResolutionPolicy : int32_t {
    EXACT_FIT = 0,
    NO_BORDER = 1,
    SHOW_ALL = 2,
    FIXED_HEIGHT = 3,
    FIXED_WIDTH = 4,
    UNKNOWN = 5,
};

using TouchId = intptr_t;

// The bits of the GL surface the toolkit would ask for; the engine makes the real context.
struct GLContextAttrs {
    int32_t redBits = 0;
    int32_t greenBits = 0;
    int32_t blueBits = 0;
    int32_t alphaBits = 0;
    int32_t depthBits = 0;
    int32_t stencilBits = 0;
};

// The window the UI is drawn into: its frame in pixels, the design resolution the UI is laid out
// in and the policy that maps one onto the other, and the entry of the platform's touches. The
// engine owns the real window: viewports and scissors go to the device layer.
class GLView : public Ref {
public:
    static GLContextAttrs getGLContextAttrs() { return contextAttrs; }
    static void setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs = attrs; }

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;
    virtual bool windowShouldClose() { return false; }
    virtual void pollEvents() {}
    virtual const Size& getFrameSize() const { return screenSize; }
    // Also resets the design resolution to the frame.
    virtual void setFrameSize(float width, float height);
    virtual void setFrameZoomFactor(float) {}
    virtual float getFrameZoomFactor() const { return 1.0f; }
    virtual int32_t getRetinaFactor() const { return 1; }
    virtual bool setContentScaleFactor(float) { return false; }
    virtual float getContentScaleFactor() const { return 1.0f; }
    virtual bool isRetinaDisplay() const { return false; }
    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    virtual const Size& getDesignResolutionSize() const { return designResolutionSize; }
    virtual void setViewPortInPoints(float x, float y, float width, float height);
    virtual void setScissorInPoints(float x, float y, float width, float height);
    virtual bool isScissorEnabled() { return false; }
    // From the last scissor box this view gave the device, in points.
    virtual Rect getScissorRect() const;
    virtual void setViewName(const std::string& name) { viewName = name; }
    // Each answers whether a listener stopped the touch event; ids are the platform's.
    virtual bool touchesBegan(int32_t count, const TouchId ids[], const float xs[], const float ys[],
                              const double pressures[], const double maxPressures[]);
    virtual bool touchesMoved(int32_t count, const TouchId ids[], const float xs[], const float ys[],
                              const double pressures[], const double maxPressures[]);
    virtual bool touchesEnded(int32_t count, const TouchId ids[], const float xs[], const float ys[],
                              const double pressures[], const double maxPressures[]);
    virtual bool touchesCancel(int32_t count, const TouchId ids[], const float xs[], const float ys[],
                               const double pressures[], const double maxPressures[]);

    const Rect& getViewPortRect() const { return viewportRect; }
    float getScaleX() const { return scaleX; }
    float getScaleY() const { return scaleY; }
    ResolutionPolicy getResolutionPolicy() const { return resolutionPolicy; }
    const std::string& getViewName() const { return viewName; }

protected:
    GLView() = default;
    void updateDesignResolutionSize();
    // The scissor box in whole pixels for a rectangle in points, with the extra pixel factor.
    void sendScissor(float x, float y, float width, float height, float factor);

    Size screenSize;
    Size designResolutionSize;
    Rect viewportRect;
    std::string viewName;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    ResolutionPolicy resolutionPolicy = ResolutionPolicy::EXACT_FIT;

private:
    // The touch's frame pixels in the design's points.
    void setTouchInView(Touch* touch, int32_t slot, float x, float y, double pressure, double maxPressure) const;
    bool endTouches(int32_t code, int32_t count, const TouchId ids[], const float xs[], const float ys[],
                    const double pressures[], const double maxPressures[]);

    Rect lastScissor;
    static GLContextAttrs contextAttrs;
};

// The one view of the program: it opens no window and keeps a frame zoom factor.
class GLViewImpl : public GLView {
public:
    static GLViewImpl* createWithRect(const std::string& name, const Rect& rect, float frameZoomFactor = 1.0f);

    void end() override;
    bool isOpenGLReady() override { return screenSize.width != 0.0f && screenSize.height != 0.0f; }
    void swapBuffers() override {}
    // Through the host's input method, when one is installed.
    void setIMEKeyboardState(bool open) override;
    void setFrameZoomFactor(float factor) override;
    float getFrameZoomFactor() const override { return frameZoomFactor; }
    int32_t getRetinaFactor() const override { return retinaFactor; }
    void setScissorInPoints(float x, float y, float width, float height) override;

protected:
    GLViewImpl() { viewName = "mirel2d"; }

private:
    int32_t retinaFactor = 1;
    float frameZoomFactor = 1.0f;
};

}  // namespace mirel2d
