/*
 * Provides the scene, the host model and the effect kinds that effect tests run against, with a
 * stage that puts them together. The scene and the model answer engine queries from public fields
 * that a test sets, and keep some of the calls they receive for later checks. The stage registers
 * the test kinds, parses a description text into group data, builds a group on a node and places
 * that node under the scene's root. The kinds go into a registry outside the stage, so the stage's
 * lifetime also decides which creators are in force.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/utils/hashing.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/sfx/sfx_base_data.h"
#include "engine/world/sfx/sfx_kind_table.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_kind_registry.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/node_test_support.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"

namespace zubo::world::testing {

// A scene with a camera, a level-of-detail group, shader macros, an effect manager's queue and the
// vegetation a test gives it.
class RecordingSfxScene final : public RecordingNodeScene, public ISfxSceneServices {
public:
    explicit RecordingSfxScene(Journal& journal) : RecordingNodeScene(journal) {}

    ISfxSceneServices* GetSfxSceneServices() override {
        // Counted so that a test can check how often the services are looked up.
        ++serviceLookups;
        return this;
    }
    bool GetCameraPosition(Vector3& out) override {
        // The output is written even when there is no camera; only the return value tells the
        // caller whether to use it.
        out = camera;
        return hasCamera;
    }
    bool GetCameraRotation(math3d::Matrix3& out) override {
        out = cameraRotation;
        return hasCamera;
    }
    // Needs both the camera and a controller set by the test; otherwise the answer is null.
    CameraShakeController* GetCameraShakes() override { return hasCamera ? shakes : nullptr; }
    bool AddToLodGroup(SfxBase* effect) override {
        // A refusal leaves the set untouched, so a test can see that the effect never entered the
        // group.
        if (refuseLod)
            return false;
        lod.insert(effect);
        return true;
    }
    void RemoveFromLodGroup(SfxBase* effect) override { lod.erase(effect); }
    // The pointer is valid only until the vector changes, so a test should fill the macros before
    // effects read them. It must be read together with the count, which is 0 for an empty list.
    const SceneMacro* GetSceneMacros() override { return macros.data(); }
    uint32_t GetSceneMacroCount() override { return static_cast<uint32_t>(macros.size()); }
    int32_t GetFogType() override { return fogType; }
    void QueueShutdownNotice(SfxBase* effect) override { notices.push_back(effect); }
    bool IsObjectDisplayOn() override { return objectDisplay; }
    IVegHitterHost* GetVegHitterHost() override { return vegetation; }
    ILight* CreateLight(int32_t kind) override { return lightMaker ? lightMaker(kind) : nullptr; }
    IWorldRayQuery* GetGroundQuery() override { return ground; }

    bool hasCamera = true;
    IWorldRayQuery* ground = nullptr;
    int serviceLookups = 0;
    Vector3 camera;
    math3d::Matrix3 cameraRotation;
    IVegHitterHost* vegetation = nullptr;
    CameraShakeController* shakes = nullptr;
    // While this is empty, CreateLight returns null, which lets a test run an effect without
    // lights.
    std::function<ILight*(int32_t)> lightMaker;
    bool refuseLod = false;
    // Holds plain pointers that are not owned here. Adding an effect twice keeps one entry, and
    // iteration follows addresses, not the order of adding.
    std::set<SfxBase*> lod;
    std::vector<SceneMacro> macros;
    std::vector<SfxBase*> notices;
    bool objectDisplay = true;
    int32_t fogType = 1;
};

// A model with named sockets and bones, its hidden, script and first-person flags, its node's flags and
// the animation rates it was given.
class RecordingHostModel final : public VisibleObject<IVisibleObject>, public ISfxHostModel {
public:
    int32_t GetType() const override { return kModelObject; }
    // The result is a position in the list, so it stays right only while the test does not reorder
    // or remove sockets.
    int32_t FindSocket(const char* name) override { return IndexOf(sockets, name); }
    int32_t FindBone(const char* name) override { return IndexOf(bones, name); }
    bool GetSocketWorldMatrix(int32_t socket, Matrix& out) override { return MatrixAt(sockets, socket, out); }
    bool GetBoneWorldMatrix(int32_t bone, Matrix& out) override { return MatrixAt(bones, bone, out); }
    bool IsHidden() override { return hidden; }
    bool IsScriptFlagged() override { return scriptFlag; }
    bool IsFirstPerson() const override { return firstPersonModel; }
    // A model that is not attached to a node reports 0.
    int32_t GetSceneFlag() override { return GetSpaceNode() != nullptr ? GetSpaceNode()->GetSceneFlag() : 0; }
    void SetAnimRate(float rate, uint16_t animation, int32_t kind) override {
        animRates.push_back({rate, animation, kind});
    }

    struct AnimRate {
        float rate;
        uint16_t animation;
        int32_t kind;
    };
    std::vector<AnimRate> animRates;
    bool firstPersonModel = false;
    std::vector<std::pair<std::string, Matrix>> sockets;
    std::vector<std::pair<std::string, Matrix>> bones;
    bool hidden = false;
    bool scriptFlag = false;

private:
    // Linear search in which the first of several equal names wins; -1 means not found. The name
    // must not be null, as it is compared with a std::string.
    static int32_t IndexOf(const std::vector<std::pair<std::string, Matrix>>& list, const char* name) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].first == name)
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    static bool MatrixAt(const std::vector<std::pair<std::string, Matrix>>& list, int32_t index, Matrix& out) {
        // The negative test comes first because -1, the answer for an unknown name, would become a
        // huge index once cast. On failure the output is left alone.
        if (index < 0 || static_cast<size_t>(index) >= list.size())
            return false;
        out = list[static_cast<size_t>(index)].second;
        return true;
    }
};

// Description and effect kinds for the tests: "Lingering" (kind 6) closes through shutting down unless
// told to stop directly, "Failing" (kind 4) refuses its description, and speed members (kind 16) run
// without a node.
class LingeringFx final : public SfxBase {
public:
    LingeringFx() : SfxBase(6) { gracefulStop = true; }
};

class FailingFx final : public SfxBase {
public:
    FailingFx() : SfxBase(4) {}
    bool InitFromData(const SfxBaseData*, uint32_t) override { return false; }
};

class SpeedFx final : public SfxBase {
public:
    SpeedFx() : SfxBase(16) {}
};

// The template argument becomes the kind code of the description, and that code has to match the
// one under which the effect's creator is registered.
template <int32_t Code>
class KindData final : public SfxBaseData {
public:
    KindData() : SfxBaseData(Code) {}
};

class TestKinds {
public:
    // Two steps lead from text to effect: the hash of a type name selects the description, and its
    // code selects the effect. "Lingering" gives KindData<6>, and code 6 creates LingeringFx. Kind
    // 16 gets only an effect creator here, without a description name. The casts make each lambda
    // return the base pointer.
    TestKinds() {
        RegisterSfxDataKind(common::HashString("Lingering"), [] { return static_cast<SfxBaseData*>(new KindData<6>); });
        RegisterSfxDataKind(common::HashString("Failing"), [] { return static_cast<SfxBaseData*>(new KindData<4>); });
        RegisterSfxKind(6, [] { return static_cast<SfxBase*>(new LingeringFx); });
        RegisterSfxKind(4, [] { return static_cast<SfxBase*>(new FailingFx); });
        RegisterSfxKind(16, [] { return static_cast<SfxBase*>(new SpeedFx); });
    }
    ~TestKinds() {
        // The two test names have no creator to go back to, so they are cleared with null, while
        // the replaced effect codes are registered afresh below.
        RegisterSfxDataKind(common::HashString("Lingering"), nullptr);
        RegisterSfxDataKind(common::HashString("Failing"), nullptr);
        // The program's kinds come back, the sprite (6) and the speed rate (16) among them.
        RegisterSfxCreators();
    }
    // A copy would undo the registrations in its destructor while the first object still relied on
    // them.
    TestKinds(const TestKinds&) = delete;
    TestKinds& operator=(const TestKinds&) = delete;
};

// An effect file's group on its node under a recording scene's root, made from a description text.
class SfxStage {
public:
    SfxStage() : root(scene) {}
    // The body of a destructor runs before the members are destroyed, so the node is released
    // while the scene, the root and the registered kinds still exist. The pointer is null if Build
    // never ran or its text did not parse.
    ~SfxStage() {
        if (groupNode != nullptr)
            groupNode->Release();
    }
    SfxStage(const SfxStage&) = delete;
    SfxStage& operator=(const SfxStage&) = delete;

    // InitFromFile's answer; the group's node enters the scene when asked.
    bool Build(const char* text, uint32_t flags = 0, bool enter = true) {
        utils::XmlDocHandle doc;
        if (!doc.LoadBuffer(text, std::char_traits<char>::length(text)))
            return false;
        // The data is a member, not a local, so it outlives this call along with the group made
        // from it. The parsed document ends with the call.
        data.ReadNode(doc.Get());
        group = FxGroup::Create();
        groupNode = SpaceNode::Create("fx");
        groupNode->AttachObject(group);
        group->SetFileName("fx/test.sfx");
        // The answer is kept, not acted on at once: a group that fails to initialise still has its
        // node and can still enter the scene, so tests can examine it.
        const bool made = group->InitFromFile(nullptr, &data, flags, false);
        if (enter)
            Enter();
        return made;
    }
    // Needs the node made by Build, so call it afterwards, when Build was told not to enter.
    void Enter() { root->AddChild(groupNode, false); }
    // Dereferences the member directly, so the group must exist and the index must name one of its
    // effects.
    SfxBase& Member(uint32_t index) { return *group->GetSubFx(index); }

    // The order of declaration matters: the scene is constructed from the journal and the root
    // from the scene. Destruction runs backwards, so the group data goes before the kinds are
    // unregistered.
    Journal journal;
    RecordingSfxScene scene{journal};
    SceneRootStandIn root;
    RecordingSfxSettings settings;
    TestKinds kinds;
    FxGroupData data;
    SpaceNode* groupNode = nullptr;
    FxGroup* group = nullptr;
};

}  // namespace zubo::world::testing
