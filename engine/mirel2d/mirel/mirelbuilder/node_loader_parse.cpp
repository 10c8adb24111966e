/*
 * Decodes the property records of a node, one parse operation per value layout, and dispatches
 * each record by its type code. The parse operation runs first and moves the reader past the
 * value; the handler follows only if the record is to be applied. Most values are simply returned,
 * but position and scale are also set on the node straight away. For a property that the reader
 * lists as animated, the value is also given to the animation manager as the base its sequences
 * start from. Fields must be read in the order written here, because the records carry no field
 * markers.
 */
#include <memory>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_reader.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_values.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loader.h"
#include "engine/mirel2d/mirel/mirelbuilder/placement.h"
#include "engine/mirel2d/mirel/nodes/animation_cache.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirelbuilder {

using mirel2d::Node;
using mirel2d::Value;

namespace {

// The reader may have no set of animated names at all, and then no property counts as animated.
bool isAnimated(CCBReader* reader, const char* name) {
    std::set<std::string>* animated = reader->getAnimatedPropertyNames();
    return animated != nullptr && animated->count(name) != 0;
}

// Packs two numbers and their type code in the fixed order x, y, type. The code has to travel
// along, because without it the raw numbers could not be resolved again later.
Value tripleValue(float x, float y, int32_t type) {
    return Value(mirel2d::ValueVector{Value(x), Value(y), Value(type)});
}

}  // namespace

