/*
 * Builds the box and passes what is set on it to the platform implementation that shows and edits
 * the text. initWithBackground creates that implementation before it sets the size and position,
 * so those calls reach it too. Setters keep the values that a getter or a later call needs and
 * forward them while an implementation exists. A finished touch starts editing, onExit ends it,
 * and the keyboard notices ask for a move by adjustHeight and later for the same distance back.
 */
#include "engine/mirel2d/mirel/ui/edit_box.h"

#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/script_engine.h"
#include "engine/mirel2d/mirel/math/affine_transform.h"
#include "engine/mirel2d/mirel/ui/edit_box_impl_win.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"

namespace mirel2d::ui {
namespace {

// How far below the box a keyboard still counts as covering it.
constexpr float kKeyboardMargin = 4.0f;

}  // namespace

// Replaces the top byte of the visit flags with the node kind and keeps the low 24 bits; kind 11
// gives 0x0B000000.
EditBox::EditBox() { setVisitFlags((getVisitFlags() & 0x00FFFFFFu) | (uint32_t{kNodeKind} << 24)); }

// The box owns its script handler, so the handler is given back to the script engine here.
EditBox::~EditBox() { unregisterScriptEditBoxHandler(); }

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    return autoreleasedIfInitialised(new (std::nothrow) EditBox(), [&](EditBox* box) {
        return box->initWithSizeAndBackgroundSprite(size, background);
    });
}

EditBox* EditBox::create(const Size& size, const std::string& backgroundImage, TextureResType type) {
    return autoreleasedIfInitialised(new (std::nothrow) EditBox(), [&](EditBox* box) {
        return box->initWithSizeAndBackgroundSprite(size, backgroundImage, type);
    });
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background) {
    return initWithBackground(size, background);
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, const std::string& backgroundImage,
                                              TextureResType type) {
    // Types other than PLIST are taken as an image file. A sprite that could not be made arrives
    // as null and fails the initialiser below.
    Scale9Sprite* background = type == TextureResType::PLIST ? Scale9Sprite::createWithSpriteFrameName(backgroundImage)
                                                             : Scale9Sprite::create(backgroundImage);
    return initWithBackground(size, background);
}

// Shared end of both initialisers. A null background or a failed base initialiser returns false
// before an implementation exists, which is why the other methods test editBoxImpl.
bool EditBox::initWithBackground(const Size& size, Scale9Sprite* background) {
    if (background == nullptr || !Widget::init()) {
        return false;
    }
    editBoxImpl = std::make_unique<EditBoxImplWin>(this);
    // Comes before every other call on the implementation, because it creates the labels that the
    // font, colour and text setters use without a null test.
    editBoxImpl->initWithSize(size);
    editBoxImpl->setInputMode(static_cast<int32_t>(InputMode::ANY));
    backgroundSprite = background;
    setContentSize(size);
    setPosition(Vec2(0.0f, 0.0f));
    backgroundSprite->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    backgroundSprite->setContentSize(size);
    // Records that the background already fits, so adaptRenderers has nothing to do until the size
    // changes.
    adaptedSize = size;
    addProtectedChild(backgroundSprite);
    setTouchEnabled(true);
    addTouchEventListener([this](Ref* sender, TouchEventType type) { touchDownAction(sender, type); });
    return true;
}

void EditBox::touchDownAction(Ref* /*sender*/, TouchEventType type) {
    // Editing starts when the touch ends on the box, not when it begins; the other touch phases
    // are ignored.
    if (type == TouchEventType::ENDED && editBoxImpl != nullptr) {
        editBoxImpl->beginEditing();
    }
}

void EditBox::setText(const char* value) {
    if (value == nullptr) {
        return;
    }
    // This copy holds the last text set by code. An edit by the user changes the implementation's
    // text and not this one, which is why getText asks the implementation.
    text = value;
    if (editBoxImpl != nullptr) {
        editBoxImpl->setText(value);
    }
}

