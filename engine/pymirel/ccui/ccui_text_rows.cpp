// The text widgets' rows: the text in a TrueType or system font with its effects and rich mode,
// the character-map text and the bitmap-font text.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/ui/text.h"
#include "engine/mirel2d/mirel/ui/text_atlas.h"
#include "engine/mirel2d/mirel/ui/text_bmfont.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using TextWidget = mirel2d::ui::Text;
using mirel2d::ui::TextAtlas;
using mirel2d::ui::TextBMFont;

// The renderer refits through the widget's own step.
void AdaptAtlas(TextAtlas& atlas) { atlas.forceAdaptRenderers(); }

// Picks the overload taking text, font name and font size. The cast is needed because create is
// overloaded, and a template argument must name exactly one function.
constexpr auto kTextOf =
    static_cast<TextWidget* (*)(const std::string&, const std::string&, int32_t)>(&TextWidget::create);
constexpr auto kEmptyText = static_cast<TextWidget* (*)()>(&TextWidget::create);
// The five parameters are the text, the character-map file, the item width, the item height and
// the first character of the map. The two integers stand side by side with the same type, so the
// compiler would not notice if a caller swapped them.
constexpr auto kAtlasOf =
    static_cast<TextAtlas* (*)(const std::string&, const std::string&, int32_t, int32_t, const std::string&)>(
        &TextAtlas::create);
constexpr auto kEmptyAtlas = static_cast<TextAtlas* (*)()>(&TextAtlas::create);
// Takes the text first and the font file second; both are strings, so only their position tells
// them apart.
constexpr auto kBitmapTextOf =
    static_cast<TextBMFont* (*)(const std::string&, const std::string&)>(&TextBMFont::create);
constexpr auto kEmptyBitmapText = static_cast<TextBMFont* (*)()>(&TextBMFont::create);

// Arguments after DECL are handed to pymirel_method behind the function, as the values for
// trailing parameters left out of a call. They have to be repeated here because a pointer to a
// function does not carry its default arguments. For enableOutline the extra 1 matches
// "outlineSize = 1" in the declaration. __VA_OPT__ writes the separating comma only when there are
// extras, so disableEffect expands without a stray one. A std::string cannot itself be a template
// argument, which is why setRichMode passes a lambda that makes the empty tag.
#define TEXT_ROW(NAME, FN, DECL, ...)                                                                     \
    Row {                                                                                                 \
#NAME, &pymirel_method < "pymirel_mirel2d_ui_Text_" #NAME, FN __VA_OPT__(, ) __VA_ARGS__>, false, \
            kDeclared < DECL>                                                                             \
    }
// Has no place for default values, unlike TEXT_ROW; an atlas method that needs one would have to
// be written as a full row or have the macro extended.
#define ATLAS_ROW(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_TextAtlas_" #NAME, FN>, false, kDeclared < DECL> }
#define BITMAP_ROW(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_TextBMFont_" #NAME, FN>, false, kDeclared < DECL> }

// TextWidget is this file's alias for mirel2d::ui::Text, so the doc texts of create say TextWidget
// while the wrapper names say Text. Calling create with text, font name and size fits the first
// overload; with no arguments the first refuses and the second answers. setCustomColorDef is
// spelled out because it is static, and TEXT_ROW fixes the flag to false and adds no "_static".
// createInstance comes from the shared kInstanceRow, which carries no doc text.
const Row kTextRows[] = {
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_Text_create_static",
                            &pymirel_overload<"pymirel_mirel2d_ui_Text_create_static", kTextOf>,
                            &pymirel_overload<"pymirel_mirel2d_ui_Text_create_static", kEmptyText>>,
        true,
        kDeclaredTwo<
            "static TextWidget* create(const std::string& textContent, const std::string& fontName, int fontSize);",
            "static TextWidget* create();">},
    kInstanceRow<"pymirel_mirel2d_ui_Text_createInstance_static", &TextWidget::createInstance>,
    TEXT_ROW(disableEffect, &TextWidget::disableEffect, "void disableEffect();"),
    TEXT_ROW(enableGlow, &TextWidget::enableGlow, "void enableGlow(const Color4B& glowColor);"),
    TEXT_ROW(enableOutline, &TextWidget::enableOutline,
             "void enableOutline(const Color4B& outlineColor, int outlineSize = 1);", 1),
    TEXT_ROW(enableShadow, &TextWidget::enableShadow,
             "void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2), int "
             "blurRadius = 0);"),
    TEXT_ROW(getAutoRenderSize, &TextWidget::getAutoRenderSize, "virtual Size getAutoRenderSize();"),
    TEXT_ROW(getClickEvent, &TextWidget::getClickEvent, "std::string getClickEvent(const Vec2& p) const;"),
    TEXT_ROW(getFontName, &TextWidget::getFontName, "const std::string& getFontName() const;"),
    TEXT_ROW(getFontSize, &TextWidget::getFontSize, "int getFontSize() const;"),
    TEXT_ROW(getString, &TextWidget::getString, "const std::string& getString() const;"),
    TEXT_ROW(getStringLength, &TextWidget::getStringLength, "ssize_t getStringLength() const;"),
    TEXT_ROW(getTextAreaSize, &TextWidget::getTextAreaSize, "const Size& getTextAreaSize() const;"),
    TEXT_ROW(getTextColor, &TextWidget::getTextColor, "const Color4B& getTextColor() const;"),
    TEXT_ROW(getTextHorizontalAlignment, &TextWidget::getTextHorizontalAlignment,
             "TextHAlignment getTextHorizontalAlignment() const;"),
    TEXT_ROW(getTextVerticalAlignment, &TextWidget::getTextVerticalAlignment,
             "TextVAlignment getTextVerticalAlignment() const;"),
    TEXT_ROW(getType, &TextWidget::getType, "Type getType() const;"),
    TEXT_ROW(isTouchScaleChangeEnabled, &TextWidget::isTouchScaleChangeEnabled,
             "bool isTouchScaleChangeEnabled() const;"),
    Row{"setCustomColorDef",
        &pymirel_method<"pymirel_mirel2d_ui_Text_setCustomColorDef_static", &TextWidget::setCustomColorDef>, true,
        kDeclared<"static void setCustomColorDef();">},
    TEXT_ROW(setFontName, &TextWidget::setFontName, "void setFontName(const std::string& name);"),
    TEXT_ROW(setFontSize, &TextWidget::setFontSize, "void setFontSize(int size);"),
    TEXT_ROW(setIconScale, &TextWidget::setIconScale, "void setIconScale(float scale);"),
    TEXT_ROW(setRichMode, &TextWidget::setRichMode, "void setRichMode(bool flag, const std::string& tag = \"\");",
             [] { return std::string(); }),
    TEXT_ROW(setString, &TextWidget::setString, "void setString(const std::string& text);"),
    TEXT_ROW(setTextAreaSize, &TextWidget::setTextAreaSize, "void setTextAreaSize(const Size& size);"),
    TEXT_ROW(setTextColor, &TextWidget::setTextColor, "void setTextColor(const Color4B color);"),
    TEXT_ROW(setTextFontNameAndSize, &TextWidget::setTextFontNameAndSize,
             "void setTextFontNameAndSize(const std::string& text, const std::string& name, int size);"),
    TEXT_ROW(setTextHorizontalAlignment, &TextWidget::setTextHorizontalAlignment,
             "void setTextHorizontalAlignment(TextHAlignment alignment);"),
    TEXT_ROW(setTextVerticalAlignment, &TextWidget::setTextVerticalAlignment,
             "void setTextVerticalAlignment(TextVAlignment alignment);"),
    TEXT_ROW(setTouchScaleChangeEnabled, &TextWidget::setTouchScaleChangeEnabled,
             "void setTouchScaleChangeEnabled(bool enabled);"),
};

