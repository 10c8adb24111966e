/*
 * Reads a node's property list from the reader and applies it through one handler per property
 * type. loadNode() comes first, creating the node and emptying customProperties; parseProperties()
 * then reads each record and hands it to parseProperty() with the node it concerns. The handlers
 * here cover what a plain node knows, and subclasses override them and fall back to these. Unknown
 * floats, integers, flags and strings are kept in customProperties; unknown names of the other
 * types are logged and dropped.
 */
#include "engine/mirel2d/mirel/mirelbuilder/node_loader.h"

#include <cstring>
#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_file.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_reader.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirelbuilder {

using mirel2d::Node;

NodeLoader* NodeLoader::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) NodeLoader(), [](NodeLoader*) { return true; });
}

Node* NodeLoader::createNode(Node*, CCBReader*) { return Node::create(); }

// A loader can serve many nodes, one after another. customProperties describes only the latest, so
// it has to be read before the next loadNode() call, and without the clear one node's values would
// show up on the next.
Node* NodeLoader::loadNode(Node* parent, CCBReader* reader) {
    Node* node = createNode(parent, reader);
    customProperties.clear();
    return node;
}

// Returns false as soon as the data can't be followed. Records handled before that point stay
// applied, so a false result can leave the node partly set up.
bool NodeLoader::parseProperties(Node* node, Node* parent, CCBReader* reader) {
    const uint32_t regular = reader->readCount();
    const uint32_t extra = reader->readCount();
    // Every record takes at least three bytes (type, name, platform).
    if (reader->hasFailed() || uint64_t{regular} + extra > reader->bytesLeft() / 3) {
        reader->fail("a property list promises more records than the bytes left hold");
        return false;
    }
    Node* current = node;
    for (uint32_t i = 0; i < regular + extra; ++i) {
        // The reads must follow the order in the data: type, name, platform. One check after the
        // three guards against using any of them once the reader has failed.
        const int32_t type = reader->readInt(false);
        const std::string name = reader->readCachedString();
        const uint8_t platform = reader->readByte();
        if (reader->hasFailed()) {
            return false;
        }
        // Only platforms 0 and 1 apply. A record for another platform still goes through
        // parseProperty() with apply false, because its value must be consumed before the next
        // record can be read.
        bool apply = platform == 0 || platform == 1;
        if (i >= regular) {
            auto* placeholder = dynamic_cast<CCBFile*>(current);
            if (placeholder != nullptr && placeholder->getEmbeddedNode() != nullptr) {
                // The sub-document's root takes the overrides; without a list of the names it lets
                // be overridden, none applies.
                current = placeholder->getEmbeddedNode();
                apply = false;
            }
        }
        // False means the type is unknown. How many bytes its value takes is then unknown too, so
        // the loop can't skip ahead and has to stop.
        if (!parseProperty(type, name.c_str(), apply, current, parent, reader)) {
            mirel2d::log("Unexpected property type: '%d'!\n", type);
            reader->fail("a property of an unknown type leaves the rest out of step");
            return false;
        }
        // Catches a known type whose value could not be read in full.
        if (reader->hasFailed()) {
            return false;
        }
    }
    return true;
}

// Only logs. The value was read before its handler ran, so an unknown name doesn't disturb the
// records that follow.
void NodeLoader::unexpectedProperty(const char* name) { mirel2d::log("Unexpected property: '%s'!\n", name); }

void NodeLoader::onHandlePropTypePosition(Node* node, Node*, const char* name, const mirel2d::Vec2& value, CCBReader*) {
    if (std::strcmp(name, "position") == 0) {
        node->setPosition(value);
    } else {
        unexpectedProperty(name);
    }
}

void NodeLoader::onHandlePropTypePoint(Node* node, Node*, const char* name, const mirel2d::Vec2& value, CCBReader*) {
    if (std::strcmp(name, "anchorPoint") == 0) {
        node->setAnchorPoint(value);
    } else {
        unexpectedProperty(name);
    }
}

// A plain node has no property of this type. The handler exists so that a subclass can override
// it, as is true of the others below that just log.
void NodeLoader::onHandlePropTypePointLock(Node*, Node*, const char* name, const mirel2d::Vec2&, CCBReader*) {
    unexpectedProperty(name);
}

void NodeLoader::onHandlePropTypeSize(Node* node, Node*, const char* name, const mirel2d::Size& value, CCBReader*) {
    if (std::strcmp(name, "contentSize") == 0) {
        node->setContentSize(value);
    } else {
        unexpectedProperty(name);
    }
}

// The pair is x then y, so (2, 0.5) doubles the width and halves the height.
void NodeLoader::onHandlePropTypeScaleLock(Node* node, Node*, const char* name, const FloatPair& value, CCBReader*) {
    if (std::strcmp(name, "scale") == 0) {
        node->setScaleX(value[0]);
        node->setScaleY(value[1]);
    } else {
        unexpectedProperty(name);
    }
}

// The node is left untouched and the value is kept under its name; a repeated name overwrites the
// earlier value. A subclass must catch its own float names before falling back here, or they end
// up as custom properties.
void NodeLoader::onHandlePropTypeFloat(Node*, Node*, const char* name, float value, CCBReader*) {
    customProperties[name] = mirel2d::Value(value);
}

