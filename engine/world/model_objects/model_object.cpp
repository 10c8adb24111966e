/*
 * Carries a model through its life: onto a node, into and out of a scene, and down to its release.
 * Entering a scene registers the model with the scene's vegetation, collision world and model
 * services, and leaving undoes this. The flag word and the shared object's name can change at any
 * time and reach the services only while the model is in a scene. Release and the destructor both
 * empty the model, so the steps they share must bear being run twice.
 */
#include "engine/world/model_objects/model_object.h"

#include "engine/game/i_game.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_model_scene_services.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/physics_description.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/space/attach_counter.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {

Model::Model() : normalUpdate(GetWorldSwitches().updateNormal) {}

Model::~Model() {
    ForgetWrapper();
    // Events waiting for its socket objects name the model.
    if (game::IGame* game = GetWorldServices().game)
        game->RemoveEventsFor(this);
    // Pending creations name sockets of the segments, so they are cancelled before the segments
    // go.
    CancelSocketChildren();
    StopModelSound();
    ReleaseCollision();
    SetVegHitterEnable(false);
    LeaveBaskets();
    DestroySegments();
    DropLightmapTextures();
}

void Model::Release() {
    if (ISpaceNode* node = GetSpaceNode()) {
        common::LogError("you should call SafeReleaseWithChildren(space_object)");
        // The node is made to let go first, so that it does not keep a model that is about to be
        // destroyed.
        node->DetachObject();
    }
    ForgetWrapper();
    Reset();
    // Must stay last: the model may not be touched after the factory has destroyed it.
    ModelFactory::Instance().DestroyModel(this);
}

// The script callbacks dropped with the model's events may hold its wrapper's last reference: the
// wrapper lets go of the model first, so its release never reaches a model on its way out.
void Model::ForgetWrapper() {
    AttachCounter* wrapper = GetScriptObject();
    if (wrapper == nullptr)
        return;
    // Cleared before the wrapper is told, so a second call, as from the destructor after Release,
    // finds null and returns.
    SetScriptObject(nullptr);
    ISpaceNode* node = GetSpaceNode();
    space_object::ForgetScriptObject(*wrapper, node != nullptr && node->GetParent() != nullptr);
}

void Model::SetSpaceNode(ISpaceNode* node) {
    VisibleObject::SetSpaceNode(node);
    if (node == nullptr)
        return;
    node->SetSceneFlag(node->GetSceneFlag() | kFogSceneFlag);
    math3d::BoundingBox box = storedLocalBox;
    // The first mesh supplies the node's box unless the model has no mesh or a script has set a
    // box of its own; then the stored box is used.
    if (!segments.empty() && !ownBoundingBox) {
        const BoundingVolume volume = segments.front()->GetBoundingVolume();
        box = math3d::BoundingBox::FromCenter(
            Vector3(volume.center[0], volume.center[1], volume.center[2]),
            Vector3(volume.halfExtents[0], volume.halfExtents[1], volume.halfExtents[2]));
    }
    node->SetBoundingBox(box, kLocalBoxKind);
    Refresh();
}

void Model::OnEnterScene(INodeScene* scene) {
    VisibleObject::OnEnterScene(scene);
    JoinVegetation(scene, true);
    JoinCollisionWorld(CollisionWorldOf(scene));
    IModelSceneServices* services = scene != nullptr ? scene->GetModelSceneServices() : nullptr;
    // Vegetation and collision are joined by now; the rest needs the scene's model services.
    if (services == nullptr)
        return;
    services->AddLodModel(this);
    ApplySceneSettings(scene);
    ApplySceneMacros(services->GetSceneMacros(), static_cast<int32_t>(services->GetSceneMacroCount()));
    if (TakesScenePhysics())
        services->AddPhysicsObject(this);
    if (!sharedObjectName.empty()) {
        sharedObject = services->FindSharedObject(sharedObjectName.c_str());
        if (sharedObject != nullptr)
            sharedObject->AddUser(this);
    }
    // −1 means the scene has no id for the model, which then keeps the one it has.
    const int32_t id = services->FindOccludeId(this);
    if (id != -1)
        SetOccludeId(id);
}

IModelSceneServices* Model::SceneServices() const {
    const ISpaceNode* node = GetSpaceNode();
    INodeScene* scene = node != nullptr ? node->GetScene() : nullptr;
    return scene != nullptr ? scene->GetModelSceneServices() : nullptr;
}

