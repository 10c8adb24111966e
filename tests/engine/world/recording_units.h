/*
 * Stands in for the units a world drives, so that tests can check which hooks ran and in what
 * order. The units write to one journal owned by the test, which makes the order between different
 * units visible as well as the order within one. Factories mostly note the request and give back
 * null, while the scene registry serves a single built-in scene whose moving nodes a test can
 * script. RecordingUnits builds the whole set and hands it over as a table of pointers, so both it
 * and the journal must outlive the world using them.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/utils/i_xml_doc.h"
#include "engine/world/interface/i_world_scene.h"
#include "engine/world/interface/i_world_units.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_units.h"

namespace zubo::world::testing {

using Journal = std::vector<std::string>;

// Writes "<name> <hook>" into the journal for every hook of the unit it stands in for; its memory dump
// is an element of its name with a "mem_size" of 1.5.
template <typename Interface>
class Recorded : public Interface {
public:
    // Only a reference to the journal is kept, so the units add to the test's own list.
    Recorded(Journal& journal, std::string name) : journal(journal), name(std::move(name)) {}

    // The hook is journalled even when startResult is false, so a test of a failed start still
    // sees which unit refused and which units were asked before it.
    bool Start() override {
        Note("start");
        return startResult;
    }
    void Step() override { Note("step"); }
    void EndFrame() override { Note("end frame"); }
    void Clear() override { Note("clear"); }
    void ReleaseCaches() override { Note("release caches"); }
    void Shutdown() override { Note("shutdown"); }
    void DumpMemory(utils::IXmlDoc& world) override {
        utils::IXmlDoc* element = world.AddChild(name.c_str());
        const float size = 1.5f;
        // The value is passed by address, hence the named local rather than a literal.
        element->SetAttrFloat("", "mem_size", &size);
        element->Release();
    }

    // The unit's name goes in front: "step" from the unit named EffectCache becomes "EffectCache
    // step".
    void Note(const std::string& what) { journal.push_back(name + " " + what); }

    Journal& journal;
    std::string name;
    bool startResult = true;
};

// For units that are driven through the common hooks alone and need no calls of their own.
class PlainUnit final : public Recorded<IWorldUnit> {
public:
    using Recorded::Recorded;
};

class RenderViewsStandIn final : public Recorded<IRenderViewMgr> {
public:
    using Recorded::Recorded;
    // Returns the list itself, not a copy, so views a test adds later are seen through a reference
    // already taken.
    const std::vector<IRenderDependency*>& GetRenderViews() override { return views; }

    std::vector<IRenderDependency*> views;
};

// A factory of one kind; an entry of an object-list document is journalled with its file.
template <typename Interface>
class RecordedFactory : public Recorded<Interface> {
public:
    RecordedFactory(Journal& journal, std::string name, uint32_t kind)
        : Recorded<Interface>(journal, std::move(name)), kind(kind) {}
    uint32_t GetType() override { return kind; }
    bool LoadUnder(SpaceNode& node, const char* path, utils::IXmlDoc&) override {
        this->Note(std::string("load ") + path + " under " + node.GetName());
        return true;
    }
    uint32_t kind;
};

class ModelFactoryStandIn final : public RecordedFactory<IModelFactory> {
public:
    // The name is what the journal shows, and the kind is what GetType answers.
    explicit ModelFactoryStandIn(Journal& journal) : RecordedFactory(journal, "ModelFactory", kObjectKindModel) {}
    void SetGpuSkinning(bool on) override { gpuSkinning = on; }
    void SetUpdateNormal(bool on) override { updateNormal = on; }
    IModel* CreateModel(const char* path, uint32_t) override {
        Note(std::string("create model '") + path + "'");
        // The request is journalled before the test's function runs, so anything that function
        // journals comes after it.
        return pathModel(path);
    }

    // The two switches are stored without a journal entry; a test reads them here. They start at
    // opposite values, so turning skinning on or normal updates off shows as a change.
    bool gpuSkinning = false;
    bool updateNormal = true;
    // A test replaces this to hand out models by path. The default gives null for every path; an
    // empty std::function would throw when called.
    std::function<IModel*(const std::string&)> pathModel = [](const std::string&) { return nullptr; };
};

class SfxFactoryStandIn final : public RecordedFactory<ISfxFactory> {
public:
    explicit SfxFactoryStandIn(Journal& journal) : RecordedFactory(journal, "SfxMgr", kObjectKindEffect) {}
    // Both ways of getting an effect give null, and neither is journalled, so these calls leave no
    // trace in the journal.
    ISfxBase* CreateSfx(const char*, uint32_t) override { return nullptr; }
    ISfxBase* TakeCachedSfx(const char*) override { return nullptr; }
    void CacheSfx(ISfxBase*) override {}
    bool ResetEffectState() override { return true; }
};

class CameraFactoryStandIn final : public RecordedFactory<IObjectFactory> {
public:
    explicit CameraFactoryStandIn(Journal& journal) : RecordedFactory(journal, "CameraFactory", kObjectKindCamera) {}
};

class LightFactoryStandIn final : public RecordedFactory<ILightFactory> {
public:
    explicit LightFactoryStandIn(Journal& journal) : RecordedFactory(journal, "LightFactory", kObjectKindLight) {}
    Light* CreateLight(int32_t) override { return nullptr; }
    Light* LoadFromXml(SpaceNode* parent, utils::IXmlDoc& light, bool staticLight) override {
        std::string lightName;
        light.GetAttrString("", "Name", &lightName, "");
        // A light named "Sun" loaded as static with no parent reads "LightFactory light Sun under
        // nothing static". An element without a Name leaves the name empty.
        Note("light " + lightName + " under " + (parent != nullptr ? parent->GetName() : "nothing") +
             (staticLight ? " static" : ""));
        return nullptr;
    }
};

class EffectDataStandIn final : public Recorded<IEffectDataMgr> {
public:
    explicit EffectDataStandIn(Journal& journal) : Recorded(journal, "EffectDataMgr") {}
    // The switch is not stored; the journal entry is its only trace.
    void SetAtlasReplacement(bool on) override { Note(on ? "atlas replacement on" : "atlas replacement off"); }
    void LoadAtlas(const char* path) override { Note(std::string("atlas '") + path + "'"); }
};

class MeshDataStandIn final : public Recorded<IMeshDataMgr> {
public:
    explicit MeshDataStandIn(Journal& journal) : Recorded(journal, "MeshDataMgr") {}
    void ReadGimTypeConfig(const char* path) override { Note(std::string("gim types ") + path); }
};

class SkelAnimsStandIn final : public Recorded<ISkelAnimsDataMgr> {
public:
    explicit SkelAnimsStandIn(Journal& journal) : Recorded(journal, "SkelAnimsDataMgr") {}
    void DumpFileStatistics(const char* path, utils::IXmlDoc&) override { Note(std::string("statistics ") + path); }
    // A fixed size, so totals built from it can be predicted.
    int64_t GetMemorySize() override { return 4096; }
};

class TrackFactoryStandIn final : public Recorded<ITrackFactory> {
public:
    explicit TrackFactoryStandIn(Journal& journal) : Recorded(journal, "TrackFactory") {}
    TrackData* LoadTrack(uint32_t id) override {
        // Loading by number and by name write the same form: id 7 and the name "7" both read
        // "TrackFactory track 7".
        Note("track " + std::to_string(id));
        return nullptr;
    }
    TrackData* LoadTrack(const char* name) override {
        Note(std::string("track ") + name);
        return nullptr;
    }
    ITrack* CreateTrack(const char* path) override {
        Note(std::string("track instance ") + path);
        return nullptr;
    }
    ITrack* CreateTrackOfKind(uint32_t type) override {
        // Like the other ways to get a track, this notes the request and gives null.
        Note("track of kind " + std::to_string(type));
        return nullptr;
    }
};

// A scene whose self-moving nodes are numbers; stepping node n runs its action, which may change the
// list the way a node's mover does.
class RecordingScene final : public IWorldScene {
public:
    explicit RecordingScene(Journal& journal) : journal(journal) {}

    void StopSounds() override {}
    void RenderCustomStep(uint8_t, const SceneViewport&, int32_t, float) override {}
    // Asks the list each time, so a count taken before a step may be too high once an action has
    // removed a node.
    size_t GetAutoMovingNodeCount() override { return moving.size(); }
    void StepAutoMovingNode(size_t index, float) override {
        // The node is copied out first because its action may change the list. The index is not
        // checked and must be below the current count.
        const int node = moving[index];
        journal.push_back("scene step node " + std::to_string(node));
        // A node without an action is only journalled. An action may remove nodes from the moving
        // list, but must not erase its own entry in actions, since that would destroy the function
        // while it runs.
        if (auto action = actions.find(node); action != actions.end())
            action->second(*this);
    }
    void Update() override { journal.push_back("scene update"); }
    void SetRenderQuality(int32_t quality) override { journal.push_back("scene quality " + std::to_string(quality)); }
    void UpdateVegetationHitters() override { journal.push_back("scene vegetation hitters"); }
    void Render(int32_t a, int32_t b, int32_t c, float scale) override {
        // The scale has six decimals: 0, 1, 2 and a scale of 1 read "scene render 0 1 2 1.000000".
        journal.push_back("scene render " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) +
                          " " + std::to_string(scale));
    }
    void SetVegetationSwitch(bool on) override { vegetation = on; }
    bool GetVegetationSwitch() override { return vegetation; }
    void DumpManagerStatistics(utils::IXmlDoc&) override { journal.push_back("scene statistics"); }
    void* GetScriptObject() override { return scriptObject; }
    void SetScriptObject(void* object) override { scriptObject = object; }

    // Takes the node off the list, the last entry taking its place.
    void RemoveMoving(int node) {
        for (size_t i = 0; i < moving.size(); ++i) {
            if (moving[i] == node) {
                // With nodes 1, 2, 3, removing 1 leaves 3, 2. Node 3 now sits at index 0, so a
                // loop that has just stepped index 0 and goes on to 1 would miss it. Removing the
                // last entry copies it onto itself before the pop. An unknown node changes
                // nothing, and of duplicates only the first goes.
                moving[i] = moving.back();
                moving.pop_back();
                return;
            }
        }
    }

    Journal& journal;
    std::vector<int> moving;
    // Keyed by node number, not by place in the list, so an action stays with its node when
    // removal moves it.
    std::map<int, std::function<void(RecordingScene&)>> actions;
    bool vegetation = false;
    void* scriptObject = nullptr;
};

class SceneRegistryStandIn final : public Recorded<ISceneRegistry> {
public:
    // The scene shares the registry's journal, but its entries begin with "scene" and the
    // registry's with "SceneMgr".
    explicit SceneRegistryStandIn(Journal& journal) : Recorded(journal, "SceneMgr"), scene(journal) {}
    // The arguments are ignored and the same scene comes back each time, so state left by one use
    // is still there in the next. Creating it does not make it current.
    IWorldScene* CreateScene(float, float, float, int32_t) override { return &scene; }
    bool SetCurrentScene(IWorldScene* next) override {
        // Takes null too, which leaves no current scene; the scene passed in is not owned.
        current = next;
        return true;
    }
    IWorldScene* GetCurrentScene() override { return current; }
    // Knows its own scene by address only, so any other handle, null included, gives null.
    IWorldScene* Find(IScene* handle) override { return handle == &scene ? &scene : nullptr; }
    int32_t GetSceneCount() override { return 1; }
    IWorldController* GetWorldController() override { return nullptr; }
    void DumpSceneFileStatistics(const char* path, utils::IXmlDoc&) override {
        Note(std::string("statistics ") + path);
    }

    RecordingScene scene;
    IWorldScene* current = nullptr;
};

// Every unit the world drives, recording into one journal.
struct RecordingUnits {
    explicit RecordingUnits(Journal& journal)
        : models(journal),
          effects(journal),
          cameras(journal),
          lights(journal),
          scenes(journal),
          trackFactory(journal),
          trackData(journal, "TrackDataMgr"),
          effectData(journal),
          effectCache(journal, "EffectCache"),
          particleRendering(journal, "ParticleRenderService"),
          effectService(journal, "EffectService"),
          gpuParticles(journal, "GpuParticleBuffers"),
          meshData(journal),
          meshVertexData(journal, "MeshVertexDataMgr"),
          skelAnims(journal),
          animLoader(journal, "BackgroundAnimLoader"),
          animationCache(journal, "AnimationCache"),
          updateRegistry(journal, "UpdateRegistry"),
          renderViews(journal, "RenderViewMgr"),
          lines(journal, "LineUnit"),
          simUi(journal, "SimUiUnit"),
          simUiFactory(journal, "SimUiFactory"),
          textObjects(journal, "TextObjectFactory"),
          vegetationHitters(journal, "VegetationHitters") {}

    // Fills a table with the addresses of the members below; nothing is allocated, and a second
    // call gives the same addresses. This object must stay where it is while the table is in use.
    // A unit added to the struct must also be set here, or the world is not handed it.
    WorldUnits Units() {
        WorldUnits units;
        units.modelFactory = &models;
        units.effectFactory = &effects;
        units.cameraFactory = &cameras;
        units.lightFactory = &lights;
        units.scenes = &scenes;
        units.trackFactory = &trackFactory;
        units.trackDataMgr = &trackData;
        units.effectDataMgr = &effectData;
        units.effectCache = &effectCache;
        units.particleRenderService = &particleRendering;
        units.effectService = &effectService;
        units.gpuParticleBuffers = &gpuParticles;
        units.meshDataMgr = &meshData;
        units.meshVertexDataMgr = &meshVertexData;
        units.skelAnimsDataMgr = &skelAnims;
        units.backgroundAnimLoader = &animLoader;
        units.animationCache = &animationCache;
        units.updateRegistry = &updateRegistry;
        units.renderViews = &renderViews;
        units.lineUnit = &lines;
        units.simUiUnit = &simUi;
        units.simUiFactory = &simUiFactory;
        units.textObjectFactory = &textObjects;
        units.vegetationHitters = &vegetationHitters;
        return units;
    }

    ModelFactoryStandIn models;
    SfxFactoryStandIn effects;
    CameraFactoryStandIn cameras;
    LightFactoryStandIn lights;
    SceneRegistryStandIn scenes;
    TrackFactoryStandIn trackFactory;
    PlainUnit trackData;
    EffectDataStandIn effectData;
    PlainUnit effectCache;
    PlainUnit particleRendering;
    PlainUnit effectService;
    PlainUnit gpuParticles;
    MeshDataStandIn meshData;
    PlainUnit meshVertexData;
    SkelAnimsStandIn skelAnims;
    PlainUnit animLoader;
    PlainUnit animationCache;
    PlainUnit updateRegistry;
    RenderViewsStandIn renderViews;
    PlainUnit lines;
    PlainUnit simUi;
    PlainUnit simUiFactory;
    PlainUnit textObjects;
    PlainUnit vegetationHitters;
};

}  // namespace zubo::world::testing
