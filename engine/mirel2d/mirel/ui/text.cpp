/*
 * Wraps a Label in a widget and keeps its font, measured size and scale in step. Setters that
 * change the text's measure end by refitting the widget and setting labelRendererAdaptDirty;
 * adaptRenderers later uses that flag to scale and centre the label. The type field records
 * whether a TrueType file or a system font is in use, and size changes and glow depend on it.
 * createRenderers makes the label that the other methods use directly, so it has to run before
 * them.
 */
#include "engine/mirel2d/mirel/ui/text.h"

#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/ui/helper.h"

namespace mirel2d::ui {
namespace {

// Below zero, so the label is drawn behind ordinary children added at z 0 or higher.
constexpr int32_t kTextRendererZ = -1;
constexpr int32_t kTextRendererTag = -1;

// One flag shared by all texts and created on first use. setCustomColorDef only ever turns it on.
bool& customColorDefinitions() {
    static bool custom = false;
    return custom;
}

}  // namespace

Text* Text::create() {
    return autoreleasedIfInitialised(new (std::nothrow) Text(), [](Text* text) { return text->init(); });
}

Text* Text::create(const std::string& text, const std::string& fontName, int32_t fontSize) {
    return autoreleasedIfInitialised(new (std::nothrow) Text(),
                                     [&](Text* widget) { return widget->init(text, fontName, fontSize); });
}

bool Text::init() {
    // Gives applyFont a name to fall back on before any font has been chosen.
    fontName = Label::getDefaultFont();
    return Widget::init();
}

bool Text::init(const std::string& text, const std::string& name, int32_t size) {
    if (!init()) {
        return false;
    }
    // The fallback reads fontName, which init() has just filled with the default, so init() must
    // come first.
    setTextFontNameAndSize(text, name.empty() ? fontName : name, size);
    return true;
}

Node* Text::createCloneInstance() const { return create(); }

void Text::createRenderers() {
    labelRenderer = Label::create();
    addProtectedChild(labelRenderer, kTextRendererZ, kTextRendererTag);
}

void Text::fitToLabel() {
    fitContentSizeToTexture(labelRenderer->getContentSize());
    // Set by hand because a new text can measure the same as the old one, and the label still has
    // to be adapted when the widget's size does not change.
    labelRendererAdaptDirty = true;
}

void Text::setString(const std::string& text) {
    // Setting the same text again costs no new measuring or fitting.
    if (text == labelRenderer->getString()) {
        return;
    }
    labelRenderer->setString(text);
    fitToLabel();
}

const std::string& Text::getString() const { return labelRenderer->getString(); }

int32_t Text::getStringLength() const { return labelRenderer->getStringLength(); }

void Text::useTrueTypeFont(const std::string& path, int32_t size) {
    Helper::setTrueTypeFont(labelRenderer, path, size);
    type = Type::TTF;
    // Stores the resolved path, not the name asked for, so getFontName returns the path
    // afterwards. The size is left for the caller to store.
    fontName = path;
}

// Tries the requested name, then the current fontName, and applies the given size in either case.
// On false nothing has been changed, and the caller has to switch to the system font itself.
bool Text::applyFont(const std::string& name, int32_t size) {
    FileUtils* files = FileUtils::getInstance();
    std::string path;
    if (files->getFontPathByName(name, path)) {
        useTrueTypeFont(path, size);
        return true;
    }
    // A name that is no font file keeps the TrueType font in use.
    if (files->getFontPathByName(fontName, path)) {
        useTrueTypeFont(path, size);
        return true;
    }
    return false;
}

void Text::setFontName(const std::string& name) {
    if (name.empty()) {
        logWithLevel(10, "ERROR Text::setFontName, font name is NULL! Label default Font = %s",
                     Label::getDefaultFont().c_str());
        return;
    }
    if (!applyFont(name, fontSize)) {
        labelRenderer->setSystemFontName(name);
        // type still describes the font used before this call, so it must be tested before it is
        // overwritten below.
        if (type == Type::TTF) {
            labelRenderer->requestSystemFontRefresh();
        }
        type = Type::SYSTEM;
        fontName = name;
    }
    fitToLabel();
}

void Text::setFontSize(int32_t size) {
    if (type == Type::TTF) {
        // The path comes from the label's own configuration, so only the size changes and no name
        // is resolved again.
        Helper::setTrueTypeFont(labelRenderer, labelRenderer->getTTFConfig().fontFilePath, size);
    } else {
        labelRenderer->setSystemFontSize(static_cast<float>(size));
    }
    fontSize = size;
    fitToLabel();
}

// Applies font, size and text together and fits once at the end, where the separate setters would
// fit after each step.
void Text::setTextFontNameAndSize(const std::string& text, const std::string& name, int32_t size) {
    if (!applyFont(name, size)) {
        labelRenderer->setSystemFontName(name);
        labelRenderer->setSystemFontSize(static_cast<float>(size));
        if (type == Type::TTF) {
            labelRenderer->requestSystemFontRefresh();
        }
        type = Type::SYSTEM;
        fontName = name;
    }
    fontSize = size;
    if (text != labelRenderer->getString()) {
        labelRenderer->setString(text);
    }
    fitToLabel();
}

void Text::setTextAreaSize(const Size& size) {
    labelRenderer->setDimensions(size.width, size.height);
    // Only a widget with a fixed size takes the area as its own; otherwise the area limits the
    // label and the widget follows what it measures.
    if (!isIgnoreContentAdaptWithSize()) {
        setContentSize(size);
    }
    fitToLabel();
}

const Size& Text::getTextAreaSize() const { return labelRenderer->getDimensions(); }

void Text::setTextHorizontalAlignment(TextHAlignment alignment) { labelRenderer->setHorizontalAlignment(alignment); }

TextHAlignment Text::getTextHorizontalAlignment() const { return labelRenderer->getHorizontalAlignment(); }

void Text::setTextVerticalAlignment(TextVAlignment alignment) { labelRenderer->setVerticalAlignment(alignment); }

TextVAlignment Text::getTextVerticalAlignment() const { return labelRenderer->getVerticalAlignment(); }

void Text::setTextColor(const Color4B& color) { labelRenderer->setTextColor(color); }

const Color4B& Text::getTextColor() const { return labelRenderer->getTextColor(); }

void Text::enableShadow(const Color4B& color, const Size& offset, int32_t blurRadius) {
    labelRenderer->enableShadow(color, offset, blurRadius);
}

void Text::enableOutline(const Color4B& color, int32_t size) { labelRenderer->enableOutline(color, size); }

void Text::enableGlow(const Color4B& color) {
    // For a system font the call is silently ignored.
    if (type == Type::TTF) {
        labelRenderer->enableGlow(color);
    }
}

void Text::disableEffect() { labelRenderer->disableEffect(); }

void Text::setLetterSpacing(float spacing) {
    labelRenderer->setAdditionalKerning(spacing);
    fitToLabel();
}

float Text::getLetterSpacing() const { return labelRenderer->getAdditionalKerning(); }

void Text::setLineHeight(float height) {
    labelRenderer->setLineHeight(height);
    fitToLabel();
}

float Text::getLineHeight() const { return labelRenderer->getLineHeight(); }

Size Text::getAutoRenderSize() {
    Size size = labelRenderer->getContentSize();
    if (!isIgnoreContentAdaptWithSize()) {
        // Zero dimensions lift the limit so the label reports its natural size. The widget's size
        // is then put back, the same dimensions adaptRenderers gives a fixed-size text.
        labelRenderer->setDimensions(0.0f, 0.0f);
        size = labelRenderer->getContentSize();
        labelRenderer->setDimensions(getContentSize().width, getContentSize().height);
    }
    return size;
}

void Text::setRichMode(bool rich, const std::string& colorDefTag) {
    // The tag is ignored when the mode does not change, so using another tag means turning rich
    // mode off and on again.
    if (rich == richMode) {
        return;
    }
    richMode = rich;
    labelRenderer->setRichMode(rich);
    if (rich) {
        labelRenderer->setRichColorDef(colorDefTag);
        if (!customColorDefinitions()) {
            // The label has to take the widget's colour before the widget turns white below, or it
            // would only receive white.
            labelRenderer->setColor(getColor());
        }
        setColor(Color3B::WHITE);
        // Read before the rule is forced to true. A fixed-size text saves false here and gets
        // false back when rich mode ends.
        savedIgnoreSize = isIgnoreContentAdaptWithSize();
        ignoreContentAdaptWithSize(true);
    } else if (savedIgnoreSize != isIgnoreContentAdaptWithSize()) {
        ignoreContentAdaptWithSize(savedIgnoreSize);
    }
    updateRGBAToRenderer(labelRenderer);
    // Uses the label's real size instead of its content size, which is why fitToLabel is not
    // called here.
    fitContentSizeToTexture(labelRenderer->getRealSize());
    labelRendererAdaptDirty = true;
}

std::string Text::getClickEvent(const Vec2& point) const {
    return richMode ? labelRenderer->getClickEvent(point) : std::string();
}

void Text::setIconScale(float scale) { labelRenderer->setIconScale(scale); }

void Text::setCustomColorDef() { customColorDefinitions() = true; }

bool Text::isCustomColorDef() { return customColorDefinitions(); }

Node* Text::getVirtualRenderer() { return labelRenderer; }

Size Text::getVirtualRendererSize() const { return labelRenderer->getContentSize(); }

void Text::handleSizeChanged() {
    Widget::handleSizeChanged();
    labelRendererAdaptDirty = true;
}

void Text::adaptRenderers() {
    if (!labelRendererAdaptDirty) {
        return;
    }
    // Cleared before any early return, so a label that measures nothing is not tried again until a
    // new text or size sets the flag.
    labelRendererAdaptDirty = false;
    const Size& size = getContentSize();
    if (isIgnoreContentAdaptWithSize()) {
        labelRenderer->setScale(1.0f);
        normalScaleValueX = 1.0f;
        normalScaleValueY = 1.0f;
    } else {
        // The dimensions must be set before measuring, as the scales below make up what still
        // differs from the widget's size.
        labelRenderer->setDimensions(size.width, size.height);
        const Size& measured = labelRenderer->getContentSize();
        // Avoids dividing by zero when the label measures nothing, as an empty text may.
        if (measured.width <= 0.0f || measured.height <= 0.0f) {
            labelRenderer->setScale(1.0f);
            return;
        }
        // A widget of 200 by 50 around a label measuring 100 by 50 gives scales 2 and 1.
        normalScaleValueX = size.width / measured.width;
        normalScaleValueY = size.height / measured.height;
        labelRenderer->setScaleX(normalScaleValueX);
        labelRenderer->setScaleY(normalScaleValueY);
    }
    labelRenderer->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void Text::showNormalState() {
    if (touchScaleChangeEnabled) {
        labelRenderer->setScaleX(normalScaleValueX);
        labelRenderer->setScaleY(normalScaleValueY);
    }
}

void Text::showPressedState() {
    if (touchScaleChangeEnabled) {
        // The offset is added, not multiplied: with 0.5, a scale of 1 becomes 1.5 and a scale of 2
        // becomes 2.5. showNormalState returns to the stored scales.
        labelRenderer->setScaleX(normalScaleValueX + onSelectedScaleOffset);
        labelRenderer->setScaleY(normalScaleValueY + onSelectedScaleOffset);
    }
}

void Text::copyTypeProperties(const Widget* model) {
    const auto* text = dynamic_cast<const Text*>(model);
    if (text == nullptr) {
        return;
    }
    setTextFontNameAndSize(text->getString(), text->fontName, text->fontSize);
    Label* source = text->labelRenderer;
    setTextColor(source->getTextColor());
    setLineHeight(source->getLineHeight());
    setLetterSpacing(source->getAdditionalKerning());
    touchScaleChangeEnabled = text->touchScaleChangeEnabled;
    labelRenderer->setAlignment(source->getHorizontalAlignment(), source->getVerticalAlignment());
    setTextAreaSize(source->getDimensions());
    // Comes after the font and area setters because each of them can resize the widget; set
    // earlier, the model's size could be overwritten.
    setContentSize(text->getContentSize());
    labelRenderer->copyEffectPropertiesFrom(source);
}

}  // namespace mirel2d::ui