// The value is parsed even when apply is false, because the read is what moves the reader to the
// next record. Skipping the parse would make the following records decode from the wrong place.
// The side effects of a parse, such as setting the position, therefore happen in both cases.
bool NodeLoader::parseProperty(int32_t type, const char* name, bool apply, Node* node, Node* parent,
                               CCBReader* reader) {
    // The enum has a fixed int32_t base, so casting an unknown code is well defined; it matches no
    // case and reaches the final return.
    switch (static_cast<PropertyType>(type)) {
        case PropertyType::POSITION: {
            mirel2d::Vec2 value = parsePropTypePosition(node, parent, reader, name);
            if (apply) {
                onHandlePropTypePosition(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::SIZE: {
            mirel2d::Size value = parsePropTypeSize(node, parent, reader);
            if (apply) {
                onHandlePropTypeSize(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::POINT: {
            mirel2d::Vec2 value = parsePropTypePoint(node, parent, reader);
            if (apply) {
                onHandlePropTypePoint(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::POINT_LOCK: {
            mirel2d::Vec2 value = parsePropTypePointLock(node, parent, reader);
            if (apply) {
                onHandlePropTypePointLock(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::SCALE_LOCK: {
            FloatPair value = parsePropTypeScaleLock(node, parent, reader, name);
            if (apply) {
                onHandlePropTypeScaleLock(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::DEGREES: {
            float value = parsePropTypeDegrees(node, parent, reader, name);
            if (apply) {
                onHandlePropTypeDegrees(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::INTEGER: {
            int32_t value = parsePropTypeInteger(node, parent, reader);
            if (apply) {
                onHandlePropTypeInteger(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::FLOAT: {
            float value = parsePropTypeFloat(node, parent, reader);
            if (apply) {
                onHandlePropTypeFloat(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::FLOAT_VAR: {
            FloatPair value = parsePropTypeFloatVar(node, parent, reader);
            if (apply) {
                onHandlePropTypeFloatVar(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::CHECK: {
            bool value = parsePropTypeCheck(node, parent, reader, name);
            if (apply) {
                onHandlePropTypeCheck(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::SPRITEFRAME: {
            // The frame may be null here, and it is passed on like that; the dispatch does not
            // filter it. The same goes for textures, animations and embedded nodes.
            mirel2d::SpriteFrame* value = parsePropTypeSpriteFrame(node, parent, reader, name);
            if (apply) {
                onHandlePropTypeSpriteFrame(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::TEXTURE: {
            mirel2d::Texture2D* value = parsePropTypeTexture(node, parent, reader);
            if (apply) {
                onHandlePropTypeTexture(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::BYTE: {
            uint8_t value = parsePropTypeByte(node, parent, reader, name);
            if (apply) {
                onHandlePropTypeByte(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::COLOR3: {
            mirel2d::Color3B value = parsePropTypeColor3(node, parent, reader, name);
            if (apply) {
                onHandlePropTypeColor3(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::COLOR4F_VAR: {
            Color4FVar value = parsePropTypeColor4FVar(node, parent, reader);
            if (apply) {
                onHandlePropTypeColor4FVar(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::FLIP: {
            FlipPair value = parsePropTypeFlip(node, parent, reader);
            if (apply) {
                onHandlePropTypeFlip(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::BLEND_MODE: {
            mirel2d::BlendFunc value = parsePropTypeBlendMode(node, parent, reader);
            if (apply) {
                onHandlePropTypeBlendMode(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::FNT_FILE: {
            std::string value = parsePropTypeFntFile(node, parent, reader);
            if (apply) {
                onHandlePropTypeFntFile(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::TEXT: {
            std::string value = parsePropTypeText(node, parent, reader);
            if (apply) {
                onHandlePropTypeText(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::FONT_TTF: {
            std::string value = parsePropTypeFontTTF(node, parent, reader);
            if (apply) {
                onHandlePropTypeFontTTF(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::INTEGER_LABELED: {
            int32_t value = parsePropTypeIntegerLabeled(node, parent, reader);
            if (apply) {
                onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::BLOCK: {
            // A menu block is handed on even with a null selector, as happens for a
            // script-controlled document.
            BlockData value = parsePropTypeBlock(node, parent, reader);
            if (apply) {
                onHandlePropTypeBlock(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::ANIMATION: {
            mirel2d::Animation* value = parsePropTypeAnimation(node, parent, reader);
            if (apply) {
                onHandlePropTypeAnimation(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::CCB_FILE: {
            // This reads a whole other document through a reader of its own; the current reader
            // moves on by just the one string that names it.
            Node* value = parsePropTypeCCBFile(node, parent, reader);
            if (apply) {
                onHandlePropTypeCCBFile(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::STRING: {
            std::string value = parsePropTypeString(node, parent, reader);
            if (apply) {
                onHandlePropTypeString(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::BLOCK_CONTROL: {
            BlockControlData value = parsePropTypeBlockControl(node, parent, reader);
            // Control blocks are the one type with a second condition: without a resolved selector
            // there is nothing to attach, so the handler is left out.
            if (apply && value.selector != nullptr) {
                onHandlePropTypeBlockControl(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::FLOAT_SCALE: {
            float value = parsePropTypeFloatScale(node, parent, reader);
            if (apply) {
                onHandlePropTypeFloatScale(node, parent, name, value, reader);
            }
            return true;
        }
        case PropertyType::FLOAT_XY: {
            FloatPair value = parsePropTypeFloatXY(node, parent, reader);
            if (apply) {
                onHandlePropTypeFloatXY(node, parent, name, value, reader);
            }
            return true;
        }
    }
    // No value has been consumed for an unknown type, and its length is not known, so the reader
    // cannot be moved to the next record. The caller has to treat this as a malformed document.
    return false;
}

// Resolves the stored numbers to a point in the parent's container and moves the node there at
// once.
mirel2d::Vec2 NodeLoader::parsePropTypePosition(Node* node, Node* parent, CCBReader* reader, const char* name) {
    // The fields are read in separate statements because C++ leaves the evaluation order of
    // constructor arguments open; reading inside Vec2(...) could swap x and y.
    const float x = reader->readFloat();
    const float y = reader->readFloat();
    const int32_t type = reader->readInt(false);
    const mirel2d::Size container = reader->getAnimationManager()->getContainerSize(parent);
    const mirel2d::Vec2 point = getAbsolutePosition(mirel2d::Vec2(x, y), type, container, name);
    node->setPosition(point);
    if (isAnimated(reader, name)) {
        // The base value keeps the stored numbers, not the resolved point. A record of 10, 20 and
        // type 0 is kept as {10, 20, 0}, so the manager can resolve it in the same way as the
        // keyframes.
        reader->getAnimationManager()->setBaseValue(tripleValue(x, y, type), node, name);
    }
    return point;
}

mirel2d::Vec2 NodeLoader::parsePropTypePoint(Node*, Node*, CCBReader* reader) {
    const float x = reader->readFloat();
    const float y = reader->readFloat();
    return mirel2d::Vec2(x, y);
}

// Calls the virtual point operation, so a subclass that overrides that one changes locked points
// as well.
mirel2d::Vec2 NodeLoader::parsePropTypePointLock(Node* node, Node* parent, CCBReader* reader) {
    return parsePropTypePoint(node, parent, reader);
}

// Unlike the position operation, this leaves the node untouched and records no base value; the
// size takes effect only through the handler.
mirel2d::Size NodeLoader::parsePropTypeSize(Node*, Node* parent, CCBReader* reader) {
    const float width = reader->readFloat();
    const float height = reader->readFloat();
    const int32_t type = reader->readInt(false);
    const mirel2d::Size container = reader->getAnimationManager()->getContainerSize(parent);
    return getAbsoluteSize(mirel2d::Size(width, height), type, container);
}

// Sets the scale on the node, keeps the raw pair as the base value if animated, and returns the
// pair the handler should see.
FloatPair NodeLoader::parsePropTypeScaleLock(Node* node, Node*, CCBReader* reader, const char* name) {
    float x = reader->readFloat();
    float y = reader->readFloat();
    const int32_t type = reader->readInt(false);
    setRelativeScale(node, x, y, type, name);
    // This has to come before the multiplication below. The base value carries its type code, so
    // storing scaled numbers would let the resolution scale be applied a second time.
    if (isAnimated(reader, name)) {
        reader->getAnimationManager()->setBaseValue(tripleValue(x, y, type), node, name);
    }
    // With a resolution scale of 2, a stored 0.5 by 0.75 is returned as 1.0 by 1.5, while the base
    // value above stays 0.5 by 0.75. Other types return the numbers as read.
    if (type == static_cast<int32_t>(ScaleType::MULTIPLY_RESOLUTION)) {
        x *= CCBReader::getResolutionScale();
        y *= CCBReader::getResolutionScale();
    }
    return {x, y};
}

// A bare float has no type code and no animation base value; compare the degrees below, which have
// the same layout but can be animated.
float NodeLoader::parsePropTypeFloat(Node*, Node*, CCBReader* reader) { return reader->readFloat(); }

float NodeLoader::parsePropTypeDegrees(Node* node, Node*, CCBReader* reader, const char* name) {
    const float degrees = reader->readFloat();
    // An angle needs no type code, so the base value is the single number rather than a triple.
    if (isAnimated(reader, name)) {
        reader->getAnimationManager()->setBaseValue(Value(degrees), node, name);
    }
    return degrees;
}

// Reads a number with a scale type and returns it ready for use. With a resolution scale of 2, a
// stored 12 becomes 24 if the type is MULTIPLY_RESOLUTION and stays 12 otherwise.
float NodeLoader::parsePropTypeFloatScale(Node*, Node*, CCBReader* reader) {
    float value = reader->readFloat();
    const int32_t type = reader->readInt(false);
    if (type == static_cast<int32_t>(ScaleType::MULTIPLY_RESOLUTION)) {
        value *= CCBReader::getResolutionScale();
    }
    return value;
}

// Passes true to readInt where the type codes in this file pass false. The two modes are not
// interchangeable, so keep the flag when adding an integer property.
int32_t NodeLoader::parsePropTypeInteger(Node*, Node*, CCBReader* reader) { return reader->readInt(true); }

int32_t NodeLoader::parsePropTypeIntegerLabeled(Node*, Node*, CCBReader* reader) { return reader->readInt(true); }

// The value comes first and its variance second, and handlers index the pair in that order: [0] is
// the value, [1] the variance.
FloatPair NodeLoader::parsePropTypeFloatVar(Node*, Node*, CCBReader* reader) {
    const float value = reader->readFloat();
    const float variance = reader->readFloat();
    return {value, variance};
}

// Two independent numbers with the same layout as a value and its variance, so the reading is
// shared; here [0] is x and [1] is y.
FloatPair NodeLoader::parsePropTypeFloatXY(Node* node, Node* parent, CCBReader* reader) {
    return parsePropTypeFloatVar(node, parent, reader);
}

bool NodeLoader::parsePropTypeCheck(Node* node, Node*, CCBReader* reader, const char* name) {
    const bool value = reader->readBool();
    // The flag is stored as a boolean Value, which gives a sequence that switches it a state to
    // start from.
    if (isAnimated(reader, name)) {
        reader->getAnimationManager()->setBaseValue(Value(value), node, name);
    }
    return value;
}

// The sheet comes before the file in the record. Both strings are read before the test, so a
// record without an image still leaves the reader in the right place.
mirel2d::SpriteFrame* NodeLoader::parsePropTypeSpriteFrame(Node* node, Node*, CCBReader* reader, const char* name) {
    const std::string sheet = reader->readCachedString();
    const std::string file = reader->readCachedString();
    // Only the file has to be present; an empty sheet name is passed on to spriteFrameOf.
    // Returning here also means that no animation base is recorded.
    if (reader->hasFailed() || file.empty()) {
        return nullptr;
    }
    mirel2d::SpriteFrame* frame = reader->spriteFrameOf(sheet, file);
    // A frame is an engine object and not a plain value, so it is stored with setObject where the
    // other types use setBaseValue.
    if (isAnimated(reader, name)) {
        reader->getAnimationManager()->setObject(frame, node, name);
    }
    return frame;
}

// Loads the animation file into the shared cache and then takes the named animation from there.
mirel2d::Animation* NodeLoader::parsePropTypeAnimation(Node*, Node*, CCBReader* reader) {
    // Only the last path component is kept, so the directories, the root path included, have no
    // effect: "ui/" with "anims/walk.plist" gives "walk.plist". The file must be found by its bare
    // name.
    const std::string file = CCBReader::lastPathComponent(reader->getCCBRootPath() + reader->readCachedString());
    const std::string name = CCBReader::lastPathComponent(reader->readCachedString());
    if (reader->hasFailed() || name.empty()) {
        return nullptr;
    }
    mirel2d::AnimationCache* cache = mirel2d::AnimationCache::getInstance();
    // Has to come before the lookup, which finds an animation only once its file has been added.
    cache->addAnimationsWithFile(file);
    return cache->getAnimation(name);
}

mirel2d::Texture2D* NodeLoader::parsePropTypeTexture(Node*, Node*, CCBReader* reader) {
    const std::string path = reader->getCCBRootPath() + reader->readCachedString();
    if (reader->hasFailed() || path.empty()) {
        return nullptr;
    }
    // Goes through the director's texture cache, so records that name the same image can share one
    // texture.
    return mirel2d::Director::getInstance()->getTextureCache()->addImage(path);
}

// Reads a single byte, 0 to 255, and keeps it as the base value if the property is animated.
uint8_t NodeLoader::parsePropTypeByte(Node* node, Node*, CCBReader* reader, const char* name) {
    const uint8_t value = reader->readByte();
    if (isAnimated(reader, name)) {
        reader->getAnimationManager()->setBaseValue(Value(value), node, name);
    }
    return value;
}

mirel2d::Color3B NodeLoader::parsePropTypeColor3(Node* node, Node*, CCBReader* reader, const char* name) {
    // One byte per channel in the order red, green, blue. As with the position, the named locals
    // fix the reading order, which constructor arguments would not.
    const uint8_t r = reader->readByte();
    const uint8_t g = reader->readByte();
    const uint8_t b = reader->readByte();
    const mirel2d::Color3B colour(r, g, b);
    if (isAnimated(reader, name)) {
        // Value has no direct form for a colour here, so colourValue wraps it for the animation
        // manager.
        reader->getAnimationManager()->setBaseValue(colourValue(colour), node, name);
    }
    return colour;
}

Color4FVar NodeLoader::parsePropTypeColor4FVar(Node*, Node*, CCBReader* reader) {
    Color4FVar colours;
    // Iterates by reference so that the reads land in the array itself. All four channels of the
    // first colour come before those of the second, eight floats in total.
    for (mirel2d::Color4F& colour : colours) {
        colour.r = reader->readFloat();
        colour.g = reader->readFloat();
        colour.b = reader->readFloat();
        colour.a = reader->readFloat();
    }
    return colours;
}

// Two booleans, horizontal first, returned as {x, y}. Neither is recorded as an animation base.
FlipPair NodeLoader::parsePropTypeFlip(Node*, Node*, CCBReader* reader) {
    const bool x = reader->readBool();
    const bool y = reader->readBool();
    return {x, y};
}

// The record holds OpenGL blend factor numbers, source first and then destination. Each is
// converted to the engine's own factor, so 770, which is GL_SRC_ALPHA, must not be put into a
// BlendFunc unconverted.
mirel2d::BlendFunc NodeLoader::parsePropTypeBlendMode(Node*, Node*, CCBReader* reader) {
    const auto source = static_cast<uint32_t>(reader->readInt(false));
    const auto destination = static_cast<uint32_t>(reader->readInt(false));
    return mirel2d::BlendFunc{static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(source)),
                              static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(destination))};
}

// The stored name is relative to the document's root path, so the path is put in front here and
// handlers can open the result directly.
std::string NodeLoader::parsePropTypeFntFile(Node*, Node*, CCBReader* reader) {
    return reader->getCCBRootPath() + reader->readCachedString();
}

std::string NodeLoader::parsePropTypeString(Node*, Node*, CCBReader* reader) { return reader->readCachedString(); }

// Reads exactly what the string operation reads. The two have separate type codes, so label text
// and general strings reach different handlers.
std::string NodeLoader::parsePropTypeText(Node*, Node*, CCBReader* reader) { return reader->readCachedString(); }

// No root path is added, unlike for the bitmap font file above: the handler gets the font name
// exactly as the document stores it.
std::string NodeLoader::parsePropTypeFontTTF(Node*, Node*, CCBReader* reader) { return reader->readCachedString(); }

}  // namespace mirelbuilder
