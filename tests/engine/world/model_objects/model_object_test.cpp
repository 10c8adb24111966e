#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/render/draw_inputs.h"
#include "engine/render/render_context.h"
#include "engine/render/scene_context.h"
#include "engine/world/lighting/light.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/space/i_model_instance_renderer.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/engine/world/render_stand_in.h"

namespace zubo::world::testing {
namespace {

using ModelObjectTest = ModelTest;

class RecordingSharedObject final : public ISharedSceneObject {
public:
    explicit RecordingSharedObject(Journal& journal) : journal(journal) {}
    void AddUser(IModelBase* model) override { journal.push_back("shared use " + model->GetName()); }
    void RemoveUser(IModelBase* model) override { journal.push_back("shared drop " + model->GetName()); }
    Journal& journal;
};

class RecordingFrontEnd final : public IModelInstanceRenderer {
public:
    bool AddModel(IInstancingModel*) override { return false; }
    void RemoveModel(IInstancingModel*) override { ++removals; }
    int removals = 0;
};

// The position of an entry in the journal; the journal's size when it is absent.
size_t At(const Journal& journal, const std::string& entry) {
    return static_cast<size_t>(std::find(journal.begin(), journal.end(), entry) - journal.begin());
}

// The node takes the first segment's volume as its local box and the fog flag.
TEST_F(ModelObjectTest, ANodeTakesTheModelsBoxAndTheFogFlag) {
    Model* model = Create("body.gim");
    ASSERT_NE(model, nullptr);
    SpaceNode* node = SpaceNode::Create("holder");
    node->SetSceneFlag(0x4);
    ASSERT_TRUE(node->AttachObject(model));
    EXPECT_EQ(model->GetSpaceNode(), node);
    EXPECT_EQ(node->GetSceneFlag(), 0x4 | Model::kFogSceneFlag);
    const BoundingVolume volume = model->GetSegment(0)->GetBoundingVolume();
    const math3d::BoundingBox& box = node->GetBoundingBox(kLocalSpace);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(box.GetCenter()[c], volume.center[c]);
        EXPECT_FLOAT_EQ(box.halfExtents[c], volume.halfExtents[c]);
    }
    // The two fixture sub-mesh boxes, (1 2 3)±(0.5 1.5 2) and (−2 0 1)±(1 0.25 0.75), span this one.
    EXPECT_FLOAT_EQ(box.min.x, -3.0f);
    EXPECT_FLOAT_EQ(box.max.z, 5.0f);
    node->Release();
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
}

// Entering and leaving a scene reach its services in order; leaving empties the basket records and a
// second leave changes nothing.
TEST_F(ModelObjectTest, EnteringAndLeavingAScene) {
    Journal journal;
    ModelServicesScene scene(journal);
    RecordingSharedObject shared(journal);
    scene.shared = &shared;
    scene.occludeId = 17;
    SceneRootStandIn root(scene);
    Model* model = Create("body.gim");
    model->SetFlag(Model::kScenePhysicsBit);
    model->SetSharedObjectName("rock");
    const std::string name = model->GetName();
    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(model));
    ASSERT_TRUE(root->AddChild(static_cast<ISpaceNode*>(node), false));

    // The model's mesh data has no physics description: it is not one of the scene's physics objects.
    EXPECT_EQ(At(journal, "physics add " + name), journal.size());
    EXPECT_FALSE(model->HasPhysics());
    EXPECT_LT(At(journal, "lod add " + name), At(journal, "find shared rock"));
    EXPECT_LT(At(journal, "find shared rock"), At(journal, "shared use " + name));
    EXPECT_LT(At(journal, "shared use " + name), At(journal, "occlude id " + name));
    EXPECT_LT(At(journal, "occlude id " + name), journal.size());
    EXPECT_EQ(model->GetOccludeId(), 17);
    EXPECT_EQ(model->GetSharedObject(), &shared);