// adaptRenderers binds the local AdaptAtlas, which calls forceAdaptRenderers, though its doc text
// quotes the toolkit's adaptRenderers. setProperty takes the same five values in the same order as
// the long form of create, so an atlas made empty can be given them later.
const Row kTextAtlasRows[] = {
    ATLAS_ROW(adaptRenderers, &AdaptAtlas, "virtual void adaptRenderers() override;"),
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_TextAtlas_create_static",
                            &pymirel_overload<"pymirel_mirel2d_ui_TextAtlas_create_static", kAtlasOf>,
                            &pymirel_overload<"pymirel_mirel2d_ui_TextAtlas_create_static", kEmptyAtlas>>,
        true,
        kDeclaredTwo<"static TextAtlas* create(const std::string& stringValue, const std::string& charMapFile, int "
                     "itemWidth, int itemHeight, const std::string& startCharMap);",
                     "static TextAtlas* create();">},
    kInstanceRow<"pymirel_mirel2d_ui_TextAtlas_createInstance_static", &TextAtlas::createInstance>,
    ATLAS_ROW(getString, &TextAtlas::getString, "const std::string& getString() const;"),
    ATLAS_ROW(getStringLength, &TextAtlas::getStringLength, "ssize_t getStringLength() const;"),
    ATLAS_ROW(setProperty, &TextAtlas::setProperty,
              "void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth, int "
              "itemHeight, const std::string& startCharMap);"),
    ATLAS_ROW(setString, &TextAtlas::setString, "void setString(const std::string& value);"),
};

// An object made by the empty create can get its font file through setFntFile and its text through
// setString, the two values the other overload takes at once.
const Row kTextBMFontRows[] = {
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_TextBMFont_create_static",
                            &pymirel_overload<"pymirel_mirel2d_ui_TextBMFont_create_static", kBitmapTextOf>,
                            &pymirel_overload<"pymirel_mirel2d_ui_TextBMFont_create_static", kEmptyBitmapText>>,
        true,
        kDeclaredTwo<"static TextBMFont* create(const std::string& text, const std::string& filename);",
                     "static TextBMFont* create();">},
    kInstanceRow<"pymirel_mirel2d_ui_TextBMFont_createInstance_static", &TextBMFont::createInstance>,
    BITMAP_ROW(getString, &TextBMFont::getString, "const std::string& getString() const;"),
    BITMAP_ROW(getStringLength, &TextBMFont::getStringLength, "ssize_t getStringLength() const;"),
    BITMAP_ROW(setFntFile, &TextBMFont::setFntFile, "void setFntFile(const std::string& fileName);"),
    BITMAP_ROW(setString, &TextBMFont::setString, "void setString(const std::string& value);"),
};

#undef TEXT_ROW
#undef ATLAS_ROW
#undef BITMAP_ROW

// Each entry must pair a type name with the rows built for that class: all three tables have the
// same element type, so a mix-up would still compile and would put one widget's methods under
// another's name.
const CcTypeMethods kTextWidgets[] = {
    {"Text", kTextRows, nullptr},
    {"TextAtlas", kTextAtlasRows, nullptr},
    {"TextBMFont", kTextBMFontRows, nullptr},
};

}  // namespace

// Gives out all three text widgets in one span over static storage, its length taken from the
// array.
std::span<const CcTypeMethods> TextWidgetMethods() { return kTextWidgets; }

}  // namespace zubo::pymirel
