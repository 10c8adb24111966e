// A scene file with a "Collision" element, read as the client reads it: the scene gets the collision
// system's world, which holds the bodies of the file's node, the collision statistics count the node's
// meshes, and the world's ray query answers from it.
#include <gtest/gtest.h>

#include <string>

#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/world_collision_seams.h"
#include "engine/game/engine_interfaces.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/scene/scene_registry.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_services.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/res_folder_files.h"

namespace zubo::collision {
namespace {

class SceneFileTest : public ::testing::Test {
protected:
    SceneFileTest() {
        seams.Install();
        world::GetWorldServices().resFileSystem = &files.resFiles;
        world::GetWorldServices().collision = &ColSystem::Instance();
        SetEngineInterface(EngineInterface::kCollision, static_cast<ICollision*>(&ColSystem::Instance()));
    }
    ~SceneFileTest() override {
        scene.reset();
        SetEngineInterface(EngineInterface::kCollision, nullptr);
        world::GetWorldServices().collision = nullptr;
        world::GetWorldServices().resFileSystem = nullptr;
        seams.Uninstall();
        world::ModelFactory::Instance().Clear();
        world::MeshDataMgr::Instance().ClearAll();
    }

    zubo::testing::ResFolderFiles files{ZUBO_COLLISION_MODELS};
    world::testing::RenderStandIn renderer;
    WorldCollisionSeams seams{ColSystem::Instance()};
    std::unique_ptr<world::Scene> scene = std::make_unique<world::Scene>(0, 0, 0);
};

TEST_F(SceneFileTest, TheFilesNodeBodiesJoinTheScenesCollisionWorld) {
    EXPECT_EQ(scene->GetCollisionScene(false), nullptr);
    world::SpaceNode* node = scene->LoadFromFile("scene/arena.scn", nullptr, nullptr);
    ASSERT_NE(node, nullptr);
    ISceneCol* collision = scene->GetCollisionScene(false);
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(scene->GetCollisionWorld(), dynamic_cast<world::ICollisionWorld*>(collision));
    EXPECT_EQ(static_cast<world::SceneNode*>(node)->GetCollisionBodyCount(), 1u);
    EXPECT_EQ(collision->GetWorldObjectCount(), 1) << "the floor and the crate share one mesh";

    // Straight down onto the crate's top at (2, 1, 3), and beside it onto the floor.
    const IColResult& crate = collision->HitByRay({2, 10, 3}, {2, -10, 3}, 0, 0, 0, FilterType::kExclude);
    ASSERT_TRUE(crate.IsHit());
    EXPECT_NEAR(crate.GetHitPoint().y, 1.0f, 1e-5f);
    const IColResult& floor = collision->HitByRay({-3, 10, -3}, {-3, -10, -3}, 0, 0, 0, FilterType::kExclude);
    ASSERT_TRUE(floor.IsHit());
    EXPECT_NEAR(floor.GetHitPoint().y, 0.0f, 1e-5f);
    EXPECT_EQ(floor.GetHitColor(), 0x10u) << "the floor's first triangle";

    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Statistics"));
    scene->DumpCollisionStatistics(*document.Get());
    ASSERT_NE(document->ToText(), nullptr);
    const std::string text = document->ToText();
    EXPECT_EQ(document->GetChildCount("SceneCol"), 2) << "the floor and the crate flagged to collide: " << text;
    std::string name;
    uint32_t vertices = 0;
    for (int i = 0; i < 2; ++i) {
        document->GetChildAttrString("SceneCol", i, "name", &name, "");
        EXPECT_TRUE(name.find("floor.gim") != std::string::npos || name.find("crate.gim") != std::string::npos) << name;
    }
    document->GetAttrUInt("SceneCol/ModelCol", "vertex_cnt", &vertices, 0);
    EXPECT_EQ(vertices, 4u) << text;
}

TEST_F(SceneFileTest, TheWorldsRayQueryAsksTheCurrentScenesCollisionWorld) {
    // A scene of the registry, which can become the current one.
    scene.reset(world::SceneRegistry::Instance().Create(0, 0, 0));
    ASSERT_NE(scene->LoadFromFile("scene/arena.scn", nullptr, nullptr), nullptr);
    world::World& service = world::World::Instance();
    const world::WorldUnits kept = service.GetUnits();
    world::WorldUnits units = kept;
    units.scenes = &world::SceneRegistry::Instance();
    service.SetUnits(units);
    ASSERT_TRUE(world::SceneRegistry::Instance().SetCurrentScene(scene.get()));
    Vector3 hit;
    // The foot probe's arguments: every colour bit, all masks, group 9, include; the floor's default
    // filter of 0 shares no bit with them.
    EXPECT_FALSE(service.RayQuery({2, 10, 3}, {2, -10, 3}, 0xFFFFFFFFu, 0xFFFF, 9, 0, hit));
    EXPECT_TRUE(service.RayQuery({2, 10, 3}, {2, -10, 3}, 0, 0, 0, 1, hit));
    EXPECT_NEAR(hit.y, 1.0f, 1e-5f);
    EXPECT_FALSE(service.RayQuery({2, 10, 3}, {2, -10, 3}, 0, 0, 0, 7, hit)) << "no such filter";
    world::SceneRegistry::Instance().SetCurrentScene(nullptr);
    service.SetUnits(kept);
}

}  // namespace
}  // namespace zubo::collision
