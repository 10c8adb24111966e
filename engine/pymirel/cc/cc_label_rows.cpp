// The text nodes' rows: the glyph-atlas label with its font kinds, effects and rich mode, and the
// char-map label. TrueType configurations never cross, and the last letter's position is computed and dropped.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/label_atlas.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::Color4B;
using mirel2d::Label;
using mirel2d::LabelAtlas;
using mirel2d::Size;
using mirel2d::TextHAlignment;
using mirel2d::Texture2D;
using mirel2d::TextVAlignment;
using mirel2d::Vec2;
using python::bind::DeclaredOverload;

// The label's own drawing, the step the traversal runs for it before its children.
struct LabelSteps : Label {
    using Label::visitHelper_before_children;
};

// The position is still asked for, so whatever work getLastCharPosition does on the label is done,
// and only its result is thrown away. Returning void leaves the binding template no Vec2 to hand
// to the script. The label comes in as a reference, which lets this free function stand in a row
// where the other rows name a member function.
void DropLastCharPosition(Label& label) { (void)label.getLastCharPosition(); }

// Scripts hand the point in the world's space (a touch's location); the label's segments are in its own.
std::string ClickEventAt(Label& label, const Vec2& point) {
    // The point is converted first because getClickEvent compares it with positions measured from
    // the label's own origin. With that origin at world (100, 50) and no scale or rotation, a
    // touch at (130, 60) becomes (30, 10). Passing the world point straight on would match the
    // wrong characters as soon as the label is moved, scaled or turned.
    return label.getClickEvent(label.convertToNodeSpace(point));
}

// One table like this exists for each script method, and its row below points to it. Each entry
// pairs the C++ declaration as text with a note, which is left empty where there is nothing to
// add. The text is plain string data: editing it changes neither what is called nor how arguments
// are converted.
constexpr DeclaredOverload kLabel_create[] = {{"static Label* create();", ""}};
// The defaults in this text are for reading only. Those that take effect are the extra template
// arguments in the method's row: Size(), LEFT and TOP for the last three parameters. Text, font
// and fontSize have none, so a script passes three to six arguments. Change a default in both
// places or the declaration will no longer match the behaviour.
constexpr DeclaredOverload kLabel_createWithSystemFont[] = {
    {"static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize, const "
     "Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT, TextVAlignment vAlignment = "
     "TextVAlignment::TOP);",
     "Null when the font cannot be had."}};
// Its row supplies LEFT, 0 and a fresh Vec2() for the last three parameters, so a call with just
// the font file and the text is complete.
constexpr DeclaredOverload kLabel_createWithBMFont[] = {
    {"static Label* createWithBMFont(const std::string& fontFile, const std::string& text, TextHAlignment "
     "hAlignment = TextHAlignment::LEFT, int32_t maxLineWidth = 0, const Vec2& imageOffset = Vec2::ZERO);",
     ""}};
// The three forms can be told apart by their arguments. A single string is the plist form; with
// four arguments, the first decides between a ready texture and an image file. The entries stand
// in the same order as the overloads in the row's dispatcher, which makes the two lists easy to
// compare.
constexpr DeclaredOverload kLabel_createWithCharMap[] = {
    {"static Label* createWithCharMap(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t "
     "startChar);",
     ""},
    {"static Label* createWithCharMap(const std::string& imageFile, int32_t itemWidth, int32_t itemHeight, int32_t "
     "startChar);",
     ""},
    {"static Label* createWithCharMap(const std::string& plistFile);", ""}};
// The same three argument shapes as createWithCharMap, but applied to an existing label and
// answering with a bool instead of a new label.
constexpr DeclaredOverload kLabel_setCharMap[] = {
    {"virtual bool setCharMap(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startChar);", ""},
    {"virtual bool setCharMap(const std::string& imageFile, int32_t itemWidth, int32_t itemHeight, int32_t "
     "startChar);",
     ""},
    {"virtual bool setCharMap(const std::string& plistFile);", ""}};
// Two script forms, but the second is not an overload in C++: the row's dispatcher sends the
// one-argument call to setHorizontalAlignment, which passes the current vAlignment along. The row
// names setAlignment without a cast, which compiles only while Label has a single function of that
// name.
constexpr DeclaredOverload kLabel_setAlignment[] = {
    {"void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);", ""},
    {"void setAlignment(TextHAlignment hAlignment);", "The vertical alignment stays."}};
