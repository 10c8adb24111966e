#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/mirel2d/mirel/actions/percent_bar.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d::ui {

class Scale9Sprite;

// A progress bar: one image shown cut to a percent 0..100, filling from the left, from the
// right or from the bottom upward. Without slicing the image's texture rectangle is cut; with
// it the nine-slice sprite takes the filled length as its preferred size.
class LoadingBar : public Widget, public PercentBar {
public:
    enum class Direction : int32_t { LEFT = 0, RIGHT = 1, UPWARD = 2 };
    using ccLoadingBarCallback = std::function<void(LoadingBar*, float)>;

    static LoadingBar* create();
    // The readers' factory.
    static Ref* createInstance() { return create(); }
    static LoadingBar* create(const std::string& textureName, float percentage = 0.0f);
    static LoadingBar* create(const std::string& textureName, TextureResType type, float percentage = 0.0f);

    std::string getDescription() const override { return "LoadingBar"; }

    // Clamped to 0..100; a changed value is stored and, while the bar has a length, shown.
    void setPercent(float percent) override;
    float getPercent() const override { return percent; }
    bool isDrivenByProgressActions() const override;
    // Called with the bar and its percent before each change is shown.
    void addPercentChangedCallback(const ccLoadingBarCallback& callback) { percentChangedCallback = callback; }

    void setDirection(Direction direction);
    Direction getDirection() const { return direction; }
    // An empty name changes nothing.
    void loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    // Loads now when the texture is available, else hands the bar to the deferred loader.
    void setTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return textureFile; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets; }

    // With slicing on, ignoring the size is refused.
    void ignoreContentAdaptWithSize(bool ignore) override;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override { return barRendererTextureSize; }
    bool isSupportReloadTexture() const override { return true; }
    void unloadTexture() override;
    void reloadTexture() override;
    Scale9Sprite* getBarRenderer() const { return barRenderer; }
    float getTotalLength() const { return totalLength; }

protected:
    LoadingBar() = default;

    Node* createCloneInstance() const override;
    void handleSizeChanged() override;
    void createRenderers() override;
    void adaptRenderers() override;
    void copyTypeProperties(const Widget* model) override;

private:
    void setupDirection(bool place);
    void updateProgressBar();
    void barRendererScaleChangedWithSize();

    Direction direction = Direction::LEFT;
    float percent = 100.0f;
    float totalLength = 0.0f;
    Scale9Sprite* barRenderer = nullptr;
    TextureResType renderBarTexType = TextureResType::LOCAL;
    Size barRendererTextureSize;
    bool scale9Enabled = false;
    bool prevIgnoreSize = true;
    Rect capInsets;
    Rect textureRect;
    std::string textureFile;
    bool barRendererAdaptDirty = true;
    ccLoadingBarCallback percentChangedCallback;
};

}  // namespace mirel2d::ui
