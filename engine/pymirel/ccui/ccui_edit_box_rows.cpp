// The edit box's rows: its two factories and initialisers, its text, placeholder and fonts, its
// input settings, the tap that opens the platform input, the scripts' handle and the keyboard
// notices, which no script value converts to.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/base/ime_dispatcher.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/ui/edit_box.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::IMEKeyboardNotificationInfo;
using mirel2d::Size;
using mirel2d::ui::EditBox;
using mirel2d::ui::Scale9Sprite;
using mirel2d::ui::Widget;

// The pressed and disabled backgrounds are accepted and not drawn: the box shows one background.
EditBox* CreateWithSprites(const Size& size, Scale9Sprite* normal, Scale9Sprite* /*pressed*/,
                           Scale9Sprite* /*disabled*/) {
    // Only the size and the normal sprite go on. The two unnamed parameters exist so that a script
    // may pass up to four arguments; the row fills the missing ones with kNoSprite.
    return EditBox::create(size, normal);
}

// EditBox::create is overloaded, so its bare address names no single function; the cast picks the
// file-name form. A default argument is not part of a function pointer's type, which is why the
// row has to supply kLocalTexture for texType itself.
constexpr auto kCreateWithFile =
    static_cast<EditBox* (*)(const Size&, const std::string&, Widget::TextureResType)>(&EditBox::create);
// Picks the initialiser that takes a ready sprite. It needs both arguments, so its row lists no
// default.
constexpr auto kInitWithSprite =
    static_cast<bool (EditBox::*)(const Size&, Scale9Sprite*)>(&EditBox::initWithSizeAndBackgroundSprite);
// Picks the initialiser that takes a file name; its third argument is the texture type, filled
// from kLocalTexture when the script leaves it out.
constexpr auto kInitWithFile = static_cast<bool (EditBox::*)(const Size&, const std::string&, Widget::TextureResType)>(
    &EditBox::initWithSizeAndBackgroundSprite);
// A null with a type: a bare nullptr given as a template argument would have the type
// std::nullptr_t, not Scale9Sprite*, the type of the parameters it fills.
constexpr Scale9Sprite* kNoSprite = nullptr;

// The box comes first as a plain parameter, so the row binds a free function here, while
// keyboardWillShow is bound as a member; pymirel_method takes both forms. The info goes on by
// reference, so the box works on the caller's own object.
void KeyboardDidShow(EditBox& box, IMEKeyboardNotificationInfo& info) { box.keyboardDidShow(info); }
void KeyboardDidHide(EditBox& box, IMEKeyboardNotificationInfo& info) { box.keyboardDidHide(info); }

// One instance method per use. NAME is both the script's name and the end of the wrapper's name:
// getText gives "pymirel_mirel2d_ui_EditBox_getText". The ## before __VA_ARGS__ drops the comma
// when no default values follow.
#define BOX_ROW(NAME, FN, DECL, ...) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_EditBox_" #NAME, FN, ##__VA_ARGS__>, false, kDeclared < DECL> }

