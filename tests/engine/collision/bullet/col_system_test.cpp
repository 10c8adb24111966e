// The collision system's stepping: the frame protocol without and with the physics thread, the time a
// step gets, and the refusals while the thread steps.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "engine/collision/bullet/col_system.h"
#include "tests/engine/collision/bullet/scene_world.h"
#include "tests/support/recording_log.h"

namespace zubo::collision {
namespace {

using testing::SceneWorld;

// The system is one for the whole process and gathers time across tests: each test starts from a
// settled one, without the physics thread and with no time gathered, whatever ran before it.
class ColSystemTest : public ::testing::Test {
protected:
    static void Settle() {
        ColSystem& system = ColSystem::Instance();
        system.StopPhysicsThread();
        system.EnableSimulation(true);
        system.Update(0.0f);
    }
    void SetUp() override {
        Settle();
        ASSERT_FLOAT_EQ(system.GetAccumulatedTime(), 0.0f);
    }
    void TearDown() override { Settle(); }

    ColSystem& system = ColSystem::Instance();
};

// One frame as the frame loop and the game run it.
void Frame(ColSystem& system, float seconds) {
    system.WaitPhysics();
    system.Update(seconds);
    system.AfterStep();
    system.UpdateScenes();
    system.KickPhysics();
}

// Boxes dropped onto a floor and onto each other; their positions after the frames.
std::vector<Vector3> DropBoxes(ColSystem& system, int frames) {
    std::vector<Vector3> positions;
    SceneWorld world;
    world.scene.SetGravity({0, -9.8f, 0});
    std::vector<ColObject*> bodies = {world.AddBox({10, 1, 10}, {0, -1, 0})};
    for (int i = 0; i < 6; ++i)
        bodies.push_back(
            world.AddBox({0.5f, 0.5f, 0.5f}, {0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i)}, 1));
    for (ColObject* body : bodies) {
        body->SetMask(0xFFFF);
        body->SetGroup(0xFFFF);
    }
    for (int i = 0; i < frames; ++i)
        Frame(system, 1.0f / 60);
    system.WaitPhysics();
    for (ColObject* body : bodies)
        positions.push_back(body->GetPosition());
    return positions;
}

TEST_F(ColSystemTest, WithoutThePhysicsThreadTheFirstUpdateStepsNoTimeAndTheSecondTheFirstFrames) {
    SceneWorld world;
    system.Update(0.033f);
    EXPECT_FLOAT_EQ(world.scene.GetLastStepTime(), 0.0f);
    system.Update(0.033f);
    EXPECT_FLOAT_EQ(world.scene.GetLastStepTime(), 0.033f);
    EXPECT_FALSE(system.KickPhysics()) << "no thread, no kick";
}

// While the simulation is off no world steps, and the time of those frames is dropped: the first step after
// takes the last frame's time only.
TEST_F(ColSystemTest, WithTheSimulationOffNoWorldSteps) {
    SceneWorld world;
    system.EnableSimulation(false);
    for (int i = 0; i < 3; ++i)
        system.Update(0.033f);
    EXPECT_FLOAT_EQ(world.scene.GetLastStepTime(), 0.0f);
    EXPECT_FALSE(system.IsSimulationEnabled());
    system.EnableSimulation(true);
    system.Update(0.02f);
    EXPECT_FLOAT_EQ(world.scene.GetLastStepTime(), 0.033f);
}

TEST_F(ColSystemTest, KickPhysicsStartsAStepOnceSixteenMillisecondsHaveGathered) {
    ASSERT_TRUE(system.StartPhysicsThread());
    {
        SceneWorld world;
        system.Update(0.016f);
        EXPECT_TRUE(system.KickPhysics());
        EXPECT_TRUE(system.IsStepInProgress());
        EXPECT_FALSE(system.KickPhysics()) << "one step at a time";
        system.WaitPhysics();
        EXPECT_FALSE(system.IsStepInProgress());
        EXPECT_FLOAT_EQ(world.scene.GetLastStepTime(), 0.016f);
        EXPECT_FLOAT_EQ(system.GetAccumulatedTime(), 0.0f);
        system.Update(0.015f);
        EXPECT_FALSE(system.KickPhysics());
        EXPECT_FALSE(system.IsStepInProgress());
        system.WaitPhysics();
        EXPECT_FLOAT_EQ(world.scene.GetLastStepTime(), 0.016f) << "no step since";
    }
    system.StopPhysicsThread();
    EXPECT_FALSE(system.IsPhysicsThreadRunning());
}

TEST_F(ColSystemTest, ThePhysicsThreadGivesTheSamePositionsAsTheMainThread) {
    // Without the thread a frame steps the time gathered before it, with the thread the time up to its
    // own kick: one frame more steps as much.
    const std::vector<Vector3> alone = DropBoxes(system, 121);
    Settle();
    ASSERT_TRUE(system.StartPhysicsThread());
    const std::vector<Vector3> threaded = DropBoxes(system, 120);
    system.StopPhysicsThread();
    ASSERT_EQ(alone.size(), threaded.size());
    for (size_t i = 0; i < alone.size(); ++i)
        EXPECT_EQ(alone[i], threaded[i]) << "body " << i;
    EXPECT_LT(alone[1].y, 1.0f) << "the boxes fell";
}

TEST_F(ColSystemTest, ChangesAndQueriesAreRefusedFromTheKickToTheWait) {
    zubo::testing::EngineWideLog log;
    ASSERT_TRUE(system.StartPhysicsThread());
    {
        SceneWorld world;
        ColObject* box = world.AddBox({1, 1, 1}, {0, 0, 0}, 1);
        IColObject* late = system.CreateSphere(1, 1);
        for (int frame = 0; frame < 20; ++frame) {
            system.Update(1.0f / 60);
            ASSERT_TRUE(system.KickPhysics());
            EXPECT_FALSE(world.scene.HitByRay({0, 5, 0}, {0, -5, 0}, 0, 0, 0, FilterType::kExclude).IsHit());
            EXPECT_FALSE(world.scene.AddObject(late));
            EXPECT_FALSE(world.scene.RemoveObject(box));
            world.scene.ApplyImpulse({0, 0, 0}, {2, 2, 2}, {0, 1, 0});
            system.WaitPhysics();
        }
        EXPECT_EQ(log.Count("Physics is updating! can not do any query!"), 20u);
        EXPECT_EQ(log.Count("Physics is simulating!"), 40u);
        EXPECT_TRUE(world.scene.HitByRay({0, 5, 0}, {0, -5, 0}, 0, 0, 0, FilterType::kExclude).IsHit());
        EXPECT_TRUE(world.scene.AddObject(late));
        EXPECT_GT(box->getLinearVelocity().y(), 0.0f) << "queued impulses ran in the thread's steps";
        late->Release();
    }
    system.StopPhysicsThread();
}

TEST_F(ColSystemTest, ObjectsMadeOnLoaderThreadsTakeDistinctIdsAndTheDefaults) {
    system.SetDefaultGroupAndFilter(7, 9, 0);
    std::vector<std::vector<IColObject*>> made(4);
    std::vector<std::thread> loaders;
    for (auto& objects : made) {
        loaders.emplace_back([this, &objects] {
            for (int i = 0; i < 200; ++i)
                objects.push_back(i % 2 == 0 ? system.CreateBox(1, 1, 1, 0) : system.CreateColMesh(0)->GetColObject());
        });
    }
    for (std::thread& loader : loaders)
        loader.join();
    std::set<uint16_t> ids;
    for (auto& objects : made) {
        for (IColObject* object : objects) {
            ids.insert(dynamic_cast<ColObject*>(object)->GetUserData().id);
            EXPECT_EQ(object->GetGroup(), 7);
            EXPECT_EQ(object->GetMask(), 9);
            object->Release();
        }
    }
    EXPECT_EQ(ids.size(), 800u);
    system.SetDefaultGroupAndFilter(0, 0, 0);
}

TEST_F(ColSystemTest, DestroyAllScenesEmptiesTheList) {
    system.CreateSceneCol();
    ISceneCol* second = system.CreateSceneCol();
    IColObject* box = system.CreateBox(1, 1, 1, 0);
    second->AddObject(box);
    EXPECT_EQ(system.GetSceneCount(), 2);
    system.DestroyAllScenes();
    EXPECT_EQ(system.GetSceneCount(), 0);
    EXPECT_EQ(box->GetScene(), nullptr) << "the world let the object go";
    box->Release();
}

}  // namespace
}  // namespace zubo::collision
