// The image widgets' rows: the button with its three looks and title, the check box with its five
// images and selection listener, and the image view.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/ui/button.h"
#include "engine/mirel2d/mirel/ui/check_box.h"
#include "engine/mirel2d/mirel/ui/image_view.h"
#include "engine/pymirel/ccui/ccui_callbacks.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::Color4B;
using mirel2d::ui::Button;
using mirel2d::ui::CheckBox;
using mirel2d::ui::ImageView;
using mirel2d::ui::Widget;

// One template serves the three widgets. It is a free function with the widget as first parameter,
// so a row can bind it in the place of a member; a null widget has no meaning here, since the
// parameter is a reference.
template <typename T>
uint32_t MemoryOf(T& widget) {
    // GetMemSize is declared to return size_t, which is 64 bits wide on many platforms; the cast
    // keeps the low 32 bits. A size of 5000 passes unchanged, and only one of 4 GiB or more would
    // wrap, far beyond what a widget occupies.
    return static_cast<uint32_t>(widget.GetMemSize());
}

// Only the outline size's low byte counts.
int8_t OutlineByte(int32_t size) { return static_cast<int8_t>(static_cast<uint8_t>(size & 0xFF)); }
// The rows bind these wrappers instead of the Button members so that the size arrives as a full
// 32-bit integer and is narrowed here by a fixed rule, not refused for its range. With
// OutlineByte, 2 stays 2, 300 becomes 44 (300 - 256), and 200 becomes -56, because the byte is
// signed. The two colours pass through untouched.
void FormatNormal(Button& button, const Color4B& text, const Color4B& outline, int32_t size) {
    button.setTitleFontFormatNormal(text, outline, OutlineByte(size));
}
// The same narrowing for the pressed look. The three looks are formatted by separate calls, so a
// script that wants one outline everywhere has to make all three.
void FormatPressed(Button& button, const Color4B& text, const Color4B& outline, int32_t size) {
    button.setTitleFontFormatPressed(text, outline, OutlineByte(size));
}
// The same narrowing for the disabled look. Sharing OutlineByte keeps the three looks in
// agreement: equal sizes from a script give equal bytes.
void FormatDisabled(Button& button, const Color4B& text, const Color4B& outline, int32_t size) {
    button.setTitleFontFormatDisabled(text, outline, OutlineByte(size));
}

// Takes any arguments and looks at none of them.
PyObject* ResetImageProgram(PyObject* self, PyObject*) {
    // This function has the plain CPython shape and is put in its row directly, without
    // pymirel_method, so it has to find the native view and build its result itself.
    auto* view = NativeOf<ImageView>(self);
    // A Python object can be without its native view, so the pointer is checked before it is used;
    // calling a member through null would be undefined behaviour.
    if (view == nullptr) {
        // Leaves before any toolkit call and hands back the helper's result as this call's own.
        // The name is spelled out because no macro builds it here; it follows the same pattern as
        // the names in the IMAGE_VIEW_ROW entries.
        return python::bind::pymirel_self_null("pymirel_mirel2d_ui_ImageView_resetGLProgram");
    }
    // Called with no arguments whatever the script passed, so resetGLProgram(1, 2) does the same
    // as resetGLProgram().
    view->resetGLProgram();
    // The toolkit method gives nothing back, yet a CPython function must return an object; a null
    // return would mean that an exception is set. The macro also takes care of the reference to
    // None.
    Py_RETURN_NONE;
}

// Normal, selected and disabled image, in that order, then one texture type shared by the three. A
// function pointer carries no default arguments, so the defaults in the C++ declaration are lost
// here and are given again in the row.
constexpr auto kButtonWithImages =
    static_cast<Button* (*)(const std::string&, const std::string&, const std::string&, Widget::TextureResType)>(
        &Button::create);
// The form without arguments. Its cast is needed as much as the others, since Button::create alone
// is an overload set and cannot be a template argument.
constexpr auto kEmptyButton = static_cast<Button* (*)()>(&Button::create);
// Background, selected background, cross, disabled background and disabled cross, then the type.
// The five names share one type, so the compiler cannot notice two of them changing places.
constexpr auto kFiveImages =
    static_cast<CheckBox* (*)(const std::string&, const std::string&, const std::string&, const std::string&,
                              const std::string&, Widget::TextureResType)>(&CheckBox::create);
