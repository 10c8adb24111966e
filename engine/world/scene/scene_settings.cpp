// The scene-wide settings scripts and other subsystems change: listener and terrain, shader macros,
// fog, weather, light-map colours, render quality, attributes, streaming ranges and scene files.
#include <algorithm>
#include <cstring>

#include "engine/render/light_probe_grid.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/i_streaming_unit.h"
#include "engine/world/space/i_terrain_module.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_load_mgr.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

// Within its field: a name or value that fills all 32 bytes has no terminator.
size_t FieldLength(const char* field) { return strnlen(field, SceneMacro::kFieldSize); }

// Bytes after a terminator do not count, so two fields holding the same name with different
// leftovers match. The lengths are compared first, which keeps memcmp within both fields.
bool SameField(const char* a, const char* b) {
    const size_t length = FieldLength(a);
    return length == FieldLength(b) && std::memcmp(a, b, length) == 0;
}

// Hands the macros to every object of one kind.
template <typename Object, typename Apply>
class MacroQuery final : public IObjectQuery {
public:
    explicit MacroQuery(Apply apply) : apply(apply) {}
    bool Test(ISpaceObject* object) override {
        // Objects of another kind under the same manager fail the cast and are skipped.
        if (auto* typed = dynamic_cast<Object*>(object))
            apply(*typed);
        return true;
    }

private:
    Apply apply;
};

template <typename Object, typename Apply>
void ForEachOfKind(IObjectMgr* mgr, Apply apply) {
    if (mgr == nullptr)
        return;
    // The query and the callable it holds live on this stack frame, so the manager may use them
    // only while ForEach runs.
    MacroQuery<Object, Apply> query(apply);
    mgr->ForEach(query, nullptr);
}

}  // namespace

// Null clears the listener, and setting the one already held succeeds. To change to another, clear
// first.
bool Scene::SetLoadingListener(IListener* object) {
    if (object != nullptr && loadingListener != nullptr && object != loadingListener) {
        common::LogError("You can have one listener in a scene only!");
        return false;
    }
    loadingListener = object;
    return true;
}

void Scene::NotifyStreamedContent(bool added) {
    if (loadingListener == nullptr)
        return;
    if (added)
        loadingListener->OnStreamedContentAdded();
    else
        loadingListener->OnStreamedContentRemoved();
}

// Stricter than SetLoadingListener: while a listener is held any non-null object is refused, even
// the same one, so null has to come first.
bool Scene::SetListener(ISpaceObject* object) {
    if (object != nullptr && listener != nullptr) {
        common::LogError("You can have one listener in a scene only!");
        return false;
    }
    listener = object;
    return true;
}

// The parameter hides the member of the same name, hence this->terrain for the loading unit and
// sceneTerrain for the terrain in use.
bool Scene::SetTerrain(ISceneTerrain* terrain) {
    if (terrain != nullptr && sceneTerrain != nullptr && terrain != sceneTerrain) {
        common::LogError("Scene already has terrain in it!");
        return false;
    }
    // A terrain that goes is no loading unit of the scene any more.
    if (terrain == nullptr && sceneTerrain != nullptr && this->terrain == sceneTerrain)
        this->terrain = nullptr;
    // Assigned last because the test above compares against the outgoing terrain.
    sceneTerrain = terrain;
    return true;
}

// Merges the records into the held macros by name, then hands the whole set, not just the new
// records, to models, effects and the terrain. Held A=1, B=2 with records B=3, C=4 gives A=1, B=3,
// C=4 and a count of 3. A name repeated within the records ends with its last value, since
// appended records are searched too.
void Scene::SetSceneMacros(const SceneMacro* records, uint32_t count) {
    if (records == nullptr || count == 0)
        return;
    for (uint32_t i = 0; i < count; ++i) {
        const SceneMacro& record = records[i];
        auto same = std::find_if(sceneMacros.begin(), sceneMacros.end(),
                                 [&record](const SceneMacro& held) { return SameField(held.name, record.name); });
        if (same != sceneMacros.end()) {
            // Copies the full field rather than a string, because a value may fill it without a
            // terminator.
            std::memcpy(same->value, record.value, SceneMacro::kFieldSize);
            continue;
        }
        sceneMacros.push_back(record);
    }
    const auto held = static_cast<uint32_t>(sceneMacros.size());
    // Receivers get a pointer into sceneMacros, which a later append can move. The walk therefore
    // comes after the merge is complete.
    ForEachOfKind<Model>(GetObjectMgr(kModelObject), [this, held](Model& model) {
        model.ApplySceneMacros(sceneMacros.data(), static_cast<int32_t>(held));
    });
    ForEachOfKind<SfxBase>(GetObjectMgr(kEffectObject),
                           [this, held](SfxBase& effect) { effect.OnSceneMacros(sceneMacros.data(), held); });
    if (sceneTerrain != nullptr)
        sceneTerrain->ApplySceneMacros(sceneMacros.data(), held);
}

// Reads the block, changes it and writes it back, so fields not assigned here, such as skyFog,
// return as they were read. The array order differs from the field order: f[3] is the height, f[4]
// custom1 and f[5] the shader density.
void Scene::SetFog(int32_t mode, uint32_t color, const std::array<float, 12>& f) {
    FogInfo fog;
    GetFogBlock(fog);
    fog.type = mode;
    fog.SetColor(color);
    fog.density = f[2];
    fog.shaderDensity = f[5];
    fog.startLead = 0.0f;
    fog.startControl = -1.0f;
    fog.starts.fill(f[0]);
    fog.end = f[1];
    fog.heightLead = 0.0f;
    fog.heightControl = -1.0f;
    fog.heights.fill(f[3]);
    fog.custom1 = f[4];
    fog.custom2 = f[6];
    fog.custom3 = f[7];
    fog.custom4 = f[8];
    fog.exponent = f[9];
    fog.maxValue = f[10];
    fog.lastValue = f[11];
    SetFogBlock(fog);
}