// The second argument tells the overloads of create apart: a size and a string fit the file-name
// form, with texType filled as LOCAL, while a size and a Scale9Sprite fit CreateWithSprites, with
// two null sprites filled in. The initialiser has the same pair in the opposite order. Keep the
// two texts in kDeclaredTwo in the order of the overloads above them, so that each declaration
// stands for its own overload. The flag is true for the static create and false for rows that need
// a box.
const Row kEditBoxRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_ui_EditBox_create_static",
            &pymirel_overload<"pymirel_mirel2d_ui_EditBox_create_static", kCreateWithFile, kLocalTexture>,
            &pymirel_overload<"pymirel_mirel2d_ui_EditBox_create_static", &CreateWithSprites, kNoSprite, kNoSprite>>,
        true,
        kDeclaredTwo<"static EditBox* create(const Size& size, const std::string& normal9SpriteBg, TextureResType "
                     "texType = TextureResType::LOCAL);",
                     "static EditBox* create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* "
                     "pressedSprite = nullptr, Scale9Sprite* disabledSprite = nullptr);">},
    BOX_ROW(getMaxLength, &EditBox::getMaxLength, "int getMaxLength();"),
    BOX_ROW(getPlaceHolder, &EditBox::getPlaceHolder, "const char* getPlaceHolder();"),
    BOX_ROW(getScriptEditBoxHandler, &EditBox::getScriptEditBoxHandler, "int getScriptEditBoxHandler();"),
    BOX_ROW(getText, &EditBox::getText, "const char* getText();"),
    Row{"initWithSizeAndBackgroundSprite",
        &pymirel_dispatcher<
            "pymirel_mirel2d_ui_EditBox_initWithSizeAndBackgroundSprite",
            &pymirel_overload<"pymirel_mirel2d_ui_EditBox_initWithSizeAndBackgroundSprite", kInitWithSprite>,
            &pymirel_overload<"pymirel_mirel2d_ui_EditBox_initWithSizeAndBackgroundSprite", kInitWithFile,
                              kLocalTexture>>,
        false,
        kDeclaredTwo<"bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal9SpriteBg);",
                     "bool initWithSizeAndBackgroundSprite(const Size& size, const std::string& normal9SpriteBg, "
                     "TextureResType texType = TextureResType::LOCAL);">},
    BOX_ROW(keyboardDidHide, &KeyboardDidHide, "virtual void keyboardDidHide(IMEKeyboardNotificationInfo& info);"),
    BOX_ROW(keyboardDidShow, &KeyboardDidShow, "virtual void keyboardDidShow(IMEKeyboardNotificationInfo& info);"),
    BOX_ROW(keyboardWillHide, &EditBox::keyboardWillHide,
            "virtual void keyboardWillHide(IMEKeyboardNotificationInfo& info);"),
    BOX_ROW(keyboardWillShow, &EditBox::keyboardWillShow,
            "virtual void keyboardWillShow(IMEKeyboardNotificationInfo& info);"),
    BOX_ROW(registerScriptEditBoxHandler, &EditBox::registerScriptEditBoxHandler,
            "void registerScriptEditBoxHandler(int handler);"),
    BOX_ROW(setFont, &EditBox::setFont, "void setFont(const char* pFontName, int fontSize);"),
    BOX_ROW(setFontColor, &EditBox::setFontColor, "void setFontColor(const Color3B& color);"),
    BOX_ROW(setFontName, &EditBox::setFontName, "void setFontName(const char* pFontName);"),
    BOX_ROW(setFontSize, &EditBox::setFontSize, "void setFontSize(int fontSize);"),
    BOX_ROW(setInputFlag, &EditBox::setInputFlag, "void setInputFlag(InputFlag inputFlag);"),
    BOX_ROW(setInputMode, &EditBox::setInputMode, "void setInputMode(InputMode inputMode);"),
    BOX_ROW(setMaxLength, &EditBox::setMaxLength, "void setMaxLength(int maxLength);"),
    BOX_ROW(setPlaceHolder, &EditBox::setPlaceHolder, "void setPlaceHolder(const char* pText);"),
    BOX_ROW(setPlaceholderFont, &EditBox::setPlaceholderFont,
            "void setPlaceholderFont(const char* pFontName, int fontSize);"),
    BOX_ROW(setPlaceholderFontColor, &EditBox::setPlaceholderFontColor,
            "void setPlaceholderFontColor(const Color3B& color);"),
    BOX_ROW(setPlaceholderFontName, &EditBox::setPlaceholderFontName,
            "void setPlaceholderFontName(const char* pFontName);"),
    BOX_ROW(setPlaceholderFontSize, &EditBox::setPlaceholderFontSize, "void setPlaceholderFontSize(int fontSize);"),
    BOX_ROW(setReturnType, &EditBox::setReturnType, "void setReturnType(KeyboardReturnType returnType);"),
    BOX_ROW(setText, &EditBox::setText, "void setText(const char* pText);"),
    BOX_ROW(touchDownAction, &EditBox::touchDownAction,
            "void touchDownAction(Ref* sender, TouchEventType controlEvent);"),
    BOX_ROW(unregisterScriptEditBoxHandler, &EditBox::unregisterScriptEditBoxHandler,
            "void unregisterScriptEditBoxHandler();"),
    BOX_ROW(visitHelper_visitImpl, &EditBox::visitHelper_visitImpl,
            "virtual void visitHelper_visitImpl(IRenderer* renderer, const Mat4& parentTransform, uint32_t "
            "parentFlags) override;"),
};

#undef BOX_ROW

// CcuiMethodsOf searches by this name, so it must match the spelling in kCcuiTypes exactly.
const CcTypeMethods kEditBoxes[] = {
    {"EditBox", kEditBoxRows, nullptr},
};

}  // namespace

// The span owns nothing; it stays valid after the return because kEditBoxes has static storage.
std::span<const CcTypeMethods> EditBoxMethods() { return kEditBoxes; }

}  // namespace zubo::pymirel
