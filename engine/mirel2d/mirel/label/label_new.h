#pragma once

#include <string>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/texture_protocol.h"
#include "engine/mirel2d/mirel/renderer/font_definition.h"

namespace mirel2d {

// A text shown as one sprite: the whole text is drawn with a system font into a texture that is
// made again whenever the text, the font or the box changes. Main thread only.
class LabelNew : public Sprite, public LabelProtocol {
public:
    // Empty, "Helvetica" 12, no box, LEFT and TOP.
    static LabelNew* create();
    // No box, CENTER and TOP.
    static LabelNew* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelNew* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment);
    static LabelNew* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment);
    std::string getDescription() const override;

    virtual void setFontColor(const Color3B& color);
    virtual void setFontColor(const Color4B& color);
    virtual Color3B getFontColor() const { return fontColor; }
    virtual void updateTexture();

    void setString(const std::string& text) override;
    const std::string& getString() const override { return text; }
    void setDimensions(const Size& value);
    const Size& getDimensions() const { return dimensions; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment; }
    FontDefinition getTextDefinition() const;

    // Shadows, strokes and fill colours are not drawn on this platform: these only log.
    void enableShadow(const Size& offset, float opacity, float blur);
    void disableShadow();
    void enableOutline(const Color3B& color, float size);
    void disableStroke();
    void setFontFillColor(const Color3B& color);

protected:
    LabelNew() = default;
    // Shows the texture over its whole content; null shows nothing, a rectangle of emptyHeight.
    void showTexture(Texture2D* texture, float emptyHeight);
    // A setting of the text's look: changed, it makes the texture again while there is a text.
    template <typename T>
    void changeLayout(T& field, const T& value);

    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    std::string fontName;
    float fontSize = 0.0f;
    std::string text;
    bool shadowEnabled = false;
    Size shadowOffset;
    float shadowOpacity = 0.0f;
    float shadowBlur = 0.0f;
    bool strokeEnabled = false;
    Color3B strokeColor = Color3B::BLACK;
    float strokeSize = 0.0f;
    Color3B fontColor = Color3B::BLACK;
    bool fontColorChosen = false;
    Color3B fillColor = Color3B::WHITE;
};

}  // namespace mirel2d
