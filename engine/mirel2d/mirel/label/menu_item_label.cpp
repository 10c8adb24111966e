/*
 * Keeps a menu item's content size equal to that of the label node it shows, copying it again
 * after each change of label, text or font. Font items take their starting name and size from one
 * shared set of defaults.
 */
#include "engine/mirel2d/mirel/label/menu_item_label.h"

#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/texture_protocol.h"

namespace mirel2d {

namespace {

struct FontDefaults {
    int32_t size = 32;
    std::string name = "Marker Felt";
};

// Built on first call, so it does not depend on the initialisation order of other statics.
FontDefaults& Defaults() {
    static FontDefaults defaults;
    return defaults;
}

}  // namespace

// Passing null removes the current label but leaves the item's content size unchanged.
void MenuItemLabel::setLabel(Node* value) {
    if (value != nullptr) {
        value->setAnchorPoint(Vec2(0.0f, 0.0f));
        setContentSize(value->getContentSize());
        addChild(value);
    }
    if (label != nullptr) {
        removeChild(label, true);
    }
    label = value;
}

void MenuItemLabel::setString(const std::string& text) {
    // With no label both casts give null, and the call does nothing.
    if (auto* protocol = dynamic_cast<LabelProtocol*>(label)) {
        protocol->setString(text);
    } else if (auto* textLabel = dynamic_cast<Label*>(label)) {
        textLabel->setString(text);
    } else {
        return;
    }
    setContentSize(label->getContentSize());
}

// The defaults are copied, so changing them later affects only items made afterwards.
MenuItemFont::MenuItemFont() : fontSize(Defaults().size), fontName(Defaults().name) {}

void MenuItemFont::setFontSize(int32_t size) { Defaults().size = size; }
int32_t MenuItemFont::getFontSize() { return Defaults().size; }
void MenuItemFont::setFontName(const std::string& name) { Defaults().name = name; }
const std::string& MenuItemFont::getFontName() { return Defaults().name; }

void MenuItemFont::setFontSizeObj(int32_t size) {
    // Remembered even when the label is not a Label and cannot show it.
    fontSize = size;
    if (auto* textLabel = dynamic_cast<Label*>(label)) {
        textLabel->setSystemFontSize(static_cast<float>(size));
        setContentSize(textLabel->getContentSize());
    }
}

void MenuItemFont::setFontNameObj(const std::string& name) {
    fontName = name;
    if (auto* textLabel = dynamic_cast<Label*>(label)) {
        textLabel->setSystemFontName(name);
        setContentSize(textLabel->getContentSize());
    }
}

}  // namespace mirel2d