const char* EditBox::getText() const { return editBoxImpl != nullptr ? editBoxImpl->getText() : ""; }

void EditBox::setPlaceHolder(const char* value) {
    if (value == nullptr) {
        return;
    }
    placeHolder = value;
    if (editBoxImpl != nullptr) {
        editBoxImpl->setPlaceHolder(value);
    }
}

// A null name is stored as empty and nothing is forwarded, but the size is still kept for a later
// setFontName.
void EditBox::setFont(const char* name, int32_t size) {
    fontName = name != nullptr ? name : "";
    fontSize = size;
    if (name != nullptr && editBoxImpl != nullptr) {
        editBoxImpl->setFont(name, size);
    }
}

void EditBox::setFontName(const char* name) {
    fontName = name != nullptr ? name : "";
    // A font is forwarded only when both halves are known, and -1 marks a size not set yet.
    // Setting a name first only stores it; a following setFontSize(20) then sends that name with
    // 20.
    if (fontSize != -1 && editBoxImpl != nullptr) {
        editBoxImpl->setFont(fontName.c_str(), fontSize);
    }
}

void EditBox::setFontSize(int32_t size) {
    fontSize = size;
    if (!fontName.empty() && editBoxImpl != nullptr) {
        editBoxImpl->setFont(fontName.c_str(), fontSize);
    }
}

// The colour is not stored in the box, so it is lost if there is no implementation to take it.
void EditBox::setFontColor(const Color3B& color) {
    if (editBoxImpl != nullptr) {
        editBoxImpl->setFontColor(color);
    }
}

void EditBox::setPlaceholderFont(const char* name, int32_t size) {
    placeholderFontName = name != nullptr ? name : "";
    placeholderFontSize = size;
    if (name != nullptr && editBoxImpl != nullptr) {
        editBoxImpl->setPlaceholderFont(name, size);
    }
}

void EditBox::setPlaceholderFontName(const char* name) {
    placeholderFontName = name != nullptr ? name : "";
    // Name and size wait for each other here as they do for the text font, with their own pair of
    // fields.
    if (placeholderFontSize != -1 && editBoxImpl != nullptr) {
        editBoxImpl->setPlaceholderFont(placeholderFontName.c_str(), placeholderFontSize);
    }
}

void EditBox::setPlaceholderFontSize(int32_t size) {
    placeholderFontSize = size;
    if (!placeholderFontName.empty() && editBoxImpl != nullptr) {
        editBoxImpl->setPlaceholderFont(placeholderFontName.c_str(), placeholderFontSize);
    }
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    if (editBoxImpl != nullptr) {
        editBoxImpl->setPlaceholderFontColor(color);
    }
}

void EditBox::setInputMode(InputMode mode) {
    editBoxInputMode = mode;
    if (editBoxImpl != nullptr) {
        // The implementation's interface takes plain integers, so the enum's numeric values are
        // part of the contract between the two classes.
        editBoxImpl->setInputMode(static_cast<int32_t>(mode));
    }
}

void EditBox::setInputFlag(InputFlag flag) {
    editBoxInputFlag = flag;
    if (editBoxImpl != nullptr) {
        editBoxImpl->setInputFlag(static_cast<int32_t>(flag));
    }
}

void EditBox::setMaxLength(int32_t length) {
    maxLength = length;
    if (editBoxImpl != nullptr) {
        editBoxImpl->setMaxLength(length);
    }
}

// Forwarded only; the box keeps no copy and has no getter for it.
void EditBox::setReturnType(KeyboardReturnType type) {
    if (editBoxImpl != nullptr) {
        editBoxImpl->setReturnType(static_cast<int32_t>(type));
    }
}

void EditBox::setPosition(const Vec2& position) {
    // The widget is updated first and the implementation second; the visibility, size and anchor
    // setters keep the same order.
    Widget::setPosition(position);
    if (editBoxImpl != nullptr) {
        editBoxImpl->setPosition(position);
    }
}

