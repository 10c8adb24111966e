// A model's level of detail: its level models on the "LOD2" and "LOD3" nodes, its thresholds and group
// name, its place in the scene's level-of-detail manager, and the switch between levels.
#include <cstring>

#include "engine/render/i_material.h"
#include "engine/render/i_material_group.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_model_scene_services.h"
#include "engine/world/space/i_object_scene.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/lod_group.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_options.h"
#include "engine/world/model/mesh_data.h"

namespace zubo::world {
namespace {

// Level n hangs on the node "LOD" followed by n + 1.
const char* const kLevelNodeNames[] = {"LOD1", "LOD2", "LOD3", "LOD4", "LOD5"};
// Levels 0 to 2 can have a model: the model itself, then "LOD2" and "LOD3". The later names in the
// table are not reached.
constexpr int32_t kLevelModels = 3;

}  // namespace

// Level 0 gives null here, since the model itself is not its own child; GetLevel handles that
// case.
Model* Model::GetLodModel(int32_t level) const {
    const ISpaceNode* node = GetSpaceNode();
    if (node == nullptr || level < 1 || level >= kLevelModels)
        return nullptr;
    ISpaceNode* child = node->FindChild(kLevelNodeNames[level]);
    ISpaceObject* object = child != nullptr ? child->GetObject() : nullptr;
    // The kind is checked before the cast because a node can hold other kinds of object.
    return object != nullptr && object->GetType() == kModelKind ? static_cast<Model*>(object) : nullptr;
}

ILodLevel* Model::GetLevel(int32_t level) {
    if (level == 0)
        return &lodView;
    Model* model = GetLodModel(level);
    return model != nullptr ? &model->lodView : nullptr;
}

Vector3 Model::GetPosition() {
    ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? node->GetWorldPosition() : Vector3();
}

// The -1 for a model without a node makes ModelLod::Update return at once.
int32_t Model::GetSceneFlag() {
    const ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? node->GetSceneFlag() : -1;
}

// Shows the model of one level and hides the others. A level past the last model hides them all,
// which is how a model disappears beyond its last threshold: level 3 matches none of 0, 1 and 2.
void Model::SwitchLod(int32_t level) {
    ISpaceNode* node = GetSpaceNode();
    INodeScene* scene = node != nullptr ? node->GetScene() : nullptr;
    IModelSceneServices* services = scene != nullptr ? scene->GetModelSceneServices() : nullptr;
    for (int32_t i = 0; i < kLevelModels; ++i) {
        Model* model = i == 0 ? this : GetLodModel(i);
        if (model == nullptr)
            continue;
        if (i != level) {
            if (model->IsVisible())
                model->SetVisible(false, false, false);
            continue;
        }
        if (!model->IsVisible())
            model->SetVisible(true, false, false);
        model->SetOccludeId(occludeId);
        // With fog enabled the group stays null and the macro loop is skipped, so the materials
        // keep their macros.
        render::IMaterialGroup* group = fogEnabled ? nullptr : model->renderer.GetMaterialGroup();
        for (uint32_t m = 0; group != nullptr && m < group->GetMaterialCount(); ++m) {
            render::IMaterial* material = group->GetMaterial(m);
            if (material == nullptr || !material->HasMacroSet())
                continue;
            bool changed = SetBoolMacro(false, *material, "FOG_ENABLE", false);
            if (services != nullptr)
                changed |= SetBoolMacro(services->GetModelSceneSettings().weather, *material, "WEATHER_ENABLE", false);
            changed |= SetBoolMacro(false, *material, "LIGHT_MAP_SWAP_CHANNEL", false);
            // A level model never loses a "TRUE" sky.
            changed |= SetBoolMacro(skyEnabled, *material, "SKY_ENABLE", true);
            // Techniques are rebuilt once per material, after its macros are set, and only when
            // one of them changed.
            if (changed)
                material->RebuildTechniques();
        }
    }
}

// A group name is enough by itself, because SetLodGroupName sets the first three thresholds to -1
// until the group supplies its own.
bool Model::TakesPartInLod() const {
    return !lodGroupName.empty() || lod.GetThresholds()[0] * GetWorldSwitches().lodScales[0] >= 0.0f;
}

// Called after each change of thresholds or group name: it enters the model in the scene's groups
// or takes it out, as TakesPartInLod now says. The farthest level is worked out after Register,
// which may have changed the thresholds.
void Model::RegisterLod() {
    ISpaceNode* node = GetSpaceNode();
    INodeScene* scene = node != nullptr ? node->GetScene() : nullptr;
    if (scene == nullptr) {
        common::LogError("error add/remove to lod group, name = %s", GetFilename().c_str());
        return;
    }
    ILodGroups* groups = scene->GetLodGroups();
    if (groups == nullptr)
        return;
    if (TakesPartInLod()) {
        groups->Register(this);
        lod.UpdateFarthestLodLevel();
    } else {
        groups->Unregister(this);
    }
}

void Model::JoinLodManager(LODGroup& manager) {
    if (!TakesPartInLod())
        return;
    // A model with thresholds but no group name founds a group named after its file, with its own
    // thresholds as the group's settings. The name must be set before AddModel.
    if (lodGroupName.empty() && !GetFilename().empty()) {
        lodGroupName = GetFilename();
        manager.AddSettings(lodGroupName.c_str(), lod.GetThresholds());
    }
    manager.AddModel(this);
}

void Model::SetLodGroupName(const char* name) {
    lodGroupName = name != nullptr ? name : "";
    std::array<float, 4> thresholds = lod.GetThresholds();
    // The fourth threshold is kept. A null or empty name leaves nothing in use under positive
    // scales, so RegisterLod then takes the model out.
    thresholds[0] = thresholds[1] = thresholds[2] = -1.0f;
    lod.SetThresholds(thresholds);
    ISpaceNode* node = GetSpaceNode();
    INodeScene* scene = node != nullptr ? node->GetScene() : nullptr;
    if (scene == nullptr)
        return;
    // A member keeps its thresholds on registering again: leaving first lets it take the new group's.
    if (ILodGroups* groups = scene->GetLodGroups())
        groups->Unregister(this);
    RegisterLod();
}

void Model::SetLodDistances(const std::array<float, 4>& thresholds) {
    // Equal values return early and spare the model a new registration.
    if (std::memcmp(thresholds.data(), lod.GetThresholds().data(), sizeof(float) * 4) == 0)
        return;
    lod.SetThresholds(thresholds);
    RegisterLod();
}

void Model::SetLodDistance(float value, int32_t index) {
    if (index < 0 || index > 3)
        return;
    std::array<float, 4> thresholds = lod.GetThresholds();
    thresholds[index] = value;
    lod.SetThresholds(thresholds);
    // Checked first because RegisterLod logs an error for a model without a scene. The threshold
    // is stored either way.
    if (GetSpaceNode() != nullptr && GetSpaceNode()->GetScene() != nullptr)
        RegisterLod();
}

bool Model::GetLodDistance(float& out, int32_t index) const {
    if (index < 0 || index > 3)
        return false;
    // This is the scaled value, not the one that was set: a threshold of 100 with a scale of 0.5
    // reads back as 50.
    out = lod.Scaled(index);
    return true;
}

void Model::UpdateLod(const Vector3& viewer, int32_t fadeSpeed, bool recompute) {
    if (GetSpaceNode() == nullptr || !IsWithinDetailLimit())
        return;
    // A model that joined with its scene was not counted up yet.
    if (recompute)
        lod.UpdateFarthestLodLevel();
    lod.Update(viewer, fadeSpeed, recompute);
}

// Replaces the model of level 1 or 2. The old level node goes first, even if the new mesh then
// fails to load, and the level stays empty in that case.
void Model::SetLodModel(const char* path, int32_t level) {
    if (level == 0) {
        common::LogError("Cannot set base model!");
        return;
    }
    if (level < 0 || level >= kLevelModels) {
        common::LogError("Invalid LOD level");
        return;
    }
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr) {
        common::LogError("Unable to set lod model!");
        return;
    }
    if (ISpaceNode* old = node->FindChild(kLevelNodeNames[level])) {
        // The fade must not step on the level model's released materials.
        lod.OnLevelRemoved(level);
        old->Release();
        lod.UpdateFarthestLodLevel();
    }
    // An empty path, or one that begins with the digit 0, only removes the level.
    if (path == nullptr || path[0] == '\0' || path[0] == '0')
        return;
    MeshData* data = ModelFactory::LoadMeshData(path);
    if (data == nullptr)
        return;
    Model* model = ModelFactory::Instance().CreateModel(data, false, true, 0);
    // The reference from loading is given back whether or not a model was made.
    data->Release();
    if (model == nullptr)
        return;
    SpaceNode* levelNode = SpaceNode::Create(kLevelNodeNames[level]);
    levelNode->AttachObject(model);
    // SwitchLod shows a level while the base model is hidden, so the level node must not take its
    // visibility from its parent.
    levelNode->SetInheritFlag(levelNode->GetInheritFlag() & ~INHERIT_VISIBLE);
    node->AddChild(static_cast<ISpaceNode*>(levelNode), false);
    // The new level stays hidden until SwitchLod picks it.
    model->SetVisible(false, false, false);
    lod.UpdateFarthestLodLevel();
}