// Goes through setAlignment with the stored vertical value, so both alignments take one path. The
// same function also serves the one-argument form of setAlignment.
constexpr DeclaredOverload kLabel_setHorizontalAlignment[] = {
    {"void setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment, vAlignment); }", ""}};
// The mirror of the horizontal setter: hAlignment is passed back unchanged, and only the vertical
// value is new.
constexpr DeclaredOverload kLabel_setVerticalAlignment[] = {
    {"void setVerticalAlignment(TextVAlignment alignment) { setAlignment(hAlignment, alignment); }", ""}};
// Changes one side by resending the other. On a label of 200 by 50, setWidth(120) calls
// setDimensions(120, 50), so the height survives and any work setDimensions does is not bypassed.
constexpr DeclaredOverload kLabel_setWidth[] = {
    {"void setWidth(float width) { setDimensions(width, labelHeight); }", ""}};
// Keeps labelWidth in the same way: on a label of 200 by 50, setHeight(80) becomes
// setDimensions(200, 80).
constexpr DeclaredOverload kLabel_setHeight[] = {
    {"void setHeight(float height) { setDimensions(labelWidth, height); }", ""}};
constexpr DeclaredOverload kLabel_setDimensions[] = {{"void setDimensions(float width, float height);", ""}};
// Reads labelDimensions, a different field from the labelWidth and labelHeight that getWidth and
// getHeight return. A change that writes one of these fields directly has to keep the others in
// agreement.
constexpr DeclaredOverload kLabel_getDimensions[] = {
    {"const Size& getDimensions() const { return labelDimensions; }", ""}};
constexpr DeclaredOverload kLabel_getRealSize[] = {{"virtual const Size& getRealSize();", ""}};
// Neither the text nor the row gives a default here, so a script has to pass colour, offset and
// blur every time, unlike enableOutline, whose size may be left out.
constexpr DeclaredOverload kLabel_enableShadow[] = {
    {"virtual void enableShadow(const Color4B& color, const Size& offset, int32_t blur);", ""}};
// The row passes -1 as the default for size, so enableOutline(color) arrives in C++ as
// enableOutline(color, -1). Without that template argument the C++ default would be lost, since a
// pointer to a member function carries no default arguments.
constexpr DeclaredOverload kLabel_enableOutline[] = {
    {"virtual void enableOutline(const Color4B& color, int32_t size = -1);", ""}};
constexpr DeclaredOverload kLabel_enableGlow[] = {{"virtual void enableGlow(const Color4B& color);", ""}};
constexpr DeclaredOverload kLabel_disableEffect[] = {{"virtual void disableEffect();", ""}};
constexpr DeclaredOverload kLabel_setTextColor[] = {{"virtual void setTextColor(const Color4B& color);", ""}};
constexpr DeclaredOverload kLabel_getTextColor[] = {{"const Color4B& getTextColor() const { return textColor; }", ""}};
// The row builds the default offset with a captureless lambda returning Vec2(), standing for the
// Vec2::ZERO written here. A script may therefore pass the file alone.
constexpr DeclaredOverload kLabel_setBMFontFilePath[] = {
    {"virtual bool setBMFontFilePath(const std::string& file, const Vec2& imageOffset = Vec2::ZERO);", ""}};
constexpr DeclaredOverload kLabel_getBMFontFilePath[] = {
    {"const std::string& getBMFontFilePath() const { return bmFontPath; }", ""}};
constexpr DeclaredOverload kLabel_setTTFConfig[] = {{"virtual bool setTTFConfig(const TTFConfig& config);", ""}};
constexpr DeclaredOverload kLabel_getTTFConfig[] = {
    {"virtual const TTFConfig& getTTFConfig() const { return requestedConfig; }", ""}};
// The declaration keeps the Vec2 result of the C++ method, but the row binds DropLastCharPosition,
// which returns void. Scripts can make the call but get no position from it.
constexpr DeclaredOverload kLabel_getLastCharPosition[] = {{"Vec2 getLastCharPosition();", ""}};
constexpr DeclaredOverload kLabel_setCharFade[] = {
    {"void setCharFade(bool loop, float period, float width, float step, float angle);", ""}};
