// The text field's rows: its text, placeholder, font and password mode, its length limit, its touch
// area, the four input-method event flags and the listener that hears them.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/ui/text_field.h"
#include "engine/mirel2d/mirel/ui/uicc_text_field.h"
#include "engine/pymirel/ccui/ccui_callbacks.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::Color3B;
using mirel2d::Color4B;
using mirel2d::ui::TextField;

// The label the field draws with, typed as the label it is.
mirel2d::Label* FieldRenderer(TextField& field) { return field.getTextFieldRenderer(); }

// The mask character shown: a refused style text leaves it as it was.
std::string ShownPasswordStyle(TextField& field) { return field.getTextFieldRenderer()->getPasswordStyleText(); }

// TextField::create has two overloads, so its bare address has no single type and cannot be passed
// as a template argument. The cast picks one by its exact signature, here placeholder, font name
// and font size. If the toolkit changes a parameter or the return type, this line stops compiling
// instead of quietly binding another overload.
constexpr auto kFieldOf =
    static_cast<TextField* (*)(const std::string&, const std::string&, int32_t)>(&TextField::create);
// The overload without arguments, which the dispatcher tries after the three-argument one.
constexpr auto kEmptyField = static_cast<TextField* (*)()>(&TextField::create);

// Takes the function apart from the name, unlike a macro that builds the member from it, so a
// local helper can stand behind a toolkit name: getVirtualRenderer runs FieldRenderer and
// getPasswordStyleText runs ShownPasswordStyle. The name still yields both the Python name and the
// wrapper name, as in "pymirel_mirel2d_ui_TextField_setString". The static flag is fixed to false
// and no "_static" is added, so static functions and names with several overloads are written out
// as full rows.
#define FIELD_ROW(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_TextField_" #NAME, FN>, false, kDeclared < DECL> }

