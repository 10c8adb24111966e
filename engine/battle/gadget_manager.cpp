/*
 * Owns gadgets in a map sorted by id and lets callers add, switch, query, re-stamp and digest them
 * by that id. AddGadget has the factory build a gadget for the battlefield, and the map holds it
 * until RemoveGadget or the destructor erases it. Walks over the map follow ascending ids, so
 * re-stamping, digests and region lookups do not depend on the order of adding.
 */
#include "engine/battle/gadget_manager.h"

#include "engine/battle/regions.h"
#include "engine/battle/state_digest.h"

namespace zubo::game {

GadgetManager::~GadgetManager() {
    // Each gadget takes its marks off the grid as it goes.
    while (!gadgets.empty()) {
        // Erasing from the front fixes the ascending order, which the map's own destructor does
        // not promise.
        gadgets.erase(gadgets.begin());
    }
}

bool GadgetManager::AddGadget(const GadgetTemplate& t) {
    if (gadgets.contains(t.id)) {
        return false;
    }
    // Built only after the id test, so a duplicate id never runs the factory.
    std::unique_ptr<Gadget> gadget = MakeGadget(t, field);
    if (!gadget) {
        return false;
    }
    gadgets.emplace(t.id, std::move(gadget));
    return true;
}

bool GadgetManager::RemoveGadget(int32_t id) { return gadgets.erase(id) == 1; }

bool GadgetManager::EnableGadget(int32_t id, bool enabled) {
    const auto found = gadgets.find(id);
    if (found != gadgets.end()) {
        found->second->SetEnabled(enabled);
    }
    return false;
}

void GadgetManager::SetHeight(int32_t id, float height) {
    const auto found = gadgets.find(id);
    if (found != gadgets.end() && found->second->GetType() == kGadgetHeightMask) {
        // The type test above is what makes this unchecked cast valid.
        static_cast<HeightMask&>(*found->second).SetHeight(height);
    }
}

void GadgetManager::GetUnitInGadget(int32_t id, const IUnitPositions& units, std::vector<int32_t>& out) const {
    const auto found = gadgets.find(id);
    if (found != gadgets.end()) {
        found->second->GetUnitsInside(units, out);
    }
}

void GadgetManager::ReapplyAll(int32_t layer) {
    for (const auto& [id, gadget] : gadgets) {
        gadget->ReapplyToGrid(layer);
    }
}

int32_t RegionManager::RegionAt(const Vector2& point) const {
    // Ids ascend, so the first hit is the smallest. Gadgets that are not regions fail the cast and
    // are passed over.
    for (const auto& [id, gadget] : gadgets) {
        const auto* region = dynamic_cast<const RegionBase*>(gadget.get());
        if (region != nullptr && region->Contains(point)) {
            return id;
        }
    }
    return 0;
}

const Gadget* GadgetManager::Find(int32_t id) const {
    const auto found = gadgets.find(id);
    return found == gadgets.end() ? nullptr : found->second.get();
}

void GadgetManager::Digest(StateDigest& digest) const {
    digest.AddU32(static_cast<uint32_t>(gadgets.size()));
    for (const auto& [id, gadget] : gadgets) {
        gadget->Digest(digest);
    }
}

}  // namespace zubo::game