    RecordingFrontEnd first;
    RecordingFrontEnd second;
    // Records of front ends whose baskets hold the model, and one that refused it.
    for (RecordingFrontEnd* frontEnd : {&first, &second}) {
        BasketRecord& record = model->GetBasketRecord(frontEnd);
        record.owner = frontEnd;
        record.kind = 2;
        record.keys[-1] = 7;
    }
    RecordingFrontEnd refusing;
    model->GetBasketRecord(&refusing);
    journal.clear();
    ASSERT_TRUE(root->RemoveChild(node));
    EXPECT_LT(At(journal, "physics remove " + name), At(journal, "lod remove " + name));
    EXPECT_LT(At(journal, "lod remove " + name), At(journal, "shared drop " + name));
    EXPECT_LT(At(journal, "shared drop " + name), journal.size());
    EXPECT_EQ(first.removals, 1);
    EXPECT_EQ(second.removals, 1);
    EXPECT_EQ(refusing.removals, 0);
    EXPECT_EQ(model->GetBasketRecordCount(), 0u);
    EXPECT_EQ(model->GetSharedObject(), nullptr);

    model->OnLeaveScene(&scene);
    EXPECT_EQ(first.removals, 1);
    EXPECT_EQ(model->GetBasketRecordCount(), 0u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "shared drop " + name), 1);
    node->Release();
}

// In a scene, the physics bit of the flag word takes the model out of the scene's physics objects and
// never into them, as its mesh data has no physics description; a new shared-object name gives the old object back and
// finds the new one, and the script-created mark reaches the models attached under the node.
TEST_F(ModelObjectTest, SettingsThatFollowTheScene) {
    Journal journal;
    ModelServicesScene scene(journal);
    RecordingSharedObject shared(journal);
    scene.shared = &shared;
    SceneRootStandIn root(scene);
    Model* model = Create("body.gim");
    const std::string name = model->GetName();
    model->SetFlag(Model::kScenePhysicsBit);
    EXPECT_EQ(At(journal, "physics add " + name), journal.size()) << "outside a scene";
    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(model));
    ASSERT_TRUE(root->AddChild(static_cast<ISpaceNode*>(node), false));
    journal.clear();
    model->SetFlag(0);
    model->SetFlag(0);
    model->SetFlag(Model::kScenePhysicsBit | 1);
    EXPECT_EQ(journal, (Journal{"physics remove " + name}));

    journal.clear();
    model->SetSharedObjectName("rock");
    model->SetSharedObjectName("tree");
    EXPECT_EQ(journal, (Journal{"find shared rock", "shared use " + name, "shared drop " + name, "find shared tree",
                                "shared use " + name}));
    EXPECT_EQ(model->GetSharedObject(), &shared);

    Model* rider = Create("head.gim");
    ASSERT_NE(node->AddChild(rider, false), nullptr);
    model->SetScriptCreated(true);
    EXPECT_TRUE(rider->IsScriptCreated());
    ASSERT_TRUE(root->RemoveChild(node));
    node->Release();
}

// Only a model whose mesh data describes physics becomes one of the scene's physics objects.
TEST_F(ModelObjectTest, AModelWithPhysicsJoinsTheScenesPhysicsObjects) {
    Journal journal;
    ModelServicesScene scene(journal);
    SceneRootStandIn root(scene);
    Model* model = Create("rigid.gim");
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->HasPhysics());
    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(model));
    ASSERT_TRUE(root->AddChild(static_cast<ISpaceNode*>(node), false));
    EXPECT_EQ(At(journal, "physics add " + model->GetName()), journal.size()) << "the flag bit is not set";
    ASSERT_TRUE(root->RemoveChild(node));
    model->SetFlag(Model::kScenePhysicsBit);
    ASSERT_TRUE(root->AddChild(static_cast<ISpaceNode*>(node), false));
    EXPECT_LT(At(journal, "physics add " + model->GetName()), journal.size());
    node->Release();
}

TEST_F(ModelObjectTest, ResetDropsTheMeshes) {
    Model* model = Create("body.gim");
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    const size_t segments = MeshSegment::GetLiveCount();
    model->Reset();
    EXPECT_EQ(model->GetSegmentCount(), 0u);
    EXPECT_EQ(model->GetSubMeshCount(), 0u);
    EXPECT_EQ(model->GetSocketBase(0), 0);
    EXPECT_EQ(MeshSegment::GetLiveCount(), segments - 2);
    model->Release();
}

