/*
 * Ties a tree's marks in the tile grid and the vision data to its lifetime. The constructor clamps
 * the position, stamps the circle into every layer and registers the sight entry; the destructor
 * takes both back using the same members. Position, radius and sight values must therefore stay
 * unchanged in between, and the battlefield with its grid and vision must outlive the tree.
 */
#include "engine/battle/tree.h"

#include "engine/battle/battle_field.h"
#include "engine/battle/battle_text.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/tiling.h"
#include "engine/battle/truncation.h"

namespace zubo::game {

// The grid must exist already, as the position is clamped in the initialiser list. Of the record's
// height only the low 16 bits are kept, so 65536 becomes 0 and such a tree does not block sight.
Tree::Tree(const TreeRegistrationInfo& record, BattleField& owner)
    : field(owner),
      id(record.id),
      position(owner.Grid()->ClampToInner({0.0f, 0.0f}, {record.x, record.z})),
      orientation(record.o),
      radius(record.radius),
      sightRadius(record.radius_sight),
      sightHeight(static_cast<uint16_t>(record.height & 0xFFFF)) {
    if (radius > 0.0f) {
        field.Grid()->StampCircleAllLayers(position, radius, false);
    }
    if (BlocksSight()) {
        field.Vision()->AddTree(Sight());
    }
    // Runs after stamping, so the tree's cells are already blocked when units are pushed away.
    field.ShoveOutAround(position, radius);
}

Tree::~Tree() {
    if (radius > 0.0f) {
        field.Grid()->UnstampCircleAllLayers(position, radius, false);
    }
    if (BlocksSight()) {
        field.Vision()->RemoveTree(Sight());
    }
}

TreeSight Tree::Sight() const { return {position, sightRadius, sightHeight}; }

std::string Tree::Describe() const {
    const std::string head = FormatText("id: %d\npos: (%d, %d)\nradius: %d", id, TruncateToInt32(position.x),
                                        TruncateToInt32(position.y), TruncateToInt32(radius));
    return FormatText("%s\norientation: %.2f\nsight: %d", head.c_str(), static_cast<double>(orientation),
                      TruncateToInt32(sightRadius));
}

void Tree::Digest(StateDigest& digest) const {
    digest.AddI32(id);
    digest.AddFloat(position.x);
    digest.AddFloat(position.y);
    digest.AddFloat(orientation);
    digest.AddFloat(radius);
    digest.AddFloat(sightRadius);
    digest.AddU16(sightHeight);
}

}  // namespace zubo::game
