/*
 * Draws text through a Label child that uses a bitmap font file. Text may be set before the font:
 * setString then stores it and hands it to the label, but the widget takes the label's size only
 * once setFntFile runs. After that, changes to the font or the text pass the label's size to the
 * widget and mark the label for adaptRenderers, which resets its scale or stretches it to the
 * widget. Both setters need the label that createRenderers makes during init.
 */
#include "engine/mirel2d/mirel/ui/text_bmfont.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/label/label.h"

namespace mirel2d::ui {
namespace {

constexpr int32_t kLabelRendererZ = -1;
constexpr int32_t kLabelRendererTag = -1;

}  // namespace

TextBMFont* TextBMFont::create() {
    return autoreleasedIfInitialised(new (std::nothrow) TextBMFont(), [](TextBMFont* text) { return text->init(); });
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fontFile) {
    return autoreleasedIfInitialised(new (std::nothrow) TextBMFont(), [&](TextBMFont* widget) {
        if (!widget->init()) {
            return false;
        }
        // Font first: setString then finds fntFileHasInit set and fits the widget to the final
        // text.
        widget->setFntFile(fontFile);
        widget->setString(text);
        return true;
    });
}

Node* TextBMFont::createCloneInstance() const { return create(); }

void TextBMFont::createRenderers() {
    labelBMFontRenderer = Label::create();
    addProtectedChild(labelBMFontRenderer, kLabelRendererZ, kLabelRendererTag);
}

void TextBMFont::setFntFile(const std::string& fileName) {
    if (fileName.empty()) {
        return;
    }
    fntFileName = fileName;
    labelBMFontRenderer->setBMFontFilePath(fileName, Vec2::ZERO);
    fntFileHasInit = true;
    fitContentSizeToTexture(labelBMFontRenderer->getContentSize());
    labelBMFontRendererAdaptDirty = true;
}

void TextBMFont::setString(const std::string& text) {
    if (text == labelBMFontRenderer->getString()) {
        return;
    }
    stringValue = text;
    labelBMFontRenderer->setString(text);
    // Without a font the label has no size worth taking yet.
    if (!fntFileHasInit) {
        return;
    }
    fitContentSizeToTexture(labelBMFontRenderer->getContentSize());
    labelBMFontRendererAdaptDirty = true;
}

const std::string& TextBMFont::getString() const { return stringValue; }

int32_t TextBMFont::getStringLength() const { return labelBMFontRenderer->getStringLength(); }

Node* TextBMFont::getVirtualRenderer() { return labelBMFontRenderer; }

Size TextBMFont::getVirtualRendererSize() const { return labelBMFontRenderer->getContentSize(); }

void TextBMFont::handleSizeChanged() {
    Widget::handleSizeChanged();
    labelBMFontRendererAdaptDirty = true;
}

void TextBMFont::adaptRenderers() {
    if (!labelBMFontRendererAdaptDirty) {
        return;
    }
    labelBMFontRendererAdaptDirty = false;
    const Size& size = getContentSize();
    if (isIgnoreContentAdaptWithSize()) {
        labelBMFontRenderer->setScale(1.0f);
    } else {
        const Size& measured = labelBMFontRenderer->getContentSize();
        // With no measured area there is nothing to divide by, so the scale returns to 1 and the
        // position stays.
        if (measured.width <= 0.0f || measured.height <= 0.0f) {
            labelBMFontRenderer->setScale(1.0f);
            return;
        }
        // A label measuring 80 by 40 in a 120 by 40 widget is widened by 1.5 and keeps its height.
        labelBMFontRenderer->setScaleX(size.width / measured.width);
        labelBMFontRenderer->setScaleY(size.height / measured.height);
    }
    labelBMFontRenderer->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void TextBMFont::copyTypeProperties(const Widget* model) {
    const auto* text = dynamic_cast<const TextBMFont*>(model);
    if (text == nullptr) {
        return;
    }
    // A model without a font passes an empty name, which setFntFile ignores; its text is still
    // copied.
    setFntFile(text->fntFileName);
    setString(text->stringValue);
}

}  // namespace mirel2d::ui
