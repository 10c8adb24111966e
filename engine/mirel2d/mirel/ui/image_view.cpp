/*
 * Shows an image through one Scale9Sprite held as a protected child. Loading records the name and
 * type, measures the image and marks the renderer dirty; adaptRenderers later turns the widget's
 * size into a scale or a sliced size and centres the renderer. Unloading drops the sprite but
 * keeps the name, from which reloadTexture loads the image again and restores slicing and state.
 */
#include "engine/mirel2d/mirel/ui/image_view.h"

#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/deferred_texture_loader.h"
#include "engine/mirel2d/mirel/ui/helper.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"

namespace mirel2d::ui {
namespace {

constexpr int32_t kImageViewRendererZ = -1;
constexpr int32_t kImageViewRendererTag = -1;

}  // namespace

ImageView* ImageView::create() {
    return autoreleasedIfInitialised(new (std::nothrow) ImageView(), [](ImageView* view) { return view->init(); });
}

ImageView* ImageView::create(const std::string& file, TextureResType type) {
    return autoreleasedIfInitialised(new (std::nothrow) ImageView(),
                                     [&](ImageView* view) { return view->init(file, type); });
}

bool ImageView::init() {
    if (!Widget::init()) {
        return false;
    }
    imageTexType = TextureResType::LOCAL;
    return true;
}

bool ImageView::init(const std::string& file, TextureResType type) {
    if (!Widget::init()) {
        return false;
    }
    // The result is not checked: a view given an empty name still initialises, without an image.
    loadTexture(file, type);
    return true;
}

size_t ImageView::GetMemSize() const { return Widget::GetMemSize() + kOwnMemSize + textureFile.capacity(); }

Node* ImageView::createCloneInstance() const { return create(); }

void ImageView::createRenderers() {
    // The member is a plain pointer; the protected child list keeps the renderer alive. The
    // loading and drawing setters use it unchecked, so it must exist before they are called.
    imageRenderer = Scale9Sprite::create();
    imageRenderer->setScale9Enabled(false);
    addProtectedChild(imageRenderer, kImageViewRendererZ, kImageViewRendererTag);
}

// After an unload no texture shows, so the same name passes the check and loads again;
// reloadTexture depends on this.
bool ImageView::loadTexture(const std::string& file, TextureResType type) {
    // An empty name loads nothing, shown texture or not.
    if (file.empty() ||
        (Helper::showsTexture(imageRenderer) && file == textureFile && type == imageTexType && !isDelayLoadTexture())) {
        return false;
    }
    textureFile = file;
    imageTexType = type;
    // Clearing the mark lets a later unloadTexture work, since that returns early while it is set.
    setUnloadTexture(false);
    if (type == TextureResType::LOCAL) {
        imageRenderer->initWithFile(file);
    } else {
        imageRenderer->initWithSpriteFrameName(file);
    }
    // Measured before any scaling to the widget, because the later scale factors divide by this
    // size.
    imageTextureSize = imageRenderer->getContentSize();
    refreshDisplayedRGBA();
    fitContentSizeToTexture(imageTextureSize);
    imageRendererAdaptDirty = true;
    return true;
}

void ImageView::setTexture(const std::string& file, TextureResType type) {
    setTextureDeferred(this, textureFile, imageTexType, file, type, true,
                       [this](const std::string& name, TextureResType kind) { loadTexture(name, kind); });
}

// While slicing is on the call is dropped silently; without a sprite it is dropped with a warning.
void ImageView::setTextureRect(const Rect& rect) {
    if (scale9Enabled) {
        return;
    }
    Sprite* inner = imageRenderer->getSprite();
    if (inner == nullptr) {
        logWithLevel(0, "Warning!! you should load texture before set the texture's rect!");
        return;
    }
    inner->setTextureRect(rect);
}

void ImageView::setScale9Enabled(bool enabled) {
    if (scale9Enabled == enabled) {
        return;
    }
    scale9Enabled = enabled;
    imageRenderer->setScale9Enabled(enabled);
    ignoreSizeWhileSlicing(enabled, prevIgnoreSize);
    // Insets given while slicing was off were stored without reaching the renderer; setting them
    // again limits and applies them now.
    setCapInsets(capInsets);
    imageRendererAdaptDirty = true;
}

// While slicing is on, a request to ignore the size is refused and not remembered; a request to
// respect it goes through.
void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    if (!scale9Enabled || !ignore) {
        Widget::ignoreContentAdaptWithSize(ignore);
        prevIgnoreSize = ignore;
    }
}

