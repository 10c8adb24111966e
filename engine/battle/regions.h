#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/battle/gadget.h"
#include "engine/math3d/vector2.h"

namespace zubo::game {

// A polygon gadget with the box that bounds a square of half-side r around each point.
class RegionBase : public Gadget {
public:
    RegionBase(const GadgetTemplate& t, BattleField& field);

    int32_t GetType() const override { return kGadgetStaticRegion; }
    virtual bool Contains(const Vector2& point) const = 0;
    void Digest(StateDigest& digest) const override;

protected:
    float minX;
    float minY;
    float maxX;
    float maxY;
    std::vector<Vector2> points;
};

// A region the scripts look up by point: inside its box (bounds included) and its polygon.
class StaticPolygonRegion : public RegionBase {
public:
    using RegionBase::RegionBase;
    bool Contains(const Vector2& point) const override;
};

// What a trigger reports: the units that entered and left it since its last update, ascending.
struct TriggerEvent {
    int32_t id = 0;
    std::vector<int32_t> enter;
    std::vector<int32_t> leave;
};

// A region that reports the units entering and leaving it. It joins the battlefield's trigger
// list while it lives, whichever manager holds it, and is never found by point.
class Trigger : public RegionBase {
public:
    Trigger(const GadgetTemplate& t, BattleField& field);
    ~Trigger() override;

    bool Contains(const Vector2&) const override { return false; }
    // Answers whether anything entered or left.
    bool Update(TriggerEvent& event);
    const std::set<int32_t>& Inside() const { return inside; }
    void Digest(StateDigest& digest) const override;

private:
    std::set<int32_t> UnitsInside() const;

    int32_t squaredRadius;
    int32_t faction;
    int32_t shape;
    int32_t radius;
    std::set<int32_t> inside;
};

}  // namespace zubo::game
