/*
 * Treats a set of scene objects as one for visibility, fading, bounds and group-mask membership.
 * Members are held twice, in a list that gives the order and a set that answers membership, and
 * AddMember and RemoveMember change both together with the object's mask. The fading calls walk
 * the list, pick out the models that can fade and change their materials. PrepareFading pairs with
 * RestoreModels, which gives back a saved blend mode, and BeginFade pairs with EndFade, which sets
 * the opaque one.
 */
#include "engine/world/space/object_group.h"

#include <algorithm>
#include <iterator>

#include "engine/world/space/i_fading_model.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/i_visible_object.h"

namespace zubo::world {
namespace {

// Calls visit(model, visible object) for each member that fades.
template <typename Visit>
void ForEachFadingModel(const std::vector<ISpaceObject*>& members, Visit visit) {
    for (ISpaceObject* member : members) {
        // The type is tested before the cast, and a model that does not implement IFadingModel
        // yields null and is passed over.
        auto* model = member->GetType() == kModelObject ? dynamic_cast<IFadingModel*>(member) : nullptr;
        IVisibleObject* visible = member->AsVisibleObject();
        if (model != nullptr && visible != nullptr)
            visit(*model, *visible);
    }
}

template <typename Apply>
void ForEachMaterial(IFadingModel& model, Apply apply) {
    for (uint32_t i = 0; i < model.GetFadeSubMeshCount(); ++i) {
        // A sub-mesh may have no material, and such a slot is skipped.
        if (IFadeMaterial* material = model.GetFadeMaterial(i))
            apply(*material);
    }
}

}  // namespace

void PrepareModelFading(IFadingModel& model) {
    IFadeMaterial* first = model.GetFadeMaterial(0);
    if (first == nullptr)
        return;
    // Must come before the loop, which overwrites the blend mode. Only the first material's mode
    // is saved, and it stands for the whole model; a model without a first material is left
    // untouched.
    first->SetSavedBlendMode(first->GetBlendMode());
    ForEachMaterial(model, [](IFadeMaterial& material) {
        material.SetBlendMode(IFadeMaterial::kFadingBlendMode);
        material.SetAlpha(255);
    });
    model.SetFadeSwitch(false);
}

void SetModelAlpha(IFadingModel& model, uint8_t alpha) {
    ForEachMaterial(model, [alpha](IFadeMaterial& material) { material.SetAlpha(alpha); });
}

void RestoreModel(IFadingModel& model) {
    IFadeMaterial* first = model.GetFadeMaterial(0);
    if (first == nullptr)
        return;
    const int32_t saved = first->GetSavedBlendMode();
    // Nothing saved means the model was not prepared or has already been restored, so a repeated
    // call changes nothing. The mark is reset at the end for that reason.
    if (saved == IFadeMaterial::kNoSavedBlendMode)
        return;
    ForEachMaterial(model, [saved](IFadeMaterial& material) { material.SetBlendMode(saved); });
    model.SetFadeSwitch(true);
    first->SetSavedBlendMode(IFadeMaterial::kNoSavedBlendMode);
}

math3d::BoundingBox ObjectGroup::GetBoundingBox() const {
    math3d::BoundingBox box;
    for (ISpaceObject* member : members) {
        ISpaceNode* node = member->GetSpaceNode();
        if (node == nullptr)
            continue;
        const math3d::BoundingBox& part = node->GetBoundingBox(kWorldSpace);
        if (box.valid == 0) {
            box = part;
            // Marks the box as started, so that later members extend it instead of replacing it.
            box.valid = 1;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            box.max[c] = std::max(box.max[c], part.max[c]);
            box.min[c] = std::min(box.min[c], part.min[c]);
        }
    }
    // The half extents copied from the first member no longer fit once the corners have grown, so
    // they are derived again.
    box.halfExtents = (box.max - box.min) * 0.5f;
    return box;
}

void ObjectGroup::PrepareFading() {
    ForEachFadingModel(members, [](IFadingModel& model, IVisibleObject&) { PrepareModelFading(model); });
}

void ObjectGroup::SetAlpha(uint8_t alpha) {
    ForEachFadingModel(members, [alpha](IFadingModel& model, IVisibleObject&) { SetModelAlpha(model, alpha); });
}

void ObjectGroup::HideModels() {
    ForEachFadingModel(members,
                       [](IFadingModel&, IVisibleObject& visible) { visible.SetVisible(false, false, false); });
}

void ObjectGroup::ShowModelsTransparent() {
    ForEachFadingModel(members, [](IFadingModel& model, IVisibleObject& visible) {
        // Alpha drops to 0 before the model is shown, so it does not appear at its former alpha.
        SetModelAlpha(model, 0);
        visible.SetVisible(true, false, false);
    });
}

void ObjectGroup::RestoreModels() {
    ForEachFadingModel(members, [](IFadingModel& model, IVisibleObject&) { RestoreModel(model); });
}

ObjectGroupMask ObjectGroup::GetMask() const {
    ObjectGroupMask mask;
    // Slots count from the high bit of each word: index 0 is 0x80000000 in word 0, and index 33 is
    // bit 30 of word 1, 0x40000000. The index has to stay below 128 for the four words.
    mask.words[index / 32] = 1u << (31 - index % 32);
    return mask;
}

bool ObjectGroup::AddMember(ISpaceObject* object) {
    ISpaceNode* node = object != nullptr ? object->GetSpaceNode() : nullptr;
    if (node == nullptr || (scene != nullptr && node->GetScene() != scene))
        return false;
    // The set turns away duplicates, so the list holds each object once and one erase in
    // RemoveMember is enough.
    if (!memberSet.insert(object).second)
        return false;
    members.push_back(object);
    ObjectGroupMask mask = object->GetObjectGroupMask();
    const ObjectGroupMask own = GetMask();
    // The bits of other groups are kept, as an object may belong to several.
    for (int w = 0; w < 4; ++w)
        mask.words[w] |= own.words[w];
    object->SetObjectGroupMask(mask);
    // An object that joins after SetVisible takes the visibility the group was given then.
    if (IVisibleObject* visible = object->AsVisibleObject(); visible != nullptr && overrideSet != 0)
        visible->SetVisible(overrideValue != 0, false, false);
    return true;
}

bool ObjectGroup::RemoveMember(ISpaceObject* object) {
    if (memberSet.erase(object) == 0)
        return false;
    // From the end: the group empties from its last member.
    const auto it = std::find(members.rbegin(), members.rend(), object);
    // The base of a reverse iterator points one past its element, hence the step first: in A, B, C
    // a match on B has its base at C, and the next one's base is B.
    members.erase(std::next(it).base());
    ObjectGroupMask mask = object->GetObjectGroupMask();
    const ObjectGroupMask own = GetMask();
    for (int w = 0; w < 4; ++w)
        mask.words[w] &= ~own.words[w];
    object->SetObjectGroupMask(mask);
    return true;
}

void ObjectGroup::Clear() {
    // Goes through RemoveMember so that every object loses the group's bit. The last member is
    // found at the first step of the backward search, and the visibility override is kept.
    while (!members.empty())
        RemoveMember(members.back());
}

void ObjectGroup::ForEach(IVisitor& visitor) const {
    // Walks the live list, so a visitor must not add or remove members of this group.
    for (ISpaceObject* member : members) {
        if (!visitor.Visit(member))
            return;
    }
}

void ObjectGroup::SetVisible(int32_t slot, bool visible) {
    if (slot >= 1)
        return;
    // Remembered as well as applied, for objects that join later.
    overrideSet = 1;
    overrideValue = visible ? 1 : 0;
    for (ISpaceObject* member : members) {
        if (IVisibleObject* shown = member->AsVisibleObject())
            shown->SetVisible(visible, false, false);
    }
}

void ObjectGroup::BeginFade() {
    // No blend mode is saved here, unlike in PrepareFading, so RestoreModels has nothing of this
    // call to give back; EndFade is the counterpart.
    ForEachFadingModel(members, [](IFadingModel& model, IVisibleObject&) {
        ForEachMaterial(model, [](IFadeMaterial& material) {
            material.SetBlendMode(IFadeMaterial::kFadingBlendMode);
            material.SetAlpha(255);
        });
        model.SetFadeSwitch(false);
    });
}

void ObjectGroup::EndFade() {
    ForEachFadingModel(members, [](IFadingModel& model, IVisibleObject&) {
        ForEachMaterial(model, [](IFadeMaterial& material) { material.SetBlendMode(IFadeMaterial::kOpaqueBlendMode); });
        model.SetFadeSwitch(true);
    });
}

void ObjectGroup::ShowAndRestore() {
    ForEachFadingModel(members, [](IFadingModel&, IVisibleObject& visible) { visible.SetVisible(true, false, false); });
    EndFade();
}

math3d::BoundingBox ObjectGroup::GetModelBoundingBox() const {
    math3d::BoundingBox box = math3d::BoundingBox::FromCenter(Vector3(), Vector3());
    // The box starts at the origin, and merging into it would stretch the result to include that
    // point; the flag lets the first model replace the corners instead.
    bool first = true;
    for (ISpaceObject* member : members) {
        ISpaceNode* node = member->GetType() == kModelObject ? member->GetSpaceNode() : nullptr;
        if (node == nullptr)
            continue;
        const math3d::BoundingBox& part = node->GetBoundingBox(kWorldSpace);
        if (first) {
            box.max = part.max;
            box.min = part.min;
            first = false;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            box.max[c] = std::max(box.max[c], part.max[c]);
            box.min[c] = std::min(box.min[c], part.min[c]);
        }
    }
    box.halfExtents = (box.max - box.min) * 0.5f;
    return box;
}

}  // namespace zubo::world
