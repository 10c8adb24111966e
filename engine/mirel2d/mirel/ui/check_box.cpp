#include "engine/mirel2d/mirel/ui/check_box.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"

namespace mirel2d::ui {
namespace {

constexpr int32_t kCheckBoxRendererZ = -1;
constexpr int32_t kCheckBoxRendererTag = -1;

GLProgramState* checkBoxNormalProgram() {
    return GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP");
}

// The disabled look: the cached program that ignores the node's colour.
GLProgramState* checkBoxDisabledProgram() {
    return GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTexture");
}

}  // namespace

CheckBox::CheckBox() { adaptDirty.fill(true); }

CheckBox* CheckBox::create() {
    return autoreleasedIfInitialised(new (std::nothrow) CheckBox(), [](CheckBox* box) { return box->init(); });
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& backGroundSelected,
                           const std::string& cross, const std::string& backGroundDisabled,
                           const std::string& frontCrossDisabled, TextureResType type) {
    return autoreleasedIfInitialised(new (std::nothrow) CheckBox(), [&](CheckBox* box) {
        return box->init(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, type);
    });
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& cross, TextureResType type) {
    return create(backGround, "", cross, "", "", type);
}

bool CheckBox::init() {
    if (!Widget::init()) {
        return false;
    }
    setSelected(false);
    setTouchEnabled(true);
    return true;
}

bool CheckBox::init(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
                    const std::string& backGroundDisabled, const std::string& frontCrossDisabled, TextureResType type) {
    if (!init()) {
        return false;
    }
    loadTextures(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, type);
    return true;
}

size_t CheckBox::GetMemSize() const {
    size_t size = Widget::GetMemSize() + kOwnMemSize;
    for (const std::string& name : fileNames) {
        size += name.capacity();
    }
    return size;
}

Node* CheckBox::createCloneInstance() const { return create(); }

void CheckBox::createRenderers() {
    for (Sprite*& renderer : renderers) {
        renderer = Sprite::create();
        addProtectedChild(renderer, kCheckBoxRendererZ, kCheckBoxRendererTag);
    }
}

void CheckBox::loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType type) {
    loadTextureBackGround(backGround, type);
    loadTextureBackGroundSelected(backGroundSelected, type);
    loadTextureFrontCross(cross, type);
    loadTextureBackGroundDisabled(backGroundDisabled, type);
    loadTextureFrontCrossDisabled(frontCrossDisabled, type);
}

void CheckBox::loadTextureBackGround(const std::string& file, TextureResType type) {
    loadImage(BACKGROUND, file, type);
}

void CheckBox::loadTextureBackGroundSelected(const std::string& file, TextureResType type) {
    loadImage(BACKGROUND_SELECTED, file, type);
}

void CheckBox::loadTextureFrontCross(const std::string& file, TextureResType type) {
    loadImage(FRONT_CROSS, file, type);
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& file, TextureResType type) {
    loadImage(BACKGROUND_DISABLED, file, type);
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& file, TextureResType type) {
    loadImage(FRONT_CROSS_DISABLED, file, type);
}

void CheckBox::loadImage(Image image, const std::string& file, TextureResType type) {
    // An empty name loads nothing: a box made without its disabled images keeps blank sprites.
    if (file.empty() || (shown[image] && file == fileNames[image] && type == textureTypes[image])) {
        return;
    }
    fileNames[image] = file;
    textureTypes[image] = type;
    setUnloadTexture(false);
    Sprite* renderer = renderers[image];
    if (type == TextureResType::LOCAL) {
        renderer->setTexture(file);
    } else {
        renderer->setSpriteFrame(file);
    }
    shown[image] = true;
    refreshDisplayedRGBA();
    if (image == BACKGROUND) {
        fitContentSizeToTexture(renderer->getContentSize());
    }
    adaptDirty[image] = true;
}

void CheckBox::setSelected(bool value) {
    if (selected == value) {
        return;
    }
    selected = value;
    renderers[FRONT_CROSS]->setVisible(selected);
}

void CheckBox::releaseUpEvent() {
    if (!selected) {
        setSelected(true);
        dispatchSelectEvent(EventType::SELECTED);
    } else {
        setSelected(false);
        dispatchSelectEvent(EventType::UNSELECTED);
    }
    // The base's release: the touch callback with ENDED, then the click, the box held across.
    Widget::releaseUpEvent();
}

void CheckBox::dispatchSelectEvent(EventType type) {
    retain();
    if (checkBoxCallback) {
        checkBoxCallback(this, type);
    }
    if (const ccWidgetEventCallback& editor = getEditorEventCallback()) {
        editor(this, static_cast<int32_t>(type));
    }
    release();
}

Node* CheckBox::getVirtualRenderer() { return renderers[BACKGROUND]; }

