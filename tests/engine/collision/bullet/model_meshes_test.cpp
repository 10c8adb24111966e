// What the collision system makes of models: static triangle meshes of a node's child models, one a
// group and mask, the node bodies of a scene file's node, and the rigid bodies of a description.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/collision/bullet/col_mesh.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/world_collision_seams.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/physics_description.h"
#include "tests/engine/collision/bullet/scene_world.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/res_folder_files.h"

namespace zubo::collision {
namespace {

// Scene flag bits, as the tests below use them: a model needs 0x10 to take part, and an invisible
// one needs 0x1 as well.
constexpr int32_t kCollides = 0x10;
constexpr int32_t kCollidesHidden = 0x1;

// A listener that marks a model as driven by physics.
class PhysicsDriven final : public world::ISpaceObject::IPhysicsListener {
public:
    // Deletes itself, so an instance must come from new and must not be used after its release.
    void Release() override { delete this; }
    void OnEnterScene(world::INodeScene*) override {}
    void OnLeaveScene(world::INodeScene*) override {}
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return false; }
    void GetBoundingBox(math3d::BoundingBox&) const override {}
};

// Sets up a node whose child models become collision bodies. Members are built before the
// constructor's body runs and destroyed after the destructor's, so the files and the renderer are
// there for the node's creation and for the whole clean-up. The destructor releases the bodies and
// the node first, then uninstalls the seams and clears the shared factory and mesh data, so that
// no model carries over to the next test.
class ModelMeshesTest : public ::testing::Test {
protected:
    ModelMeshesTest() { seams.Install(); }
    ~ModelMeshesTest() override {
        for (IColObject* body : bodies)
            body->Release();
        node->Release();
        seams.Uninstall();
        world::ModelFactory::Instance().Clear();
        world::MeshDataMgr::Instance().ClearAll();
    }

    // Adds a model to the node with the given position and scene flags; a null path makes an empty
    // model, one with no geometry to contribute.
    world::Model* Place(const char* path, const Vector3& at, int32_t flags) {
        world::Model* model = path != nullptr ? world::ModelFactory::Instance().CreateModelFromFile(path, false)
                                              : world::ModelFactory::Instance().CreateEmptyModel();
        EXPECT_NE(model, nullptr) << (path != nullptr ? path : "empty");
        node->AddChild(static_cast<world::ISpaceObject*>(model), false);
        model->GetSpaceNode()->SetPosition(at);
        model->GetSpaceNode()->SetSceneFlag(flags);
        return model;
    }
    // An index past the end throws from at(). The interface pointer goes to ColObject by a checked
    // cast and from there to ColMesh unchecked, so the body must be a mesh.
    ColMesh& Mesh(size_t index) const { return *static_cast<ColMesh*>(dynamic_cast<ColObject*>(bodies.at(index))); }
    void Make() { ColSystem::Instance().CreateModelMeshes(*node, bodies); }

