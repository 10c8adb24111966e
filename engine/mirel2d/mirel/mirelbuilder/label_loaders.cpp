/*
 * Applies text, font, size and alignment properties to labels for the bitmap-font and TTF loaders.
 * Both work on the same mirel2d::Label class, reached by an unchecked cast, and share one helper
 * for the text itself. Names that no handler matches are logged, except sizes, which fall back to
 * NodeLoader.
 */
#include <cstring>

#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loaders.h"

namespace mirelbuilder {

using mirel2d::Node;

namespace {

// A free function, so that both loaders can use it without a common label base; it reaches the
// logger through NodeLoader's static method.
void handleText(Node* node, const char* name, const std::string& value) {
    if (std::strcmp(name, "string") == 0) {
        static_cast<mirel2d::Label*>(node)->setString(value);
    } else {
        NodeLoader::unexpectedProperty(name);
    }
}

}  // namespace

void LabelBMFontLoader::onHandlePropTypeFntFile(Node* node, Node*, const char* name, const std::string& value,
                                                CCBReader*) {
    if (std::strcmp(name, "fntFile") == 0) {
        // The second argument is a zero offset, as the property carries nothing but the path.
        static_cast<mirel2d::Label*>(node)->setBMFontFilePath(value, mirel2d::Vec2(0, 0));
    } else {
        unexpectedProperty(name);
    }
}

void LabelBMFontLoader::onHandlePropTypeText(Node* node, Node*, const char* name, const std::string& value,
                                             CCBReader*) {
    handleText(node, name, value);
}

void LabelTTFLoader::onHandlePropTypeText(Node* node, Node*, const char* name, const std::string& value, CCBReader*) {
    handleText(node, name, value);
}

void LabelTTFLoader::onHandlePropTypeFontTTF(Node* node, Node*, const char* name, const std::string& value,
                                             CCBReader*) {
    if (std::strcmp(name, "fontName") == 0) {
        static_cast<mirel2d::Label*>(node)->setSystemFontName(value);
    } else {
        unexpectedProperty(name);
    }
}

void LabelTTFLoader::onHandlePropTypeFloatScale(Node* node, Node*, const char* name, float value, CCBReader*) {
    if (std::strcmp(name, "fontSize") == 0) {
        static_cast<mirel2d::Label*>(node)->setSystemFontSize(value);
    } else {
        unexpectedProperty(name);
    }
}

void LabelTTFLoader::onHandlePropTypeIntegerLabeled(Node* node, Node*, const char* name, int32_t value, CCBReader*) {
    auto* label = static_cast<mirel2d::Label*>(node);
    if (std::strcmp(name, "horizontalAlignment") == 0) {
        // setAlignment() takes both axes at once, so the other one is read back from the label.
        // Setting horizontal 1 and then vertical 2 therefore ends with both, in either order.
        label->setAlignment(static_cast<mirel2d::TextHAlignment>(value), label->getVerticalAlignment());
    } else if (std::strcmp(name, "verticalAlignment") == 0) {
        label->setAlignment(label->getHorizontalAlignment(), static_cast<mirel2d::TextVAlignment>(value));
    } else {
        unexpectedProperty(name);
    }
}

void LabelTTFLoader::onHandlePropTypeSize(Node* node, Node* parent, const char* name, const mirel2d::Size& value,
                                          CCBReader* reader) {
    if (std::strcmp(name, "dimensions") == 0) {
        static_cast<mirel2d::Label*>(node)->setDimensions(value.width, value.height);
    } else {
        // Keeps "contentSize" working for labels, since "dimensions" is the only size handled
        // here.
        NodeLoader::onHandlePropTypeSize(node, parent, name, value, reader);
    }
}

}  // namespace mirelbuilder
