/*
 * Declares a widget that turns a position along a bar into a percentage and reports it through one
 * stored callback. The bar and the fill are two Scale9Sprite renderers, each with its own texture
 * size, cap insets, texture type and adapt flag, while the ball has a sprite each for normal,
 * pressed and disabled. Widget drives the class through the protected overrides, which create,
 * adapt and copy the renderers and show the touch states.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d {
// Only pointers to it appear below, so the name is enough here; calling a method on a returned
// pointer needs the full header.
class Sprite;
}  // namespace mirel2d

namespace mirel2d::ui {

class Scale9Sprite;

// A horizontal bar with a progress fill and a ball dragged along it; its value is a percentage
// 0..100 (not rounded). Only the ball takes touches; a drag then follows the finger anywhere.
class Slider : public Widget {
public:
    // The callback's second argument, so one function can tell a changing value from the release
    // that ends a drag.
    enum class EventType : int32_t { ON_PERCENTAGE_CHANGED = 0, ON_TOUCH_RELEASED = 1 };
    using ccSliderCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    // The readers' factory.
    static Ref* createInstance() { return create(); }
    // One type covers both textures. If the bar and the ball come from different kinds of source,
    // use the separate loaders, which take a type each.
    static Slider* create(const std::string& barTexture, const std::string& ballTexture,
                          TextureResType type = TextureResType::LOCAL);

    std::string getDescription() const override { return "Slider"; }
    bool init() override;

    // An empty name changes nothing.
    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // All three names share one type; the single loaders below allow a different one for each
    // state.
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                              TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsBarRenderer(const Rect& capInsets);
    // Returns a reference to the member, so it follows later changes and must not outlive the
    // slider; copy it to keep a value.
    const Rect& getCapInsetsBarRenderer() const { return capInsetsBarRenderer; }
    void setCapInsetProgressBarRebderer(const Rect& capInsets);
    const Rect& getCapInsetsProgressBarRebderer() const { return capInsetsProgressBarRenderer; }

    // Clamped to 0..100; no event is sent.
    void setPercent(float percent);
    float getPercent() const { return percent; }
    // Only stores the value: no renderer is touched here, so the call by itself does not rescale a
    // ball already on screen.
    void setZoomScale(float scale) { zoomScale = scale; }
    float getZoomScale() const { return zoomScale; }
    // There is room for one callback: a second call replaces the first, and an empty function
    // removes it. Anything it captures by pointer has to live as long as it stays set.
    void addEventListener(const ccSliderCallback& callback) { eventCallback = callback; }

    bool hitTest(const Vec2& point) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override { return barTextureSize; }

    // The percentage at x along the bar, not clamped; 0 for a bar without length.
    float percentAtBallX(float x) const;
    // The renderer getters hand out the slider's own nodes without giving up ownership, and the
    // pointers are null until the renderers exist.
    Scale9Sprite* getBarRenderer() const { return barRenderer; }
    Scale9Sprite* getProgressBarRenderer() const { return progressBarRenderer; }
    Sprite* getSlidBallNormalRenderer() const { return slidBallNormalRenderer; }
    Sprite* getSlidBallPressedRenderer() const { return slidBallPressedRenderer; }
    Sprite* getSlidBallDisabledRenderer() const { return slidBallDisabledRenderer; }
    Node* getSlidBallRenderer() const { return slidBallRenderer; }

protected:
    // Protected, so outside code obtains a slider through create() and not with a plain new.
    Slider();

    Node* createCloneInstance() const override;
    void handleSizeChanged() override;
    void createRenderers() override;
    void showNormalState() override;
    void showPressedState() override;
    void showDisabledState() override;
    void adaptRenderers() override;
    void copyTypeProperties(const Widget* model) override;

private:
    void dispatchPercentChanged();
    void fitBar();
    void fitProgressBar();
    // The sprite is a parameter, so the same routine can serve the ball of each state.
    void loadBall(Sprite* ball, const std::string& name, TextureResType type);

    Scale9Sprite* barRenderer = nullptr;
    Scale9Sprite* progressBarRenderer = nullptr;
    Size barTextureSize;
    Size progressBarTextureSize;
    Sprite* slidBallNormalRenderer = nullptr;
    Sprite* slidBallPressedRenderer = nullptr;
    Sprite* slidBallDisabledRenderer = nullptr;
    Node* slidBallRenderer = nullptr;
    // Starts at zero, the length for which percentAtBallX answers 0 because there is nothing to
    // divide by.
    float barLength = 0.0f;
    float percent = 0.0f;
    bool scale9Enabled = false;
    bool prevIgnoreSize = true;
    float zoomScale = 0.1f;
    float ballNormalScaleX = 1.0f;
    float ballNormalScaleY = 1.0f;
    std::string textureFile;
    std::string progressBarTextureFile;
    std::string slidBallNormalTextureFile;
    std::string slidBallPressedTextureFile;
    std::string slidBallDisabledTextureFile;
    Rect capInsetsBarRenderer;
    Rect capInsetsProgressBarRenderer;
    ccSliderCallback eventCallback;
    TextureResType barTexType = TextureResType::LOCAL;
    TextureResType progressBarTexType = TextureResType::LOCAL;
    TextureResType ballNTexType = TextureResType::LOCAL;
    TextureResType ballPTexType = TextureResType::LOCAL;
    TextureResType ballDTexType = TextureResType::LOCAL;
    // Two flags, so the bar and the fill can be marked for fitting separately. Both start set, so
    // the first adaptation finds work to do.
    bool barRendererAdaptDirty = true;
    bool progressBarRendererAdaptDirty = true;
};

}  // namespace mirel2d::ui
