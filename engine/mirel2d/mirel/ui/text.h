#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d {
class Label;
enum class TextHAlignment : int32_t;
enum class TextVAlignment : int32_t;
}  // namespace mirel2d

namespace mirel2d::ui {

// A widget showing one label: the font name resolves to a TrueType file or a system font, the
// label is scaled to the widget's size or sizes it, and it can grow while pressed.
class Text : public Widget {
public:
    enum class Type : int32_t { SYSTEM = 0, TTF = 1 };

    static Text* create();
    // The readers' factory.
    static Ref* createInstance() { return create(); }
    // An empty font name keeps the default font.
    static Text* create(const std::string& text, const std::string& fontName, int32_t fontSize);

    std::string getDescription() const override { return "Label"; }
    bool init() override;
    virtual bool init(const std::string& text, const std::string& fontName, int32_t fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    int32_t getStringLength() const;
    // A name that is not a font file falls back to the TrueType font in use, else to a system
    // font of that name; an empty name only logs.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName; }
    void setFontSize(int32_t size);
    int32_t getFontSize() const { return fontSize; }
    Type getType() const { return type; }
    void setTextFontNameAndSize(const std::string& text, const std::string& name, int32_t size);
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void enableShadow(const Color4B& color, const Size& offset, int32_t blurRadius);
    void enableOutline(const Color4B& color, int32_t size);
    // Only a TrueType text glows.
    void enableGlow(const Color4B& color);
    void disableEffect();
    void setLetterSpacing(float spacing);
    float getLetterSpacing() const;
    void setLineHeight(float height);
    float getLineHeight() const;
    // The size the text needs, whatever the widget's size.
    virtual Size getAutoRenderSize();
    // The label reads its text as markup with the tag's colours; the widget keeps its size rule
    // to give back when rich mode goes off.
    void setRichMode(bool rich, const std::string& colorDefTag = "");
    bool isRichMode() const { return richMode; }
    // The event of the marked-up range under the point (the label's space); "" outside rich mode.
    std::string getClickEvent(const Vec2& point) const;
    // From now on rich texts keep the colours their tag's table gives instead of the widget's.
    static void setCustomColorDef();
    static bool isCustomColorDef();
    // The scale of the label's emotes in rich mode.
    void setIconScale(float scale);
    void setTouchScaleChangeEnabled(bool enabled) { touchScaleChangeEnabled = enabled; }
    bool isTouchScaleChangeEnabled() const { return touchScaleChangeEnabled; }

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    Label* getLabelRenderer() const { return labelRenderer; }

protected:
    Text() = default;

    Node* createCloneInstance() const override;
    void handleSizeChanged() override;
    void createRenderers() override;
    void showNormalState() override;
    void showPressedState() override;
    void adaptRenderers() override;
    void copyTypeProperties(const Widget* model) override;

private:
    // The font file a name resolves to, else the file in use, else a system font; false for
    // the system font.
    bool applyFont(const std::string& name, int32_t size);
    void useTrueTypeFont(const std::string& path, int32_t size);
    void fitToLabel();

    bool touchScaleChangeEnabled = false;
    float normalScaleValueX = 1.0f;
    float normalScaleValueY = 1.0f;
    std::string fontName;
    int32_t fontSize = 10;
    float onSelectedScaleOffset = 0.5f;
    Label* labelRenderer = nullptr;
    bool labelRendererAdaptDirty = true;
    Type type = Type::SYSTEM;
    bool savedIgnoreSize = true;
    bool richMode = false;
};

}  // namespace mirel2d::ui
