/*
 * Gives model tests their fixture, their scene double and their expected numbers. A test deriving
 * from the fixture makes models and mesh data by fixture path through the two engine singletons,
 * which are emptied after each test. To watch a model meet its scene, a test fills the scene
 * double's public fields with answers, then reads the shared journal for the calls in order. The
 * physics listener works the same way through its box and its counter.
 */
#pragma once

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/world/space/i_model_scene_services.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/scene_macro.h"
#include "tests/engine/world/node_test_support.h"
#include "tests/support/res_folder_files.h"

namespace zubo::world::testing {

// A physics listener the model switches on and off; it answers the box it holds and counts the asks.
class RecordingPhysicsListener final : public ISpaceObject::IPhysicsListener {
public:
    // Deletes the object itself, so a listener must come from new and its counter must be read
    // before this call.
    void Release() override { delete this; }
    void OnEnterScene(INodeScene*) override {}
    void OnLeaveScene(INodeScene*) override {}
    void SetEnabled(bool on) override { enabled = on; }
    bool IsEnabled() const override { return enabled; }
    void GetBoundingBox(math3d::BoundingBox& out) const override {
        ++asked;
        out = box;
    }

    bool enabled = false;
    math3d::BoundingBox box;
    // Mutable because the const box query counts itself here.
    mutable int asked = 0;
};

// An array tests/fixtures/meshes/make_model_fixtures.py wrote with numpy at build time.
template <typename T>
std::vector<T> ReadModelExpectation(const std::string& name) {
    // Opened as binary so that no platform translates line ends inside the numbers. A file that
    // cannot be opened reads as no bytes and gives an empty vector, not an error.
    std::ifstream in(std::string(ZUBO_MODEL_FIXTURES) + "/" + name, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // The division drops a trailing partial element: 10 bytes read as 4-byte floats give 2 values,
    // and only 8 bytes are copied. T must be trivially copyable.
    std::vector<T> values(bytes.size() / sizeof(T));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
    return values;
}

// The model fixtures behind the resource file system; every model and mesh data made goes at the end.
class ModelTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Models go before the mesh data they are built on. Both managers outlive the test, so
        // anything left in them would be seen by the next one.
        ModelFactory::Instance().Clear();
        MeshDataMgr::Instance().ClearAll();
    }

    Model* Create(const char* path) { return ModelFactory::Instance().CreateModelFromFile(path, false); }
    // Loaded now, with a reference for the test.
    MeshData* Load(const char* path) { return MeshDataMgr::Instance().LoadMeshData(path, true); }

    zubo::testing::ResFolderFiles files{ZUBO_MODEL_FIXTURES};
};

// A scene that notes what models entering and leaving ask of it.
class ModelServicesScene final : public RecordingNodeScene, public IModelSceneServices {
public:
    explicit ModelServicesScene(Journal& journal) : RecordingNodeScene(journal) {}

    // The scene is its own services object, so the calls below land in the same journal as the
    // node calls of the base class.
    IModelSceneServices* GetModelSceneServices() override { return this; }
    void AddLodModel(IModelBase* model) override { journal.push_back("lod add " + model->GetName()); }
    void RemoveLodModel(IModelBase* model) override { journal.push_back("lod remove " + model->GetName()); }
    void AddPhysicsObject(IModelBase* model) override { journal.push_back("physics add " + model->GetName()); }
    void RemovePhysicsObject(IModelBase* model) override { journal.push_back("physics remove " + model->GetName()); }
    // The name is only noted; the answer is whatever the test put in shared, null by default. A
    // null name is not allowed, as it is made into a string.
    ISharedSceneObject* FindSharedObject(const char* name) override {
        journal.push_back(std::string("find shared ") + name);
        return shared;
    }
    int32_t FindOccludeId(const IModelBase* model) override {
        journal.push_back("occlude id " + model->GetName());
        return occludeId;
    }
    ModelSceneSettings GetModelSceneSettings() override { return settings; }
    // Null goes with a count of 0. Otherwise the pointer reaches into the vector, so changing
    // macros invalidates it.
    const SceneMacro* GetSceneMacros() override { return macros.empty() ? nullptr : macros.data(); }
    uint32_t GetSceneMacroCount() override { return static_cast<uint32_t>(macros.size()); }
    render::ProbeLighting GetLightProbes(const Vector3&) override { return probes; }

    ISharedSceneObject* shared = nullptr;
    int32_t occludeId = -1;
    ModelSceneSettings settings;
    std::vector<SceneMacro> macros;
    render::ProbeLighting probes{};
};

}  // namespace zubo::world::testing