// The form without arguments, for a box whose images are loaded afterwards.
constexpr auto kEmptyBox = static_cast<CheckBox* (*)()>(&CheckBox::create);
// The short form takes the background and the cross. Its second name is the cross, whereas the
// second name of the five-image form is the selected background.
constexpr auto kTwoImages =
    static_cast<CheckBox* (*)(const std::string&, const std::string&, Widget::TextureResType)>(&CheckBox::create);
// One image and its texture type; the row supplies the type when a script leaves it out.
constexpr auto kViewOfImage =
    static_cast<ImageView* (*)(const std::string&, Widget::TextureResType)>(&ImageView::create);
// The form without arguments; an image can be given later through loadTexture or setTexture.
constexpr auto kEmptyView = static_cast<ImageView* (*)()>(&ImageView::create);

// NAME becomes both the script name and the tail of the binding name, while FN is chosen
// separately, so the two may differ. Arguments after DECL are defaults for the last parameters of
// FN, and __VA_OPT__ drops the comma when there are none. The macro is undefined after the tables,
// which keeps the name free for other code.
#define BUTTON_ROW(NAME, FN, DECL, ...)                                                                     \
    Row {                                                                                                   \
#NAME, &pymirel_method < "pymirel_mirel2d_ui_Button_" #NAME, FN __VA_OPT__(, ) __VA_ARGS__>, false, \
            kDeclared < DECL>                                                                               \
    }
// The same scheme with the CheckBox prefix. NAME is turned into text without being expanded, so it
// must be written exactly as scripts call it.
#define CHECK_BOX_ROW(NAME, FN, DECL, ...)                                                                    \
    Row {                                                                                                     \
#NAME, &pymirel_method < "pymirel_mirel2d_ui_CheckBox_" #NAME, FN __VA_OPT__(, ) __VA_ARGS__>, false, \
            kDeclared < DECL>                                                                                 \
    }
// The same scheme with the ImageView prefix. It suits functions that pymirel_method can wrap; a
// function already in CPython form, such as ResetImageProgram, takes a hand-written Row instead.
#define IMAGE_VIEW_ROW(NAME, FN, DECL, ...)                                                                    \
    Row {                                                                                                      \
#NAME, &pymirel_method < "pymirel_mirel2d_ui_ImageView_" #NAME, FN __VA_OPT__(, ) __VA_ARGS__>, false, \
            kDeclared < DECL>                                                                                  \
    }

