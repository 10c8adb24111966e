// The nine-patch sprite's rows: its factories and initialisers in the order their forms are tried,
// the cap insets, the preferred size, the image it is cut from and its drawing state.
#include <Python.h>

#include <string>

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::Rect;
using mirel2d::Size;
using mirel2d::Sprite;
using mirel2d::SpriteFrame;
using mirel2d::Vec2;
using mirel2d::ui::Scale9Sprite;

// The frame alone leaves the insets at the zero rectangle.
void SetSpriteFrame(Scale9Sprite& sprite, SpriteFrame* frame, const Rect& capInsets) {
    // Passes both arguments straight through. It is a free function taking the sprite by
    // reference, so its row can name it like a member and give a default for its last parameter. A
    // script call setSpriteFrame(frame) therefore arrives here as (sprite, frame, Rect::ZERO),
    // while setSpriteFrame(frame, insets) arrives with the caller's rectangle. The default lives
    // in the row, not here, so a change to it must be made there and in the declaration text
    // beside it.
    sprite.setSpriteFrame(frame, capInsets);
}

// Builds the row of a method that has one form and takes an instance. NAME is turned into text
// twice, once as the script name and once as the tail of the wrapper name: getCapInsets gives
// "getCapInsets" and "pymirel_mirel2d_ui_Scale9Sprite_getCapInsets", joined by the compiler from
// adjacent literals. The false marks the row as not static, so a factory cannot use this macro. FN
// must name a single function; an overloaded member needs FORM, whose cast picks one out of the
// set. Commas in FORM's TYPE are harmless because they stand inside parentheses.
#define NINE_PATCH_ROW(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_Scale9Sprite_" #NAME, FN>, false, kDeclared < DECL> }
// One form of a name with several, tried in its row's order.
#define FORM(WRAPPER, TYPE, FN) &pymirel_overload<WRAPPER, static_cast<TYPE>(FN)>