// The sum of the half extents over the squared distance: extents 1, 2 and 3 at distance 2 give 6 /
// 4 = 1.5. At a distance of 1 or less, or without an eye, the sum is returned undivided, which
// also avoids a division by zero.
float Model::ScreenSizeValue(const math3d::BoundingBox& box, const Vector3& centre, const Vector3* eye) {
    const float value = box.halfExtents.x + box.halfExtents.y + box.halfExtents.z;
    if (eye == nullptr)
        return value;
    const Vector3 apart = centre - *eye;
    const float squared = apart.x * apart.x + apart.y * apart.y + apart.z * apart.z;
    return squared > 1.0f ? value / squared : value;
}

void Model::UpdateScreenSizeParameter() {
    render::IRenderer* engineRenderer = EngineRenderer();
    render::IMaterialGroup* group = renderer.GetMaterialGroup();
    if (engineRenderer == nullptr || !engineRenderer->IsScreenSizeParameterWanted() || group == nullptr)
        return;
    ISpaceNode* node = GetSpaceNode();
    // The active camera comes from the object scene interface; a scene that does not implement it
    // counts as having no camera.
    auto* scene = node != nullptr ? dynamic_cast<IObjectScene*>(node->GetScene()) : nullptr;
    ICamera* camera = scene != nullptr ? scene->GetActiveCamera() : nullptr;
    ISpaceNode* eye = camera != nullptr ? camera->GetSpaceNode() : nullptr;
    const Vector3 eyePosition = eye != nullptr ? eye->GetWorldPosition() : Vector3{};
    const float value = ScreenSizeValue(GetWorldBox(), node != nullptr ? node->GetWorldPosition() : Vector3{},
                                        eye != nullptr ? &eyePosition : nullptr);
    // The value is worked out once for the model, and its materials share it.
    for (uint32_t i = 0; i < group->GetMaterialCount(); ++i) {
        if (render::IMaterial* material = group->GetMaterial(i))
            material->SetScreenSizeValue(value);
    }
}

}  // namespace zubo::world
