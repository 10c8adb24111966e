/*
 * Builds a button from three Scale9Sprite images (normal, pressed, disabled), indexed by look, and
 * a title label. Loading a look records its file, type and size and marks it dirty; adaptRenderers
 * later fits the dirty looks to the content size and records the scales of the normal and pressed
 * ones. The show methods choose the visible image and start from those scales to zoom or to undo a
 * zoom. A new title or normal image can in turn resize the button, which marks the looks dirty
 * again. The renderers must exist before a look is loaded or shown.
 */
#include "engine/mirel2d/mirel/ui/button.h"

#include <algorithm>
#include <new>

#include "engine/mirel2d/mirel/actions/action_scale_skew.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/deferred_texture_loader.h"
#include "engine/mirel2d/mirel/ui/helper.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"

namespace mirel2d::ui {
namespace {

// The title's order is one above the images', so it is drawn over whichever of them is visible.
constexpr int32_t kButtonImageZ = -2;
constexpr int32_t kButtonTitleZ = -1;
constexpr int32_t kButtonRendererTag = -1;
constexpr float kZoomActionTime = 0.05f;
// Children named so keep their size while the button zooms.
constexpr const char* kUnscaledChildSuffix = "(btn)";

void scaleNode(Node* node, const Vec2& scale) { node->setScale(scale.x, scale.y); }

}  // namespace

Button::Button() {
    // With each look dirty from the start, the first adaptRenderers fits all of them; until then
    // the recorded scale of 1 stands in for the show methods.
    adaptDirty.fill(true);
    textureScales.fill(Vec2(1.0f, 1.0f));
    titleFontName = Label::getDefaultFont();
}

Button::~Button() = default;

Button* Button::create() {
    return autoreleasedIfInitialised(new (std::nothrow) Button(), [](Button* button) { return button->init(); });
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType type) {
    return autoreleasedIfInitialised(new (std::nothrow) Button(), [&](Button* button) {
        return button->init(normalImage, selectedImage, disableImage, type);
    });
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                  TextureResType type) {
    // Runs the plain init first, since loadLook uses the renderers without a null check.
    if (!init()) {
        return false;
    }
    loadTextures(normalImage, selectedImage, disableImage, type);
    return true;
}

size_t Button::GetMemSize() const {
    // Strings count with their capacity, the memory they reserve, not their length. The renderers'
    // own memory is not added here.
    size_t size = Widget::GetMemSize() + kOwnMemSize + titleFontName.capacity();
    for (const std::string& name : fileNames) {
        size += name.capacity();
    }
    return size;
}

Node* Button::createCloneInstance() const { return create(); }

void Button::createRenderers() {
    for (Scale9Sprite*& renderer : renderers) {
        renderer = Scale9Sprite::create();
        renderer->setScale9Enabled(false);
    }
    titleRenderer = Label::create();
    titleRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    for (Scale9Sprite* renderer : renderers) {
        addProtectedChild(renderer, kButtonImageZ, kButtonRendererTag);
    }
    addProtectedChild(titleRenderer, kButtonTitleZ, kButtonRendererTag);
    // Comes last because it sets the font on the title and may then measure both the title and the
    // normal image. It gives the new label the font name the constructor stored.
    setTitleFontName(titleFontName);
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(selected, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& file, TextureResType type) { loadLook(NORMAL_LOOK, file, type); }

void Button::loadTexturePressed(const std::string& file, TextureResType type) { loadLook(PRESSED_LOOK, file, type); }

void Button::loadTextureDisabled(const std::string& file, TextureResType type) { loadLook(DISABLED_LOOK, file, type); }

// The one path by which a look gets its image, at once or deferred. It returns early when the same
// file of the same type is already showing and no delayed load is on, so repeated calls cost
// little.
void Button::loadLook(Look look, const std::string& file, TextureResType type) {
    Scale9Sprite* renderer = renderers[look];
    // An empty name loads nothing, shown texture or not: a button made without a pressed image
    // must not count one as loaded.
    if (file.empty() || (Helper::showsTexture(renderer) && file == fileNames[look] && type == textureTypes[look] &&
                         !isDelayLoadTexture())) {
        return;
    }
    // Name and type are kept for later: unloadTexture leaves them alone, and reloadTexture and
    // copyTypeProperties load from them again.
    fileNames[look] = file;
    textureTypes[look] = type;
    setUnloadTexture(false);
    if (type == TextureResType::LOCAL) {
        renderer->initWithFile(file);
    } else {
        renderer->initWithSpriteFrameName(file);
    }
    // The image's own size, taken before any fitting; adaptLook divides by it and setLookCapInsets
    // limits the insets to it.
    textureSizes[look] = renderer->getContentSize();
    refreshDisplayedRGBA();
    // Only the normal image can size the button; the others are fitted to whatever size it has.
    // With unified size on, a sliced button keeps its size, and an unsliced one takes the larger
    // of title and image.
    if (look == NORMAL_LOOK) {
        if (!isUnifySizeEnabled()) {
            fitContentSizeToTexture(textureSizes[NORMAL_LOOK]);
        } else if (!scale9Enabled) {
            fitContentSizeToTexture(getNormalTitleUnionSize());
        }
    }
    textureLoaded[look] = true;
    // Only marked here: the content size may change again before adaptRenderers runs, and the
    // fitting is then done once.
    adaptDirty[look] = true;
}

void Button::setTextureNormal(const std::string& file, TextureResType type) { setLookTexture(NORMAL_LOOK, file, type); }

void Button::setTexturePressed(const std::string& file, TextureResType type) {
    setLookTexture(PRESSED_LOOK, file, type);
}

void Button::setTextureDisabled(const std::string& file, TextureResType type) {
    setLookTexture(DISABLED_LOOK, file, type);
}

// The deferred route to loadLook: the function passed on takes the name and type it is to load,
// and holds this button by plain pointer.
void Button::setLookTexture(Look look, const std::string& file, TextureResType type) {
    setTextureDeferred(this, fileNames[look], textureTypes[look], file, type, look == NORMAL_LOOK,
                       [this, look](const std::string& name, TextureResType kind) { loadLook(look, name, kind); });
}

void Button::setCapInsets(const Rect& insets) {
    for (size_t look = 0; look < kLookCount; ++look) {
        setLookCapInsets(static_cast<Look>(look), insets);
    }
}

void Button::setLookCapInsets(Look look, const Rect& insets) {
    // Stored even when they cannot be applied yet: setScale9Enabled passes the stored insets in
    // again once slicing is on. When they are applied, the limited insets replace these.
    capInsets[look] = insets;
    if (!scale9Enabled || renderers[look]->getSprite() == nullptr) {
        return;
    }
    capInsets[look] = Helper::restrictCapInsetRect(insets, textureSizes[look]);
    renderers[look]->setCapInsets(capInsets[look]);
}

void Button::setScale9Enabled(bool enabled) {
    if (scale9Enabled == enabled) {
        return;
    }
    // Set before the insets are passed in again below, because setLookCapInsets only stores them
    // while this is false.
    scale9Enabled = enabled;
    for (Scale9Sprite* renderer : renderers) {
        renderer->setScale9Enabled(enabled);
    }
    ignoreSizeWhileSlicing(enabled, prevIgnoreSize);
    for (size_t look = 0; look < kLookCount; ++look) {
        setLookCapInsets(static_cast<Look>(look), capInsets[look]);
    }
    setBrightStyle(BrightStyle::NONE);
    setBright(isBright());
    adaptDirty.fill(true);
}

// With unified size on, the argument has no effect and the size is just worked out again.
// Otherwise a sliced button refuses true, since its image is stretched to the content size instead
// of setting it; the refused value is not remembered in prevIgnoreSize either.
void Button::ignoreContentAdaptWithSize(bool ignore) {
    if (isUnifySizeEnabled()) {
        refreshContentSize();
        return;
    }
    if (!scale9Enabled || !ignore) {
        Widget::ignoreContentAdaptWithSize(ignore);
        prevIgnoreSize = ignore;
    }
}

void Button::refreshContentSize() {
    if (!isUnifySizeEnabled()) {
        if (isIgnoreContentAdaptWithSize()) {
            setContentSize(getVirtualRendererSize());
        }
        return;
    }
    // Goes straight to the Node version, past the setters of the classes between, so
    // handleSizeChanged has to be called by hand to centre the title and mark the looks dirty.
    Node::setContentSize(scale9Enabled ? getCustomSize() : getNormalTitleUnionSize());
    handleSizeChanged();
}

Size Button::getNormalTitleUnionSize() const {
    const Size title = titleRenderer != nullptr ? titleRenderer->getContentSize() : Size::ZERO;
    const Size image = renderers[NORMAL_LOOK] != nullptr ? renderers[NORMAL_LOOK]->getContentSize() : Size::ZERO;
    // Width and height are chosen separately: a title of 80 x 20 over an image of 60 x 40 gives 80
    // x 40.
    return Size(std::max(title.width, image.width), std::max(title.height, image.height));
}

Size Button::getVirtualRendererSize() const {
    if (isUnifySizeEnabled()) {
        return getNormalTitleUnionSize();
    }
    // A button with text but no normal image takes the size of its title; otherwise its texture
    // size would be zero.
    if (!textureLoaded[NORMAL_LOOK] && titleRenderer != nullptr && !titleRenderer->getString().empty()) {
        return titleRenderer->getContentSize();
    }
    return textureSizes[NORMAL_LOOK];
}

Node* Button::getVirtualRenderer() {
    // Disabled wins over any bright style. A bright button whose style is NONE has no current
    // renderer, so callers must expect null.
    if (!isBright()) {
        return renderers[DISABLED_LOOK];
    }
    switch (getBrightStyle()) {
        case BrightStyle::NORMAL:
            return renderers[NORMAL_LOOK];
        case BrightStyle::HIGHLIGHT:
            return renderers[PRESSED_LOOK];
        case BrightStyle::NONE:
            break;
    }
    return nullptr;
}

void Button::handleSizeChanged() {
    Widget::handleSizeChanged();
    // The title is moved at once, while the images wait for adaptRenderers to place them.
    titleRenderer->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    adaptDirty.fill(true);
}

void Button::adaptRenderers() {
    for (size_t look = 0; look < kLookCount; ++look) {
        if (adaptDirty[look]) {
            adaptLook(static_cast<Look>(look));
            adaptDirty[look] = false;
        }
    }
}

// Fits one image to the content size. Unsliced, a 100 x 50 texture in a 200 x 50 button gets the
// scale (2, 1). Sliced, the preferred size does the stretching and the scale stays 1, so the
// corners are not distorted.
void Button::adaptLook(Look look) {
    Scale9Sprite* renderer = renderers[look];
    const Size& size = getContentSize();
    // The disabled image is fitted like the others, but its scale is not kept.
    Vec2 scale(1.0f, 1.0f);
    if (!isIgnoreContentAdaptWithSize() || isUnifySizeEnabled()) {
        if (!scale9Enabled) {
            const Size& texture = textureSizes[look];
            // An image without a size would mean dividing by zero. It goes back to scale 1, and
            // its position and recorded scale stay as they were.
            if (texture.width <= 0.0f || texture.height <= 0.0f) {
                renderer->setScale(1.0f);
                return;
            }
            scale = Vec2(size.width / texture.width, size.height / texture.height);
        } else {
            renderer->setPreferredSize(size);
        }
        scaleNode(renderer, scale);
        if (look != DISABLED_LOOK) {
            textureScales[look] = scale;
        }
    } else if (!scale9Enabled) {
        // The button ignores its set size here and follows the texture, so the image shows at its
        // natural scale.
        renderer->setScale(1.0f);
        if (look != DISABLED_LOOK) {
            textureScales[look] = scale;
        }
    }
    renderer->setPosition(size.width * 0.5f, size.height * 0.5f);
}

// A look without a format changes nothing, so the title keeps the colour and outline it last had,
// even those of another look.
void Button::applyTitleFormat(Look look) {
    if (const TitleFormat* format = titleFormats[look].get()) {
        titleRenderer->setTextColor(format->textColor);
        titleRenderer->enableOutline(format->outlineColor, format->outlineSize);
    }
}

void Button::keepButtonChildrenUnscaled() {
    const std::string suffix = kUnscaledChildSuffix;
    for (Node* child : getChildren()) {
        const std::string& name = child->getName();
        // The length is tested first, because the subtraction would wrap round for a name shorter
        // than the suffix. For "icon(btn)", 9 characters, the comparison starts at 4 and matches.
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            child->setScale(1.0f);
        }
    }
}

void Button::showNormalState() {
    applyTitleFormat(NORMAL_LOOK);
    Scale9Sprite* normal = renderers[NORMAL_LOOK];
    Scale9Sprite* pressed = renderers[PRESSED_LOOK];
    normal->setVisible(true);
    pressed->setVisible(false);
    renderers[DISABLED_LOOK]->setVisible(false);
    // Undoes the grey that showDisabledState puts on the normal image when there is no disabled
    // one.
    normal->setState(Scale9Sprite::State::NORMAL);
    // With a pressed image the two images swap places, and any zoom left on the pressed one and
    // the title is stopped and undone. Without one the normal image itself was zoomed, which the
    // lines after this block undo.
    if (textureLoaded[PRESSED_LOOK]) {
        pressed->stopAllActions();
        scaleNode(pressed, textureScales[NORMAL_LOOK]);
        titleRenderer->stopAllActions();
        titleRenderer->setScale(1.0f);
        if (pressedActionEnabled) {
            normal->stopAllActions();
            pressed->stopAllActions();
            // showPressedState leaves the hidden normal image at the zoomed scale, so it must be
            // set back before it is seen.
            scaleNode(normal, textureScales[NORMAL_LOOK]);
            scaleNode(pressed, textureScales[PRESSED_LOOK]);
            titleRenderer->stopAllActions();
            if (isUnifySizeEnabled()) {
                // With unified size on, the title shrinks back over 0.05 seconds instead of
                // jumping.
                titleRenderer->runAction(ScaleTo::create(kZoomActionTime, 1.0f, 1.0f));
            } else {
                titleRenderer->setScale(1.0f);
            }
        }
        return;
    }
    normal->stopAllActions();
    scaleNode(normal, textureScales[NORMAL_LOOK]);
    titleRenderer->stopAllActions();
    titleRenderer->setScale(1.0f);
    keepButtonChildrenUnscaled();
}

void Button::showPressedState() {
    applyTitleFormat(PRESSED_LOOK);
    Scale9Sprite* normal = renderers[NORMAL_LOOK];
    Scale9Sprite* pressed = renderers[PRESSED_LOOK];
    normal->setState(Scale9Sprite::State::NORMAL);
    if (textureLoaded[PRESSED_LOOK]) {
        normal->setVisible(false);
        pressed->setVisible(true);
        renderers[DISABLED_LOOK]->setVisible(false);
        if (pressedActionEnabled) {
            // Running actions are stopped first; a zoom still in progress from the last touch
            // would otherwise go on changing the scale alongside the new one.
            normal->stopAllActions();
            pressed->stopAllActions();
            // The zoom is added to the fitted scale, not multiplied: with a scale of 2 and a zoom
            // of 0.1 the image goes to 2.1 while the title goes to 1.1.
            const Vec2 zoomed = textureScales[PRESSED_LOOK] + Vec2(zoomScale, zoomScale);
            pressed->runAction(ScaleTo::create(kZoomActionTime, zoomed.x, zoomed.y));
            scaleNode(normal, zoomed);
            titleRenderer->stopAllActions();
            titleRenderer->runAction(ScaleTo::create(kZoomActionTime, 1.0f + zoomScale, 1.0f + zoomScale));
        }
        return;
    }
    normal->setVisible(true);
    pressed->setVisible(false);
    renderers[DISABLED_LOOK]->setVisible(false);
    normal->stopAllActions();
    // Without a pressed image the normal one stays visible and is enlarged at once, with no
    // action, whatever pressedActionEnabled says.
    scaleNode(normal, textureScales[NORMAL_LOOK] + Vec2(zoomScale, zoomScale));
    titleRenderer->stopAllActions();
    titleRenderer->setScale(1.0f + zoomScale);
    keepButtonChildrenUnscaled();
}

void Button::showDisabledState() {
    applyTitleFormat(DISABLED_LOOK);
    Scale9Sprite* normal = renderers[NORMAL_LOOK];
    if (!textureLoaded[DISABLED_LOOK]) {
        if (textureLoaded[NORMAL_LOOK]) {
            // Without a disabled image the normal one is greyed in its place, provided it has a
            // texture. The other two show methods take the grey off again.
            normal->setState(Scale9Sprite::State::GRAY);
        }
    } else {
        normal->setVisible(false);
        renderers[DISABLED_LOOK]->setVisible(true);
    }
    renderers[PRESSED_LOOK]->setVisible(false);
    // Takes off the zoom of a press that was under way when the button was disabled.
    scaleNode(normal, textureScales[NORMAL_LOOK]);
    scaleNode(renderers[PRESSED_LOOK], textureScales[PRESSED_LOOK]);
}

void Button::setTitleText(const std::string& text) {
    if (text == titleRenderer->getString()) {
        return;
    }
    titleRenderer->setString(text);
    // The title can decide the button's size, either alone or together with the normal image, so
    // new text may resize it.
    refreshContentSize();
}

const std::string& Button::getTitleText() const { return titleRenderer->getString(); }

void Button::setTitleColor(const Color3B& color) { titleRenderer->setTextColor(Color4B(color)); }

Color3B Button::getTitleColor() const {
    const Color4B& color = titleRenderer->getTextColor();
    // The alpha of the label's text colour is dropped.
    return Color3B(color.r, color.g, color.b);
}

// Looks the name up as a font file first and falls back to a system font of that name.
// titleFontName ends up as the found path or as the name given. The size is not stored here, so
// callers with a new size must store it in titleFontSize themselves.
void Button::applyTitleFont(const std::string& name, int32_t size) {
    std::string path;
    if (!FileUtils::getInstance()->getFontPathByName(name, path)) {
        titleRenderer->setSystemFontName(name);
        // Asked for only when the title leaves a font file; a label already on a system font just
        // takes the new name and size.
        if (fontType == FontType::TTF) {
            titleRenderer->requestSystemFontRefresh();
        }
        titleRenderer->setSystemFontSize(static_cast<float>(size));
        fontType = FontType::SYSTEM;
        titleFontName = name;
        return;
    }
    Helper::setTrueTypeFont(titleRenderer, path, size);
    fontType = FontType::TTF;
    titleFontName = path;
}

void Button::setTitleFontName(const std::string& name) {
    if (name.empty()) {
        logWithLevel(10, "setTitleFontName FontName is Null");
        return;
    }
    applyTitleFont(name, titleFontSize);
    refreshContentSize();
}

void Button::setTitleFontSize(float size) {
    // The fraction is cut off: 18.7 becomes 18 for a font file and in titleFontSize, while a
    // system font is given the 18.7.
    const auto whole = static_cast<int32_t>(size);
    if (fontType == FontType::SYSTEM) {
        titleRenderer->setSystemFontSize(size);
    } else {
        Helper::setTrueTypeFont(titleRenderer, titleRenderer->getTTFConfig().fontFilePath, whole);
    }
    refreshContentSize();
    titleFontSize = whole;
}

// Sets text, font and size with a single resize at the end, where separate setters would each
// resize the button. An empty name keeps the present font and changes only its size.
void Button::setTitleTextFontNameAndSize(const std::string& text, const std::string& name, float size) {
    if (text != titleRenderer->getString()) {
        titleRenderer->setString(text);
    }
    if (name.empty()) {
        setTitleFontSize(size);
        return;
    }
    applyTitleFont(name, static_cast<int32_t>(size));
    refreshContentSize();
    titleFontSize = static_cast<int32_t>(size);
}

void Button::setTitleFontFormatNormal(const Color4B& text, const Color4B& outline, int8_t outlineSize) {
    // Only stored: the title takes these colours the next time the look is shown, through
    // applyTitleFormat.
    titleFormats[NORMAL_LOOK] = std::make_unique<TitleFormat>(TitleFormat{text, outline, outlineSize});
}

void Button::setTitleFontFormatPressed(const Color4B& text, const Color4B& outline, int8_t outlineSize) {
    titleFormats[PRESSED_LOOK] = std::make_unique<TitleFormat>(TitleFormat{text, outline, outlineSize});
}

void Button::setTitleFontFormatDisabled(const Color4B& text, const Color4B& outline, int8_t outlineSize) {
    titleFormats[DISABLED_LOOK] = std::make_unique<TitleFormat>(TitleFormat{text, outline, outlineSize});
}

void Button::unloadTexture() {
    // The flag stops a second unload; loadLook clears it as soon as any look is loaded again.
    if (isUnloadTexture()) {
        return;
    }
    for (Scale9Sprite* renderer : renderers) {
        renderer->unloadSprite();
    }
    setUnloadTexture(true);
}

void Button::reloadTexture() {
    for (size_t look = 0; look < kLookCount; ++look) {
        // A copy, because loadLook assigns to the very element the name comes from.
        const std::string name = fileNames[look];
        // A PLIST name is a sprite frame's name, not a file, so only local images are looked for
        // on disk. A missing file is skipped and its look left as it is.
        if (!name.empty() &&
            (textureTypes[look] == TextureResType::PLIST || FileUtils::getInstance()->isFileExist(name))) {
            loadLook(static_cast<Look>(look), name, textureTypes[look]);
        }
    }
    if (scale9Enabled) {
        // Unloading switched the sprites' slicing off: switching it on again rebuilds them.
        scale9Enabled = false;
        // Has an effect only because the flag was cleared just before; an unchanged value returns
        // at once.
        setScale9Enabled(true);
    }
}

void Button::copyTypeProperties(const Widget* model) {
    const auto* button = dynamic_cast<const Button*>(model);
    if (button == nullptr) {
        return;
    }
    // Copied first, because setScale9Enabled hands it to ignoreSizeWhileSlicing.
    prevIgnoreSize = button->prevIgnoreSize;
    setScale9Enabled(button->scale9Enabled);
    for (size_t index = 0; index < kLookCount; ++index) {
        const auto look = static_cast<Look>(index);
        // An empty pressed or disabled name means the model has no such image, so nothing is
        // requested for it. The normal look is passed on even when its name is empty.
        if (look != NORMAL_LOOK && button->fileNames[look].empty()) {
            continue;
        }
        if (isLoadTexture()) {
            loadLook(look, button->fileNames[look], button->textureTypes[look]);
        } else {
            setLookTexture(look, button->fileNames[look], button->textureTypes[look]);
        }
    }
    // Comes after slicing and textures, because the insets are applied only to a sliced look that
    // has a sprite, and are limited to its texture's size.
    for (size_t look = 0; look < kLookCount; ++look) {
        setLookCapInsets(static_cast<Look>(look), button->capInsets[look]);
    }
    // The font name may be a resolved path here, since applyTitleFont stores the path of a font
    // file it found; it goes through the same lookup again.
    setTitleTextFontNameAndSize(button->getTitleText(), button->titleFontName, button->getTitleFontSize());
    setTitleColor(button->getTitleColor());
    pressedActionEnabled = button->pressedActionEnabled;
    zoomScale = button->zoomScale;
}

}  // namespace mirel2d::ui
