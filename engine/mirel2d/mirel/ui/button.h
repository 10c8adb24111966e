#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d {
class Label;
}  // namespace mirel2d

namespace mirel2d::ui {

class Scale9Sprite;

// A widget with an image per state (normal, pressed, disabled), each a nine-slice sprite, and a
// title label. It shows its state's image, can zoom while pressed and keeps a title colour and
// outline per state.
class Button : public Widget {
public:
    enum class FontType : int32_t { SYSTEM = 0, TTF = 1 };
    // The three looks, in the order they load.
    enum Look : size_t { NORMAL_LOOK = 0, PRESSED_LOOK, DISABLED_LOOK, kLookCount };
    struct TitleFormat {
        Color4B textColor;
        Color4B outlineColor;
        int8_t outlineSize = 0;
    };

    static constexpr size_t kOwnMemSize = 280;

    static Button* create();
    // The readers' factory.
    static Ref* createInstance() { return create(); }
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType type = TextureResType::LOCAL);
    ~Button() override;

    std::string getDescription() const override { return "Button"; }
    size_t GetMemSize() const override;
    bool init() override;
    virtual bool init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                      TextureResType type);

    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    // Load now when the texture is available, else hand the button to the deferred loader.
    void setTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void setTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void setTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFilenameNormal() const { return fileNames[NORMAL_LOOK]; }
    const std::string& getTextureFilenamePressed() const { return fileNames[PRESSED_LOOK]; }
    const std::string& getTextureFilenameDisabled() const { return fileNames[DISABLED_LOOK]; }

    virtual void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsNormalRenderer(const Rect& capInsets) { setLookCapInsets(NORMAL_LOOK, capInsets); }
    void setCapInsetsPressedRenderer(const Rect& capInsets) { setLookCapInsets(PRESSED_LOOK, capInsets); }
    void setCapInsetsDisabledRenderer(const Rect& capInsets) { setLookCapInsets(DISABLED_LOOK, capInsets); }
    const Rect& getCapInsetsNormalRenderer() const { return capInsets[NORMAL_LOOK]; }
    const Rect& getCapInsetsPressedRenderer() const { return capInsets[PRESSED_LOOK]; }
    const Rect& getCapInsetsDisabledRenderer() const { return capInsets[DISABLED_LOOK]; }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return static_cast<float>(titleFontSize); }
    // An empty name only logs.
    void setTitleFontName(const std::string& name);
    const std::string& getTitleFontName() const { return titleFontName; }
    FontType getTitleFontType() const { return fontType; }
    void setTitleTextFontNameAndSize(const std::string& text, const std::string& name, float size);
    // Take effect at the next change to their look.
    void setTitleFontFormatNormal(const Color4B& text, const Color4B& outline, int8_t outlineSize);
    void setTitleFontFormatPressed(const Color4B& text, const Color4B& outline, int8_t outlineSize);
    void setTitleFontFormatDisabled(const Color4B& text, const Color4B& outline, int8_t outlineSize);
    Label* getTitleRenderer() const { return titleRenderer; }

    void setPressedActionEnabled(bool enabled) { pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return pressedActionEnabled; }
    void setZoomScale(float scale) { zoomScale = scale; }
    float getZoomScale() const { return zoomScale; }

    Node* getNormalImage() { return getVirtualRenderer(); }
    Scale9Sprite* getRenderer(Look look) const { return renderers[look]; }
    const std::string& getUserDataStr() const { return userDataStr; }
    void setUserDataStr(const std::string& value) { userDataStr = value; }
    virtual Size getLoadedNormalSize() const { return textureSizes[NORMAL_LOOK]; }
    // Per axis, the larger of the title's and the normal image's size.
    virtual Size getNormalTitleUnionSize() const;

    void ignoreContentAdaptWithSize(bool ignore) override;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    bool isSupportReloadTexture() const override { return true; }
    void unloadTexture() override;
    void reloadTexture() override;

protected:
    Button();

    Node* createCloneInstance() const override;
    void handleSizeChanged() override;
    void createRenderers() override;
    void showNormalState() override;
    void showPressedState() override;
    void showDisabledState() override;
    void adaptRenderers() override;
    void copyTypeProperties(const Widget* model) override;

private:
    void loadLook(Look look, const std::string& file, TextureResType type);
    void setLookTexture(Look look, const std::string& file, TextureResType type);
    void setLookCapInsets(Look look, const Rect& capInsets);
    void adaptLook(Look look);
    void applyTitleFormat(Look look);
    void applyTitleFont(const std::string& name, int32_t size);
    void keepButtonChildrenUnscaled();
    void refreshContentSize();

    std::array<Scale9Sprite*, kLookCount> renderers{};
    Label* titleRenderer = nullptr;
    std::array<std::unique_ptr<TitleFormat>, kLookCount> titleFormats;
    float zoomScale = -0.1f;
    std::array<std::string, kLookCount> fileNames;
    bool prevIgnoreSize = true;
    bool scale9Enabled = false;
    std::array<Rect, kLookCount> capInsets;
    std::array<TextureResType, kLookCount> textureTypes{};
    std::array<Size, kLookCount> textureSizes;
    bool pressedActionEnabled = false;
    // The scales fitting the normal and pressed images to the content size.
    std::array<Vec2, kLookCount> textureScales;
    std::array<bool, kLookCount> textureLoaded{};
    std::array<bool, kLookCount> adaptDirty{};
    std::string titleFontName;
    std::string userDataStr;
    int32_t titleFontSize = 10;
    FontType fontType = FontType::SYSTEM;
};

}  // namespace mirel2d::ui
