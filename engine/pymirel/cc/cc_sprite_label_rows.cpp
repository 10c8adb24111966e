// The one-texture labels' rows: the system-font label and the marked-up label over it. Font
// definitions never cross; the effects only log on this platform, and the flag that would redraw
// the texture after them is taken and has nothing to do.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/label/label_new.h"
#include "engine/mirel2d/mirel/label/label_rich.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {

// The rich label's click point: no script value converts to it.
struct RichClickPoint {};

template <>
struct ArgumentOf<RichClickPoint> : Unconverted<RichClickPoint> {
    static const char* Text() { return "mirel2d::Vec2"; }
};

namespace {

using mirel2d::Color3B;
using mirel2d::Color4B;
using mirel2d::FontDefinition;
using mirel2d::LabelNew;
using mirel2d::LabelRich;
using mirel2d::Size;
using mirel2d::TextHAlignment;
using mirel2d::TextVAlignment;
using python::bind::DeclaredOverload;

// The shorter forms of initWithString fill in what the same forms of create do.
bool InitWithBox(LabelNew& label, const std::string& text, const std::string& font, float size, const Size& dimensions,
                 TextHAlignment hAlignment) {
    return label.initWithString(text, font, size, dimensions, hAlignment, TextVAlignment::TOP);
}
bool InitWithFont(LabelNew& label, const std::string& text, const std::string& font, float size) {
    return label.initWithString(text, font, size, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::TOP);
}

// Both labels' initWithString, under each one's name.
template <Name WrapperName>
PyObject* InitWithStringForms(PyObject* self, PyObject* args) {
    return pymirel_dispatcher<WrapperName, &pymirel_overload<WrapperName, &InitWithBox>,
                              &pymirel_overload<WrapperName, &InitWithFont>,
                              &pymirel_overload<WrapperName, &LabelNew::initWithString>>(self, args);
}

// Never reached past the conversion: a font definition has no script form.
LabelNew* CreateWithFontDefinition(const std::string&, const FontDefinition&) { return nullptr; }
bool InitWithDefinition(LabelNew&, const std::string&, const FontDefinition&) { return false; }
void SetTextDefinition(LabelNew&, const FontDefinition&) {}
std::string RichClickEvent(LabelRich&, RichClickPoint) { return {}; }

void EnableShadow(LabelNew& label, const Size& offset, float opacity, float blur, bool) {
    label.enableShadow(offset, opacity, blur);
}
void EnableStroke(LabelNew& label, const Color3B& color, float size, bool) { label.enableOutline(color, size); }
void SetFillColor(LabelNew& label, const Color3B& color, bool) { label.setFontFillColor(color); }
void DisableShadow(LabelNew& label, bool) { label.disableShadow(); }
void DisableStroke(LabelNew& label, bool) { label.disableStroke(); }
void DropRichLastCharPosition(LabelRich& label) { (void)label.getLastCharPosition(); }

constexpr DeclaredOverload kLabelNew_create[] = {
    {"static LabelNew* create(const std::string& text, const std::string& fontName, float fontSize, const Size& "
     "dimensions, TextHAlignment hAlignment);",
     ""},
    {"static LabelNew* create(const std::string& text, const std::string& fontName, float fontSize);",
     "No box, CENTER and TOP."},
    {"static LabelNew* create(const std::string& text, const std::string& fontName, float fontSize, const Size& "
     "dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);",
     ""},
    {"static LabelNew* create();", "Empty, \"Helvetica\" 12, no box, LEFT and TOP."}};
constexpr DeclaredOverload kLabelNew_initWithString[] = {
    {"bool initWithString(const std::string& text, const std::string& fontName, float fontSize, const Size& "
     "dimensions, TextHAlignment hAlignment);",
     ""},
    {"bool initWithString(const std::string& text, const std::string& fontName, float fontSize);", ""},
    {"bool initWithString(const std::string& text, const std::string& fontName, float fontSize, const Size& "
     "dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);",
     ""}};
constexpr DeclaredOverload kLabelNew_createWithFontDefinition[] = {
    {"static LabelNew* createWithFontDefinition(const std::string& text, const FontDefinition& textDefinition);", ""}};
constexpr DeclaredOverload kLabelNew_initWithStringAndTextDefinition[] = {
    {"bool initWithStringAndTextDefinition(const std::string& text, const FontDefinition& textDefinition);", ""}};
constexpr DeclaredOverload kLabelNew_setTextDefinition[] = {
    {"void setTextDefinition(const FontDefinition& theDefinition);", ""}};
constexpr DeclaredOverload kLabelNew_getTextDefinition[] = {{"FontDefinition getTextDefinition() const;", ""}};
constexpr DeclaredOverload kLabelNew_init[] = {{"bool init() override;", ""}};
constexpr DeclaredOverload kLabelNew_setFontColor[] = {{"virtual void setFontColor(const Color3B& color);", ""},
                                                       {"virtual void setFontColor(const Color4B& color);", ""}};
constexpr DeclaredOverload kLabelNew_getFontColor[] = {
    {"virtual Color3B getFontColor() const { return fontColor; }", ""}};
constexpr DeclaredOverload kLabelNew_enableShadow[] = {
    {"void enableShadow(const Size& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture = "
     "true);",
     "Only logs on this platform."}};
constexpr DeclaredOverload kLabelNew_enableOutline[] = {
    {"void enableStroke(const Color3B& strokeColor, float strokeSize, bool mustUpdateTexture = true);",
     "Only logs on this platform."}};
constexpr DeclaredOverload kLabelNew_setFontFillColor[] = {
    {"void setFontFillColor(const Color3B& tintColor, bool mustUpdateTexture = true);", "Only logs on this platform."}};
constexpr DeclaredOverload kLabelNew_disableShadow[] = {
    {"void disableShadow(bool mustUpdateTexture);", "Only logs on this platform."}};
constexpr DeclaredOverload kLabelNew_disableStroke[] = {
    {"void disableStroke(bool mustUpdateTexture);", "Only logs on this platform."}};
constexpr DeclaredOverload kLabelNew_getDimensions[] = {
    {"const Size& getDimensions() const { return dimensions; }", ""}};
constexpr DeclaredOverload kLabelNew_setDimensions[] = {{"void setDimensions(const Size& value);", ""}};
constexpr DeclaredOverload kLabelNew_getFontName[] = {
    {"const std::string& getFontName() const { return fontName; }", ""}};
constexpr DeclaredOverload kLabelNew_setFontName[] = {{"void setFontName(const std::string& name);", ""}};
constexpr DeclaredOverload kLabelNew_getFontSize[] = {{"float getFontSize() const { return fontSize; }", ""}};
constexpr DeclaredOverload kLabelNew_setFontSize[] = {{"void setFontSize(float size);", ""}};
constexpr DeclaredOverload kLabelNew_getHorizontalAlignment[] = {
    {"TextHAlignment getHorizontalAlignment() const { return hAlignment; }", ""}};
constexpr DeclaredOverload kLabelNew_setHorizontalAlignment[] = {
    {"void setHorizontalAlignment(TextHAlignment alignment);", ""}};
constexpr DeclaredOverload kLabelNew_getVerticalAlignment[] = {
    {"TextVAlignment getVerticalAlignment() const { return vAlignment; }", ""}};
constexpr DeclaredOverload kLabelNew_setVerticalAlignment[] = {
    {"void setVerticalAlignment(TextVAlignment alignment);", ""}};
constexpr DeclaredOverload kLabelNew_getString[] = {
    {"const std::string& getString() const override { return text; }", ""}};
constexpr DeclaredOverload kLabelNew_setString[] = {{"void setString(const std::string& text) override;", ""}};

const Row kLabelNewRows[] = {
    Row{"enableShadow", &pymirel_method<"pymirel_mirel2d_LabelNew_enableShadow", &EnableShadow, true>, false,
        kLabelNew_enableShadow},
    Row{"setDimensions", &pymirel_method<"pymirel_mirel2d_LabelNew_setDimensions", &LabelNew::setDimensions>, false,
        kLabelNew_setDimensions},
    Row{"getFontSize", &pymirel_method<"pymirel_mirel2d_LabelNew_getFontSize", &LabelNew::getFontSize>, false,
        kLabelNew_getFontSize},
    Row{"getString", &pymirel_method<"pymirel_mirel2d_LabelNew_getString", &LabelNew::getString>, false,
        kLabelNew_getString},
    Row{"setTextDefinition", &pymirel_method<"pymirel_mirel2d_LabelNew_setTextDefinition", &SetTextDefinition>, false,
        kLabelNew_setTextDefinition},
    Row{"setFontName", &pymirel_method<"pymirel_mirel2d_LabelNew_setFontName", &LabelNew::setFontName>, false,
        kLabelNew_setFontName},
    Row{"getHorizontalAlignment",
        &pymirel_method<"pymirel_mirel2d_LabelNew_getHorizontalAlignment", &LabelNew::getHorizontalAlignment>, false,
        kLabelNew_getHorizontalAlignment},
    Row{"initWithStringAndTextDefinition",
        &pymirel_method<"pymirel_mirel2d_LabelNew_initWithStringAndTextDefinition", &InitWithDefinition>, false,
        kLabelNew_initWithStringAndTextDefinition},
    Row{"setString", &pymirel_method<"pymirel_mirel2d_LabelNew_setString", &LabelNew::setString>, false,
        kLabelNew_setString},
    Row{"initWithString", &InitWithStringForms<"pymirel_mirel2d_LabelNew_initWithString">, false,
        kLabelNew_initWithString},
    Row{"init", &pymirel_method<"pymirel_mirel2d_LabelNew_init", &LabelNew::init>, false, kLabelNew_init},
    Row{"setFontColor",
        &pymirel_dispatcher<
            "pymirel_mirel2d_LabelNew_setFontColor",
            &pymirel_overload<"pymirel_mirel2d_LabelNew_setFontColor",
                              static_cast<void (LabelNew::*)(const Color3B&)>(&LabelNew::setFontColor)>,
            &pymirel_overload<"pymirel_mirel2d_LabelNew_setFontColor",
                              static_cast<void (LabelNew::*)(const Color4B&)>(&LabelNew::setFontColor)>>,
        false, kLabelNew_setFontColor},
    Row{"setFontFillColor", &pymirel_method<"pymirel_mirel2d_LabelNew_setFontFillColor", &SetFillColor, true>, false,
        kLabelNew_setFontFillColor},
    Row{"enableOutline", &pymirel_method<"pymirel_mirel2d_LabelNew_enableStroke", &EnableStroke, true>, false,
        kLabelNew_enableOutline},
    Row{"getFontColor", &pymirel_method<"pymirel_mirel2d_LabelNew_getFontColor", &LabelNew::getFontColor>, false,
        kLabelNew_getFontColor},
    Row{"getDimensions", &pymirel_method<"pymirel_mirel2d_LabelNew_getDimensions", &LabelNew::getDimensions>, false,
        kLabelNew_getDimensions},
    Row{"setVerticalAlignment",
        &pymirel_method<"pymirel_mirel2d_LabelNew_setVerticalAlignment", &LabelNew::setVerticalAlignment>, false,
        kLabelNew_setVerticalAlignment},
    Row{"setFontSize", &pymirel_method<"pymirel_mirel2d_LabelNew_setFontSize", &LabelNew::setFontSize>, false,
        kLabelNew_setFontSize},
    Row{"getVerticalAlignment",
        &pymirel_method<"pymirel_mirel2d_LabelNew_getVerticalAlignment", &LabelNew::getVerticalAlignment>, false,
        kLabelNew_getVerticalAlignment},
    Row{"getTextDefinition",
        &pymirel_method<"pymirel_mirel2d_LabelNew_getTextDefinition", &LabelNew::getTextDefinition>, false,
        kLabelNew_getTextDefinition},
    Row{"getFontName", &pymirel_method<"pymirel_mirel2d_LabelNew_getFontName", &LabelNew::getFontName>, false,
        kLabelNew_getFontName},
    Row{"setHorizontalAlignment",
        &pymirel_method<"pymirel_mirel2d_LabelNew_setHorizontalAlignment", &LabelNew::setHorizontalAlignment>, false,
        kLabelNew_setHorizontalAlignment},
    Row{"disableShadow", &pymirel_method<"pymirel_mirel2d_LabelNew_disableShadow", &DisableShadow>, false,
        kLabelNew_disableShadow},
    Row{"disableStroke", &pymirel_method<"pymirel_mirel2d_LabelNew_disableStroke", &DisableStroke>, false,
        kLabelNew_disableStroke},
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_LabelNew_create_static",
            &pymirel_overload<"pymirel_mirel2d_LabelNew_create_static",
                              static_cast<LabelNew* (*)(const std::string&, const std::string&, float, const Size&,
                                                        TextHAlignment)>(&LabelNew::create)>,
            &pymirel_overload<"pymirel_mirel2d_LabelNew_create_static",
                              static_cast<LabelNew* (*)(const std::string&, const std::string&, float)>(
                                  &LabelNew::create)>,
            &pymirel_overload<"pymirel_mirel2d_LabelNew_create_static",
                              static_cast<LabelNew* (*)(const std::string&, const std::string&, float, const Size&,
                                                        TextHAlignment, TextVAlignment)>(&LabelNew::create)>,
            &pymirel_overload<"pymirel_mirel2d_LabelNew_create_static",
                              static_cast<LabelNew* (*)()>(&LabelNew::create)>>,
        true, kLabelNew_create},
    Row{"createWithFontDefinition",
        &pymirel_method<"pymirel_mirel2d_LabelNew_createWithFontDefinition_static", &CreateWithFontDefinition>, true,
        kLabelNew_createWithFontDefinition},
};

