#pragma once

#include <functional>
#include <string>

#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d {
class GLProgram;
class GLProgramState;
}  // namespace mirel2d

namespace mirel2d::ui {

class Scale9Sprite;

// One image, plain or nine-sliced, sized by its texture or by the widget's size. Textures load
// at once or through the deferred loader, and come back after an unload with a callback.
class ImageView : public Widget {
public:
    using ccReloadCallback = std::function<void(Ref*)>;

    static ImageView* create();
    // The readers' factory.
    static Ref* createInstance() { return create(); }
    static ImageView* create(const std::string& file, TextureResType type = TextureResType::LOCAL);

    std::string getDescription() const override { return "ImageView"; }
    size_t GetMemSize() const override;
    bool init() override;
    virtual bool init(const std::string& file, TextureResType type);

    // False, changing nothing, when the image already shows and the name is empty or unchanged
    // (unless the view waits in the deferred loader).
    bool loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    // Loads now when the texture is available, else hands the view to the deferred loader.
    void setTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFilename() const { return textureFile; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets; }
    // Only without slicing, and only once an image is loaded.
    void setTextureRect(const Rect& rect);
    void addReloadCallback(const ccReloadCallback& callback) { reloadCallback = callback; }

    void setGLProgramState(GLProgramState* state) override;
    void setGLProgram(GLProgram* program) override;
    virtual void resetGLProgram();
    void ignoreContentAdaptWithSize(bool ignore) override;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override { return imageTextureSize; }
    bool isSupportReloadTexture() const override { return true; }
    void unloadTexture() override;
    void reloadTexture() override;
    Scale9Sprite* getImageRenderer() const { return imageRenderer; }

    static constexpr size_t kOwnMemSize = 104;

protected:
    ImageView() = default;

    Node* createCloneInstance() const override;
    void handleSizeChanged() override;
    void createRenderers() override;
    void adaptRenderers() override;
    void copyTypeProperties(const Widget* model) override;

private:
    void imageTextureScaleChangedWithSize();

    ccReloadCallback reloadCallback;
    bool scale9Enabled = false;
    bool prevIgnoreSize = true;
    Rect capInsets;
    Scale9Sprite* imageRenderer = nullptr;
    std::string textureFile;
    TextureResType imageTexType = TextureResType::LOCAL;
    Size imageTextureSize;
    bool imageRendererAdaptDirty = true;
};

}  // namespace mirel2d::ui