// Rows run alphabetically, ignoring case. Within an overloaded row the declaration strings follow
// the order of the forms, so a form added or moved must be moved in both lists. No two forms of a
// name share both the number and the kinds of their arguments. Take create("a.png", rect): the
// first form wants three arguments, the second none, the third a rectangle first, and the fourth
// fits. Swapping the arguments changes the meaning too: after the file the rectangle is the part
// of the image to use, before it the cap insets. initWithFile keeps the same distinction.
const Row kNinePatchRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_ui_Scale9Sprite_create_static",
            FORM("pymirel_mirel2d_ui_Scale9Sprite_create_static",
                 Scale9Sprite* (*)(const std::string&, const Rect&, const Rect&), &Scale9Sprite::create),
            FORM("pymirel_mirel2d_ui_Scale9Sprite_create_static", Scale9Sprite* (*)(), &Scale9Sprite::create),
            FORM("pymirel_mirel2d_ui_Scale9Sprite_create_static", Scale9Sprite* (*)(const Rect&, const std::string&),
                 &Scale9Sprite::create),
            FORM("pymirel_mirel2d_ui_Scale9Sprite_create_static", Scale9Sprite* (*)(const std::string&, const Rect&),
                 &Scale9Sprite::create),
            FORM("pymirel_mirel2d_ui_Scale9Sprite_create_static", Scale9Sprite* (*)(const std::string&),
                 &Scale9Sprite::create)>,
        true,
        kDeclaredForms<"static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);",
                       "static Scale9Sprite* create();",
                       "static Scale9Sprite* create(const Rect& capInsets, const std::string& file);",
                       "static Scale9Sprite* create(const std::string& file, const Rect& rect);",
                       "static Scale9Sprite* create(const std::string& file);">},
    Row{"createWithSpriteFrame",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_Scale9Sprite_createWithSpriteFrame_static",
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_createWithSpriteFrame_static",
                                 Scale9Sprite* (*)(SpriteFrame*, const Rect&), &Scale9Sprite::createWithSpriteFrame),
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_createWithSpriteFrame_static",
                                 Scale9Sprite* (*)(SpriteFrame*), &Scale9Sprite::createWithSpriteFrame)>,
        true,
        kDeclaredTwo<"static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);",
                     "static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);">},
    Row{"createWithSpriteFrameName",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_Scale9Sprite_createWithSpriteFrameName_static",
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_createWithSpriteFrameName_static",
                                 Scale9Sprite* (*)(const std::string&, const Rect&),
                                 &Scale9Sprite::createWithSpriteFrameName),
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_createWithSpriteFrameName_static",
                                 Scale9Sprite* (*)(const std::string&), &Scale9Sprite::createWithSpriteFrameName)>,
        true,
        kDeclaredTwo<"static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName, const Rect& "
                     "capInsets);",
                     "static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);">},
    NINE_PATCH_ROW(disableCascadeColor, &Scale9Sprite::disableCascadeColor,
                   "virtual void disableCascadeColor() override;"),
    NINE_PATCH_ROW(disableCascadeOpacity, &Scale9Sprite::disableCascadeOpacity,
                   "virtual void disableCascadeOpacity() override;"),
    NINE_PATCH_ROW(getCapInsets, &Scale9Sprite::getCapInsets, "Rect getCapInsets() const;"),
    NINE_PATCH_ROW(getInsetBottom, &Scale9Sprite::getInsetBottom, "float getInsetBottom() const;"),
    NINE_PATCH_ROW(getInsetLeft, &Scale9Sprite::getInsetLeft, "float getInsetLeft() const;"),
    NINE_PATCH_ROW(getInsetRight, &Scale9Sprite::getInsetRight, "float getInsetRight() const;"),
    NINE_PATCH_ROW(getInsetTop, &Scale9Sprite::getInsetTop, "float getInsetTop() const;"),
    NINE_PATCH_ROW(GetMemSize, &Scale9Sprite::GetMemSize, "virtual size_t GetMemSize() const;"),
    NINE_PATCH_ROW(getOriginalSize, &Scale9Sprite::getOriginalSize, "Size getOriginalSize() const;"),
    NINE_PATCH_ROW(getPreferredSize, &Scale9Sprite::getPreferredSize, "Size getPreferredSize() const;"),
    NINE_PATCH_ROW(getSprite, &Scale9Sprite::getSprite, "Sprite* getSprite() const;"),
    NINE_PATCH_ROW(getState, &Scale9Sprite::getState, "State getState() const;"),
    Row{"init",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_Scale9Sprite_init",
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_init",
                                 bool (Scale9Sprite::*)(Sprite*, const Rect&, bool, const Rect&), &Scale9Sprite::init),
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_init", bool (Scale9Sprite::*)(), &Scale9Sprite::init),
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_init",
                                 bool (Scale9Sprite::*)(Sprite*, const Rect&, const Rect&), &Scale9Sprite::init),
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_init",
                                 bool (Scale9Sprite::*)(Sprite*, const Rect&, bool, const Vec2&, const Size&,
                                                        const Rect&),
                                 &Scale9Sprite::init)>,
        false,
        kDeclaredForms<"virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);",
                       "virtual bool init();",
                       "virtual bool init(Sprite* sprite, const Rect& rect, const Rect& capInsets);",
                       "virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const "
                       "Size& originalSize, const Rect& capInsets);">},
    Row{"initWithFile",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_Scale9Sprite_initWithFile",
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_initWithFile",
                                 bool (Scale9Sprite::*)(const std::string&, const Rect&), &Scale9Sprite::initWithFile),
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_initWithFile",
                                 bool (Scale9Sprite::*)(const std::string&, const Rect&, const Rect&),
                                 &Scale9Sprite::initWithFile),
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_initWithFile",
                                 bool (Scale9Sprite::*)(const Rect&, const std::string&), &Scale9Sprite::initWithFile),
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_initWithFile",
                                 bool (Scale9Sprite::*)(const std::string&), &Scale9Sprite::initWithFile)>,
        false,
        kDeclaredForms<"virtual bool initWithFile(const std::string& file, const Rect& rect);",
                       "virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);",
                       "virtual bool initWithFile(const Rect& capInsets, const std::string& file);",
                       "virtual bool initWithFile(const std::string& file);">},
    Row{"initWithSpriteFrame",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_Scale9Sprite_initWithSpriteFrame",
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_initWithSpriteFrame",
                                 bool (Scale9Sprite::*)(SpriteFrame*), &Scale9Sprite::initWithSpriteFrame),
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_initWithSpriteFrame",
                                 bool (Scale9Sprite::*)(SpriteFrame*, const Rect&),
                                 &Scale9Sprite::initWithSpriteFrame)>,
        false,
        kDeclaredTwo<"virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);",
                     "virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);">},
    Row{"initWithSpriteFrameName",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_Scale9Sprite_initWithSpriteFrameName",
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_initWithSpriteFrameName",
                                 bool (Scale9Sprite::*)(const std::string&), &Scale9Sprite::initWithSpriteFrameName),
                            FORM("pymirel_mirel2d_ui_Scale9Sprite_initWithSpriteFrameName",
                                 bool (Scale9Sprite::*)(const std::string&, const Rect&),
                                 &Scale9Sprite::initWithSpriteFrameName)>,
        false,
        kDeclaredTwo<"virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);",
                     "virtual bool initWithSpriteFrameName(const std::string& spriteFrameName, const Rect& "
                     "capInsets);">},
    NINE_PATCH_ROW(isFlippedX, &Scale9Sprite::isFlippedX, "virtual bool isFlippedX() const;"),
    NINE_PATCH_ROW(isFlippedY, &Scale9Sprite::isFlippedY, "virtual bool isFlippedY() const;"),
    NINE_PATCH_ROW(isScale9Enabled, &Scale9Sprite::isScale9Enabled, "bool isScale9Enabled() const;"),
    NINE_PATCH_ROW(resetGLProgram, &Scale9Sprite::resetGLProgram, "virtual void resetGLProgram();"),
    NINE_PATCH_ROW(resizableSpriteWithCapInsets, &Scale9Sprite::resizableSpriteWithCapInsets,
                   "Scale9Sprite* resizableSpriteWithCapInsets(const Rect& capInsets) const;"),
    NINE_PATCH_ROW(setCapInsets, &Scale9Sprite::setCapInsets, "void setCapInsets(const Rect& insets);"),
    NINE_PATCH_ROW(setFlippedX, &Scale9Sprite::setFlippedX, "virtual void setFlippedX(bool flippedX);"),
    NINE_PATCH_ROW(setFlippedY, &Scale9Sprite::setFlippedY, "virtual void setFlippedY(bool flippedY);"),
    NINE_PATCH_ROW(setGLProgramState, &Scale9Sprite::setGLProgramState,
                   "virtual void setGLProgramState(GLProgramState* glProgramState) override;"),
    NINE_PATCH_ROW(setInsetBottom, &Scale9Sprite::setInsetBottom, "void setInsetBottom(float bottomInset);"),
    NINE_PATCH_ROW(setInsetLeft, &Scale9Sprite::setInsetLeft, "void setInsetLeft(float leftInset);"),
    NINE_PATCH_ROW(setInsetRight, &Scale9Sprite::setInsetRight, "void setInsetRight(float rightInset);"),
    NINE_PATCH_ROW(setInsetTop, &Scale9Sprite::setInsetTop, "void setInsetTop(float topInset);"),
    NINE_PATCH_ROW(setPreferredSize, &Scale9Sprite::setPreferredSize, "void setPreferredSize(const Size& size);"),
    NINE_PATCH_ROW(setScale9Enabled, &Scale9Sprite::setScale9Enabled, "void setScale9Enabled(bool enabled);"),
    Row{"setSpriteFrame",
        &pymirel_method<"pymirel_mirel2d_ui_Scale9Sprite_setSpriteFrame", &SetSpriteFrame, [] { return Rect::ZERO; }>,
        false, kDeclared<"virtual void setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets = Rect::ZERO);">},
    NINE_PATCH_ROW(setState, &Scale9Sprite::setState, "void setState(State state);"),
    NINE_PATCH_ROW(unloadSprite, &Scale9Sprite::unloadSprite, "void unloadSprite();"),
    Row{"updateWithSprite",
        &pymirel_dispatcher<
            "pymirel_mirel2d_ui_Scale9Sprite_updateWithSprite",
            FORM("pymirel_mirel2d_ui_Scale9Sprite_updateWithSprite",
                 bool (Scale9Sprite::*)(Sprite*, const Rect&, bool, const Vec2&, const Size&, const Rect&),
                 &Scale9Sprite::updateWithSprite),
            FORM("pymirel_mirel2d_ui_Scale9Sprite_updateWithSprite",
                 bool (Scale9Sprite::*)(Sprite*, const Rect&, bool, const Rect&), &Scale9Sprite::updateWithSprite)>,
        false,
        kDeclaredTwo<"virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& "
                     "offset, const Size& originalSize, const Rect& capInsets);",
                     "virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& "
                     "capInsets);">},
};

#undef NINE_PATCH_ROW
#undef FORM

// Ties the script type's name to its rows. The entry gives no count and the row array has no end
// marker, so a row added above is picked up without a change here. A second type in this table
// would be one more entry with its own array; its rows would need another wrapper prefix, since
// the macro above has Scale9Sprite written into it.
const CcTypeMethods kNinePatches[] = {
    {"Scale9Sprite", kNinePatchRows, nullptr},
};

}  // namespace

// The tables have internal linkage, so this function is how other sources reach them. The span is
// a view and copies nothing; it stays valid after the return because the array it points at has
// static storage. Its elements are const, so a caller can read the rows but not alter them.
std::span<const CcTypeMethods> NinePatchMethods() { return kNinePatches; }

}  // namespace zubo::pymirel