void Scene::SetSkyFog(float a, float b, float c, float d) {
    FogInfo fog;
    GetFogBlock(fog);
    // The middle two arguments change places: 1, 2, 3, 4 is stored as 1, 3, 2, 4.
    fog.skyFog = {a, c, b, d};
    SetFogBlock(fog);
}

void Scene::SetFogShaderDensity(float density) {
    FogInfo fog;
    GetFogBlock(fog);
    fog.shaderDensity = density;
    SetFogBlock(fog);
}

void Scene::SetFogEnd(float end) {
    FogInfo fog;
    GetFogBlock(fog);
    fog.end = end;
    SetFogBlock(fog);
}

void Scene::SetFogStart(float start) {
    FogInfo fog;
    GetFogBlock(fog);
    // The start is held as a lead, a control and a set of values, so it goes through SetStart
    // instead of a plain assignment.
    fog.SetStart(start);
    SetFogBlock(fog);
}

void Scene::SetWeatherInfo(int32_t index, float value) {
    // Other indices are ignored. The test precedes the cast, which would turn -1 into a huge
    // index.
    if (index == 0 || index == 1)
        weatherInfo[static_cast<size_t>(index)] = value;
}

void Scene::SetLightmapColor(LightmapColor which, uint32_t argb) {
    // The enumerator is the array index, so the order of LightmapColor and of lightmapColors must
    // agree.
    lightmapColors[static_cast<size_t>(which)].Set(argb);
}

// The value is kept even without a terrain, whereas SetTerrainVisible has no effect then and
// stores nothing.
void Scene::SetRenderQuality(int32_t quality) {
    renderQuality = quality;
    if (sceneTerrain != nullptr)
        sceneTerrain->SetRenderQuality(quality);
}

void Scene::SetTerrainVisible(bool on) {
    if (sceneTerrain != nullptr)
        sceneTerrain->SetVisible(on);
}

void Scene::SetSceneAttribute(const char* key, const char* value) {
    if (key != nullptr && value != nullptr)
        sceneAttributes[key] = value;
}

// Null means an unknown or null key; an attribute stored as empty gives an empty string instead.
// The pointer belongs to the map's string and holds only until that attribute is set again.
const char* Scene::GetSceneAttribute(const char* key) const {
    auto found = key != nullptr ? sceneAttributes.find(key) : sceneAttributes.end();
    return found != sceneAttributes.end() ? found->second.c_str() : nullptr;
}

// Moves the root's direct children only. The cast relies on each of them being a SpaceNode.
void Scene::TranslateAll(const Vector3& offset) {
    for (int32_t i = 0; i < root->GetChildCount(); ++i) {
        auto* child = static_cast<SpaceNode*>(root->GetChild(i));
        child->SetPosition(child->GetPosition() + offset);
    }
}

// Streaming drops the file first, then at most one scene node loaded from it is released from
// under the root.
void Scene::Unload(int32_t fileId) {
    // Rejected before the unsigned comparison below, where -1 would become 4294967295.
    if (fileId < 0) {
        common::LogError("Scene::Unload() failed!, invalid scene file id %d", fileId);
        return;
    }
    if (streaming != nullptr)
        streaming->Unload(fileId);
    for (int32_t i = 0; i < root->GetChildCount(); ++i) {
        auto* child = static_cast<SpaceNode*>(root->GetChild(i));
        // The scene's own nodes carry file id 0 too, as the first file does: they are never unloaded.
        if (child == defaultNode || child == preloadNode || child->GetNodeType() != kSceneNodeType ||
            child->GetSceneFileId() != static_cast<uint32_t>(fileId))
            continue;
        // A streamed node carries file id 0 as well: it is the load manager's, which keeps it in its tables.
        if (loadMgr != nullptr && loadMgr->FindNodeByName(child->GetName()) == child)
            continue;
        child->Release();
        // Leaving at once matters: child is not to be touched after Release, and the child list
        // being indexed may have changed.
        break;
    }
    CompactLists();
}

void Scene::SetGpuParticlePositions(const float* values, size_t count) {
    // Count is in floats, not positions. Extra values are dropped, and a shorter input leaves the
    // tail of the array unchanged.
    if (values != nullptr)
        std::copy_n(values, std::min(count, gpuParticlePositions.size()), gpuParticlePositions.begin());
}

void Scene::SetSkyBoxOffset(const Vector3& offset) {
    if (ISkyBase* sky = GetSkyBox())
        sky->SetOffset(offset);
}

void Scene::SetSkyBoxFogRange(float range) {
    if (ISkyBase* sky = GetSkyBox())
        sky->SetFogRange(range);
}

// Without streaming the position is dropped, not remembered, so it must be sent again once
// streaming exists; the two range setters below behave alike.
void Scene::SetViewerPosition(float x, float y) {
    if (streaming != nullptr)
        streaming->SetViewerPosition(x, y);
}

void Scene::SetViewRange(int32_t index, float range) {
    if (streaming != nullptr)
        streaming->SetViewRange(index, range);
}

void Scene::SetTerrainRange(int32_t index, float range) {
    if (streaming != nullptr)
        streaming->SetTerrainRange(index, range);
}

render::ProbeLighting Scene::GetLightProbes(const Vector3& point) {
    // Starts as the neutral lighting, so that is the answer wherever Sample writes nothing.
    render::ProbeLighting sample = render::LightProbeGrid::Neutral();
    render::LightProbeSystem::Instance().Sample({point.x, point.y, point.z}, &sample, GetProbeSetName());
    return sample;
}

}  // namespace zubo::world