    zubo::testing::ResFolderFiles files{ZUBO_COLLISION_MODELS};
    world::testing::RenderStandIn renderer;
    WorldCollisionSeams seams{ColSystem::Instance()};
    world::SceneNode* node = world::SceneNode::Create();
    std::vector<IColObject*> bodies;
};

TEST_F(ModelMeshesTest, TwoModelsOfOneGroupAndMaskBecomeOneMeshOfBothTheirTriangles) {
    // The two models set no group or mask of their own, so both take these defaults, which is what
    // brings them together in one mesh.
    ColSystem::Instance().SetDefaultGroupAndFilter(4, 6, 0x333);
    Place("models/floor.gim", {0, 0, 0}, kCollides);
    Place("models/crate.gim", {2, 0, 3}, kCollides);
    Make();
    ASSERT_EQ(bodies.size(), 1u);
    ColMesh& mesh = Mesh(0);
    // Two triangles from the floor and two from the crate, in the order the models were placed: 0
    // and 1 are the floor's, 2 is the crate's first.
    EXPECT_EQ(mesh.GetTriangleCount(), 4u);
    EXPECT_EQ(mesh.GetGroup(), 4);
    EXPECT_EQ(mesh.GetMask(), 6);
    EXPECT_TRUE(mesh.isStaticObject());
    // The floor's collision mesh keeps its colours; the crate's geometry takes the default colour.
    EXPECT_EQ(mesh.GetTriangleColor(0), 0x000010u);
    EXPECT_EQ(mesh.GetTriangleColor(1), 0x000002u);
    EXPECT_EQ(mesh.GetTriangleColor(2), 0x333u);
    // The crate's corner (-0.5, 1, -0.5) placed at (2, 0, 3), in the physics frame.
    EXPECT_EQ(mesh.GetMeshData().GetVertex(4), btVector3(1.5f, 1, -2.5f));
    ColSystem::Instance().SetDefaultGroupAndFilter(0, 0, 0);
}

TEST_F(ModelMeshesTest, GroupsAndMasksSplitTheMeshesInKeyOrderAndAnEmptyOneLeavesTheRest) {
    // The mask is the first argument and the group the second. Groups are placed as 5, 3, 2, so
    // finding 2 before 5 below shows ordering by key and not by placement.
    Place("models/floor.gim", {0, 0, 0}, kCollides)->SetCollisionMaskAndGroup(1, 5);
    // Group 3 falls between the two others in key order, so a stop at the empty mesh would lose
    // group 5.
    Place(nullptr, {0, 0, 0}, kCollides)->SetCollisionMaskAndGroup(7, 3);
    Place("models/crate.gim", {0, 0, 0}, kCollides)->SetCollisionMaskAndGroup(9, 2);
    Make();
    ASSERT_EQ(bodies.size(), 2u) << "the empty model's group makes nothing and stops nothing";
    EXPECT_EQ(Mesh(0).GetGroup(), 2);
    EXPECT_EQ(Mesh(0).GetMask(), 9);
    EXPECT_EQ(Mesh(0).GetTriangleCount(), 2u);
    EXPECT_EQ(Mesh(1).GetGroup(), 5);
    EXPECT_EQ(Mesh(1).GetMask(), 1);
}

TEST_F(ModelMeshesTest, OnlyModelsFlaggedToCollideVisibleOrFlaggedHiddenAndNotPhysicalTakePart) {
    // Each of these four models fails one condition: no 0x10 flag, invisible without 0x1, the top
    // flag bit set, or a physics listener attached.
    Place("models/crate.gim", {0, 0, 0}, 0x2);
    Place("models/crate.gim", {0, 0, 0}, kCollides)->SetVisible(false, false, false);
    // Combined as unsigned because 0x80000000 does not fit a positive int32_t.
    Place("models/crate.gim", {0, 0, 0}, int32_t(0x80000000u | kCollides));
    Place("models/crate.gim", {0, 0, 0}, kCollides)->SetPhysicsListener(new PhysicsDriven);
    Make();
    EXPECT_TRUE(bodies.empty());
    // Invisible as the second model is, but with 0x1 added to its flags. Two triangles in the
    // result are this crate's own, so the four before it are still left out.
    Place("models/crate.gim", {0, 0, 0}, kCollides | kCollidesHidden)->SetVisible(false, false, false);
    Make();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(Mesh(0).GetTriangleCount(), 2u);
}

TEST_F(ModelMeshesTest, ASceneFilesNodeTakesItsMeshesAsCollisionBodies) {
    Place("models/floor.gim", {0, 0, 0}, kCollides);
    // The bodies go to the node itself here, so the fixture's list stays empty and the node's
    // count is checked.
    ColSystem::Instance().LoadSceneNodeCollision(*node);
    EXPECT_EQ(node->GetCollisionBodyCount(), 1u);
}

TEST_F(ModelMeshesTest, TheDescriptionsRigidShapesAreBoundToTheModel) {
    world::Scene scene(0, 0, 0);
    collision::ISceneCol* collision = ColSystem::Instance().CreateSceneCol();
    // The scene has its collision world before the model enters, and the rigid bodies made for the
    // model are then found in that world.
    scene.SetCollisionWorld(dynamic_cast<world::ICollisionWorld*>(collision));
    world::Model* model = world::ModelFactory::Instance().CreateModelFromFile("models/crate.gim", false);
    ASSERT_TRUE(scene.AddObject(model));
    world::PhysicsDescription description;
    // The x position doubles as a label: each shape gets its place in the list, counted from 1, so
    // the survivors can be told apart.
    const auto shape = [](const char* type, float a, float b, float c, float x) {
        world::PhysicsDescription::Shape made;
        made.type = type;
        made.size[0] = a;
        made.size[1] = b;
        made.size[2] = c;
        made.position[0] = x;
        return made;
    };
    // The fourth has a type that is not known and the fifth a negative size. The first three
    // remain, in order, with x at 1, 2 and 3.
    description.shapes = {shape("Sphere", 1, 0, 0, 1), shape("BOX", 1, 2, 3, 2), shape("Capsule", 0.5f, 2, 0, 3),
                          shape("Cone", 1, 1, 1, 4), shape("BOX", -1, 1, 1, 5)};
    EXPECT_TRUE(ColSystem::Instance().CreateRigidBodies(model, &description));
    ASSERT_EQ(collision->GetObjectCount(), 3) << "unknown types and bad sizes are skipped";
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(collision->GetObject(i)->GetBoneMatrix().GetTranslation().x, float(i + 1));
    // A null description and one without shapes both report false.
    EXPECT_FALSE(ColSystem::Instance().CreateRigidBodies(model, nullptr));
    world::PhysicsDescription empty;
    EXPECT_FALSE(ColSystem::Instance().CreateRigidBodies(model, &empty));
    model->GetSpaceNode()->Release();
    // The scene is a local that outlives this line, so it lets go of the collision world before
    // that world is destroyed.
    scene.SetCollisionWorld(nullptr);
    collision->Destroy();
}

}  // namespace
}  // namespace zubo::collision