// Only stores the flag; the call itself draws nothing.
constexpr DeclaredOverload kLabel_enableForceDraw[] = {{"void enableForceDraw(bool force) { forceDraw = force; }", ""}};
constexpr DeclaredOverload kLabel_copyEffectPropertiesFrom[] = {{"void copyEffectPropertiesFrom(Label* other);", ""}};
// The script name differs from the C++ one: the row binds visitHelper_before_children, reached
// through LabelSteps. The using-declaration there makes the name accessible, while the pointer's
// type still belongs to the class that declares the function. So it works on any Label, and no
// LabelSteps object is ever needed.
constexpr DeclaredOverload kLabel_visitHelper_self[] = {
    {"void visitHelper_self(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);",
     "Draws the label itself."}};
constexpr DeclaredOverload kLabel_setRichMode[] = {
    {"void setRichMode(bool rich);", "The text is markup: colours, pictures, emotes, click events."}};
constexpr DeclaredOverload kLabel_setRichColorDef[] = {
    {"void setRichColorDef(const std::string& tag);", "Takes the tag's colour table; the node colour is its entry 4."}};
// The row binds ClickEventAt rather than the member shown here, so for scripts the point is in
// world space. A script that converts the point itself before calling would have it converted
// twice.
constexpr DeclaredOverload kLabel_getClickEvent[] = {
    {"std::string getClickEvent(const Vec2& point);",
     "The name of the event range whose character lies under the point, or an empty text."}};
constexpr DeclaredOverload kLabel_getLetter[] = {{"virtual Sprite* getLetter(int32_t index);", ""}};
constexpr DeclaredOverload kLabel_getFontScale[] = {{"float getFontScale() const { return fontScale; }", ""}};
// Reports the clipEnabled flag that setClipMarginEnabled writes.
constexpr DeclaredOverload kLabel_isClipMarginEnabled[] = {
    {"bool isClipMarginEnabled() const { return clipEnabled; }", ""}};
constexpr DeclaredOverload kLabel_setClipMarginEnabled[] = {
    {"void setClipMarginEnabled(bool enabled) { clipEnabled = enabled; }", ""}};
constexpr DeclaredOverload kLabel_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// This and the other static declarations take no label. Their rows carry true in the third field,
// and the C name in the template argument ends in _static.
constexpr DeclaredOverload kLabel_enableDistanceField[] = {{"static void enableDistanceField(bool enabled);", ""}};
constexpr DeclaredOverload kLabel_isEnableDistanceField[] = {{"static bool isEnableDistanceField();", ""}};
constexpr DeclaredOverload kLabel_setLabelRowSpacing[] = {{"static void setLabelRowSpacing(float spacing);", ""}};
constexpr DeclaredOverload kLabel_setDefaultFont[] = {{"static void setDefaultFont(const std::string& name);", ""}};
constexpr DeclaredOverload kLabel_getDefaultFont[] = {{"static const std::string& getDefaultFont();", ""}};
constexpr DeclaredOverload kLabel_setString[] = {{"void setString(const std::string& text);", ""}};
constexpr DeclaredOverload kLabel_getString[] = {{"const std::string& getString() const { return utf8Text; }", ""}};
constexpr DeclaredOverload kLabel_getWidth[] = {{"float getWidth() const { return labelWidth; }", ""}};
constexpr DeclaredOverload kLabel_getHeight[] = {{"float getHeight() const { return labelHeight; }", ""}};
// The condition in the note makes the order of calls matter: after setWidth(200), a
// setMaxLineWidth(120) has no effect, so a script that wants a line limit has to set it while no
// width is in force.
constexpr DeclaredOverload kLabel_setMaxLineWidth[] = {
    {"void setMaxLineWidth(float width);", "Ignored while a width is set."}};
// Returns the stored limit, which need not be the last value a script passed, because a
// setMaxLineWidth call that was ignored leaves no trace here.
constexpr DeclaredOverload kLabel_getMaxLineWidth[] = {{"float getMaxLineWidth() const { return maxLineWidth; }", ""}};
constexpr DeclaredOverload kLabel_setLineHeight[] = {{"void setLineHeight(float height);", ""}};
constexpr DeclaredOverload kLabel_getLineHeight[] = {{"float getLineHeight() const;", ""}};
constexpr DeclaredOverload kLabel_setAdditionalKerning[] = {{"void setAdditionalKerning(float kerning);", ""}};
constexpr DeclaredOverload kLabel_getAdditionalKerning[] = {
    {"float getAdditionalKerning() const { return additionalKerning; }", ""}};
