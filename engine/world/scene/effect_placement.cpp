/*
 * Applies a placement's settings to an effect, then finds it a home: hung on a named model's
 * socket or bone, or else added to the scene as an object of its own. Offsets are written to the
 * node after that, and last the ends of its leading parts are tied to a second model if one is
 * named. A failed hang or link is not reported to the caller, who gets true for any effect that
 * exists.
 */
#include "engine/world/scene/effect_placement.h"

#include "engine/math3d/euler_angles.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/effect_members.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::world {
namespace {

constexpr int kEulerXYZ = 1;

// Null for an empty name, for a name the scene doesn't find and for an object that isn't a Model.
Model* SceneModel(Scene& scene, const std::string& name) {
    return name.empty() ? nullptr : dynamic_cast<Model*>(scene.FindModel(name.c_str()));
}

// The socket, else the bone, of the model: -1 (logged) when the named one is missing or none is named.
int32_t FindSocket(Model& model, const std::string& socket) {
    const int32_t found = model.FindSocket(socket.c_str());
    if (found < 0)
        common::LogError("ERROR: no socket named %s with model %s", socket.c_str(), model.GetFilename().c_str());
    return found;
}

int32_t FindBone(Model& model, const std::string& bone) {
    const int32_t found = model.FindBone(bone.c_str());
    if (found < 0)
        common::LogError("ERROR: no bone named %s with model %s", bone.c_str(), model.GetFilename().c_str());
    return found;
}

// False tells PlaceEffect to add the effect to the scene instead. A named socket decides alone:
// when it is missing or the attach fails, the bone is not tried.
bool Hang(SfxBase& effect, Model& model, const EffectPlacement& placement) {
    if (!placement.socket.empty()) {
        const int32_t socket = FindSocket(model, placement.socket);
        return socket >= 0 && model.AttachToSocket(&effect, static_cast<uint16_t>(socket), -1, 0);
    }
    if (placement.bone.empty())
        return false;
    const int32_t bone = FindBone(model, placement.bone);
    auto* skinned = dynamic_cast<ModelSkeletal*>(&model);
    // A bone takes a ModelSkeletal; with another kind of model this is false even if the bone was
    // found.
    return bone >= 0 && skinned != nullptr &&
           skinned->AttachToBone(&effect, static_cast<uint16_t>(bone), ModelSkeletal::kBindAll) != nullptr;
}

// The bone name counts only when no socket is named, so a missing socket does not fall back to it.
// With neither found, the leading parts are left as they are.
void Link(SfxBase& effect, Model& model, const EffectPlacement& placement) {
    int32_t socket = -1;
    int32_t bone = -1;
    if (!placement.linkSocket.empty())
        socket = FindSocket(model, placement.linkSocket);
    else if (!placement.linkBone.empty())
        bone = FindBone(model, placement.linkBone);
    ForEachLeading(effect, [&](LeadingFxBase& leading) {
        if (socket >= 0)
            leading.EndPosAttach(&model, model.GetSpaceNode(), socket, true);
        else if (bone >= 0)
            leading.EndPosBoneAttach(&model, model.GetSpaceNode(), bone, true);
    });
}

}  // namespace

bool PlaceEffect(SfxBase* effect, const char* name, const EffectPlacement& placement, Scene& scene) {
    if (effect == nullptr) {
        common::LogError("[ERROR]: Create sfx %s Failed!!", name != nullptr ? name : "");
        return false;
    }
    effect->SetRenderLevelCap(placement.renderLevel);
    effect->SetShakePercent(placement.shakePercent);
    effect->SetVisible(placement.visible, false, false);
    Model* host = placement.attach ? SceneModel(scene, placement.model) : nullptr;
    const bool hung = host != nullptr && Hang(*effect, *host, placement);
    if (!hung)
        scene.AddObject(effect);
    // Set after hanging, which starts the node at its socket or bone: there the place is an offset.
    if (ISpaceNode* node = effect->GetSpaceNode()) {
        // A zero vector means not given, here and for the two below: a scale of (0, 0, 0) keeps
        // the node's own scale.
        if (!placement.position.IsZero())
            node->SetPosition(placement.position);
        if (!placement.rotation.IsZero()) {
            math3d::Matrix3 turn;
            math3d::EulerToMatrix3(placement.rotation.x, placement.rotation.y, placement.rotation.z, turn, kEulerXYZ);
            node->SetRotation(turn);
        }
        if (!placement.scale.IsZero())
            node->SetScale(placement.scale);
    }
    if (Model* linked = SceneModel(scene, placement.linkModel))
        Link(*effect, *linked, placement);
    return true;
}

}  // namespace zubo::world
