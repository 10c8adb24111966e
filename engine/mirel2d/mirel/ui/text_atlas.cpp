/*
 * Draws a widget's string through a single Label child that takes its glyphs from a character-map
 * image. The label is created in createRenderers, which Widget::init calls, and the setters use it
 * without a null check, so they need an initialised widget. setProperty and setString write to the
 * label, pass its measured size to the widget and raise a dirty flag. adaptRenderers acts only on
 * that flag, scaling the label to the widget's size and centring it.
 */
#include "engine/mirel2d/mirel/ui/text_atlas.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/label/label.h"

namespace mirel2d::ui {
namespace {

constexpr int32_t kTextAtlasRendererZ = -1;
constexpr int32_t kTextAtlasRendererTag = -1;

}  // namespace

TextAtlas* TextAtlas::create() {
    return autoreleasedIfInitialised(new (std::nothrow) TextAtlas(), [](TextAtlas* atlas) { return atlas->init(); });
}

TextAtlas* TextAtlas::create(const std::string& stringValue, const std::string& charMapFile, int32_t itemWidth,
                             int32_t itemHeight, const std::string& startCharMap) {
    return autoreleasedIfInitialised(new (std::nothrow) TextAtlas(), [&](TextAtlas* atlas) {
        if (!atlas->init()) {
            return false;
        }
        atlas->setProperty(stringValue, charMapFile, itemWidth, itemHeight, startCharMap);
        return true;
    });
}

Node* TextAtlas::createCloneInstance() const { return create(); }

void TextAtlas::createRenderers() {
    labelAtlasRenderer = Label::create();
    // The middle anchor is what lets adaptRenderers centre the label by placing it at half the
    // widget's size.
    labelAtlasRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedChild(labelAtlasRenderer, kTextAtlasRendererZ, kTextAtlasRendererTag);
}

void TextAtlas::setProperty(const std::string& value, const std::string& charMapFile, int32_t width, int32_t height,
                            const std::string& startMap) {
    stringValue = value;
    charMapFileName = charMapFile;
    itemWidth = width;
    itemHeight = height;
    startCharMap = startMap;
    // The byte goes through int8_t so that it is signed on every platform: '0' gives 48, while
    // 0xE9 gives -23.
    const int32_t startChar = startMap.empty() ? 0 : static_cast<int32_t>(static_cast<int8_t>(startMap[0]));
    labelAtlasRenderer->setCharMap(charMapFile, width, height, startChar);
    labelAtlasRenderer->setString(value);
    fitContentSizeToTexture(labelAtlasRenderer->getContentSize());
    labelAtlasRendererAdaptDirty = true;
}

void TextAtlas::setString(const std::string& text) {
    if (text == labelAtlasRenderer->getString()) {
        return;
    }
    stringValue = text;
    labelAtlasRenderer->setString(text);
    fitContentSizeToTexture(labelAtlasRenderer->getContentSize());
    labelAtlasRendererAdaptDirty = true;
}

const std::string& TextAtlas::getString() const { return labelAtlasRenderer->getString(); }

int32_t TextAtlas::getStringLength() const { return labelAtlasRenderer->getStringLength(); }

Node* TextAtlas::getVirtualRenderer() { return labelAtlasRenderer; }

Size TextAtlas::getVirtualRendererSize() const { return labelAtlasRenderer->getContentSize(); }

void TextAtlas::handleSizeChanged() {
    Widget::handleSizeChanged();
    labelAtlasRendererAdaptDirty = true;
}

void TextAtlas::adaptRenderers() {
    if (!labelAtlasRendererAdaptDirty) {
        return;
    }
    labelAtlasRendererAdaptDirty = false;
    const Size& size = getContentSize();
    if (isIgnoreContentAdaptWithSize()) {
        labelAtlasRenderer->setScale(1.0f);
    } else {
        const Size& measured = labelAtlasRenderer->getContentSize();
        // An empty label would make the divisions below divide by zero; it gets scale 1 and keeps
        // its present position.
        if (measured.width <= 0.0f || measured.height <= 0.0f) {
            labelAtlasRenderer->setScale(1.0f);
            return;
        }
        // A 200 by 50 widget over a 100 by 20 label gives scales 2 and 2.5: each axis is stretched
        // on its own.
        labelAtlasRenderer->setScaleX(size.width / measured.width);
        labelAtlasRenderer->setScaleY(size.height / measured.height);
    }
    labelAtlasRenderer->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void TextAtlas::copyTypeProperties(const Widget* model) {
    const auto* atlas = dynamic_cast<const TextAtlas*>(model);
    if (atlas == nullptr) {
        return;
    }
    // Going through setProperty also sets up the copy's own label; copying the fields alone would
    // leave it blank.
    setProperty(atlas->stringValue, atlas->charMapFileName, atlas->itemWidth, atlas->itemHeight, atlas->startCharMap);
}

}  // namespace mirel2d::ui