// "rotation" turns the node as a whole, while the X and Y forms go to separate skew setters and
// can differ from each other.
void NodeLoader::onHandlePropTypeDegrees(Node* node, Node*, const char* name, float value, CCBReader*) {
    if (std::strcmp(name, "rotation") == 0) {
        node->setRotation(value);
    } else if (std::strcmp(name, "rotationX") == 0) {
        node->setRotationSkewX(value);
    } else if (std::strcmp(name, "rotationY") == 0) {
        node->setRotationSkewY(value);
    } else {
        unexpectedProperty(name);
    }
}

void NodeLoader::onHandlePropTypeFloatScale(Node*, Node*, const char* name, float, CCBReader*) {
    unexpectedProperty(name);
}

void NodeLoader::onHandlePropTypeInteger(Node* node, Node*, const char* name, int32_t value, CCBReader*) {
    if (std::strcmp(name, "tag") == 0) {
        node->setTag(value);
    } else {
        // Any integer other than "tag" is kept for later use, so a misspelt name shows up in
        // customProperties and not in the log.
        customProperties[name] = mirel2d::Value(static_cast<int>(value));
    }
}

void NodeLoader::onHandlePropTypeIntegerLabeled(Node*, Node*, const char* name, int32_t, CCBReader*) {
    unexpectedProperty(name);
}

void NodeLoader::onHandlePropTypeFloatVar(Node*, Node*, const char* name, const FloatPair&, CCBReader*) {
    unexpectedProperty(name);
}

// Takes skew as x then y, in the same order as the scale pair.
void NodeLoader::onHandlePropTypeFloatXY(Node* node, Node*, const char* name, const FloatPair& value, CCBReader*) {
    if (std::strcmp(name, "skew") == 0) {
        node->setSkewX(value[0]);
        node->setSkewY(value[1]);
    } else {
        unexpectedProperty(name);
    }
}

void NodeLoader::onHandlePropTypeCheck(Node* node, Node*, const char* name, bool value, CCBReader*) {
    if (std::strcmp(name, "visible") == 0) {
        node->setVisible(value);
    } else if (std::strcmp(name, "ignoreAnchorPointForPosition") == 0) {
        node->ignoreAnchorPointForPosition(value);
    } else {
        // Reached by subclasses' unknown flags as well, since their handlers end here.
        customProperties[name] = mirel2d::Value(value);
    }
}

void NodeLoader::onHandlePropTypeSpriteFrame(Node*, Node*, const char* name, mirel2d::SpriteFrame*, CCBReader*) {
    unexpectedProperty(name);
}

void NodeLoader::onHandlePropTypeAnimation(Node*, Node*, const char* name, mirel2d::Animation*, CCBReader*) {
    unexpectedProperty(name);
}

void NodeLoader::onHandlePropTypeTexture(Node*, Node*, const char* name, mirel2d::Texture2D*, CCBReader*) {
    unexpectedProperty(name);
}

void NodeLoader::onHandlePropTypeByte(Node*, Node*, const char* name, uint8_t, CCBReader*) { unexpectedProperty(name); }

void NodeLoader::onHandlePropTypeColor3(Node*, Node*, const char* name, const mirel2d::Color3B&, CCBReader*) {
    unexpectedProperty(name);
}

void NodeLoader::onHandlePropTypeColor4FVar(Node*, Node*, const char* name, const Color4FVar&, CCBReader*) {
    unexpectedProperty(name);
}

void NodeLoader::onHandlePropTypeFlip(Node*, Node*, const char* name, const FlipPair&, CCBReader*) {
    unexpectedProperty(name);
}

void NodeLoader::onHandlePropTypeBlendMode(Node*, Node*, const char* name, const mirel2d::BlendFunc&, CCBReader*) {
    unexpectedProperty(name);
}

void NodeLoader::onHandlePropTypeFntFile(Node*, Node*, const char* name, const std::string&, CCBReader*) {
    unexpectedProperty(name);
}

// Accepts every name without logging, unlike onHandlePropTypeText(), which stores nothing; the two
// types are not interchangeable.
void NodeLoader::onHandlePropTypeString(Node*, Node*, const char* name, const std::string& value, CCBReader*) {
    customProperties[name] = mirel2d::Value(value);
}

void NodeLoader::onHandlePropTypeText(Node*, Node*, const char* name, const std::string&, CCBReader*) {
    unexpectedProperty(name);
}

void NodeLoader::onHandlePropTypeFontTTF(Node*, Node*, const char* name, const std::string&, CCBReader*) {
    unexpectedProperty(name);
}

void NodeLoader::onHandlePropTypeBlock(Node*, Node*, const char* name, const BlockData&, CCBReader*) {
    unexpectedProperty(name);
}

void NodeLoader::onHandlePropTypeBlockControl(Node*, Node*, const char* name, const BlockControlData&, CCBReader*) {
    unexpectedProperty(name);
}

void NodeLoader::onHandlePropTypeCCBFile(Node*, Node*, const char* name, Node*, CCBReader*) {
    unexpectedProperty(name);
}

}  // namespace mirelbuilder
