/*
 * Holds a scene together: its node graph, the managers its objects are filed with by kind, and the
 * lists worked through each frame. Objects hang under the default node, and AddSceneObject and
 * DropSceneObject keep the managers, the update list, the drawn objects and the level-of-detail
 * groups in step with the graph. Update lets triggers, managers and objects make their changes
 * first and settles the changed nodes afterwards. Lists that may change while they are walked are
 * cleared in place or read again at each step, and a scene destroyed during a script pass is
 * deleted only when the outermost pass ends.
 */
#include "engine/world/scene/scene.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <utility>

#include "engine/collision/interface/i_collision.h"
#include "engine/collision/interface/i_scene_col.h"
#include "engine/game/i_game.h"
#include "engine/utils/log_front.h"
#include "engine/world/lighting/light_mgr.h"
#include "engine/world/effects/decal_mgr.h"
#include "engine/world/space/chunk_visibility_map_view.h"
#include "engine/world/space/cgi_visibility_map_view.h"
#include "engine/world/space/fog_culling.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/lighting/irradiance_volumes.h"
#include "engine/world/space/object_group.h"
#include "engine/world/objects/prim_object_mgr.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/scene/gizmo.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/space/i_speaker_mgr.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_lod_groups.h"
#include "engine/world/space/i_streaming_unit.h"
#include "engine/world/sfx/i_track.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_instance_renderer.h"
#include "engine/world/lighting/mirror_mgr.h"
#include "engine/world/model_objects/model_mgr.h"
#include "engine/world/interface/i_render_dependency.h"
#include "engine/world/interface/i_world_units.h"
#include "engine/world/lighting/render_view_mgr.h"
#include "engine/world/objects/open_world_lod_system.h"
#include "engine/world/objects/road_mgr.h"
#include "engine/world/scene/scene_load_mgr.h"
#include "engine/world/scene/scene_model_services.h"
#include "engine/world/scene/scene_music.h"
#include "engine/world/scene/scene_open_world.h"
#include "engine/world/scene/scene_registry.h"
#include "engine/world/scene/scene_script.h"
#include "engine/world/scene/scene_sfx_services.h"
#include "engine/world/effects/sfx_mgr.h"
#include "engine/world/space/simple_mgr.h"
#include "engine/world/objects/sim_ui_mgr.h"
#include "engine/world/objects/space_lines.h"
#include "engine/world/objects/speaker_mgr.h"
#include "engine/world/objects/space_lines_factory.h"
#include "engine/world/objects/space_lines_mgr.h"
#include "engine/world/space/space_node.h"
#include "engine/world/objects/text_object_mgr.h"
#include "engine/world/objects/vegetation_cluster_model.h"
#include "engine/world/objects/vegetation_mgr.h"
#include "engine/world/space/space_object_kinds.h"
#include "engine/world/space/i_world_host.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

// Shared by all scenes: the first gets serial 1, and the 16-bit count wraps, so the 65536th gets
// 0.
std::atomic<uint16_t> g_sceneSerials{0};

constexpr int32_t kStatisticsLogLevel = -100;
// The streaming grid searched for a scene's extent, in chunks.
constexpr int32_t kChunkGridMin = -160;
constexpr int32_t kChunkGridMax = 159;

// Takes for granted that an object's node is a SpaceNode; a null node stays null through the cast,
// which RemoveObject and DropSceneObject test for.
SpaceNode* NodeOf(ISpaceObject* object) { return static_cast<SpaceNode*>(object->GetSpaceNode()); }

// A weighted step of the loading progress; a part at 1 or beyond counts as done.
float Blend(float progress, float part) { return 0.5f * progress + 0.5f * std::min(part, 1.0f); }

}  // namespace

Scene::Scene(uint32_t identity0, uint32_t identity1, uint32_t identity2)
    : identity{identity0, identity1, identity2},
      serial(static_cast<uint16_t>(g_sceneSerials.fetch_add(1) + 1)),
      nameSuffixes{"", "_t", "_e", "_n", "_m", "_t_n", "_t_m", "_e_n", "_e_m", "_b", "_t_b", "_e_b"} {
    suffixHashes.resize(nameSuffixes.size());
    root = SpaceNode::Create("SceneRoot", kSceneRootType);
    // Set before the two children are hung, so they join a root that already knows its scene.
    root->SetScene(this);
    defaultNode = SpaceNode::Create("DefaultScene", kSceneNodeType);
    root->AddChild(static_cast<ISpaceNode*>(defaultNode), false);
    preloadNode = SpaceNode::Create("Preload", kSceneNodeType);
    root->AddChild(static_cast<ISpaceNode*>(preloadNode), false);
    RegisterManagers();
    CreateRenderView();
}