// create needs only the normal image: create("a.png") gets kNoName twice and then kLocalTexture.
// loadTextures differs, as its declaration has no default for the selected image, so the row gives
// two defaults and a call needs at least two names. Adding a third default there would shift what
// each one fills. getNormalImage is the one entry whose script name is not that of its C++
// function: it calls getVirtualRenderer, and its declared text says so. GetMemSize and the three
// title format setters go through the free functions above, while the other BUTTON_ROW entries
// bind members.
const Row kButtonRows[] = {
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_Button_create_static",
                            &pymirel_overload<"pymirel_mirel2d_ui_Button_create_static", kButtonWithImages, kNoName,
                                              kNoName, kLocalTexture>,
                            &pymirel_overload<"pymirel_mirel2d_ui_Button_create_static", kEmptyButton>>,
        true,
        kDeclaredTwo<"static Button* create(const std::string& normalImage, const std::string& selectedImage = \"\", "
                     "const std::string& disableImage = \"\", TextureResType texType = TextureResType::LOCAL);",
                     "static Button* create();">},
    kInstanceRow<"pymirel_mirel2d_ui_Button_createInstance_static", &Button::createInstance>,
    BUTTON_ROW(getCapInsetsDisabledRenderer, &Button::getCapInsetsDisabledRenderer,
               "const Rect& getCapInsetsDisabledRenderer() const;"),
    BUTTON_ROW(getCapInsetsNormalRenderer, &Button::getCapInsetsNormalRenderer,
               "const Rect& getCapInsetsNormalRenderer() const;"),
    BUTTON_ROW(getCapInsetsPressedRenderer, &Button::getCapInsetsPressedRenderer,
               "const Rect& getCapInsetsPressedRenderer() const;"),
    BUTTON_ROW(GetMemSize, &MemoryOf<Button>, "virtual size_t GetMemSize() const;"),
    BUTTON_ROW(getNormalImage, &Button::getVirtualRenderer, "virtual Node* getVirtualRenderer() override;"),
    BUTTON_ROW(getTextureFilenameDisabled, &Button::getTextureFilenameDisabled,
               "const std::string& getTextureFilenameDisabled() const;"),
    BUTTON_ROW(getTextureFilenameNormal, &Button::getTextureFilenameNormal,
               "const std::string& getTextureFilenameNormal() const;"),
    BUTTON_ROW(getTextureFilenamePressed, &Button::getTextureFilenamePressed,
               "const std::string& getTextureFilenamePressed() const;"),
    BUTTON_ROW(getTitleColor, &Button::getTitleColor, "Color3B getTitleColor() const;"),
    BUTTON_ROW(getTitleFontName, &Button::getTitleFontName, "const std::string& getTitleFontName() const;"),
    BUTTON_ROW(getTitleFontSize, &Button::getTitleFontSize, "float getTitleFontSize() const;"),
    BUTTON_ROW(getTitleRenderer, &Button::getTitleRenderer, "Label* getTitleRenderer() const;"),
    BUTTON_ROW(getTitleText, &Button::getTitleText, "const std::string& getTitleText() const;"),
    BUTTON_ROW(getUserDataStr, &Button::getUserDataStr, "const std::string& getUserDataStr() const;"),
    BUTTON_ROW(getZoomScale, &Button::getZoomScale, "float getZoomScale() const;"),
    BUTTON_ROW(isScale9Enabled, &Button::isScale9Enabled, "bool isScale9Enabled() const;"),
    BUTTON_ROW(loadTextureDisabled, &Button::loadTextureDisabled,
               "void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);",
               kLocalTexture),
    BUTTON_ROW(loadTextureNormal, &Button::loadTextureNormal,
               "void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);",
               kLocalTexture),
    BUTTON_ROW(loadTexturePressed, &Button::loadTexturePressed,
               "void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);",
               kLocalTexture),
    BUTTON_ROW(
        loadTextures, &Button::loadTextures,
        "void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled = \"\", "
        "TextureResType texType = TextureResType::LOCAL);",
        kNoName, kLocalTexture),
    BUTTON_ROW(setCapInsets, &Button::setCapInsets, "void setCapInsets(const Rect& capInsets);"),
    BUTTON_ROW(setCapInsetsDisabledRenderer, &Button::setCapInsetsDisabledRenderer,
               "void setCapInsetsDisabledRenderer(const Rect& capInsets);"),
    BUTTON_ROW(setCapInsetsNormalRenderer, &Button::setCapInsetsNormalRenderer,
               "void setCapInsetsNormalRenderer(const Rect& capInsets);"),
    BUTTON_ROW(setCapInsetsPressedRenderer, &Button::setCapInsetsPressedRenderer,
               "void setCapInsetsPressedRenderer(const Rect& capInsets);"),
    BUTTON_ROW(setPressedActionEnabled, &Button::setPressedActionEnabled,
               "void setPressedActionEnabled(bool enabled);"),
    BUTTON_ROW(setScale9Enabled, &Button::setScale9Enabled, "virtual void setScale9Enabled(bool enable);"),
    BUTTON_ROW(setTextureDisabled, &Button::setTextureDisabled,
               "void setTextureDisabled(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);",
               kLocalTexture),
    BUTTON_ROW(setTextureNormal, &Button::setTextureNormal,
               "void setTextureNormal(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);",
               kLocalTexture),
    BUTTON_ROW(setTexturePressed, &Button::setTexturePressed,
               "void setTexturePressed(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);",
               kLocalTexture),
    BUTTON_ROW(setTitleColor, &Button::setTitleColor, "void setTitleColor(const Color3B& color);"),
    BUTTON_ROW(
        setTitleFontFormatDisabled, &FormatDisabled,
        "void setTitleFontFormatDisabled(const Color4B& textColor, const Color4B& outlineColor, GLbyte outlineSize);"),
    BUTTON_ROW(
        setTitleFontFormatNormal, &FormatNormal,
        "void setTitleFontFormatNormal(const Color4B& textColor, const Color4B& outlineColor, GLbyte outlineSize);"),
    BUTTON_ROW(
        setTitleFontFormatPressed, &FormatPressed,
        "void setTitleFontFormatPressed(const Color4B& textColor, const Color4B& outlineColor, GLbyte outlineSize);"),
    BUTTON_ROW(setTitleFontName, &Button::setTitleFontName, "void setTitleFontName(const std::string& fontName);"),
    BUTTON_ROW(setTitleFontSize, &Button::setTitleFontSize, "void setTitleFontSize(float size);"),
    BUTTON_ROW(setTitleText, &Button::setTitleText, "void setTitleText(const std::string& text);"),
    BUTTON_ROW(setTitleTextFontNameAndSize, &Button::setTitleTextFontNameAndSize,
               "void setTitleTextFontNameAndSize(const std::string& text, const std::string& fontName, float size);"),
    BUTTON_ROW(setZoomScale, &Button::setZoomScale, "void setZoomScale(float scale);"),
};

