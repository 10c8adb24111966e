/*
 * Applies properties read from a document to plain and nine-part sprites. Each handler compares
 * the property name, casts the node to its sprite type and calls the matching setter. Sizes and
 * floats that the nine-part loader does not know go on to NodeLoader, while unknown frame, flip
 * and blend names are reported at once.
 */
#include <cstring>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loaders.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"

namespace mirelbuilder {

using mirel2d::Node;

// The cast to Sprite is unchecked, so the node must be one. A null frame is logged and the sprite
// keeps the frame it has.
void SpriteLoader::onHandlePropTypeSpriteFrame(Node* node, Node*, const char* name, mirel2d::SpriteFrame* value,
                                               CCBReader*) {
    if (std::strcmp(name, "displayFrame") != 0) {
        unexpectedProperty(name);
    } else if (value == nullptr) {
        mirel2d::logWithLevel(0, "ERROR: SpriteFrame nullptr");
    } else {
        static_cast<mirel2d::Sprite*>(node)->setSpriteFrame(value);
    }
}

void SpriteLoader::onHandlePropTypeFlip(Node* node, Node*, const char* name, const FlipPair& value, CCBReader*) {
    if (std::strcmp(name, "flip") == 0) {
        auto* sprite = static_cast<mirel2d::Sprite*>(node);
        sprite->setFlippedX(value[0]);
        sprite->setFlippedY(value[1]);
    } else {
        unexpectedProperty(name);
    }
}

void Scale9SpriteLoader::onHandlePropTypeSize(Node* node, Node* parent, const char* name, const mirel2d::Size& value,
                                              CCBReader* reader) {
    // This name must be caught here, or the fallback below would pass it to NodeLoader's own size
    // handling.
    if (std::strcmp(name, "contentSize") == 0) {
        return;  // the preferred size decides it
    }
    if (std::strcmp(name, "preferedSize") == 0) {
        static_cast<mirel2d::ui::Scale9Sprite*>(node)->setPreferredSize(value);
    } else {
        NodeLoader::onHandlePropTypeSize(node, parent, name, value, reader);
    }
}

void Scale9SpriteLoader::onHandlePropTypeFloat(Node* node, Node* parent, const char* name, float value,
                                               CCBReader* reader) {
    // Also unchecked: this loader's nodes must be Scale9Sprite objects, even when the name turns
    // out to be one for NodeLoader.
    auto* sprite = static_cast<mirel2d::ui::Scale9Sprite*>(node);
    if (std::strcmp(name, "insetLeft") == 0) {
        sprite->setInsetLeft(value);
    } else if (std::strcmp(name, "insetTop") == 0) {
        sprite->setInsetTop(value);
    } else if (std::strcmp(name, "insetRight") == 0) {
        sprite->setInsetRight(value);
    } else if (std::strcmp(name, "insetBottom") == 0) {
        sprite->setInsetBottom(value);
    } else {
        NodeLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
    }
}

void Scale9SpriteLoader::onHandlePropTypeSpriteFrame(Node* node, Node*, const char* name, mirel2d::SpriteFrame* value,
                                                     CCBReader*) {
    // A null frame under the right name is skipped without a log line, unlike in SpriteLoader.
    if (std::strcmp(name, "spriteFrame") != 0) {
        unexpectedProperty(name);
    } else if (value != nullptr) {
        static_cast<mirel2d::ui::Scale9Sprite*>(node)->setSpriteFrame(value, mirel2d::Rect::ZERO);
    }
}

void Scale9SpriteLoader::onHandlePropTypeBlendMode(Node*, Node*, const char* name, const mirel2d::BlendFunc&,
                                                   CCBReader*) {
    // The known name is accepted and its value dropped, so documents that carry it cause no
    // unexpected-property report.
    if (std::strcmp(name, "blendFunc") != 0) {
        unexpectedProperty(name);  // the sprite's own blend stands
    }
}

}  // namespace mirelbuilder