// The typed members set here (lights, lines, decals and the rest) are second pointers to managers
// the map holds. The destructor releases the managers through the map alone, so these members must
// not be released as well.
void Scene::RegisterManagers() {
    // In the fixed order; kinds whose own managers are not part of the program yet are held by plain ones.
    RegisterObjectMgr(new MirrorMgr(*this));
    RegisterObjectMgr(new SfxMgr);
    lightMgr = new LightMgr;
    RegisterObjectMgr(lightMgr);
    RegisterObjectMgr(new SimpleMgr("Camera"));
    lineMgr = new SpaceLinesMgr;
    RegisterObjectMgr(lineMgr);
    decalMgr = new DecalObjMgr;
    RegisterObjectMgr(decalMgr);
    primMgr = new PrimObjectMgr;
    RegisterObjectMgr(primMgr);
    textMgr = new TextObjectMgr;
    RegisterObjectMgr(textMgr);
    simUiMgr = new SimUiObjectMgr(*this);
    RegisterObjectMgr(simUiMgr);
    RegisterObjectMgr(new ModelMgr);
    // Made with the first scene and handed to the vegetation manager of each later one too.
    static VegetationModelMaker clusterModels;
    vegetationMgr = new VegetationMgr(&clusterModels);
    RegisterObjectMgr(vegetationMgr);
    roadMgr = new RoadMgr;
    RegisterObjectMgr(roadMgr);
    // Comes before the level-of-detail system, which is built on it.
    openWorldScene = std::make_unique<SceneOpenWorld>(*this);
    auto* openWorld = new OpenWorldLodSystem(*openWorldScene);
    RegisterObjectMgr(openWorld);
    openWorldLod = openWorld;
    // Two members point at this one manager: UnregisterObjectMgr guards it through speakers, and
    // SetActive reaches it through speakerMgr.
    speakers = new SpeakerMgr;
    RegisterObjectMgr(speakers);
    speakerMgr = speakers;
    music = std::make_unique<SceneMusic>();
}

void Scene::UpdateVegetationHitters() { vegetationMgr->UpdateHitters(); }

void Scene::SetVegetationSwitch(bool on) { vegetationMgr->SetEnabled(on); }

bool Scene::GetVegetationSwitch() { return vegetationMgr->IsEnabled(); }

void Scene::SetSceneSortKeys(uint32_t first, uint32_t second) {
    vegetationMgr->SetSortKeys(first, second);
    roadMgr->SetSortKeys(first, second);
    if (openWorldLod != nullptr)
        openWorldLod->SetSortWords(first, second);
}

// Asks the managers in the fixed order of the list below; a kind without a manager is passed over.
void Scene::DumpManagerStatistics(utils::IXmlDoc& document) {
    for (uint32_t kind : {kEffectObject, kCameraObject, kLineObject, kDecalObject, kPrimitiveObject, kTextObject,
                          kSimUiObject, kModelObject, kSpeakerObject}) {
        if (IObjectMgr* mgr = GetObjectMgr(kind))
            mgr->DumpStatistics(document);
    }
}

void Scene::Destroy() {
    if (auto* handle = static_cast<PyObject*>(scriptObject)) {
        // Cleared before the handle is invalidated, so a call that comes back into the scene finds
        // no handle to invalidate a second time.
        scriptObject = nullptr;
        InvalidateSceneScript(handle);
    }
    if (scriptPasses > 0) {
        // A script pass is still using the scene further up the call stack, so the deletion is
        // left to EndScriptPass.
        destroyPending = true;
        return;
    }
    delete this;
}

// True means the scene has been deleted, and the caller must not touch it again. Passes nest: with
// two open and a destroy pending, the first end brings the count to 1 and returns false, and the
// second brings it to 0 and deletes.
bool Scene::EndScriptPass() {
    if (--scriptPasses > 0 || !destroyPending)
        return false;
    delete this;
    return true;
}

Scene::~Scene() {
    // Off the registry before anything is taken down, so that a scene half gone is not found
    // there.
    SceneRegistry::Instance().Remove(this);
    // Its tasks are withdrawn and its nodes go while the scene still stands.
    if (loadMgr != nullptr && streaming == loadMgr.get())
        streaming = nullptr;
    // The streaming pointer may name this same object, which is why it was cleared just above;
    // when it names another one it is left as it is.
    loadMgr.reset();
    if (navigationObject != nullptr)
        navigationObject->Release();
    navigationObject = nullptr;
    // The world's render views outlive the scene they served.
    DetachGlobalRenderDependencies();
    // The objects leave while their managers still hold them.
    defaultNode->Release();
    defaultNode = nullptr;
    preloadNode->Release();
    preloadNode = nullptr;
    // The root goes after the two nodes that hang under it.
    root->Release();
    root = nullptr;
    // Its nodes and models have taken their bodies out.
    if (collisionScene != nullptr) {
        // The pointer to the collision world is dropped before the world itself is destroyed.
        SetCollisionWorld(nullptr);
        // The member is null before Destroy runs, so a call back to GetCollisionScene without
        // build gets null and not a dying object.
        std::exchange(collisionScene, nullptr)->Destroy();
    }
    RenderViewMgr::Instance().DestroyRenderView(renderView);
    renderView = nullptr;
    ReleaseTracks();
    ReleaseBackground();
    ReleaseSceneContext();
    // The music's events stop and go while the audio service still has them.
    music->Reset();
    for (SceneTrigger* trigger : triggers)
        delete trigger;
    // A manager's release may unregister it (the terrain does): the scene lets go of the map first.
    const std::map<uint32_t, IObjectMgr*> managers = std::exchange(objectMgrs, {});
    // Walks the local copy: a manager that unregisters itself here finds an empty map, is answered
    // false and leaves this loop undisturbed.
    for (const auto& [kind, mgr] : managers)
        mgr->Release();
    // The models' blocks that left with the scene leave holes in the shared pools.
    ModelFactory::Instance().ResetVertexPools();
}