void ImageView::setCapInsets(const Rect& insets) {
    capInsets = insets;
    if (!scale9Enabled || imageRenderer->getSprite() == nullptr) {
        return;
    }
    // The limited insets replace the stored ones, so getCapInsets reports what the renderer got.
    // The limit needs imageTextureSize, hence a loaded image.
    capInsets = Helper::restrictCapInsetRect(insets, imageTextureSize);
    imageRenderer->setCapInsets(capInsets);
}

void ImageView::setGLProgramState(GLProgramState* state) {
    Widget::setGLProgramState(state);
    imageRenderer->setGLProgramState(state);
}

void ImageView::setGLProgram(GLProgram* program) {
    Widget::setGLProgram(program);
    imageRenderer->setGLProgram(program);
}

void ImageView::resetGLProgram() { imageRenderer->resetGLProgram(); }

Node* ImageView::getVirtualRenderer() { return imageRenderer; }

void ImageView::handleSizeChanged() {
    Widget::handleSizeChanged();
    imageRendererAdaptDirty = true;
}

void ImageView::adaptRenderers() {
    if (imageRendererAdaptDirty) {
        imageTextureScaleChangedWithSize();
        imageRendererAdaptDirty = false;
    }
}

// Plain images are stretched: a 100 x 100 texture in a 200 x 50 view gets scales 2 and 0.5 and
// sits at (100, 25). Sliced ones take the size directly at scale 1, so their corners are not
// stretched.
void ImageView::imageTextureScaleChangedWithSize() {
    const Size& size = getContentSize();
    if (!isIgnoreContentAdaptWithSize()) {
        if (scale9Enabled) {
            imageRenderer->setPreferredSize(size);
            imageRenderer->setScale(1.0f);
        } else {
            // An empty texture size would divide by zero, so the scale stays 1 and the position is
            // left as it was.
            if (imageTextureSize.width <= 0.0f || imageTextureSize.height <= 0.0f) {
                imageRenderer->setScale(1.0f);
                return;
            }
            imageRenderer->setScaleX(size.width / imageTextureSize.width);
            imageRenderer->setScaleY(size.height / imageTextureSize.height);
        }
    } else if (!scale9Enabled) {
        imageRenderer->setScale(1.0f);
    }
    imageRenderer->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void ImageView::unloadTexture() {
    if (isUnloadTexture()) {
        return;
    }
    imageRenderer->unloadSprite();
    setUnloadTexture(true);
}

void ImageView::reloadTexture() {
    if (textureFile.empty()) {
        return;
    }
    if (imageTexType == TextureResType::LOCAL && !FileUtils::getInstance()->isFileExist(textureFile)) {
        // Forgetting the name of a missing local file makes later reloads stop at the empty check.
        // Sprite frame names are not checked this way.
        textureFile.clear();
        return;
    }
    // Fails when the image is still showing, so an unneeded reload neither rebuilds slicing nor
    // runs the callback.
    if (!loadTexture(textureFile, imageTexType)) {
        return;
    }
    if (scale9Enabled) {
        // Unloading switched the sprite's slicing off: switching it on again rebuilds it.
        scale9Enabled = false;
        // The setter ignores an unchanged value, which is why the flag was lowered first.
        setScale9Enabled(true);
    }
    if (imageRenderer->getState() != Scale9Sprite::State::NORMAL) {
        // The new image takes the look the old one had: a gray view stays gray.
        imageRenderer->setState(imageRenderer->getState());
    }
    // Runs last, so the callback sees the view with its slicing and state restored.
    if (reloadCallback) {
        reloadCallback(this);
    }
}

void ImageView::copyTypeProperties(const Widget* model) {
    const auto* view = dynamic_cast<const ImageView*>(model);
    if (view == nullptr) {
        return;
    }
    // Copied before the slicing switch, because setScale9Enabled passes this value on.
    prevIgnoreSize = view->prevIgnoreSize;
    setScale9Enabled(view->scale9Enabled);
    if (isLoadTexture()) {
        loadTexture(view->textureFile, view->imageTexType);
    } else {
        setTexture(view->textureFile, view->imageTexType);
    }
    // Comes after the load because the insets are limited against the loaded texture's size.
    setCapInsets(view->capInsets);
}

}  // namespace mirel2d::ui
