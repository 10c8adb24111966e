// The layout's background image: a nine-slice sprite behind the children, centred on the layout.
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/deferred_texture_loader.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"

namespace mirel2d::ui {
namespace {

constexpr int32_t kBackGroundImageZ = -1;
constexpr int32_t kBackGroundImageTag = -1;

}  // namespace

// Shared set-up for a new sprite: slicing starts off and the sprite's middle sits on the layout's
// middle, so a 200 by 100 layout places it at (100, 50). It overwrites the pointer without looking
// at the old value, so callers check for null first.
void Layout::addBackGroundImage() {
    backGroundImage = Scale9Sprite::create();
    backGroundImage->setScale9Enabled(false);
    addProtectedChild(backGroundImage, kBackGroundImageZ, kBackGroundImageTag);
    backGroundImage->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
}

// Loads the image and brings the sprite in line with the stored settings. An empty name returns at
// once and leaves the present image as it is.
void Layout::setBackGroundImage(const std::string& file, TextureResType type) {
    if (file.empty()) {
        return;
    }
    if (backGroundImage == nullptr) {
        addBackGroundImage();
        backGroundImage->setScale9Enabled(backGroundScale9Enabled);
    }
    backGroundImageFileName = file;
    backGroundImageTexType = type;
    // Ends the unloaded state, so that a later unloadTexture acts again instead of returning
    // early.
    setUnloadTexture(false);
    if (type == TextureResType::LOCAL) {
        backGroundImage->initWithFile(file);
    } else {
        backGroundImage->initWithSpriteFrameName(file);
    }
    if (backGroundScale9Enabled) {
        backGroundImage->setPreferredSize(getContentSize());
    }
    backGroundImageTextureSize = backGroundImage->getContentSize();
    backGroundImage->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    // The colour and opacity setters only store their value while there is no sprite, so the
    // stored values are applied here.
    backGroundImage->setColor(backGroundImageColor);
    backGroundImage->setOpacity(backGroundImageOpacity);
}

void Layout::setBackGroundImage2(const std::string& file, TextureResType type) {
    setTextureDeferred(this, backGroundImageFileName, backGroundImageTexType, file, type, true,
                       [this](const std::string& name, TextureResType kind) { setBackGroundImage(name, kind); });
}

// Clears the file name too, which makes a later reloadTexture return at once. Colour, opacity, cap
// insets and the slicing flag are kept for the next image.
void Layout::removeBackGroundImage() {
    if (backGroundImage == nullptr) {
        return;
    }
    removeProtectedChild(backGroundImage, true);
    backGroundImage = nullptr;
    backGroundImageFileName.clear();
    backGroundImageTextureSize = Size::ZERO;
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    if (backGroundScale9Enabled == enabled) {
        return;
    }
    backGroundScale9Enabled = enabled;
    // Without an image the file name is empty, so the load returns early and the bare sprite just
    // carries the slicing state.
    if (backGroundImage == nullptr) {
        addBackGroundImage();
        setBackGroundImage(backGroundImageFileName, backGroundImageTexType);
    }
    backGroundImage->setScale9Enabled(enabled);
    // The setter forwards insets to the sprite only while slicing is on, so insets stored earlier
    // reach it at this point.
    setBackGroundImageCapInsets(backGroundImageCapInsets);
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets) {
    backGroundImageCapInsets = capInsets;
    if (backGroundScale9Enabled && backGroundImage != nullptr) {
        backGroundImage->setCapInsets(capInsets);
    }
}

void Layout::setBackGroundImageColor(const Color3B& color) {
    backGroundImageColor = color;
    if (backGroundImage != nullptr) {
        backGroundImage->setColor(color);
    }
}

void Layout::setBackGroundImageOpacity(uint8_t opacity) {
    backGroundImageOpacity = opacity;
    if (backGroundImage != nullptr) {
        backGroundImage->setOpacity(opacity);
    }
}

Node* Layout::getVirtualRenderer() {
    // An unloaded image has no sprite: the layout stands in for it.
    if (backGroundImage != nullptr && backGroundImage->getSprite() != nullptr) {
        return backGroundImage->getSprite();
    }
    return this;
}

void Layout::unloadTexture() {
    if (isUnloadTexture()) {
        return;
    }
    if (backGroundImage != nullptr) {
        backGroundImage->unloadSprite();
    }
    setUnloadTexture(true);
}

void Layout::reloadTexture() {
    if (backGroundImageFileName.empty()) {
        return;
    }
    // Only LOCAL names are looked up as files. If the file is gone the name is dropped, and later
    // reloads stop at the first check.
    if (backGroundImageTexType == TextureResType::LOCAL &&
        !FileUtils::getInstance()->isFileExist(backGroundImageFileName)) {
        backGroundImageFileName.clear();
        return;
    }
    if (backGroundScale9Enabled) {
        // Unloading switched slicing off: switching it on again rebuilds the renderer.
        backGroundScale9Enabled = false;
        // The flag was just cleared because the setter returns early when the value does not
        // change.
        setBackGroundImageScale9Enabled(true);
    }
    setBackGroundImage(backGroundImageFileName, backGroundImageTexType);
}

}  // namespace mirel2d::ui