// Returns the same hAlignment field as getTextAlignment below.
constexpr DeclaredOverload kLabel_getHorizontalAlignment[] = {
    {"TextHAlignment getHorizontalAlignment() const { return hAlignment; }", ""}};
// A second name for the horizontal alignment. It says nothing of the vertical one, which has its
// own getter.
constexpr DeclaredOverload kLabel_getTextAlignment[] = {
    {"TextHAlignment getTextAlignment() const { return hAlignment; }", ""}};
constexpr DeclaredOverload kLabel_getVerticalAlignment[] = {
    {"TextVAlignment getVerticalAlignment() const { return vAlignment; }", ""}};
constexpr DeclaredOverload kLabel_setLineBreakWithoutSpace[] = {
    {"void setLineBreakWithoutSpace(bool breakWithoutSpace);", ""}};
constexpr DeclaredOverload kLabel_setSystemFontName[] = {
    {"virtual void setSystemFontName(const std::string& name);", ""}};
constexpr DeclaredOverload kLabel_getSystemFontName[] = {
    {"virtual const std::string& getSystemFontName() const { return systemFont; }", ""}};
constexpr DeclaredOverload kLabel_setSystemFontSize[] = {{"virtual void setSystemFontSize(float size);", ""}};
constexpr DeclaredOverload kLabel_getSystemFontSize[] = {
    {"virtual float getSystemFontSize() const { return systemFontSize; }", ""}};
// Only raises systemFontDirty. The call rebuilds nothing itself, so asking several times before
// the flag is acted on costs no more than asking once.
constexpr DeclaredOverload kLabel_requestSystemFontRefresh[] = {
    {"virtual void requestSystemFontRefresh() { systemFontDirty = true; }", ""}};
constexpr DeclaredOverload kLabel_updateContent[] = {{"virtual void updateContent();", ""}};
constexpr DeclaredOverload kLabel_getStringLength[] = {{"int32_t getStringLength() const;", ""}};
// Not const, unlike getStringLength, so a caller should not assume that asking for the line count
// leaves the label's state untouched.
constexpr DeclaredOverload kLabel_getStringNumLines[] = {{"int32_t getStringNumLines();", ""}};