void EditBox::setVisible(bool visible) {
    Widget::setVisible(visible);
    if (editBoxImpl != nullptr) {
        editBoxImpl->setVisible(visible);
    }
}

void EditBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (editBoxImpl != nullptr) {
        editBoxImpl->setContentSize(size);
    }
}

void EditBox::setAnchorPoint(const Vec2& anchor) {
    Widget::setAnchorPoint(anchor);
    if (editBoxImpl != nullptr) {
        editBoxImpl->setAnchorPoint(anchor);
    }
}

void EditBox::onEnter() {
    Widget::onEnter();
    if (editBoxImpl != nullptr) {
        editBoxImpl->onEnter();
    }
}

void EditBox::onExit() {
    Widget::onExit();
    if (editBoxImpl != nullptr) {
        // An edit still open must not go on for a box that has left the running scene.
        editBoxImpl->endEditing();
    }
}

void EditBox::adaptRenderers() {
    const Size& size = getContentSize();
    // Compares with the size last applied, so repeated calls cost nothing. A new size of 200 by 40
    // puts the background's centre at (100, 20).
    if (backgroundSprite == nullptr || size == adaptedSize) {
        return;
    }
    adaptedSize = size;
    backgroundSprite->setContentSize(size);
    backgroundSprite->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
}

void EditBox::registerScriptEditBoxHandler(int32_t handler) {
    // The handler held already stays: dropping it first would leave the box calling a released one.
    if (handler == scriptEditBoxHandler) {
        return;
    }
    // The box holds one handler at a time, so the old one is given back before the new one takes
    // its place.
    unregisterScriptEditBoxHandler();
    scriptEditBoxHandler = handler;
}

void EditBox::unregisterScriptEditBoxHandler() {
    if (scriptEditBoxHandler == 0) {
        return;
    }
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine()) {
        engine->removeScriptHandler(scriptEditBoxHandler);
    }
    // Cleared even when there is no engine, so a second call, such as the destructor's, returns
    // early.
    scriptEditBoxHandler = 0;
}

void EditBox::visitHelper_visitImpl(IRenderer* renderer, const Mat4& parentTransform, uint32_t flags) {
    if (editBoxImpl != nullptr) {
        editBoxImpl->visit(renderer, parentTransform, flags);
    }
}

void EditBox::keyboardWillShow(IMEKeyboardNotificationInfo& info) {
    const Size& size = getContentSize();
    // The keyboard's rectangle is compared in world space, so the box is taken there first, with
    // its position, scale and parents applied.
    Rect box = RectApplyAffineTransform(Rect(0.0f, 0.0f, size.width, size.height), getNodeToWorldAffineTransform());
    box.origin.y -= kKeyboardMargin;
    const Rect keyboard(info.endX, info.endY, info.endWidth, info.endHeight);
    if (!box.intersectsRect(keyboard)) {
        logWithLevel(0, "needn't to adjust view layout.");
        return;
    }
    // The distance that brings the box's bottom to the margin above the keyboard. A box bottom at
    // 100 counts as 96; with the keyboard's top at 250 the distance is 154, which puts the bottom
    // at 254.
    adjustHeight = keyboard.getMaxY() - box.getMinY();
    if (editBoxImpl != nullptr) {
        editBoxImpl->moveForKeyboard(info.duration, adjustHeight);
    }
}

void EditBox::keyboardWillHide(IMEKeyboardNotificationInfo& info) {
    if (editBoxImpl != nullptr) {
        // The same distance with its sign turned undoes the move; it is 0 if no keyboard covered
        // the box, so nothing shifts.
        editBoxImpl->moveForKeyboard(info.duration, -adjustHeight);
    }
    // Moved back: a later keyboard that clears the box must not move the view back again.
    adjustHeight = 0.0f;
}

}  // namespace mirel2d::ui