// ---- Managers -----------------------------------------------------------------------------------

bool Scene::RegisterObjectMgr(IObjectMgr* mgr) {
    if (mgr == nullptr || mgr->GetObjType() == nullptr) {
        common::LogError("Invalid object mgr! NULL mgr pointer or IObjectMgr::GetObjType() return NULL");
        return false;
    }
    // Has to give the same number as GetType does for the objects of this kind, since
    // AddSceneObject looks the manager up by that number.
    const uint32_t kind = SpaceObjectKindFromName(mgr->GetObjType());
    if (objectMgrs.count(kind) != 0) {
        common::LogError("%s mgr already registered in this scene!", mgr->GetObjType());
        return false;
    }
    // From here the destructor releases the manager, unless it is unregistered first; a refused
    // one is not kept and stays with the caller.
    objectMgrs.emplace(kind, mgr);
    return true;
}

bool Scene::UnregisterObjectMgr(IObjectMgr* mgr) {
    // The frame draws through these.
    const IObjectMgr* const drawnThrough[] = {lineMgr, lightMgr, primMgr, decalMgr, vegetationMgr,
                                              roadMgr, speakers, textMgr, simUiMgr};
    if (mgr == nullptr || std::find(std::begin(drawnThrough), std::end(drawnThrough), mgr) != std::end(drawnThrough))
        return false;
    for (auto it = objectMgrs.begin(); it != objectMgrs.end(); ++it) {
        if (it->second == mgr) {
            // Only the entry goes. The manager is not released, so it is back in the hands of
            // whoever unregistered it.
            objectMgrs.erase(it);
            return true;
        }
    }
    return false;
}

IObjectMgr* Scene::GetObjectMgr(uint32_t kind) const {
    auto it = objectMgrs.find(kind);
    return it != objectMgrs.end() ? it->second : nullptr;
}

IModel* Scene::FindModel(const char* modelName) { return dynamic_cast<IModel*>(FindObject(kModelObject, modelName)); }

// Null when the kind has no manager or the name is null, so callers need not test either
// beforehand.
ISpaceObject* Scene::FindObject(uint32_t kind, const char* objectName) const {
    IObjectMgr* mgr = GetObjectMgr(kind);
    return mgr != nullptr && objectName != nullptr ? mgr->FindByName(objectName) : nullptr;
}

// ---- Objects ------------------------------------------------------------------------------------

bool Scene::AddNode(SpaceNode* node) {
    return node != nullptr && defaultNode != nullptr && defaultNode->AddChild(static_cast<ISpaceNode*>(node), false);
}

bool Scene::AddObject(ISpaceObject* object) {
    if (object == nullptr) {
        common::LogError("Scene::AddObject failed: invalid space object!");
        return false;
    }
    if (defaultNode == nullptr || defaultNode->AddChild(object, false) == nullptr)
        return false;
    // A manager's refusal does not show in AddChild's result; AddSceneObject records it in this
    // set, which is why the set is read after the object has been hung.
    if (refusedObjects.count(object) == 0)
        return true;
    // Its kind's manager would not hold it: it leaves the graph again.
    NodeOf(object)->RemoveFromParent();
    return false;
}

bool Scene::RemoveObject(ISpaceObject* object) {
    if (object == nullptr) {
        common::LogError("Scene::RemoveObject failed: invalid object!");
        return false;
    }
    SpaceNode* node = NodeOf(object);
    // An object of another scene is turned away here, as cutting its node loose would change a
    // graph this scene does not own.
    if (node == nullptr || node->GetScene() != this) {
        common::LogError("Scene::RemoveObject failed: object is not in this scene!");
        return false;
    }
    return node->RemoveFromParent();
}