// Each row holds the script name, the entry function, whether the method is static, and its
// declaration table. A new method needs both a table above and a row here. Template arguments
// after the function are defaults for its last parameters; class values such as Size and Vec2 come
// from lambdas that build them when called. Overloaded functions need the static_cast, since the
// bare name would not say which one is meant. Their forms are joined in one dispatcher under a
// single row, so a name appears once.
const Row kLabelRows[] = {
    Row{"isClipMarginEnabled",
        &pymirel_method<"pymirel_mirel2d_Label_isClipMarginEnabled", &Label::isClipMarginEnabled>, false,
        kLabel_isClipMarginEnabled},
    Row{"enableShadow", &pymirel_method<"pymirel_mirel2d_Label_enableShadow", &Label::enableShadow>, false,
        kLabel_enableShadow},
    Row{"setDimensions", &pymirel_method<"pymirel_mirel2d_Label_setDimensions", &Label::setDimensions>, false,
        kLabel_setDimensions},
    Row{"getString", &pymirel_method<"pymirel_mirel2d_Label_getString", &Label::getString>, false, kLabel_getString},
    Row{"getHeight", &pymirel_method<"pymirel_mirel2d_Label_getHeight", &Label::getHeight>, false, kLabel_getHeight},
    Row{"disableEffect", &pymirel_method<"pymirel_mirel2d_Label_disableEffect", &Label::disableEffect>, false,
        kLabel_disableEffect},
    Row{"setTTFConfig", &pymirel_method<"pymirel_mirel2d_Label_setTTFConfig", &Label::setTTFConfig>, false,
        kLabel_setTTFConfig},
    Row{"getTextColor", &pymirel_method<"pymirel_mirel2d_Label_getTextColor", &Label::getTextColor>, false,
        kLabel_getTextColor},
    Row{"setRichMode", &pymirel_method<"pymirel_mirel2d_Label_setRichMode", &Label::setRichMode>, false,
        kLabel_setRichMode},
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_Label_GetMemSize", &Label::GetMemSize>, false,
        kLabel_GetMemSize},
    Row{"setWidth", &pymirel_method<"pymirel_mirel2d_Label_setWidth", &Label::setWidth>, false, kLabel_setWidth},
    Row{"visitHelper_self",
        &pymirel_method<"pymirel_mirel2d_Label_visitHelper_self", &LabelSteps::visitHelper_before_children>, false,
        kLabel_visitHelper_self},
    Row{"getMaxLineWidth", &pymirel_method<"pymirel_mirel2d_Label_getMaxLineWidth", &Label::getMaxLineWidth>, false,
        kLabel_getMaxLineWidth},
    Row{"getHorizontalAlignment",
        &pymirel_method<"pymirel_mirel2d_Label_getHorizontalAlignment", &Label::getHorizontalAlignment>, false,
        kLabel_getHorizontalAlignment},
    Row{"setClipMarginEnabled",
        &pymirel_method<"pymirel_mirel2d_Label_setClipMarginEnabled", &Label::setClipMarginEnabled>, false,
        kLabel_setClipMarginEnabled},
    Row{"setString", &pymirel_method<"pymirel_mirel2d_Label_setString", &Label::setString>, false, kLabel_setString},
    Row{"setSystemFontName", &pymirel_method<"pymirel_mirel2d_Label_setSystemFontName", &Label::setSystemFontName>,
        false, kLabel_setSystemFontName},
    Row{"setBMFontFilePath",
        &pymirel_method<"pymirel_mirel2d_Label_setBMFontFilePath", &Label::setBMFontFilePath, [] { return Vec2(); }>,
        false, kLabel_setBMFontFilePath},
    Row{"enableForceDraw", &pymirel_method<"pymirel_mirel2d_Label_enableForceDraw", &Label::enableForceDraw>, false,
        kLabel_enableForceDraw},
    Row{"setLineHeight", &pymirel_method<"pymirel_mirel2d_Label_setLineHeight", &Label::setLineHeight>, false,
        kLabel_setLineHeight},
    Row{"setSystemFontSize", &pymirel_method<"pymirel_mirel2d_Label_setSystemFontSize", &Label::setSystemFontSize>,
        false, kLabel_setSystemFontSize},
    Row{"getRealSize", &pymirel_method<"pymirel_mirel2d_Label_getRealSize", &Label::getRealSize>, false,
        kLabel_getRealSize},
    Row{"copyEffectPropertiesFrom",
        &pymirel_method<"pymirel_mirel2d_Label_copyEffectPropertiesFrom", &Label::copyEffectPropertiesFrom>, false,
        kLabel_copyEffectPropertiesFrom},
    Row{"getLastCharPosition", &pymirel_method<"pymirel_mirel2d_Label_getLastCharPosition", &DropLastCharPosition>,
        false, kLabel_getLastCharPosition},
    Row{"updateContent", &pymirel_method<"pymirel_mirel2d_Label_updateContent", &Label::updateContent>, false,
        kLabel_updateContent},
    Row{"getStringLength", &pymirel_method<"pymirel_mirel2d_Label_getStringLength", &Label::getStringLength>, false,
        kLabel_getStringLength},
    Row{"setLineBreakWithoutSpace",
        &pymirel_method<"pymirel_mirel2d_Label_setLineBreakWithoutSpace", &Label::setLineBreakWithoutSpace>, false,
        kLabel_setLineBreakWithoutSpace},
    Row{"getStringNumLines", &pymirel_method<"pymirel_mirel2d_Label_getStringNumLines", &Label::getStringNumLines>,
        false, kLabel_getStringNumLines},
    Row{"enableOutline", &pymirel_method<"pymirel_mirel2d_Label_enableOutline", &Label::enableOutline, -1>, false,
        kLabel_enableOutline},
    Row{"getAdditionalKerning",
        &pymirel_method<"pymirel_mirel2d_Label_getAdditionalKerning", &Label::getAdditionalKerning>, false,
        kLabel_getAdditionalKerning},
    Row{"setCharMap",
        &pymirel_dispatcher<
            "pymirel_mirel2d_Label_setCharMap",
            &pymirel_overload<"pymirel_mirel2d_Label_setCharMap",
                              static_cast<bool (Label::*)(Texture2D*, int32_t, int32_t, int32_t)>(&Label::setCharMap)>,
            &pymirel_overload<"pymirel_mirel2d_Label_setCharMap",
                              static_cast<bool (Label::*)(const std::string&, int32_t, int32_t, int32_t)>(
                                  &Label::setCharMap)>,
            &pymirel_overload<"pymirel_mirel2d_Label_setCharMap",
                              static_cast<bool (Label::*)(const std::string&)>(&Label::setCharMap)>>,
        false, kLabel_setCharMap},
    Row{"getDimensions", &pymirel_method<"pymirel_mirel2d_Label_getDimensions", &Label::getDimensions>, false,
        kLabel_getDimensions},
    Row{"setMaxLineWidth", &pymirel_method<"pymirel_mirel2d_Label_setMaxLineWidth", &Label::setMaxLineWidth>, false,
        kLabel_setMaxLineWidth},
    Row{"getSystemFontName", &pymirel_method<"pymirel_mirel2d_Label_getSystemFontName", &Label::getSystemFontName>,
        false, kLabel_getSystemFontName},
    Row{"setVerticalAlignment",
        &pymirel_method<"pymirel_mirel2d_Label_setVerticalAlignment", &Label::setVerticalAlignment>, false,
        kLabel_setVerticalAlignment},
    Row{"setCharFade", &pymirel_method<"pymirel_mirel2d_Label_setCharFade", &Label::setCharFade>, false,
        kLabel_setCharFade},
    Row{"getLineHeight", &pymirel_method<"pymirel_mirel2d_Label_getLineHeight", &Label::getLineHeight>, false,
        kLabel_getLineHeight},
    Row{"setRichColorDef", &pymirel_method<"pymirel_mirel2d_Label_setRichColorDef", &Label::setRichColorDef>, false,
        kLabel_setRichColorDef},
    Row{"getTTFConfig", &pymirel_method<"pymirel_mirel2d_Label_getTTFConfig", &Label::getTTFConfig>, false,
        kLabel_getTTFConfig},
    Row{"getVerticalAlignment",
        &pymirel_method<"pymirel_mirel2d_Label_getVerticalAlignment", &Label::getVerticalAlignment>, false,
        kLabel_getVerticalAlignment},
    Row{"setTextColor", &pymirel_method<"pymirel_mirel2d_Label_setTextColor", &Label::setTextColor>, false,
        kLabel_setTextColor},
    Row{"setHeight", &pymirel_method<"pymirel_mirel2d_Label_setHeight", &Label::setHeight>, false, kLabel_setHeight},
    Row{"getWidth", &pymirel_method<"pymirel_mirel2d_Label_getWidth", &Label::getWidth>, false, kLabel_getWidth},
    Row{"enableGlow", &pymirel_method<"pymirel_mirel2d_Label_enableGlow", &Label::enableGlow>, false,
        kLabel_enableGlow},
    Row{"getLetter", &pymirel_method<"pymirel_mirel2d_Label_getLetter", &Label::getLetter>, false, kLabel_getLetter},
    Row{"setAdditionalKerning",
        &pymirel_method<"pymirel_mirel2d_Label_setAdditionalKerning", &Label::setAdditionalKerning>, false,
        kLabel_setAdditionalKerning},
    Row{"getClickEvent", &pymirel_method<"pymirel_mirel2d_Label_getClickEvent", &ClickEventAt>, false,
        kLabel_getClickEvent},
    Row{"getSystemFontSize", &pymirel_method<"pymirel_mirel2d_Label_getSystemFontSize", &Label::getSystemFontSize>,
        false, kLabel_getSystemFontSize},
    Row{"getTextAlignment", &pymirel_method<"pymirel_mirel2d_Label_getTextAlignment", &Label::getTextAlignment>, false,
        kLabel_getTextAlignment},
    Row{"getBMFontFilePath", &pymirel_method<"pymirel_mirel2d_Label_getBMFontFilePath", &Label::getBMFontFilePath>,
        false, kLabel_getBMFontFilePath},
    Row{"setHorizontalAlignment",
        &pymirel_method<"pymirel_mirel2d_Label_setHorizontalAlignment", &Label::setHorizontalAlignment>, false,
        kLabel_setHorizontalAlignment},
    Row{"getFontScale", &pymirel_method<"pymirel_mirel2d_Label_getFontScale", &Label::getFontScale>, false,
        kLabel_getFontScale},
    Row{"setAlignment",
        &pymirel_dispatcher<"pymirel_mirel2d_Label_setAlignment",
                            &pymirel_overload<"pymirel_mirel2d_Label_setAlignment", &Label::setAlignment>,
                            &pymirel_overload<"pymirel_mirel2d_Label_setAlignment", &Label::setHorizontalAlignment>>,
        false, kLabel_setAlignment},
    Row{"requestSystemFontRefresh",
        &pymirel_method<"pymirel_mirel2d_Label_requestSystemFontRefresh", &Label::requestSystemFontRefresh>, false,
        kLabel_requestSystemFontRefresh},
    Row{"createWithBMFont",
        &pymirel_method<"pymirel_mirel2d_Label_createWithBMFont_static", &Label::createWithBMFont, TextHAlignment::LEFT,
                        0, [] { return Vec2(); }>,
        true, kLabel_createWithBMFont},
    Row{"isEnableDistanceField",
        &pymirel_method<"pymirel_mirel2d_Label_isEnableDistanceField_static", &Label::isEnableDistanceField>, true,
        kLabel_isEnableDistanceField},
    Row{"setLabelRowSpacing",
        &pymirel_method<"pymirel_mirel2d_Label_setLabelRowSpacing_static", &Label::setLabelRowSpacing>, true,
        kLabel_setLabelRowSpacing},
    Row{"create", &pymirel_method<"pymirel_mirel2d_Label_create_static", &Label::create>, true, kLabel_create},
    Row{"createWithCharMap",
        &pymirel_dispatcher<"pymirel_mirel2d_Label_createWithCharMap_static",
                            &pymirel_overload<"pymirel_mirel2d_Label_createWithCharMap_static",
                                              static_cast<Label* (*)(Texture2D*, int32_t, int32_t, int32_t)>(
                                                  &Label::createWithCharMap)>,
                            &pymirel_overload<"pymirel_mirel2d_Label_createWithCharMap_static",
                                              static_cast<Label* (*)(const std::string&, int32_t, int32_t, int32_t)>(
                                                  &Label::createWithCharMap)>,
                            &pymirel_overload<"pymirel_mirel2d_Label_createWithCharMap_static",
                                              static_cast<Label* (*)(const std::string&)>(&Label::createWithCharMap)>>,
        true, kLabel_createWithCharMap},
    Row{"enableDistanceField",
        &pymirel_method<"pymirel_mirel2d_Label_enableDistanceField_static", &Label::enableDistanceField>, true,
        kLabel_enableDistanceField},
    Row{"createWithSystemFont",
        &pymirel_method<"pymirel_mirel2d_Label_createWithSystemFont_static", &Label::createWithSystemFont,
                        [] { return Size(); }, TextHAlignment::LEFT, TextVAlignment::TOP>,
        true, kLabel_createWithSystemFont},
    Row{"setDefaultFont", &pymirel_method<"pymirel_mirel2d_Label_setDefaultFont_static", &Label::setDefaultFont>, true,
        kLabel_setDefaultFont},
    Row{"getDefaultFont", &pymirel_method<"pymirel_mirel2d_Label_getDefaultFont_static", &Label::getDefaultFont>, true,
        kLabel_getDefaultFont},
};

