#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d {
class Sprite;
}  // namespace mirel2d

namespace mirel2d::ui {

// A two-state box drawn with five sprites: the background, the background while pressed, the
// cross, and the disabled background and cross. A click toggles the selection and reports it.
class CheckBox : public Widget {
public:
    enum class EventType : int32_t { SELECTED = 0, UNSELECTED = 1 };
    // The five images, in the order they load.
    enum Image : size_t {
        BACKGROUND = 0,
        BACKGROUND_SELECTED,
        FRONT_CROSS,
        BACKGROUND_DISABLED,
        FRONT_CROSS_DISABLED,
        kImageCount
    };
    using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

    static constexpr size_t kOwnMemSize = 240;

    static CheckBox* create();
    // The readers' factory.
    static Ref* createInstance() { return create(); }
    static CheckBox* create(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType type = TextureResType::LOCAL);
    static CheckBox* create(const std::string& backGround, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);

    std::string getDescription() const override { return "CheckBox"; }
    size_t GetMemSize() const override;
    bool init() override;
    virtual bool init(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
                      const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                      TextureResType type);

    void loadTextures(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
                      const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);

    void setSelected(bool selected);
    bool isSelected() const { return selected; }
    void addEventListener(const ccCheckBoxCallback& callback) { checkBoxCallback = callback; }
    void setZoomScale(float scale) { zoomScale = scale; }
    float getZoomScale() const { return zoomScale; }

    void releaseUpEvent() override;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    void unloadTexture() override;
    void reloadTexture() override;
    Sprite* getRenderer(Image image) const { return renderers[image]; }
    const std::string& getFileName(Image image) const { return fileNames[image]; }

protected:
    CheckBox();

    Node* createCloneInstance() const override;
    void handleSizeChanged() override;
    void createRenderers() override;
    void showNormalState() override;
    void showPressedState() override;
    void showDisabledState() override;
    void adaptRenderers() override;
    void copyTypeProperties(const Widget* model) override;

private:
    void loadImage(Image image, const std::string& file, TextureResType type);
    void adaptImage(Image image);
    void dispatchSelectEvent(EventType type);

    std::array<Sprite*, kImageCount> renderers{};
    bool selected = true;
    ccCheckBoxCallback checkBoxCallback;
    std::array<TextureResType, kImageCount> textureTypes{};
    float zoomScale = 0.1f;
    float backGroundScaleX = 1.0f;
    float backGroundScaleY = 1.0f;
    std::array<std::string, kImageCount> fileNames;
    std::array<bool, kImageCount> adaptDirty{};
    // Whether each sprite shows its image (a sprite without one still draws a blank texture).
    std::array<bool, kImageCount> shown{};
};

}  // namespace mirel2d::ui