// Files an object that has joined the graph. The manager is asked before the update list, the
// drawn objects and the listener, so an object it refuses reaches none of the three.
bool Scene::AddSceneObject(ISpaceObject* object) {
    SpaceNode* node = NodeOf(object);
    if (IVisibleObject* visible = object->AsVisibleObject()) {
        // With scene detail switched off, a detail object is hidden and does not join the
        // level-of-detail groups; any other visible object joins them when the scene has them.
        if (!GetWorldHost().GetShowSceneDetail() && (node->GetSceneFlag() & kDetailNodeFlag) != 0)
            visible->SetVisible(false, false, false);
        else if (lodGroups != nullptr)
            lodGroups->Join(visible);
        // Asked only now, because hiding the object or joining it to a group above may have
        // changed the answer.
        if (visible->IsVisible())
            node->EnableSpatialEntry(true);
    }
    if (IObjectMgr* mgr = GetObjectMgr(static_cast<uint32_t>(object->GetType()))) {
        if (!mgr->Add(object)) {
            refusedObjects.insert(object);
            return false;
        }
    }
    // The node keeps the slot's index, so DropSceneObject can clear the entry without searching
    // for it.
    if (object->NeedsUpdate())
        node->SetUpdateListIndex(updateLists.Insert(node->GetDepth(), object));
    RegisterDrawnObject(object);
    if (objectListener != nullptr)
        objectListener->OnObjectAdded(object);
    return true;
}

// Undoes AddSceneObject and also removes what else refers to the object: its bindings, its
// dependency record and, for a model, its pairs. Null counts as done.
bool Scene::DropSceneObject(ISpaceObject* object) {
    if (object == nullptr)
        return true;
    if (SpaceNode* node = NodeOf(object)) {
        // The slot is emptied and not closed up, since UpdateObjects may be walking this list
        // right now; CompactLists closes the gaps later.
        updateLists.Clear(node->GetDepth(), node->GetUpdateListIndex(), object);
        node->SetUpdateListIndex(-1);
    }
    if (IVisibleObject* visible = object->AsVisibleObject(); visible != nullptr && lodGroups != nullptr)
        lodGroups->Unregister(visible);
    drawnObjects.Erase(object);
    DropBindingsOf(object);
    RemoveDependencyRecord(object);
    // A refused object was never held by its manager, so the manager is not asked to remove it.
    // Erasing the mark lets the same object be offered again with a clean start.
    if (refusedObjects.erase(object) != 0)
        return true;
    if (object->GetType() == kModelObject)
        DropModelPairs(object);
    if (IObjectMgr* mgr = GetObjectMgr(static_cast<uint32_t>(object->GetType())))
        return mgr->Remove(object);
    if (objectListener != nullptr)
        objectListener->OnObjectRemoved(object);
    return true;
}

// Drops each pair that names the model on either side. The order of the pairs is not kept.
void Scene::DropModelPairs(ISpaceObject* model) {
    for (size_t i = 0; i < modelPairs.size();) {
        if (modelPairs[i].first == model || modelPairs[i].second == model) {
            // The last record takes the place and is looked at in turn.
            modelPairs[i] = modelPairs.back();
            // If the match was itself the last record, it was copied onto itself, and this pop
            // ends the loop.
            modelPairs.pop_back();
        } else {
            ++i;
        }
    }
}

SpatialEntry* Scene::CreateSpatialEntry(SpaceNode*, IVisibleObject* object) { return cullingSpheres.Add(object); }

void Scene::RemoveSpatialEntry(SpatialEntry* entry) { cullingSpheres.Remove(entry); }

// ---- Tracks -------------------------------------------------------------------------------------

ITrack* Scene::CreateTrack(const char* path) {
    ITrackFactory* factory = GetWorldHost().GetUnits().trackFactory;
    ITrack* track = factory != nullptr && path != nullptr ? factory->CreateTrack(path) : nullptr;
    // The scene keeps the track under its path and releases it in RemoveTrack or ReleaseTracks, so
    // the caller only borrows it. The same path may be listed more than once.
    if (track != nullptr)
        tracks.push_back({path, track});
    return track;
}

void Scene::RemoveTrack(ITrack* track) {
    auto found =
        std::find_if(tracks.begin(), tracks.end(), [track](const NamedTrack& entry) { return entry.track == track; });
    if (found == tracks.end())
        return;
    common::LogWarning("Track in scene is not finished!");
    // Off the list before the release, so that the list does not name a track that may be gone.
    tracks.erase(found);
    track->Release();
}

ITrack* Scene::GetTrack(size_t index) const { return index < tracks.size() ? tracks[index].track : nullptr; }

ITrack* Scene::FindTrack(const char* path) const {
    if (path == nullptr)
        return nullptr;
    // With several tracks of one path, the one created earliest that is still listed is returned.
    for (const NamedTrack& entry : tracks) {
        if (entry.path == path)
            return entry.track;
    }
    return nullptr;
}

void Scene::ReleaseTracks() {
    for (const NamedTrack& entry : tracks)
        entry.track->Release();
    tracks.clear();
}

