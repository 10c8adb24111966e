#include "engine/mirel2d/mirel/label/label_new.h"

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/string_utils.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {
namespace {

void LogNotSupported() { logWithLevel(40, "Currently only supported on iOS and Android!"); }

}  // namespace

LabelNew* LabelNew::create() {
    return autoreleasedIfInitialised(new LabelNew(), [](LabelNew* label) { return label->init(); });
}

LabelNew* LabelNew::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::TOP);
}

LabelNew* LabelNew::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                           TextHAlignment hAlignment) {
    return create(text, fontName, fontSize, dimensions, hAlignment, TextVAlignment::TOP);
}

LabelNew* LabelNew::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                           TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return autoreleasedIfInitialised(new LabelNew(), [&](LabelNew* label) {
        return label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

bool LabelNew::init() {
    return initWithString("", "Helvetica", 12.0f, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
}

bool LabelNew::initWithString(const std::string& value, const std::string& font, float size, const Size& box,
                              TextHAlignment horizontal, TextVAlignment vertical) {
    if (!Sprite::init()) {
        return false;
    }
    dimensions = box;
    hAlignment = horizontal;
    vAlignment = vertical;
    fontName = font;
    fontSize = size;
    setString(value);
    return true;
}

std::string LabelNew::getDescription() const {
    return StringUtils::format("<LabelNew | FontName = %s, FontSize = %.1f, Label = '%s'>", fontName.c_str(),
                               static_cast<double>(fontSize), text.c_str());
}

void LabelNew::setString(const std::string& value) {
    if (value == text) {
        return;
    }
    text = value;
    updateTexture();
}

void LabelNew::setFontColor(const Color3B& color) {
    if (color == fontColor) {
        return;
    }
    fontColor = color;
    fontColorChosen = true;
    updateTexture();
}

void LabelNew::setFontColor(const Color4B& color) { setFontColor(Color3B(color.r, color.g, color.b)); }

template <typename T>
void LabelNew::changeLayout(T& field, const T& value) {
    if (value == field) {
        return;
    }
    field = value;
    if (!text.empty()) {
        updateTexture();
    }
}

void LabelNew::setDimensions(const Size& value) { changeLayout(dimensions, value); }
void LabelNew::setFontName(const std::string& name) { changeLayout(fontName, name); }
void LabelNew::setFontSize(float size) { changeLayout(fontSize, size); }
void LabelNew::setHorizontalAlignment(TextHAlignment alignment) { changeLayout(hAlignment, alignment); }
void LabelNew::setVerticalAlignment(TextVAlignment alignment) { changeLayout(vAlignment, alignment); }

// The texture renderer applies the content scale itself, so sizes go to it in points.
void LabelNew::updateTexture() {
    FontDefinition definition;
    definition.fontName = fontName;
    definition.fontSize = static_cast<int32_t>(fontSize);
    definition.dimensions = dimensions;
    definition.alignment = static_cast<int32_t>(hAlignment);
    definition.vertAlignment = static_cast<int32_t>(vAlignment);
    // The letters take the font colour once one is chosen; until then they stay the fill colour's
    // white, not the black the font colour starts as.
    definition.fontFillColor = fontColorChosen ? fontColor : fillColor;
    auto* texture = new Texture2D();
    if (!texture->initWithString(text, definition)) {
        texture->release();
        showTexture(nullptr, fontSize);
        return;
    }
    showTexture(texture, fontSize);
    texture->release();
}

void LabelNew::showTexture(Texture2D* texture, float emptyHeight) {
    setTexture(texture);
    if (texture == nullptr) {
        setTextureRect(Rect(0.0f, 0.0f, 0.0f, emptyHeight));
        return;
    }
    // The text's pixels keep their colour where their alpha is 0: blended as premultiplied they
    // would fill every letter's box.
    setBlendFunc(texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                  : BlendFunc::ALPHA_NON_PREMULTIPLIED);
    const Size content = texture->getContentSize();
    setTextureRect(Rect(0.0f, 0.0f, content.width, content.height));
}

FontDefinition LabelNew::getTextDefinition() const {
    FontDefinition definition;
    definition.fontName = fontName;
    definition.fontSize = static_cast<int32_t>(fontSize);
    definition.dimensions = dimensions;
    definition.alignment = static_cast<int32_t>(hAlignment);
    definition.vertAlignment = static_cast<int32_t>(vAlignment);
    definition.fontFillColor = fillColor;
    definition.shadow.shadowEnabled = shadowEnabled;
    definition.shadow.shadowOffset = shadowOffset;
    definition.shadow.shadowOpacity = shadowOpacity;
    definition.shadow.shadowBlur = shadowBlur;
    definition.stroke.strokeEnabled = strokeEnabled;
    definition.stroke.strokeColor = strokeColor;
    definition.stroke.strokeSize = strokeSize;
    return definition;
}

void LabelNew::enableShadow(const Size&, float, float) { LogNotSupported(); }
void LabelNew::disableShadow() { LogNotSupported(); }
void LabelNew::enableOutline(const Color3B&, float) { LogNotSupported(); }
void LabelNew::disableStroke() { LogNotSupported(); }
void LabelNew::setFontFillColor(const Color3B&) { LogNotSupported(); }

}  // namespace mirel2d
