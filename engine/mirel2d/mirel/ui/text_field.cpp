/*
 * Wraps an editable label in a widget and turns its input into events. Touches attach the label to
 * the input method or detach it; the label raises flags as input arrives, and update polls them
 * each frame, refits the widget where the text changed and calls the listeners. The text,
 * placeholder, limit and password state live in the label, while the font settings, touch area and
 * listener live here. Changes that can alter the label's measured size end in fitToLabel, and
 * adaptRenderers later lays the label out.
 */
#include "engine/mirel2d/mirel/ui/text_field.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/string_utils.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/helper.h"
#include "engine/mirel2d/mirel/ui/uicc_text_field.h"

namespace mirel2d::ui {
namespace {

constexpr int32_t kTextFieldRendererZ = -1;
constexpr int32_t kTextFieldRendererTag = -1;
constexpr float kRendererFontSize = 20.0f;

}  // namespace

TextField* TextField::create() {
    return autoreleasedIfInitialised(new (std::nothrow) TextField(), [](TextField* field) { return field->init(); });
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, int32_t fontSize) {
    return autoreleasedIfInitialised(new (std::nothrow) TextField(), [&](TextField* field) {
        if (!field->init()) {
            return false;
        }
        // The name goes before the size because setFontName settles fontType, by which setFontSize
        // chooses between the TrueType and the system path.
        field->setFontName(fontName);
        field->setFontSize(fontSize);
        field->setPlaceHolder(placeholder);
        return true;
    });
}

TextField::~TextField() = default;

bool TextField::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

void TextField::onEnter() {
    Widget::onEnter();
    // Needed on each entry, since Widget::onExit unschedules the update and without it no input
    // event would be reported.
    scheduleUpdate();
}

Node* TextField::createCloneInstance() const { return create(); }

void TextField::createRenderers() {
    textFieldRenderer = UICCTextField::create("input words here", "", kRendererFontSize);
    addProtectedChild(textFieldRenderer, kTextFieldRendererZ, kTextFieldRendererTag);
}

// Marks the label for adaptRenderers and passes its current size to the widget. Call it after a
// change to the label's text or font, or the widget keeps the former measurements.
void TextField::fitToLabel() {
    textFieldRendererAdaptDirty = true;
    fitContentSizeToTexture(textFieldRenderer->getContentSize());
}

bool TextField::hitTest(const Vec2& point) {
    if (!useTouchArea) {
        return Widget::hitTest(point);
    }
    const Vec2 local = convertToNodeSpace(point);
    const Vec2& anchor = getAnchorPoint();
    // The rectangle is laid out around the anchor: a touch size of 100 by 40 with anchor (0.5,
    // 0.5) spans (-50, -20) to (50, 20) in node space.
    const Rect area(-touchWidth * anchor.x, -touchHeight * anchor.y, touchWidth, touchHeight);
    return area.containsPoint(local);
}

bool TextField::onTouchBegan(Touch* touch, Event* event) {
    const bool hit = Widget::onTouchBegan(touch, event);
    if (hit) {
        textFieldRenderer->attachWithIME();
    } else {
        // A touch the base class turns down ends the editing, so touching elsewhere closes the
        // input method.
        didNotSelectSelf();
    }
    return hit;
}

void TextField::attachWithIME() { textFieldRenderer->attachWithIME(); }

void TextField::didNotSelectSelf() { textFieldRenderer->detachWithIME(); }

void TextField::setPlaceHolder(const std::string& text) {
    textFieldRenderer->setPlaceHolder(text);
    fitToLabel();
}

const std::string& TextField::getPlaceHolder() const { return textFieldRenderer->getPlaceHolder(); }

void TextField::setPlaceHolderColor(const Color3B& color) { textFieldRenderer->setColorSpaceHolder(color); }

void TextField::setPlaceHolderColor(const Color4B& color) { textFieldRenderer->setColorSpaceHolder(color); }

const Color4B& TextField::getPlaceHolderColor() const { return textFieldRenderer->getColorSpaceHolder(); }

void TextField::setTextColor(const Color4B& color) { textFieldRenderer->setTextColor(color); }

void TextField::setTextHorizontalAlignment(TextHAlignment alignment) {
    textFieldRenderer->setHorizontalAlignment(alignment);
}

void TextField::setTextVerticalAlignment(TextVAlignment alignment) {
    textFieldRenderer->setVerticalAlignment(alignment);
}

void TextField::setFontName(const std::string& name) {
    std::string path;
    // A name that resolves to a font file selects TrueType; anything else is taken as a system
    // font name. In the first case fontName holds the resolved path, so getFontName can differ
    // from the name passed in.
    if (FileUtils::getInstance()->getFontPathByName(name, path)) {
        Helper::setTrueTypeFont(textFieldRenderer, path, fontSize);
        fontType = FontType::TTF;
        fontName = path;
    } else {
        textFieldRenderer->setSystemFontName(name);
        // Tested before fontType is overwritten below, as only a change away from TrueType asks
        // for the refresh.
        if (fontType == FontType::TTF) {
            textFieldRenderer->requestSystemFontRefresh();
        }
        fontType = FontType::SYSTEM;
        fontName = name;
    }
    fitToLabel();
}

void TextField::setFontSize(int32_t size) {
    if (fontType == FontType::TTF) {
        Helper::setTrueTypeFont(textFieldRenderer, textFieldRenderer->getTTFConfig().fontFilePath, size);
    } else {
        textFieldRenderer->setSystemFontSize(static_cast<float>(size));
    }
    fontSize = size;
    fitToLabel();
}

void TextField::setString(const std::string& text) {
    // A copy is needed because setMaxLength and setPasswordStyleText pass in the label's own
    // string, which the password branch clears before inserting. The limit counts characters, not
    // bytes: with a limit of 3, "héllo" becomes "hél", which is four bytes in UTF-8.
    std::string shown = text;
    if (textFieldRenderer->isMaxLengthEnabled() &&
        StringUtils::getCharacterCountInUTF8String(text) > textFieldRenderer->getMaxLength()) {
        shown = Helper::getSubStringOfUTF8String(text, 0, static_cast<size_t>(textFieldRenderer->getMaxLength()));
    }
    if (textFieldRenderer->isPasswordEnabled()) {
        textFieldRenderer->showPasswordMask(shown);
        // insertText adds to what is stored, so the old text is emptied first. Inserting also
        // draws the mask again for the new text, which a plain setString would not do.
        textFieldRenderer->setString("");
        textFieldRenderer->insertText(shown.data(), shown.size());
    } else {
        textFieldRenderer->setString(shown);
    }
    fitToLabel();
}

const std::string& TextField::getString() const { return textFieldRenderer->getString(); }

int32_t TextField::getStringLength() const { return textFieldRenderer->getCharCount(); }

void TextField::setMaxLengthEnabled(bool enabled) { textFieldRenderer->setMaxLengthEnabled(enabled); }

bool TextField::isMaxLengthEnabled() const { return textFieldRenderer->isMaxLengthEnabled(); }

void TextField::setMaxLength(int32_t length) {
    textFieldRenderer->setMaxLength(length);
    // Applies the text again so that an enabled limit cuts it at once: lowering the limit from 8
    // to 5 leaves the first five characters.
    setString(getString());
}

int32_t TextField::getMaxLength() const { return textFieldRenderer->getMaxLength(); }

void TextField::setPasswordEnabled(bool enabled) { textFieldRenderer->setPasswordEnabled(enabled); }

bool TextField::isPasswordEnabled() const { return textFieldRenderer->isPasswordEnabled(); }

void TextField::setPasswordStyleText(const char* styleText) {
    if (styleText == nullptr) {
        return;
    }
    textFieldRenderer->setPasswordStyleText(styleText);
    passwordStyleText = styleText;
    // Setting the text again redraws a mask already on show with the new character.
    setString(getString());
}

void TextField::setTouchSize(const Size& size) {
    touchWidth = size.width;
    touchHeight = size.height;
}

void TextField::setAttachWithIME(bool value) { textFieldRenderer->setAttachWithIME(value); }

bool TextField::getAttachWithIME() const { return textFieldRenderer->getAttachWithIME(); }

void TextField::setDetachWithIME(bool value) { textFieldRenderer->setDetachWithIME(value); }

bool TextField::getDetachWithIME() const { return textFieldRenderer->getDetachWithIME(); }

void TextField::setInsertText(bool value) { textFieldRenderer->setInsertText(value); }

bool TextField::getInsertText() const { return textFieldRenderer->getInsertText(); }

void TextField::setDeleteBackward(bool value) { textFieldRenderer->setDeleteBackward(value); }

bool TextField::getDeleteBackward() const { return textFieldRenderer->getDeleteBackward(); }

// Reports what the label's flags collected since the last frame. Several insertions within one
// frame give a single INSERT_TEXT, and when both a detach and an attach are pending the detach is
// reported first. For text changes the widget is refitted before the report, so a listener reads
// the new size.
void TextField::update(float) {
    if (getDetachWithIME()) {
        report(EventType::DETACH_WITH_IME);
        setDetachWithIME(false);
    }
    if (getAttachWithIME()) {
        report(EventType::ATTACH_WITH_IME);
        setAttachWithIME(false);
    }
    if (getInsertText()) {
        fitToLabel();
        report(EventType::INSERT_TEXT);
        setInsertText(false);
    }
    if (getDeleteBackward()) {
        fitToLabel();
        report(EventType::DELETE_BACKWARD);
        setDeleteBackward(false);
    }
}

void TextField::report(EventType type) {
    // A listener may remove the widget from its parent; the extra reference keeps it alive until
    // both callbacks have run.
    retain();
    if (eventCallback) {
        eventCallback(this, type);
    }
    if (const ccWidgetEventCallback& generic = getEditorEventCallback()) {
        generic(this, static_cast<int32_t>(type));
    }
    release();
}

Size TextField::getAutoRenderSize() {
    if (isIgnoreContentAdaptWithSize()) {
        return textFieldRenderer->getContentSize();
    }
    // Zero dimensions lift the box off the text so that its natural size can be measured. The
    // result is copied by value, because restoring the widget's box on the next line changes the
    // label's size again.
    textFieldRenderer->setDimensions(0.0f, 0.0f);
    const Size size = textFieldRenderer->getContentSize();
    textFieldRenderer->setDimensions(getContentSize().width, getContentSize().height);
    return size;
}

Node* TextField::getVirtualRenderer() { return textFieldRenderer; }

Size TextField::getVirtualRendererSize() const { return textFieldRenderer->getContentSize(); }

void TextField::handleSizeChanged() {
    Widget::handleSizeChanged();
    textFieldRendererAdaptDirty = true;
}

void TextField::adaptRenderers() {
    if (!textFieldRendererAdaptDirty) {
        return;
    }
    textFieldRendererAdaptDirty = false;
    if (!isIgnoreContentAdaptWithSize()) {
        // The text is given a box to lay itself out in rather than being scaled, so the glyphs
        // keep their font size.
        textFieldRenderer->setDimensions(getContentSize().width, getContentSize().height);
    }
    textFieldRenderer->setAnchorPoint(Vec2::ZERO);
    textFieldRenderer->setPosition(0.0f, 0.0f);
}

void TextField::copyTypeProperties(const Widget* model) {
    const auto* field = dynamic_cast<const TextField*>(model);
    if (field == nullptr) {
        return;
    }
    // The order matters from here on. The size precedes the name so that setFontName loads a
    // TrueType font at the copied size. The limit is enabled before its length is set, and the
    // password mode before its style, because setMaxLength and setPasswordStyleText set the text
    // again under those modes.
    setString(field->textFieldRenderer->getString());
    setPlaceHolder(field->getPlaceHolder());
    setFontSize(field->fontSize);
    setFontName(field->fontName);
    setMaxLengthEnabled(field->isMaxLengthEnabled());
    setMaxLength(field->getMaxLength());
    setPasswordEnabled(field->isPasswordEnabled());
    setPasswordStyleText(field->passwordStyleText.c_str());
    // The flags come after the text calls so that the model's pending events replace any that
    // those calls raised on the copy.
    setAttachWithIME(field->getAttachWithIME());
    setDetachWithIME(field->getDetachWithIME());
    setInsertText(field->getInsertText());
    setDeleteBackward(field->getDeleteBackward());
    eventCallback = field->eventCallback;
    addEditorEventListener(field->getEditorEventCallback());
}

}  // namespace mirel2d::ui