// mirel2d::LabelRich
constexpr DeclaredOverload kLabelRich_create[] = {
    {"static LabelRich* create();", "Empty, the default font at 12, no box, LEFT and TOP."}};
constexpr DeclaredOverload kLabelRich_getDescription[] = {{"std::string getDescription() const override;", ""}};
constexpr DeclaredOverload kLabelRich_removeLast[] = {{"int32_t removeLast() { return 1; }", "Removes nothing."}};
constexpr DeclaredOverload kLabelRich_getClickEvent[] = {{"std::string getClickEvent(const Vec2& point);", ""}};
constexpr DeclaredOverload kLabelRich_setRichColorDef[] = {
    {"void setRichColorDef(const std::string& tag);", "Takes the tag's colour table; the font colour is its entry 4."}};
constexpr DeclaredOverload kLabelRich_getLastCharPosition[] = {{"Vec2 getLastCharPosition() const;", ""}};

const Row kLabelRichRows[] = {
    Row{"getTextDefinition",
        &pymirel_method<"pymirel_mirel2d_LabelRich_getTextDefinition", &LabelNew::getTextDefinition>, false,
        kLabelNew_getTextDefinition},
    Row{"getString", &pymirel_method<"pymirel_mirel2d_LabelRich_getString", &LabelNew::getString>, false,
        kLabelNew_getString},
    Row{"initWithStringAndTextDefinition",
        &pymirel_method<"pymirel_mirel2d_LabelRich_initWithStringAndTextDefinition", &InitWithDefinition>, false,
        kLabelNew_initWithStringAndTextDefinition},
    Row{"setString", &pymirel_method<"pymirel_mirel2d_LabelRich_setString", &LabelNew::setString>, false,
        kLabelNew_setString},
    Row{"initWithString", &InitWithStringForms<"pymirel_mirel2d_LabelRich_initWithString">, false,
        kLabelNew_initWithString},
    Row{"getDescription", &pymirel_method<"pymirel_mirel2d_LabelRich_getDescription", &LabelRich::getDescription>,
        false, kLabelRich_getDescription},
    Row{"removeLast", &pymirel_method<"pymirel_mirel2d_LabelRich_removeLast", &LabelRich::removeLast>, false,
        kLabelRich_removeLast},
    Row{"setTextDefinition", &pymirel_method<"pymirel_mirel2d_LabelRich_setTextDefinition", &SetTextDefinition>, false,
        kLabelNew_setTextDefinition},
    Row{"init", &pymirel_method<"pymirel_mirel2d_LabelRich_init", &LabelRich::init>, false, kLabelNew_init},
    Row{"getClickEvent", &pymirel_method<"pymirel_mirel2d_LabelRich_getClickEvent", &RichClickEvent>, false,
        kLabelRich_getClickEvent},
    Row{"setRichColorDef", &pymirel_method<"pymirel_mirel2d_LabelRich_setRichColorDef", &LabelRich::setRichColorDef>,
        false, kLabelRich_setRichColorDef},
    Row{"getLastCharPosition",
        &pymirel_method<"pymirel_mirel2d_LabelRich_getLastCharPosition", &DropRichLastCharPosition>, false,
        kLabelRich_getLastCharPosition},
    Row{"create", &pymirel_method<"pymirel_mirel2d_LabelRich_create_static", &LabelRich::create>, true,
        kLabelRich_create},
};

const CcTypeMethods kSpriteLabels[] = {
    {"LabelNew", kLabelNewRows, nullptr},
    {"LabelRich", kLabelRichRows, nullptr},
};

}  // namespace

std::span<const CcTypeMethods> SpriteLabelMethods() { return kSpriteLabels; }

}  // namespace zubo::pymirel