// ---- Render dependencies ------------------------------------------------------------------------

bool Scene::AddRenderDependency(IRenderDependency* dependency) {
    if (dependency == nullptr) {
        common::LogError("NULL IRenderDependency pointer!");
        return false;
    }
    const uint16_t id = dependency->GetId();
    // Ids are unique in the list, which also turns away a dependency that is added twice. This
    // refusal is not logged, unlike a null pointer.
    if (std::any_of(renderDependencies.begin(), renderDependencies.end(),
                    [id](const IRenderDependency* held) { return held->GetId() == id; }))
        return false;
    // New entries go to the very front unless they ask to be last: adding A and B, then C and D
    // that go last, gives B, A, C, D.
    if (dependency->GoesLast())
        renderDependencies.push_back(dependency);
    else
        renderDependencies.insert(renderDependencies.begin(), dependency);
    dependency->SetScene(this);
    return true;
}

bool Scene::RemoveRenderDependency(IRenderDependency* dependency) {
    if (dependency == nullptr) {
        common::LogError("NULL IRenderDependency pointer!");
        return false;
    }
    auto found = std::find(renderDependencies.begin(), renderDependencies.end(), dependency);
    if (found == renderDependencies.end())
        return false;
    // The entry is closed up with erase, which keeps the order of those that remain, and the
    // dependency is told only once it is off the list.
    renderDependencies.erase(found);
    dependency->SetScene(nullptr);
    return true;
}

void Scene::PruneRenderDependencies() {
    for (size_t i = 0; i < renderDependencies.size();) {
        IRenderDependency* dependency = renderDependencies[i];
        if (!dependency->IsFinished()) {
            ++i;
            continue;
        }
        // May change the list, so neither the index nor the entry is relied on after it without
        // another look.
        dependency->End(0);
        // The last entry takes its place and is looked at next; one that left by itself as it ended is
        // not looked for again.
        if (i < renderDependencies.size() && renderDependencies[i] == dependency) {
            renderDependencies[i] = renderDependencies.back();
            renderDependencies.pop_back();
        }
    }
}

void Scene::RenderDependencies() {
    PruneRenderDependencies();
    // A dependency may leave the list while it renders (its light's shadow switched off). The storage
    // is taken for the pass, so a pass nested in a dependency's render gets its own.
    std::vector<IRenderDependency*> frame = std::move(dependencyFrame);
    frame.assign(renderDependencies.begin(), renderDependencies.end());
    for (IRenderDependency* dependency : frame) {
        // Looked up again by address, so one that left earlier in the pass is skipped without
        // being touched. One added during the pass is not in the copy and first renders in a later
        // pass.
        if (std::find(renderDependencies.begin(), renderDependencies.end(), dependency) != renderDependencies.end())
            dependency->Render();
    }
    frame.clear();
    // Hands the emptied storage back with its capacity, so a following pass of the same size need
    // not allocate.
    dependencyFrame = std::move(frame);
}

// Cuts the tie for global dependencies only, without ending them. The index stays put after a
// removal, because the last entry has moved into that place and still has to be looked at.
void Scene::DetachGlobalRenderDependencies() {
    for (size_t i = 0; i < renderDependencies.size();) {
        IRenderDependency* dependency = renderDependencies[i];
        if (!dependency->IsGlobal()) {
            ++i;
            continue;
        }
        dependency->SetScene(nullptr);
        renderDependencies[i] = renderDependencies.back();
        renderDependencies.pop_back();
    }
}

// ---- Preset cameras -----------------------------------------------------------------------------

void Scene::SetPresetCamera(const char* cameraName, const std::array<float, 16>& camera) {
    // A name that is already there has its camera replaced; a null name is ignored.
    if (cameraName != nullptr)
        presetCameras[cameraName] = camera;
}

bool Scene::GetPresetCamera(const char* cameraName, std::array<float, 16>& camera) const {
    auto found = cameraName != nullptr ? presetCameras.find(cameraName) : presetCameras.end();
    if (found == presetCameras.end())
        return false;
    // Written only when the name is found, so on false the caller's values are unchanged.
    camera = found->second;
    return true;
}

// ---- Groups -------------------------------------------------------------------------------------

void Scene::AddVegetationData(VegetationData* data) { vegetationMgr->AddVegetationData(data); }

void Scene::RemoveVegetationData(VegetationData* data) { vegetationMgr->RemoveVegetationData(data); }

ObjectGroup* Scene::GetObjectGroupAt(uint32_t index) const {
    return index < kObjectGroupCount ? objectGroups[index].get() : nullptr;
}