// mirel2d::LabelAtlas
constexpr DeclaredOverload kLabelAtlas_create[] = {
    {"static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int32_t itemWidth, int32_t "
     "itemHeight, int32_t startCharMap);",
     "Null on failure."},
    {"static LabelAtlas* create();", ""},
    {"static LabelAtlas* create(const std::string& text, const std::string& plistFile);", ""}};
// The number of arguments separates the plist form, with two, from the others, with five. Between
// those two the second argument decides: a string names an image file, a Texture2D is used as
// given. The row's dispatcher lists them in this order.
constexpr DeclaredOverload kLabelAtlas_initWithString[] = {
    {"bool initWithString(const std::string& text, const std::string& plistFile);", ""},
    {"bool initWithString(const std::string& text, const std::string& charMapFile, int32_t itemWidth, int32_t "
     "itemHeight, int32_t startCharMap);",
     ""},
    {"bool initWithString(const std::string& text, Texture2D* texture, int32_t itemWidth, int32_t itemHeight, "
     "int32_t startCharMap);",
     ""}};
// LabelAtlas has its own setString and getString rows next to those of Label. The two types have
// separate tables, so the same script name may appear in both.
constexpr DeclaredOverload kLabelAtlas_setString[] = {{"void setString(const std::string& label) override;", ""}};
// Returns the atlas label's own text field, not the utf8Text that Label::getString reads.
constexpr DeclaredOverload kLabelAtlas_getString[] = {
    {"const std::string& getString() const override { return text; }", ""}};