// In the create and setPlaceHolderColor rows the overloads and their doc texts are two separate
// lists in the same order, and must be changed together. A colour goes to the Color4B overload
// first and to the Color3B one if that refuses it; both carry the same wrapper name. The doc texts
// quote the toolkit's declarations even where a helper returns something else: getVirtualRenderer
// says Node* but gives a Label*, and getPasswordStyleText says const char* but gives a std::string
// of its own. Mind the near names too: attachWithIME takes nothing, while setAttachWithIME takes a
// bool.
const Row kTextFieldRows[] = {
    FIELD_ROW(addEventListener, &TextField::addEventListener,
              "void addEventListener(const ccTextFieldCallback& callback);"),
    FIELD_ROW(attachWithIME, &TextField::attachWithIME, "void attachWithIME();"),
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_TextField_create_static",
                            &pymirel_overload<"pymirel_mirel2d_ui_TextField_create_static", kFieldOf>,
                            &pymirel_overload<"pymirel_mirel2d_ui_TextField_create_static", kEmptyField>>,
        true,
        kDeclaredTwo<"static TextField* create(const std::string& placeholder, const std::string& fontName, int "
                     "fontSize);",
                     "static TextField* create();">},
    kInstanceRow<"pymirel_mirel2d_ui_TextField_createInstance_static", &TextField::createInstance>,
    FIELD_ROW(didNotSelectSelf, &TextField::didNotSelectSelf, "virtual void didNotSelectSelf();"),
    FIELD_ROW(getAttachWithIME, &TextField::getAttachWithIME, "bool getAttachWithIME() const;"),
    FIELD_ROW(getAutoRenderSize, &TextField::getAutoRenderSize, "virtual Size getAutoRenderSize();"),
    FIELD_ROW(getDeleteBackward, &TextField::getDeleteBackward, "bool getDeleteBackward() const;"),
    FIELD_ROW(getDetachWithIME, &TextField::getDetachWithIME, "bool getDetachWithIME() const;"),
    FIELD_ROW(getFontName, &TextField::getFontName, "const std::string& getFontName() const;"),
    FIELD_ROW(getFontSize, &TextField::getFontSize, "int getFontSize() const;"),
    FIELD_ROW(getInsertText, &TextField::getInsertText, "bool getInsertText() const;"),
    FIELD_ROW(getMaxLength, &TextField::getMaxLength, "int getMaxLength() const;"),
    FIELD_ROW(getPasswordStyleText, &ShownPasswordStyle, "const char* getPasswordStyleText() const;"),
    FIELD_ROW(getPlaceHolder, &TextField::getPlaceHolder, "const std::string& getPlaceHolder() const;"),
    FIELD_ROW(getPlaceHolderColor, &TextField::getPlaceHolderColor, "const Color4B& getPlaceHolderColor() const;"),
    FIELD_ROW(getString, &TextField::getString, "const std::string& getString() const;"),
    FIELD_ROW(getStringLength, &TextField::getStringLength, "int getStringLength() const;"),
    FIELD_ROW(getTouchSize, &TextField::getTouchSize, "Size getTouchSize() const;"),
    FIELD_ROW(getVirtualRenderer, &FieldRenderer, "virtual Node* getVirtualRenderer() override;"),
    FIELD_ROW(hitTest, &TextField::hitTest, "virtual bool hitTest(const Vec2& pt) override;"),
    FIELD_ROW(isMaxLengthEnabled, &TextField::isMaxLengthEnabled, "bool isMaxLengthEnabled() const;"),
    FIELD_ROW(isPasswordEnabled, &TextField::isPasswordEnabled, "bool isPasswordEnabled() const;"),
    FIELD_ROW(setAttachWithIME, &TextField::setAttachWithIME, "void setAttachWithIME(bool attach);"),
    FIELD_ROW(setDeleteBackward, &TextField::setDeleteBackward, "void setDeleteBackward(bool deleteBackward);"),
    FIELD_ROW(setDetachWithIME, &TextField::setDetachWithIME, "void setDetachWithIME(bool detach);"),
    FIELD_ROW(setFontName, &TextField::setFontName, "void setFontName(const std::string& name);"),
    FIELD_ROW(setFontSize, &TextField::setFontSize, "void setFontSize(int size);"),
    FIELD_ROW(setInsertText, &TextField::setInsertText, "void setInsertText(bool insertText);"),
    FIELD_ROW(setMaxLength, &TextField::setMaxLength, "void setMaxLength(int length);"),
    FIELD_ROW(setMaxLengthEnabled, &TextField::setMaxLengthEnabled, "void setMaxLengthEnabled(bool enable);"),
    FIELD_ROW(setPasswordEnabled, &TextField::setPasswordEnabled, "void setPasswordEnabled(bool enable);"),
    FIELD_ROW(setPasswordStyleText, &TextField::setPasswordStyleText,
              "void setPasswordStyleText(const char* styleText);"),
    FIELD_ROW(setPlaceHolder, &TextField::setPlaceHolder, "void setPlaceHolder(const std::string& value);"),
    Row{"setPlaceHolderColor",
        &pymirel_dispatcher<
            "pymirel_mirel2d_ui_TextField_setPlaceHolderColor",
            &pymirel_overload<"pymirel_mirel2d_ui_TextField_setPlaceHolderColor",
                              static_cast<void (TextField::*)(const Color4B&)>(&TextField::setPlaceHolderColor)>,
            &pymirel_overload<"pymirel_mirel2d_ui_TextField_setPlaceHolderColor",
                              static_cast<void (TextField::*)(const Color3B&)>(&TextField::setPlaceHolderColor)>>,
        false,
        kDeclaredTwo<"void setPlaceHolderColor(const Color4B& color);",
                     "void setPlaceHolderColor(const Color3B& color);">},
    FIELD_ROW(setString, &TextField::setString, "void setString(const std::string& text);"),
    FIELD_ROW(setTextAreaSize, &TextField::setTextAreaSize, "void setTextAreaSize(const Size& size);"),
    FIELD_ROW(setTextColor, &TextField::setTextColor, "void setTextColor(const Color4B& textColor);"),
    FIELD_ROW(setTextHorizontalAlignment, &TextField::setTextHorizontalAlignment,
              "void setTextHorizontalAlignment(TextHAlignment alignment);"),
    FIELD_ROW(setTextVerticalAlignment, &TextField::setTextVerticalAlignment,
              "void setTextVerticalAlignment(TextVAlignment alignment);"),
    FIELD_ROW(setTouchAreaEnabled, &TextField::setTouchAreaEnabled, "void setTouchAreaEnabled(bool enable);"),
    FIELD_ROW(setTouchSize, &TextField::setTouchSize, "void setTouchSize(const Size& size);"),
};

#undef FIELD_ROW

// The name here is the type's name without its namespace, the same "TextField" that the wrapper
// names above carry. The row table's length comes from the array itself, so rows can be added or
// removed without a count to update.
const CcTypeMethods kTextFields[] = {
    {"TextField", kTextFieldRows, nullptr},
};

}  // namespace

// The table has internal linkage, so other files reach these rows through this function. The span
// points into static storage and owns nothing.
std::span<const CcTypeMethods> TextFieldMethods() { return kTextFields; }

}  // namespace zubo::pymirel