void Model::SetSharedObjectName(const std::string& name) {
    IModelSceneServices* services = SceneServices();
    // The old object loses its user before the new one is looked up. Outside a scene only the name
    // is stored, and OnEnterScene does the lookup.
    if (services != nullptr && sharedObject != nullptr) {
        sharedObject->RemoveUser(this);
        sharedObject = nullptr;
    }
    sharedObjectName = name;
    if (services != nullptr && !sharedObjectName.empty()) {
        sharedObject = services->FindSharedObject(sharedObjectName.c_str());
        if (sharedObject != nullptr)
            sharedObject->AddUser(this);
    }
    Refresh();
}

void Model::SetFlag(uint32_t value) {
    const bool was = (flag & kScenePhysicsBit) != 0;
    flag = value;
    const bool now = (flag & kScenePhysicsBit) != 0;
    IModelSceneServices* services = SceneServices();
    // Only a change of bit 3 matters: 0x8 to 0x9 does nothing here, 0x9 to 0x1 takes the model
    // out.
    if (services == nullptr || was == now)
        return;
    if (!now)
        services->RemovePhysicsObject(this);
    else if (TakesScenePhysics())
        services->AddPhysicsObject(this);
}

void Model::SetScriptCreated(bool on) {
    scriptCreated = on;
    ISpaceNode* node = GetSpaceNode();
    for (int32_t i = 0; node != nullptr && i < node->GetChildCount(); ++i) {
        ISpaceObject* object = node->GetChild(i)->GetObject();
        // Each child model passes the switch on to its own children; models below a child of
        // another kind are not reached.
        if (object != nullptr && object->GetType() == kModelKind)
            dynamic_cast<Model*>(object)->SetScriptCreated(on);
    }
}

void Model::OnLeaveScene(INodeScene* scene) {
    JoinVegetation(scene, false);
    LeaveCollisionWorlds(CollisionWorldOf(scene));
    IModelSceneServices* services = scene != nullptr ? scene->GetModelSceneServices() : nullptr;
    // The bit alone is asked, not HasPhysics, so a model whose first mesh changed since it was
    // added is still taken out.
    if (services != nullptr && (flag & kScenePhysicsBit) != 0)
        services->RemovePhysicsObject(this);
    LeaveBaskets();
    VisibleObject::OnLeaveScene(scene);
    if (services != nullptr)
        services->RemoveLodModel(this);
    // The name is kept, so entering a scene again finds the object anew.
    if (sharedObject != nullptr) {
        sharedObject->RemoveUser(this);
        sharedObject = nullptr;
    }
}

render::VertexFormat* Model::GetVertexFormat() const { return ModelFactory::Instance().GetVertexFormat(); }

bool Model::HasPhysics() const { return !segments.empty() && segments.front()->GetMeshData()->GetPhysics() != nullptr; }

void Model::NotifyMoved() {
    // The merge baking waits for the update before drawing; the hitter, collision objects and
    // sound follow at once.
    transformDirty = true;
    MoveVegHitter();
    UpdateBoundColObjects();
    MoveModelSound();
}

void Model::Show(bool visible, bool, bool) { SetVisible(visible, false, false); }

// Bones belong to skinned models.
bool Model::GetBoneMatrix(uint16_t, Matrix&) { return false; }

void Model::UpdateAnimatedFlag() {
    const bool animated = GetComponentCount() != 0;
    // The bit is inverted: a state word of 2 becomes 10 without an animation component and goes
    // back to 2 with one.
    SetStateWord(animated ? stateWord & ~kNotAnimatedBit : stateWord | kNotAnimatedBit);
}

void Model::SetStateWord(uint32_t word) {
    if (word == stateWord)
        return;
    stateWord = word;
    Refresh();
}

void Model::DestroySegments() {
    ReleaseSocketTracks();
    // The list and the renderer refer to the segments' records, so both let go before the segments
    // are destroyed.
    subMeshes.clear();
    renderer.Clear();
    for (MeshSegment* segment : segments)
        segment->Destroy();
    segments.clear();
    currentSegment = 0;
    segmentWords.clear();
    socketBases.clear();
}

void Model::Reset() {
    if (game::IGame* game = GetWorldServices().game)
        game->RemoveEventsFor(this);
    CancelSocketChildren();
    DestroySegments();
}

}  // namespace zubo::world