Size CheckBox::getVirtualRendererSize() const { return renderers[BACKGROUND]->getContentSize(); }

void CheckBox::handleSizeChanged() {
    Widget::handleSizeChanged();
    adaptDirty.fill(true);
}

void CheckBox::adaptRenderers() {
    for (size_t image = 0; image < kImageCount; ++image) {
        if (adaptDirty[image]) {
            adaptImage(static_cast<Image>(image));
            adaptDirty[image] = false;
        }
    }
}

void CheckBox::adaptImage(Image image) {
    Sprite* renderer = renderers[image];
    const Size& size = getContentSize();
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool centre = true;
    if (!isIgnoreContentAdaptWithSize()) {
        const Size& texture = renderer->getContentSize();
        if (texture.width <= 0.0f || texture.height <= 0.0f) {
            centre = false;
        } else {
            scaleX = size.width / texture.width;
            scaleY = size.height / texture.height;
        }
    }
    renderer->setScaleX(scaleX);
    renderer->setScaleY(scaleY);
    if (image == BACKGROUND) {
        backGroundScaleX = scaleX;
        backGroundScaleY = scaleY;
    }
    if (centre) {
        renderer->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
}

void CheckBox::showNormalState() {
    renderers[BACKGROUND]->setVisible(true);
    renderers[BACKGROUND_SELECTED]->setVisible(false);
    renderers[BACKGROUND_DISABLED]->setVisible(false);
    renderers[FRONT_CROSS_DISABLED]->setVisible(false);
    for (Image image : {BACKGROUND, FRONT_CROSS}) {
        renderers[image]->setGLProgramState(checkBoxNormalProgram());
        renderers[image]->setScale(backGroundScaleX, backGroundScaleY);
    }
    if (selected) {
        renderers[FRONT_CROSS]->setVisible(true);
    }
}

void CheckBox::showPressedState() {
    renderers[BACKGROUND]->setGLProgramState(checkBoxNormalProgram());
    renderers[FRONT_CROSS]->setGLProgramState(checkBoxNormalProgram());
    if (fileNames[BACKGROUND_SELECTED].empty()) {
        for (Image image : {BACKGROUND, FRONT_CROSS}) {
            renderers[image]->setScale(backGroundScaleX + zoomScale, backGroundScaleY + zoomScale);
        }
    } else {
        renderers[BACKGROUND]->setVisible(false);
        renderers[BACKGROUND_SELECTED]->setVisible(true);
        renderers[BACKGROUND_DISABLED]->setVisible(false);
        renderers[FRONT_CROSS_DISABLED]->setVisible(false);
    }
}

void CheckBox::showDisabledState() {
    if (fileNames[BACKGROUND_DISABLED].empty() || fileNames[FRONT_CROSS_DISABLED].empty()) {
        renderers[BACKGROUND]->setGLProgramState(checkBoxDisabledProgram());
        renderers[FRONT_CROSS]->setGLProgramState(checkBoxDisabledProgram());
    } else {
        renderers[BACKGROUND]->setVisible(false);
        renderers[BACKGROUND_DISABLED]->setVisible(true);
    }
    renderers[BACKGROUND_SELECTED]->setVisible(false);
    renderers[FRONT_CROSS]->setVisible(false);
    for (Image image : {BACKGROUND, FRONT_CROSS}) {
        renderers[image]->setScale(backGroundScaleX, backGroundScaleY);
    }
    if (selected) {
        renderers[FRONT_CROSS_DISABLED]->setVisible(true);
    }
}

void CheckBox::unloadTexture() {
    if (isUnloadTexture()) {
        return;
    }
    for (size_t image = 0; image < kImageCount; ++image) {
        if (textureTypes[image] == TextureResType::LOCAL) {
            renderers[image]->setTexture(static_cast<Texture2D*>(nullptr));
        } else {
            renderers[image]->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
        }
        shown[image] = false;
    }
    setUnloadTexture(true);
}

void CheckBox::reloadTexture() {
    if (!isUnloadTexture()) {
        return;
    }
    for (size_t image = 0; image < kImageCount; ++image) {
        loadImage(static_cast<Image>(image), fileNames[image], textureTypes[image]);
    }
}

void CheckBox::copyTypeProperties(const Widget* model) {
    const auto* box = dynamic_cast<const CheckBox*>(model);
    if (box == nullptr) {
        return;
    }
    for (size_t image = 0; image < kImageCount; ++image) {
        loadImage(static_cast<Image>(image), box->fileNames[image], box->textureTypes[image]);
    }
    setSelected(box->selected);
    checkBoxCallback = box->checkBoxCallback;
    addEditorEventListener(box->getEditorEventCallback());
    zoomScale = box->zoomScale;
    backGroundScaleX = box->backGroundScaleX;
    backGroundScaleY = box->backGroundScaleY;
}

}  // namespace mirel2d::ui
