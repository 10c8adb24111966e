/*
 * Hands distance thresholds to models and effects by group name and tells them to pick their
 * levels again as the viewer moves. Settings are looked up by the hash of a name, while members
 * are matched by comparing the name itself. Thresholds are pushed to a member when it joins and
 * when SetSettings changes them; Tick paces the regular updates and passes them to Update. The
 * sets hold plain pointers, so a member has to be removed before it is destroyed.
 */
#include "engine/world/space/lod_group.h"

#include <cstring>
#include <vector>

#include "engine/utils/hashing.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/space/i_object_scene.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

// A null group name of a member counts as empty. The second name must not be null: the callers
// have returned, or skipped the comparison, before a null could get here.
bool SameName(const char* a, const char* b) { return std::strcmp(a != nullptr ? a : "", b) == 0; }

bool Named(const char* name) { return name != nullptr && name[0] != '\0'; }

// Members re-levelled from a copy: an effect given new distances may leave or join the set, and a level
// callback may take another member out of its scene, so a member that left meanwhile is passed over.
template <typename T, typename Visit>
void ForEachMember(const std::set<T*>& members, Visit visit) {
    const std::vector<T*> copy(members.begin(), members.end());
    for (T* member : copy) {
        // The set is a reference to the live one, so this count sees what earlier visits removed.
        // A member that joins during the walk is not in the copy and is not visited.
        if (members.count(member) != 0)
            visit(member);
    }
}

}  // namespace

// The model decides how it joins: it is handed the manager, whereas Register adds it directly,
// provided it says it takes part.
void LODGroup::Join(IVisibleObject* object) {
    if (ILodModel* model = object != nullptr ? object->AsLodModel() : nullptr)
        model->JoinLodManager(*this);
}

void LODGroup::Register(IVisibleObject* object) {
    ILodModel* model = object != nullptr ? object->AsLodModel() : nullptr;
    if (model != nullptr && model->TakesPartInLod())
        AddModel(model);
}

void LODGroup::Unregister(IVisibleObject* object) {
    if (ILodModel* model = object != nullptr ? object->AsLodModel() : nullptr)
        RemoveModel(model);
}

bool LODGroup::AddModel(ILodModel* model) {
    if (model == nullptr || !models.insert(model).second)
        return false;
    // Reached for a new member only, so thresholds changed on a model since it joined survive a
    // second call.
    Thresholds found;
    if (Named(model->GetLodGroupName()) && GetSettings(model->GetLodGroupName(), found))
        model->SetLodDistances(found);
    return true;
}

bool LODGroup::AddEffect(ILodEffect* effect) {
    if (effect == nullptr)
        return false;
    // Looked up before the insertion, so an effect that is already a member also takes the group's
    // distances again, though the call then answers false. An effect uses the first two of the
    // four thresholds.
    Thresholds found;
    if (Named(effect->GetLodGroupName()) && GetSettings(effect->GetLodGroupName(), found))
        effect->SetLodDistances(found[0], found[1]);
    return effects.insert(effect).second;
}

bool LODGroup::RemoveModel(ILodModel* model) { return models.erase(model) != 0; }

bool LODGroup::RemoveEffect(ILodEffect* effect) { return effects.erase(effect) != 0; }

bool LODGroup::AddSettings(const char* name, const Thresholds& thresholds) {
    if (name == nullptr)
        return false;
    return settings.emplace(common::HashString(name), thresholds).second;
}

bool LODGroup::GetSettings(const char* name, Thresholds& out) const {
    auto found = name != nullptr ? settings.find(common::HashString(name)) : settings.end();
    if (found == settings.end())
        return false;
    out = found->second;
    return true;
}

bool LODGroup::SetSettings(const char* name, const Thresholds& thresholds) {
    auto found = name != nullptr ? settings.find(common::HashString(name)) : settings.end();
    if (found == settings.end())
        return false;
    found->second = thresholds;
    // Without a scene, an active camera or a node on it, the levels are computed from a
    // default-constructed position.
    Vector3 viewer;
    ICamera* camera = scene != nullptr ? scene->GetActiveCamera() : nullptr;
    if (ISpaceNode* node = camera != nullptr ? camera->GetSpaceNode() : nullptr)
        viewer = node->GetWorldPosition();
    ForEachMember(models, [&](ILodModel* model) {
        if (SameName(model->GetLodGroupName(), name)) {
            model->SetLodDistances(thresholds);
            // The new thresholds take effect here and not at a later tick, because the recompute
            // flag is passed as true.
            model->UpdateLod(viewer, FadeSpeed(), true);
        }
    });
    ForEachMember(effects, [&](ILodEffect* effect) {
        if (SameName(effect->GetLodGroupName(), name)) {
            effect->SetLodDistances(thresholds[0], thresholds[1]);
            effect->UpdateLod(viewer);
        }
    });
    return true;
}

bool LODGroup::RemoveSettings(const char* name) {
    auto found = name != nullptr ? settings.find(common::HashString(name)) : settings.end();
    if (found == settings.end())
        return false;
    // Members are moved to the empty group name before the entry goes, so none is left naming
    // settings that no longer exist. Their current distances are not touched here.
    ForEachMember(models, [name](ILodModel* model) {
        if (SameName(model->GetLodGroupName(), name))
            model->SetLodGroupName("");
    });
    ForEachMember(effects, [name](ILodEffect* effect) {
        if (SameName(effect->GetLodGroupName(), name))
            effect->SetLodGroupName("");
    });
    settings.erase(found);
    return true;
}

void LODGroup::Update(const Vector3& viewer, const char* filter, bool recompute) {
    const WorldSwitches& world = GetWorldSwitches();
    const Vector3 from = world.lodUsePlayerPosition ? Vector3(world.lodPlayerPosition[0], world.lodPlayerPosition[1],
                                                              world.lodPlayerPosition[2])
                                                    : viewer;
    const bool all = !Named(filter);
    ForEachMember(models, [&](ILodModel* model) {
        if (all || SameName(model->GetLodGroupName(), filter))
            model->UpdateLod(from, FadeSpeed(), recompute);
    });
    ForEachMember(effects, [&](ILodEffect* effect) {
        if (all || SameName(effect->GetLodGroupName(), filter))
            effect->UpdateLod(from);
    });
}

void LODGroup::Tick(const Vector3& viewer) {
    if (!enabled || (models.empty() && effects.empty()))
        return;
    // With the default interval of -1 the countdown goes from 0 to -1 and restarts at 10, so the
    // first tick updates with a recompute. It then updates at 8, 6, 4 and 2, and restarts at 10
    // after 1. An interval of 20 recomputes midway, when the count passes 10.
    if (--countdown < 1)
        countdown = interval < 1 ? kDefaultCountdown : interval;
    if (countdown % 2 == 0)
        Update(viewer, nullptr, countdown == kDefaultCountdown);
}

// Members are dropped without being told; the countdown, the interval and the enabled state stay
// as they are.
void LODGroup::Clear() {
    models.clear();
    effects.clear();
    settings.clear();
}

}  // namespace zubo::world
