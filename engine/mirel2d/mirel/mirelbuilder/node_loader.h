/*
 * Declares the loader that turns a document's property records into the state of a node, with the
 * value types those records decode to. A record takes two steps: parseProperty picks a
 * parsePropType operation by type code to read the value from the CCBReader, then, when asked to
 * apply it, passes the result to the matching onHandlePropType method. Both steps are virtual, so
 * a subclass can change how a value is read or what is done with it without touching the dispatch.
 * The reader's position is shared by them all, so a parse operation must consume exactly its own
 * record's fields, even when the value goes unused.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_interfaces.h"

namespace mirel2d {
class Animation;
class Node;
class SpriteFrame;
class Texture2D;
}  // namespace mirel2d

namespace mirelbuilder {

class CCBReader;

// The property types of a document's records, by their codes in the file.
enum class PropertyType : int32_t {
    // Only this code is written out and the rest follow by order, so SIZE is 1, POINT is 2 and
    // FLOAT_XY, the last, is 27. Inserting or moving a name in the middle would renumber those
    // after it, and existing records would be decoded as another type. A new type belongs at the
    // end, together with a case in parseProperty.
    POSITION = 0,
    SIZE,
    POINT,
    POINT_LOCK,
    SCALE_LOCK,
    DEGREES,
    INTEGER,
    FLOAT,
    FLOAT_VAR,
    CHECK,
    SPRITEFRAME,
    TEXTURE,
    BYTE,
    COLOR3,
    COLOR4F_VAR,
    FLIP,
    BLEND_MODE,
    FNT_FILE,
    TEXT,
    FONT_TTF,
    INTEGER_LABELED,
    BLOCK,
    ANIMATION,
    CCB_FILE,
    STRING,
    BLOCK_CONTROL,
    FLOAT_SCALE,
    FLOAT_XY,
};

// A menu selector resolved to its target; made by the parse and released after the handler.
struct BlockData {
    // Stays null when the record failed to read, names no target, belongs to a script-controlled
    // document or finds no handler. The menu handler is still called then, so it has to cope with
    // null.
    MenuItemHandler selector = nullptr;
    // A plain pointer with no reference taken. It can be set while selector is null, because the
    // target is looked up before the selector is resolved.
    mirel2d::Ref* target = nullptr;
};

// A control selector resolved to its target, with the control events it listens to.
struct BlockControlData {
    // When this is null parseProperty skips onHandlePropTypeBlockControl, unlike the menu case
    // above.
    mirel2d::extension::ControlHandler selector = nullptr;
    mirel2d::Ref* target = nullptr;
    // Copied as read from the record. It stays 0 for a script-controlled document, where the
    // events go into the reader's callback lists instead.
    int32_t controlEvents = 0;
};

using FloatPair = std::array<float, 2>;
using Color4FVar = std::array<mirel2d::Color4F, 2>;
using FlipPair = std::array<bool, 2>;

// Makes the node of one class name and reads its property records: each value is decoded by the
// parse operation of its type (some apply themselves: position, scale, the animation base values)
// and handed to the handler of its type, which a loader overrides for the names it knows and hands
// the rest to its parent's.
class NodeLoader : public mirel2d::Ref {
public:
    // The constructor is protected, so other code gets a plain loader through here; the library
    // registers one under "CCNode".
    static NodeLoader* create();
    size_t GetMemSize() const override { return sizeof(NodeLoader); }

    // The library returns the same loader object for every lookup of a class name, so one loader
    // serves many nodes. State kept in a member during one load is still there at the next.
    virtual mirel2d::Node* loadNode(mirel2d::Node* parent, CCBReader* reader);
    // False when the records were cut short or malformed: the reader's read fails then.
    virtual bool parseProperties(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    // Hands out the loader's own map, not a copy: changes made through the reference stay in the
    // loader, and the reference must not outlive it.
    virtual mirel2d::ValueMap& getCustomProperties() { return customProperties; }

    // Logs a name the handler of its type does not know.
    static void unexpectedProperty(const char* name);

protected:
    NodeLoader() = default;

    // The place for a subclass to supply another node type. The parse operations and handlers
    // receive the result as a plain Node pointer, so a handler that needs the derived type has to
    // cast it.
    virtual mirel2d::Node* createNode(mirel2d::Node* parent, CCBReader* reader);

    // The operations that take a name are those that can record an animation base value under it;
    // the ones without a name record none. This one needs the parent too, since the point is
    // resolved against the parent's container size.
    virtual mirel2d::Vec2 parsePropTypePosition(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader,
                                                const char* name);
    virtual mirel2d::Vec2 parsePropTypePoint(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    virtual mirel2d::Vec2 parsePropTypePointLock(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    // The result is already absolute, so a handler can use it without knowing the type code stored
    // in the record.
    virtual mirel2d::Size parsePropTypeSize(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    // The pair returned can differ from the pair kept as the animation base value, which stays
    // unscaled.
    virtual FloatPair parsePropTypeScaleLock(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader,
                                             const char* name);
    virtual float parsePropTypeFloat(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    virtual float parsePropTypeDegrees(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader, const char* name);
    virtual float parsePropTypeFloatScale(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    virtual int32_t parsePropTypeInteger(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    // Has the same layout as a plain integer but a type code of its own, so that a separate
    // handler receives the value.
    virtual int32_t parsePropTypeIntegerLabeled(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    virtual FloatPair parsePropTypeFloatVar(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    virtual bool parsePropTypeCheck(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader, const char* name);
    // Null when the read failed or the record has no file name. The handler is still called with
    // that null when the record is applied.
    virtual mirel2d::SpriteFrame* parsePropTypeSpriteFrame(mirel2d::Node* node, mirel2d::Node* parent,
                                                           CCBReader* reader, const char* name);
    // Consumes two strings, the animation file and the name of the animation in it; null when the
    // name is empty or the read failed.
    virtual mirel2d::Animation* parsePropTypeAnimation(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    virtual mirel2d::Texture2D* parsePropTypeTexture(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    virtual uint8_t parsePropTypeByte(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader, const char* name);
    virtual mirel2d::Color3B parsePropTypeColor3(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader,
                                                 const char* name);
    // Consumes eight floats: two colours of four channels each.
    virtual Color4FVar parsePropTypeColor4FVar(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    virtual FlipPair parsePropTypeFlip(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    virtual mirel2d::BlendFunc parsePropTypeBlendMode(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    // The result starts with the reader's root path, while the string, text and TTF font
    // operations return their text as stored.
    virtual std::string parsePropTypeFntFile(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    virtual std::string parsePropTypeString(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    virtual std::string parsePropTypeText(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    virtual std::string parsePropTypeFontTTF(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    // In a script-controlled document this has a side effect on the reader, listing the selector
    // there, and returns an empty block.
    virtual BlockData parsePropTypeBlock(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    virtual BlockControlData parsePropTypeBlockControl(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    // Returns the root node of the embedded document, not a changed version of the current node.
    // Null means the sub-document was refused, could not be read or gave no root.
    virtual mirel2d::Node* parsePropTypeCCBFile(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);
    virtual FloatPair parsePropTypeFloatXY(mirel2d::Node* node, mirel2d::Node* parent, CCBReader* reader);

    // The handlers. The base sets the properties every node has ("position", "anchorPoint",
    // "contentSize", "scale", the rotations, "skew", "visible", "ignoreAnchorPointForPosition",
    // "tag"); other checks, integers, floats and strings become custom properties, and any other
    // name is logged.
    virtual void onHandlePropTypePosition(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                          const mirel2d::Vec2& value, CCBReader* reader);
    virtual void onHandlePropTypePoint(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                       const mirel2d::Vec2& value, CCBReader* reader);
    virtual void onHandlePropTypePointLock(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                           const mirel2d::Vec2& value, CCBReader* reader);
    virtual void onHandlePropTypeSize(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                      const mirel2d::Size& value, CCBReader* reader);
    // The node's scale has been set by the parse before this is called, and the pair already
    // includes the resolution scale when the record's type asks for it.
    virtual void onHandlePropTypeScaleLock(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                           const FloatPair& value, CCBReader* reader);
    virtual void onHandlePropTypeFloat(mirel2d::Node* node, mirel2d::Node* parent, const char* name, float value,
                                       CCBReader* reader);
    virtual void onHandlePropTypeDegrees(mirel2d::Node* node, mirel2d::Node* parent, const char* name, float value,
                                         CCBReader* reader);
    virtual void onHandlePropTypeFloatScale(mirel2d::Node* node, mirel2d::Node* parent, const char* name, float value,
                                            CCBReader* reader);
    virtual void onHandlePropTypeInteger(mirel2d::Node* node, mirel2d::Node* parent, const char* name, int32_t value,
                                         CCBReader* reader);
    virtual void onHandlePropTypeIntegerLabeled(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                                int32_t value, CCBReader* reader);
    virtual void onHandlePropTypeFloatVar(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                          const FloatPair& value, CCBReader* reader);
    virtual void onHandlePropTypeFloatXY(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                         const FloatPair& value, CCBReader* reader);
    virtual void onHandlePropTypeCheck(mirel2d::Node* node, mirel2d::Node* parent, const char* name, bool value,
                                       CCBReader* reader);
    // The value can be null, so an override must check it before use.
    virtual void onHandlePropTypeSpriteFrame(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                             mirel2d::SpriteFrame* value, CCBReader* reader);
    virtual void onHandlePropTypeAnimation(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                           mirel2d::Animation* value, CCBReader* reader);
    virtual void onHandlePropTypeTexture(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                         mirel2d::Texture2D* value, CCBReader* reader);
    virtual void onHandlePropTypeByte(mirel2d::Node* node, mirel2d::Node* parent, const char* name, uint8_t value,
                                      CCBReader* reader);
    virtual void onHandlePropTypeColor3(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                        const mirel2d::Color3B& value, CCBReader* reader);
    virtual void onHandlePropTypeColor4FVar(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                            const Color4FVar& value, CCBReader* reader);
    virtual void onHandlePropTypeFlip(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                      const FlipPair& value, CCBReader* reader);
    virtual void onHandlePropTypeBlendMode(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                           const mirel2d::BlendFunc& value, CCBReader* reader);
    virtual void onHandlePropTypeFntFile(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                         const std::string& value, CCBReader* reader);
    virtual void onHandlePropTypeString(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                        const std::string& value, CCBReader* reader);
    virtual void onHandlePropTypeText(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                      const std::string& value, CCBReader* reader);
    virtual void onHandlePropTypeFontTTF(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                         const std::string& value, CCBReader* reader);
    // The value refers to a local of parseProperty, so copy the selector and target if they are
    // needed after the call. Both can be null.
    virtual void onHandlePropTypeBlock(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                       const BlockData& value, CCBReader* reader);
    // The dispatch calls this with a non-null selector, which also means that a target was found.
    virtual void onHandlePropTypeBlockControl(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                              const BlockControlData& value, CCBReader* reader);
    // The value is null when the embedded document could not be loaded. An override that attaches
    // it to the node has to test for that first.
    virtual void onHandlePropTypeCCBFile(mirel2d::Node* node, mirel2d::Node* parent, const char* name,
                                         mirel2d::Node* value, CCBReader* reader);

private:
    // Reads one record's value by its type and applies it when asked; false for a type outside
    // the table.
    bool parseProperty(int32_t type, const char* name, bool apply, mirel2d::Node* node, mirel2d::Node* parent,
                       CCBReader* reader);

    // Belongs to the loader and not to a node, so an entry outlasts the node it was read for
    // unless it is cleared or overwritten. Outside code reaches it through the virtual
    // getCustomProperties, which lets a subclass offer another map.
    mirel2d::ValueMap customProperties;
};

}  // namespace mirelbuilder
