/*
 * Holds what the TMX parser reads for one object group. The parser fills it in place through the
 * non-const getters while later elements arrive, and a tiled map then shares the same groups.
 */
#pragma once

#include <string>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {

// A named group of map objects, each a MAP value of its attributes and shape.
class TMXObjectGroup : public Ref {
public:
    TMXObjectGroup() = default;
    ~TMXObjectGroup() override;
    // Counts the name's buffer but not the contents of properties and objects.
    size_t GetMemSize() const override { return sizeof(*this) + groupName.capacity(); }

    const std::string& getGroupName() const { return groupName; }
    void setGroupName(const std::string& name) { groupName = name; }
    const Vec2& getPositionOffset() const { return positionOffset; }
    void setPositionOffset(const Vec2& offset) { positionOffset = offset; }
    ValueMap& getProperties() { return properties; }
    const ValueMap& getProperties() const { return properties; }
    ValueVector& getObjects() { return objects; }
    const ValueVector& getObjects() const { return objects; }

private:
    std::string groupName;
    // In pixels: the parser multiplies the group's x and y by the tile size.
    Vec2 positionOffset;
    ValueMap properties;
    ValueVector objects;
};

}  // namespace mirel2d