// Released while still on a node: the error line, the node lets go, the model is destroyed.
TEST_F(ModelObjectTest, ReleaseWithAndWithoutANode) {
    Model* loose = Create("body.gim");
    loose->Release();
    EXPECT_FALSE(files.log.Contains("you should call SafeReleaseWithChildren(space_object)"));
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);

    Model* placed = Create("body.gim");
    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(placed));
    placed->Release();
    EXPECT_TRUE(files.log.Contains("you should call SafeReleaseWithChildren(space_object)"));
    EXPECT_EQ(node->GetObject(), nullptr);
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
    node->Release();
}

// A scene keeps its models in its model manager, finds them by name and writes their statistics.
TEST_F(ModelObjectTest, AScenesModelManagerHoldsItsModels) {
    auto scene = std::make_unique<Scene>(0.0f, 0.0f, 0.0f);
    Model* model = Create("body.gim");
    Journal journal;
    RecordingObject lamp(journal, "lamp");
    ASSERT_TRUE(scene->AddObject(model));
    IObjectMgr* models = scene->GetObjectMgr(kModelObject);
    ASSERT_NE(models, nullptr);
    EXPECT_EQ(models->GetCount(), 1);
    EXPECT_FALSE(models->Add(&lamp));
    EXPECT_EQ(scene->FindModel(model->GetName().c_str()), static_cast<IModel*>(model));
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Render"));
    scene->DumpManagerStatistics(*document.Get());
    uint32_t count = 0;
    document->GetAttrUInt("ModelMgr", "num", &count, 0);
    EXPECT_EQ(count, 1u);
    int32_t vertices = 0;
    document->GetAttrInt("ModelMgr", "vertexTatalCount", &vertices, 0);
    EXPECT_EQ(vertices, 6);
    ASSERT_TRUE(scene->RemoveObject(model));
    EXPECT_EQ(models->GetCount(), 0);
    model->GetSpaceNode()->Release();
}

// A scene's step hands the model the lights its view chose for it: every sub-mesh's draw is lit by them,
// whether the model draws alone or in an instance basket; a model drawn outside the view's pass is lit by
// none.
TEST_F(ModelObjectTest, AModelTheCameraSeesDrawsLitByTheLightsItsViewChose) {
    class ContextRenderer final : public RenderStandIn {
    public:
        render::ISceneContext* CreateSceneContext() override { return new render::SceneContext; }
    } renderer;
    auto scene = std::make_unique<Scene>(1.0f, 2.0f, 3.0f);
    ASSERT_NE(scene->CreateCamera(true), nullptr);
    Light* sun = scene->CreateLight(ILight::kDirectional);
    Light* unlit = scene->CreateLight(ILight::kPoint);
    unlit->SetUsageFlags(ILight::kRuntime | ILight::kUnlit);
    Model* model = Create("body.gim");
    ASSERT_TRUE(scene->AddObject(model));
    model->GetSpaceNode()->SetPosition({0.0f, 0.0f, 20.0f});
    scene->Update();
    scene->Render(0, 0, 0, 1.0f);
    ASSERT_GT(model->GetSubMeshCount(), 0u);
    for (uint32_t i = 0; i < model->GetSubMeshCount(); ++i) {
        const render::DrawInputs& inputs = model->GetSubMesh(i)->GetRenderContext().GetDrawInputs();
        ASSERT_NE(inputs.lights, nullptr) << i;
        EXPECT_EQ(*inputs.lights, std::vector<render::ILightBase*>{sun->GetRenderLight()}) << i;
        EXPECT_EQ(inputs.lightCount, 1u) << i;
    }
    render::SceneContext alone;
    scene->SubmitObjectAlone(*model, alone);
    EXPECT_TRUE(model->GetSubMesh(0)->GetRenderContext().GetDrawInputs().lights->empty());
    ASSERT_TRUE(scene->RemoveObject(model));
    model->GetSpaceNode()->Release();
}

}  // namespace
}  // namespace zubo::world::testing