// Finds a group by name or, with create, makes one. Null means a null name, no such group without
// create, or no free slot left.
ObjectGroup* Scene::GetObjectGroup(const char* groupName, bool create) {
    if (groupName == nullptr)
        return nullptr;
    for (const auto& group : objectGroups) {
        if (group != nullptr && group->GetName() == groupName)
            return group.get();
    }
    if (!create)
        return nullptr;
    // A removed group leaves a gap that is used again: with slots 0 and 2 taken, the new group
    // gets index 1. The name search therefore has to cover all slots before this loop picks one.
    for (uint32_t i = 0; i < kObjectGroupCount; ++i) {
        if (objectGroups[i] == nullptr) {
            objectGroups[i] = std::make_unique<ObjectGroup>(groupName, i, this);
            return objectGroups[i].get();
        }
    }
    return nullptr;
}

void Scene::RemoveObjectGroup(uint32_t index) {
    if (index >= kObjectGroupCount || objectGroups[index] == nullptr)
        return;
    // Its members lose its bit before it goes.
    objectGroups[index]->Clear();
    objectGroups[index].reset();
}

bool Scene::RemoveFromObjectGroup(uint32_t group, ISpaceObject* object) {
    ObjectGroup* found = GetObjectGroupAt(group);
    if (found == nullptr)
        return false;
    // The true that follows says that the group exists, not that the object was a member of it.
    found->RemoveMember(object);
    return true;
}

// ---- Per-frame lists ----------------------------------------------------------------------------

void Scene::QueueChangedNode(SpaceNode* node) {
    // An index of -1 means not queued. A node that changes several times before the flush
    // therefore stands in the list once.
    if (node->GetChangedListIndex() != -1)
        return;
    node->SetChangedListIndex(changedLists.Insert(node->GetDepth(), node));
}

void Scene::RemoveChangedNode(SpaceNode* node) {
    if (node->GetChangedListIndex() == -1)
        return;
    // Empties the slot without moving the others, so FlushChangedNodes can go on walking the list
    // by index.
    changedLists.Clear(node->GetDepth(), node->GetChangedListIndex(), node);
    node->SetChangedListIndex(-1);
}

void Scene::AddAutoMovingNode(SpaceNode* node) {
    if (std::find(autoMovingNodes.begin(), autoMovingNodes.end(), node) != autoMovingNodes.end()) {
        common::LogError("node is in auto moving nodes already!");
        return;
    }
    autoMovingNodes.push_back(node);
}

void Scene::RemoveAutoMovingNode(SpaceNode* node) {
    auto it = std::find(autoMovingNodes.begin(), autoMovingNodes.end(), node);
    if (it == autoMovingNodes.end()) {
        common::LogError("can find node in auto moving nodes!");
        return;
    }
    *it = autoMovingNodes.back();
    // The last node has taken the freed place, so the order of the nodes is not kept.
    autoMovingNodes.pop_back();
}

void Scene::AddTrackedNode(SpaceNode* node) {
    if (node->GetScene() != this)
        return;
    // Lists are kept by depth and grown as needed: a node at depth 4 with two lists present makes
    // it five.
    if (node->GetDepth() >= trackedLists.size())
        trackedLists.resize(node->GetDepth() + 1);
    trackedLists[node->GetDepth()].push_back(node);
}

// Searches only the list of the node's present depth, so a node has to be taken off before its
// depth or its scene changes; afterwards it would not be found.
void Scene::RemoveTrackedNode(SpaceNode* node) {
    if (node->GetScene() != this || node->GetDepth() >= trackedLists.size())
        return;
    std::vector<SpaceNode*>& list = trackedLists[node->GetDepth()];
    auto it = std::find(list.begin(), list.end(), node);
    if (it == list.end())
        return;
    *it = list.back();
    list.pop_back();
}

void Scene::StepAutoMovingNode(size_t index, float) {
    // An index past the end does nothing, so a caller may finish a count it took before a node
    // left.
    if (index < autoMovingNodes.size())
        autoMovingNodes[index]->StepMover();
}

// The pass around the steps holds back a Destroy called from inside them. EndScriptPass may then
// delete the scene, so it stays the last statement and no member is read after it.
void Scene::Update() {
    BeginScriptPass();
    UpdateSteps();
    EndScriptPass();
}

void Scene::UpdateSteps() {
    ISpaceNode* camera = activeCamera != nullptr ? activeCamera->GetSpaceNode() : nullptr;
    // Without a camera the bindings, the triggers and the viewer's steps at the end are left out,
    // but managers, music, objects, loading and node changes still go on.
    if (camera == nullptr) {
        common::LogError("No active camera specified!");
    } else {
        UpdateBindings();
        for (SceneTrigger* trigger : triggers)
            trigger->Update();
    }
    // The effect manager tells the listeners of the effects that shut down; the speaker manager picks
    // what sounds at the listener.
    for (auto& [kind, mgr] : objectMgrs)
        mgr->Update();
    music->Update();
    // Runs before the flush, so that node changes made by objects, and by the loading step after
    // them, are settled within the same frame.
    UpdateObjects();
    if (loadMgr != nullptr)
        loadMgr->Update();
    FlushChangedNodes();
    UpdateTrackedNodes();
    if (camera == nullptr)
        return;
    // One reading of the clock serves both blends, so they step to the same moment.
    const double now = ClockNow();
    ambientBlend.Step(now);
    env.fog.color.Step(now);
    // Read after the flush and the tracked nodes, so it has the camera where this frame has put
    // it.
    viewerPosition = camera->GetWorldPosition();
    // Moves entries and renumbers them, so it waits until the walks over both lists are finished.
    CompactLists();
    lodManager.Tick(viewerPosition);
}

