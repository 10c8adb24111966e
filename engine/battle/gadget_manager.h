#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/battle/gadget.h"
#include "engine/battle/registration_records.h"

namespace zubo::game {

class BattleField;
class StateDigest;

// The battlefield's gadgets by id, made by the gadget factory; destroyed in ascending id order.
class GadgetManager {
public:
    explicit GadgetManager(BattleField& field) : field(field) {}
    GadgetManager(const GadgetManager&) = delete;
    GadgetManager& operator=(const GadgetManager&) = delete;
    virtual ~GadgetManager();

    // False for an id already held or a template that makes no gadget.
    bool AddGadget(const GadgetTemplate& t);
    bool RemoveGadget(int32_t id);
    // Answers false whether or not it changed the gadget.
    bool EnableGadget(int32_t id, bool enabled);
    // Height masks only.
    void SetHeight(int32_t id, float height);
    void GetUnitInGadget(int32_t id, const IUnitPositions& units, std::vector<int32_t>& out) const;
    // Has every gadget mark itself on a newly added layer, in id order.
    void ReapplyAll(int32_t layer);

    const Gadget* Find(int32_t id) const;
    size_t Count() const { return gadgets.size(); }
    void Digest(StateDigest& digest) const;

protected:
    BattleField& field;
    std::map<int32_t, std::unique_ptr<Gadget>> gadgets;
};

// The regions the scripts add, made by the same factory.
class RegionManager : public GadgetManager {
public:
    using GadgetManager::GadgetManager;
    // The smallest id of a region holding the point; 0 when none does.
    int32_t RegionAt(const Vector2& point) const;
};

}  // namespace zubo::game
