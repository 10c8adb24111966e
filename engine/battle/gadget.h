#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/battle/i_object.h"
#include "engine/battle/registration_records.h"
#include "engine/math3d/vector2.h"

namespace zubo::game {

class BattleField;
class StateDigest;

// The units a gadget can find inside itself, visited in ascending id order.
class IUnitPositions {
public:
    virtual ~IUnitPositions() = default;
    virtual void VisitUnitPositions(const std::function<void(int32_t id, const Vector2& position)>& visit) const = 0;
};

// A script-placed map object made from a gadget template. Its marks on the grids exist while it
// is enabled (obstacles) or applied (polygon masks); its destructor takes them away.
class Gadget : public IObject {
public:
    Gadget(int32_t id, BattleField& field) : id(id), field(field) {}
    Gadget(const Gadget&) = delete;
    Gadget& operator=(const Gadget&) = delete;

    uint64_t GetMemoryUsed() const override { return 16; }
    virtual int32_t GetType() const = 0;
    virtual void SetEnabled(bool on) { enabled = on; }
    virtual void GetUnitsInside(const IUnitPositions&, std::vector<int32_t>&) const {}
    // Marks the gadget on one newly added clearance layer.
    virtual void ReapplyToGrid(int32_t) {}
    virtual void Digest(StateDigest& digest) const;

    int32_t Id() const { return id; }
    bool Enabled() const { return enabled; }

protected:
    int32_t id;
    BattleField& field;
    bool enabled = true;
};

// Circles of one radius around each point, blocking every layer of the tile grid while enabled.
class StaticObstacles : public Gadget {
public:
    // gridFlag selects the circles' kind: 0 the first, anything else the second.
    StaticObstacles(const GadgetTemplate& t, BattleField& field, int32_t gridFlag);
    ~StaticObstacles() override;

    int32_t GetType() const override { return kGadgetStaticObstacles; }
    void SetEnabled(bool on) override;
    void ReapplyToGrid(int32_t layer) override;
    void Digest(StateDigest& digest) const override;

private:
    void MarkAll(bool add);

    float radius;
    int32_t gridFlag;
    std::vector<Vector2> points;
};

// The blocking obstacle a unit adds around an oncoming unit for the length of one re-plan.
class VirtualStaticObstacles : public StaticObstacles {
public:
    VirtualStaticObstacles(const GadgetTemplate& t, BattleField& field) : StaticObstacles(t, field, 0) {}
};

// A polygon marked into the tile grid as the triangles of its hull: blocking inside, or, when
// inverted, everywhere outside. Too few points or too small a triangle leave it unapplied.
class PolygonMask : public Gadget {
public:
    PolygonMask(const GadgetTemplate& t, BattleField& field);
    ~PolygonMask() override;

    int32_t GetType() const override { return kGadgetPolygonMask; }
    bool Applied() const { return applied; }
    const std::vector<std::array<Vector2, 3>>& Triangles() const { return triangles; }
    void Digest(StateDigest& digest) const override;

private:
    void Stamp(bool add);

    bool applied = false;
    bool inverted;
    bool nonBlocker;
    std::vector<std::array<Vector2, 3>> triangles;
};

// A polygon whose height-map cells the scripts can raise or lower; heights stay when it goes.
class HeightMask : public Gadget {
public:
    HeightMask(const GadgetTemplate& t, BattleField& field);

    int32_t GetType() const override { return kGadgetHeightMask; }
    void SetHeight(float height);
    void GetUnitsInside(const IUnitPositions& units, std::vector<int32_t>& out) const override;
    const std::vector<int32_t>& Cells() const { return cells; }
    void Digest(StateDigest& digest) const override;

private:
    std::vector<Vector2> points;
    std::vector<int32_t> cells;
};

// The template's points as (x, z) positions of the map plane.
std::vector<Vector2> GadgetPoints(const GadgetTemplate& t);
void DigestGadgetPoints(StateDigest& digest, const std::vector<Vector2>& points);

// The gadget of a template's kind (regions and triggers too); none for kinds without a gadget.
std::unique_ptr<Gadget> MakeGadget(const GadgetTemplate& t, BattleField& field);

}  // namespace zubo::game