void Scene::UpdateObjects() {
    // Shallow depths first. An update may add objects (read the lengths again) or drop them (their
    // entries are cleared, and skipped).
    for (uint32_t depth = 0; depth < updateLists.GetDepthCount(); ++depth) {
        for (size_t i = 0; i < updateLists.GetSlotCount(depth); ++i) {
            if (ISpaceObject* object = updateLists.Get(depth, i))
                object->Update();
        }
    }
}

// Closing the gaps shifts entries, and each node is told its new index; with an old one, a later
// Clear would be pointed at the wrong slot.
void Scene::CompactLists() {
    updateLists.Compact([](ISpaceObject* object, int32_t index) {
        static_cast<SpaceNode*>(object->GetSpaceNode())->SetUpdateListIndex(index);
    });
    changedLists.Compact([](SpaceNode* node, int32_t index) { node->SetChangedListIndex(index); });
}

// Shallow depths go first, so a node higher up is settled before those below it. A node queued
// during the walk at a depth already passed stays in the list for the next flush.
void Scene::FlushChangedNodes() {
    for (uint32_t depth = 0; depth < changedLists.GetDepthCount(); ++depth) {
        // A flush takes its node out of the list; the length is read again each time.
        for (size_t i = 0; i < changedLists.GetSlotCount(depth); ++i) {
            if (SpaceNode* node = changedLists.Get(depth, i))
                node->Flush();
        }
    }
}

void Scene::UpdateTrackedNodes() {
    game::IGame* game = GetWorldServices().game;
    // Without a game the tracks are stepped by zero time and not skipped.
    const float frameTime = game != nullptr ? game->GetFrameTime() : 0.0f;
    for (std::vector<SpaceNode*>& list : trackedLists) {
        for (size_t i = 0; i < list.size();) {
            SpaceNode* node = list[i];
            // May take its node off the list, which moves the last node into slot i. The index
            // goes forward only if the same node is still there, so the moved one does not miss
            // its turn.
            node->UpdateTrack(frameTime);
            if (i < list.size() && list[i] == node)
                ++i;
        }
    }
}

// ---- Loading state and statistics ---------------------------------------------------------------

float Scene::GetProgress() const {
    // A scene without streaming has nothing to wait for and counts as fully loaded.
    if (streaming == nullptr)
        return 1.0f;
    // Each further part takes half of the total. With streaming at 1, terrain at 0.5 and landscape
    // at 0, the result goes from 1 to 0.75 to 0.375.
    float progress = streaming->GetProgress();
    if (terrain != nullptr)
        progress = Blend(progress, terrain->GetProgress());
    if (landscape != nullptr)
        progress = Blend(progress, landscape->GetProgress());
    return progress;
}

// Measures the extent from the chunks that exist, and falls back on the stored bounds when there
// is no streaming or no chunk is found.
void Scene::GetSize(Vector3& max, Vector3& min) const {
    if (streaming == nullptr) {
        max = bounding.max;
        min = bounding.min;
        return;
    }
    // Starts beyond the grid on the wrong side, maxima at -320 and minima at 320, so the first
    // chunk found replaces all four.
    int32_t maxX = kChunkGridMin * 2, maxZ = kChunkGridMin * 2;
    int32_t minX = -kChunkGridMin * 2, minZ = -kChunkGridMin * 2;
    bool any = false;
    // Both ends are included, which makes 320 by 320 lookups a call: too many to repeat each frame
    // without need.
    for (int32_t x = kChunkGridMin; x <= kChunkGridMax; ++x) {
        for (int32_t z = kChunkGridMin; z <= kChunkGridMax; ++z) {
            if (!streaming->HasChunk(x, z))
                continue;
            any = true;
            maxX = std::max(maxX, x);
            maxZ = std::max(maxZ, z);
            minX = std::min(minX, x);
            minZ = std::min(minZ, z);
        }
    }
    if (!any) {
        max = bounding.max;
        min = bounding.min;
        return;
    }
    const float size = streaming->GetChunkSize();
    // A chunk is centred on its index times the size, hence the half added here and taken off
    // below. With size 128 and x chunks -1 to 2, x runs from -192 to 320. Height is not measured
    // and is 0 in both corners.
    max = {(static_cast<float>(maxX) + 0.5f) * size, 0.0f, (static_cast<float>(maxZ) + 0.5f) * size};
    min = {(static_cast<float>(minX) - 0.5f) * size, 0.0f, (static_cast<float>(minZ) - 0.5f) * size};
}