constexpr DeclaredOverload kLabelAtlas_updateAtlasValues[] = {{"void updateAtlasValues() override;", ""}};

// The static factory is published to scripts as _create, although its C++ function is create and
// its C name ends in create_static; Label's factory keeps the plain name. Its three forms differ
// by argument count alone: none, two or five. No row here passes default values, so a script has
// to give every argument of the form it picks.
const Row kLabelAtlasRows[] = {
    Row{"setString", &pymirel_method<"pymirel_mirel2d_LabelAtlas_setString", &LabelAtlas::setString>, false,
        kLabelAtlas_setString},
    Row{"initWithString",
        &pymirel_dispatcher<
            "pymirel_mirel2d_LabelAtlas_initWithString",
            &pymirel_overload<"pymirel_mirel2d_LabelAtlas_initWithString",
                              static_cast<bool (LabelAtlas::*)(const std::string&, const std::string&)>(
                                  &LabelAtlas::initWithString)>,
            &pymirel_overload<"pymirel_mirel2d_LabelAtlas_initWithString",
                              static_cast<bool (LabelAtlas::*)(const std::string&, const std::string&, int32_t, int32_t,
                                                               int32_t)>(&LabelAtlas::initWithString)>,
            &pymirel_overload<"pymirel_mirel2d_LabelAtlas_initWithString",
                              static_cast<bool (LabelAtlas::*)(const std::string&, Texture2D*, int32_t, int32_t,
                                                               int32_t)>(&LabelAtlas::initWithString)>>,
        false, kLabelAtlas_initWithString},
    Row{"updateAtlasValues",
        &pymirel_method<"pymirel_mirel2d_LabelAtlas_updateAtlasValues", &LabelAtlas::updateAtlasValues>, false,
        kLabelAtlas_updateAtlasValues},
    Row{"getString", &pymirel_method<"pymirel_mirel2d_LabelAtlas_getString", &LabelAtlas::getString>, false,
        kLabelAtlas_getString},
    Row{"_create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_LabelAtlas_create_static",
            &pymirel_overload<"pymirel_mirel2d_LabelAtlas_create_static",
                              static_cast<LabelAtlas* (*)(const std::string&, const std::string&, int32_t, int32_t,
                                                          int32_t)>(&LabelAtlas::create)>,
            &pymirel_overload<"pymirel_mirel2d_LabelAtlas_create_static",
                              static_cast<LabelAtlas* (*)()>(&LabelAtlas::create)>,
            &pymirel_overload<"pymirel_mirel2d_LabelAtlas_create_static",
                              static_cast<LabelAtlas* (*)(const std::string&, const std::string&)>(
                                  &LabelAtlas::create)>>,
        true, kLabelAtlas_create},
};

// Ties each script type name to its rows. Rows missing from this list would still compile but
// never reach the caller of LabelMethods, so a further label type in this file needs an entry
// here. Neither type uses the third field, which stays null.
const CcTypeMethods kLabels[] = {
    {"Label", kLabelRows, nullptr},
    {"LabelAtlas", kLabelAtlasRows, nullptr},
};

}  // namespace

// The one function here with external linkage; the tables and wrappers above sit in the unnamed
// namespace. The span owns nothing, but kLabels and the tables it refers to have static storage,
// so the caller may keep it for as long as the program runs and must not free anything.
std::span<const CcTypeMethods> LabelMethods() { return kLabels; }

}  // namespace zubo::pymirel