// The create forms never overlap in argument count: none for the empty box, two or three for the
// short form, five or six for the long one, the type being optional in both. Four arguments fit no
// form. loadTextures has a default for the type alone, so all five names must be given even to
// change one image; the single-image loaders are there for that. The order of the declared texts
// follows the order of the overloads.
const Row kCheckBoxRows[] = {
    CHECK_BOX_ROW(addEventListener, &CheckBox::addEventListener,
                  "void addEventListener(const ccCheckBoxCallback& callback);"),
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_CheckBox_create_static",
                            &pymirel_overload<"pymirel_mirel2d_ui_CheckBox_create_static", kFiveImages, kLocalTexture>,
                            &pymirel_overload<"pymirel_mirel2d_ui_CheckBox_create_static", kEmptyBox>,
                            &pymirel_overload<"pymirel_mirel2d_ui_CheckBox_create_static", kTwoImages, kLocalTexture>>,
        true,
        kDeclaredForms<"static CheckBox* create(const std::string& backGround, const std::string& backGroundSeleted, "
                       "const std::string& cross, const std::string& backGroundDisabled, const std::string& "
                       "frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);",
                       "static CheckBox* create();",
                       "static CheckBox* create(const std::string& backGround, const std::string& cross, "
                       "TextureResType texType = TextureResType::LOCAL);">},
    kInstanceRow<"pymirel_mirel2d_ui_CheckBox_createInstance_static", &CheckBox::createInstance>,
    CHECK_BOX_ROW(GetMemSize, &MemoryOf<CheckBox>, "virtual size_t GetMemSize() const;"),
    CHECK_BOX_ROW(getZoomScale, &CheckBox::getZoomScale, "float getZoomScale() const;"),
    CHECK_BOX_ROW(isSelected, &CheckBox::isSelected, "bool isSelected() const;"),
    CHECK_BOX_ROW(
        loadTextureBackGround, &CheckBox::loadTextureBackGround,
        "void loadTextureBackGround(const std::string& backGround, TextureResType type = TextureResType::LOCAL);",
        kLocalTexture),
    CHECK_BOX_ROW(loadTextureBackGroundDisabled, &CheckBox::loadTextureBackGroundDisabled,
                  "void loadTextureBackGroundDisabled(const std::string& backGroundDisabled, TextureResType texType = "
                  "TextureResType::LOCAL);",
                  kLocalTexture),
    CHECK_BOX_ROW(loadTextureBackGroundSelected, &CheckBox::loadTextureBackGroundSelected,
                  "void loadTextureBackGroundSelected(const std::string& backGroundSelected, TextureResType texType = "
                  "TextureResType::LOCAL);",
                  kLocalTexture),
    CHECK_BOX_ROW(loadTextureFrontCross, &CheckBox::loadTextureFrontCross,
                  "void loadTextureFrontCross(const std::string& crossTextureName, TextureResType texType = "
                  "TextureResType::LOCAL);",
                  kLocalTexture),
    CHECK_BOX_ROW(loadTextureFrontCrossDisabled, &CheckBox::loadTextureFrontCrossDisabled,
                  "void loadTextureFrontCrossDisabled(const std::string& frontCrossDisabled, TextureResType texType = "
                  "TextureResType::LOCAL);",
                  kLocalTexture),
    CHECK_BOX_ROW(
        loadTextures, &CheckBox::loadTextures,
        "void loadTextures(const std::string& backGround, const std::string& backGroundSelected, const std::string& "
        "cross, const std::string& backGroundDisabled, const std::string& frontCrossDisabled, TextureResType texType = "
        "TextureResType::LOCAL);",
        kLocalTexture),
    CHECK_BOX_ROW(setSelected, &CheckBox::setSelected, "void setSelected(bool selected);"),
    CHECK_BOX_ROW(setZoomScale, &CheckBox::setZoomScale, "void setZoomScale(float scale);"),
};

