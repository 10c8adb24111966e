/*
 * Applies properties to layers and gradient layers. LayerLoader deals with the input switches and
 * leaves other flags to NodeLoader; LayerGradientLoader adds direction, colours, opacities and
 * blending, passing unknown points up to LayerLoader and logging unknown bytes and colours. Each
 * node is cast unchecked to the loader's layer class.
 */
#include <cstring>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loaders.h"
#include "engine/mirel2d/mirel/mirelbuilder/shared_handlers.h"
#include "engine/mirel2d/mirel/nodes/layer.h"
#include "engine/mirel2d/mirel/nodes/layer_color.h"

namespace mirelbuilder {

using mirel2d::Node;

void LayerLoader::onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value, CCBReader* reader) {
    auto* layer = static_cast<mirel2d::Layer*>(node);
    if (std::strcmp(name, "isTouchEnabled") == 0) {
        layer->setTouchEnabled(value);
    } else if (std::strcmp(name, "isAccelerometerEnabled") == 0) {
        layer->setAccelerometerEnabled(value);
    } else if (std::strcmp(name, "isMouseEnabled") == 0 || std::strcmp(name, "isKeyboardEnabled") == 0) {
        mirel2d::logWithLevel(0, "The property '%s' is not supported!", name);
    } else {
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
    }
}

void LayerGradientLoader::onHandlePropTypePoint(Node* node, Node* parent, const char* name, const mirel2d::Vec2& value,
                                                CCBReader* reader) {
    if (std::strcmp(name, "vector") == 0) {
        static_cast<mirel2d::LayerGradient*>(node)->setVector(value);
    } else {
        // Lets "anchorPoint" and other inherited points still be handled for gradients.
        LayerLoader::onHandlePropTypePoint(node, parent, name, value, reader);
    }
}

// Opacity is set separately from colour for each end of the gradient, so a document that changes
// only "endOpacity" leaves the start as it was.
void LayerGradientLoader::onHandlePropTypeByte(Node* node, Node*, const char* name, uint8_t value, CCBReader*) {
    auto* gradient = static_cast<mirel2d::LayerGradient*>(node);
    if (std::strcmp(name, "startOpacity") == 0) {
        gradient->setStartOpacity(value);
    } else if (std::strcmp(name, "endOpacity") == 0) {
        gradient->setEndOpacity(value);
    } else {
        unexpectedProperty(name);
    }
}

void LayerGradientLoader::onHandlePropTypeColor3(Node* node, Node*, const char* name, const mirel2d::Color3B& value,
                                                 CCBReader*) {
    auto* gradient = static_cast<mirel2d::LayerGradient*>(node);
    if (std::strcmp(name, "startColor") == 0) {
        gradient->setStartColor(value);
    } else if (std::strcmp(name, "endColor") == 0) {
        gradient->setEndColor(value);
    } else {
        unexpectedProperty(name);
    }
}

void LayerGradientLoader::onHandlePropTypeBlendMode(Node* node, Node*, const char* name,
                                                    const mirel2d::BlendFunc& value, CCBReader*) {
    // No name test is made here, so the name is passed along for the shared handler to use.
    handleBlendFunc(node, name, value);
}

}  // namespace mirelbuilder