// An estimate from the scene record, streaming, the dependency list and the nodes; what the object
// managers hold is not part of it.
size_t Scene::GetMemorySize() const {
    // A first-level node's own record, beside the child pointers and what hangs under it.
    constexpr size_t kFirstLevelNodeBytes = sizeof(SpaceNode);
    constexpr size_t kChildPointerBytes = 4;
    size_t bytes = sizeof(Scene) + (streaming != nullptr ? streaming->GetMemoryEstimate() : 0) +
                   renderDependencies.size() * sizeof(IRenderDependency*);
    for (int32_t i = 0; i < root->GetChildCount(); ++i) {
        auto* level = static_cast<SpaceNode*>(root->GetChild(i));
        // Other kinds of node directly under the root are left out, together with what hangs below
        // them.
        if (level->GetNodeType() != kSceneNodeType)
            continue;
        bytes += kFirstLevelNodeBytes + kChildPointerBytes * static_cast<size_t>(level->GetChildCount());
        for (int32_t c = 0; c < level->GetChildCount(); ++c)
            bytes += static_cast<SpaceNode*>(level->GetChild(c))->GetMemorySize();
    }
    return bytes;
}

void Scene::PrintStatistics() const {
    // Summed in a pass of its own, because each manager's line below is printed against the total.
    int32_t total = 0;
    for (const auto& [kind, mgr] : objectMgrs)
        total += mgr->GetCount();
    common::LogMessage(kStatisticsLogLevel,
                       "/* Scene statistics begins........................................................ */");
    common::LogMessage(kStatisticsLogLevel, "Total object count: %d", total);
    for (const auto& [kind, mgr] : objectMgrs)
        common::LogMessage(kStatisticsLogLevel, "\t %d object count: %d//%d", static_cast<int32_t>(kind),
                           mgr->GetCount(), total);
    common::LogMessage(kStatisticsLogLevel,
                       "/* Scene statistics ends.......................................................... */");
}

// Builds the collision scene at the first call that asks for it; without build it only reports
// what is there. A failed build leaves null, so a later call with build tries again.
collision::ISceneCol* Scene::GetCollisionScene(bool build) {
    if (build && collisionScene == nullptr) {
        collision::ICollision* system = GetWorldServices().collision;
        if (system == nullptr) {
            common::LogWarning("IColSystem invalid, can't build collision detection for this scene");
        } else if ((collisionScene = system->CreateSceneCol()) != nullptr) {
            // A cast across to another interface: if the collision scene does not offer that one,
            // null is passed on while the scene itself is kept.
            SetCollisionWorld(dynamic_cast<ICollisionWorld*>(collisionScene));
        }
    }
    return collisionScene;
}

// Built on demand like the collision scene, and kept until the destructor releases it.
INavigationObject* Scene::GetNavigationObject(bool build) {
    if (build && navigationObject == nullptr) {
        if (IDetourSystem* detour = GetWorldServices().detour)
            navigationObject = detour->CreateNavigationObject(*this);
        else
            common::LogWarning("IDetourSystem invalid, can't build collision detection for this scene");
    }
    return navigationObject;
}

void Scene::GetCameraClip(float& nearClip, float& farClip) const {
    nearClip = defaultNear;
    farClip = defaultFar;
}

void Scene::SetActive(bool on) {
    // A repeated call stops here, so the speakers and the music hear only of real changes.
    if (on == active)
        return;
    active = on;
    if (speakerMgr != nullptr)
        speakerMgr->SetEnabled(on);
    music->SetSceneActive(on);
}

// Takes the trigger off the list without deleting it. From then on the destructor no longer
// deletes it either, so the caller has to.
void Scene::RemoveTrigger(SceneTrigger* trigger) {
    auto found = std::find(triggers.begin(), triggers.end(), trigger);
    if (found == triggers.end())
        return;
    *found = triggers.back();
    triggers.pop_back();
}

Gizmo* Scene::GetGizmo(uint32_t index) {
    // Every later call, of any scene, answers the first call's slots.
    static const std::array<Gizmo*, 3> kept = [this] {
        for (uint32_t i = 0; i < gizmos.size(); ++i) {
            if (gizmos[i] == nullptr)
                gizmos[i] = Gizmo::Get(i);
        }
        return gizmos;
    }();
    // Indexes 0 to 2 have a slot; anything higher gives null.
    return index < kept.size() ? kept[index] : nullptr;
}

void Scene::SetName(const char* text) {
    // Null keeps the present name.
    if (text != nullptr)
        name = text;
}

}  // namespace zubo::world