// resetGLProgram is the entry that bypasses pymirel_method, so changes to the shared argument
// handling do not reach it. By the declarations loadTexture reports a bool while setTexture
// returns nothing, so a script that wants a result has to use the former. Both take kLocalTexture
// when the type is left out, as create does for its one image.
const Row kImageViewRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_ui_ImageView_create_static",
            &pymirel_overload<"pymirel_mirel2d_ui_ImageView_create_static", kViewOfImage, kLocalTexture>,
            &pymirel_overload<"pymirel_mirel2d_ui_ImageView_create_static", kEmptyView>>,
        true,
        kDeclaredTwo<"static ImageView* create(const std::string& imageFileName, TextureResType texType = "
                     "TextureResType::LOCAL);",
                     "static ImageView* create();">},
    kInstanceRow<"pymirel_mirel2d_ui_ImageView_createInstance_static", &ImageView::createInstance>,
    IMAGE_VIEW_ROW(getCapInsets, &ImageView::getCapInsets, "const Rect& getCapInsets() const;"),
    IMAGE_VIEW_ROW(GetMemSize, &MemoryOf<ImageView>, "virtual size_t GetMemSize() const;"),
    IMAGE_VIEW_ROW(getTextureFilename, &ImageView::getTextureFilename,
                   "const std::string& getTextureFilename() const;"),
    IMAGE_VIEW_ROW(isScale9Enabled, &ImageView::isScale9Enabled, "bool isScale9Enabled() const;"),
    IMAGE_VIEW_ROW(loadTexture, &ImageView::loadTexture,
                   "bool loadTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);",
                   kLocalTexture),
    Row{"resetGLProgram", &ResetImageProgram, false, kDeclared<"virtual void resetGLProgram();">},
    IMAGE_VIEW_ROW(setCapInsets, &ImageView::setCapInsets, "void setCapInsets(const Rect& capInsets);"),
    IMAGE_VIEW_ROW(setScale9Enabled, &ImageView::setScale9Enabled, "void setScale9Enabled(bool enabled);"),
    IMAGE_VIEW_ROW(setTexture, &ImageView::setTexture,
                   "void setTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);",
                   kLocalTexture),
    IMAGE_VIEW_ROW(setTextureRect, &ImageView::setTextureRect, "void setTextureRect(const Rect& rect);"),
};

#undef BUTTON_ROW
#undef CHECK_BOX_ROW
#undef IMAGE_VIEW_ROW

// A new widget needs its rows and an entry here; without the entry its table is never handed out.
// The third member is null in each of these entries.
const CcTypeMethods kButtons[] = {
    {"Button", kButtonRows, nullptr},
    {"CheckBox", kCheckBoxRows, nullptr},
    {"ImageView", kImageViewRows, nullptr},
};

}  // namespace

// The array converts to a span that carries its own length, so adding an entry to kButtons needs
// no change here. Callers get read-only access to static data and must not try to free it.
std::span<const CcTypeMethods> ButtonMethods() { return kButtons; }

}  // namespace zubo::pymirel
