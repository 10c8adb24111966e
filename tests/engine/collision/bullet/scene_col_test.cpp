// A scene world's objects, gravity, commands and contacts of interest.
#include <gtest/gtest.h>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/collision/bullet/col_mesh.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/scene_commands.h"
#include "tests/engine/collision/bullet/scene_world.h"
#include "tests/support/recording_log.h"

namespace zubo::collision {
namespace {

using testing::SceneWorld;

// Gives each test an empty scene world without gravity, so that bodies move only by what the test
// does to them; a test that needs falling bodies sets gravity itself. The log comes before the
// world and outlives it.
class SceneColTest : public ::testing::Test {
protected:
    SceneColTest() { world.scene.SetGravity({0, 0, 0}); }

    zubo::testing::EngineWideLog log;
    SceneWorld world;
};

TEST_F(SceneColTest, ObjectsGoInOnceWithAReferenceAndOutAgain) {
    // The test holds a reference of its own from here to the Release further down, which is why
    // the box can still be used after the scene has let it go.
    IColObject* box = ColSystem::Instance().CreateBox(1, 1, 1, 1);
    auto* body = dynamic_cast<ColObject*>(box);
    EXPECT_TRUE(world.scene.AddObject(box));
    EXPECT_FLOAT_EQ(body->getFriction(), 0.8f);
    EXPECT_FALSE(world.scene.AddObject(box)) << "listed already";
    EXPECT_EQ(world.scene.GetObjectCount(), 1);
    EXPECT_EQ(world.scene.GetWorldObjectCount(), 1);
    EXPECT_EQ(world.scene.GetObject(0), box);
    // One past the end and one before the start: both give null.
    EXPECT_EQ(world.scene.GetObject(1), nullptr);
    EXPECT_EQ(world.scene.GetObject(-1), nullptr);
    EXPECT_EQ(world.scene.FindObjectById(body->GetUserData().id), box);
    {
        // A second world may neither take the box nor remove it while the first one has it. The
        // block ends that world before the removal is tested.
        SceneWorld other;
        EXPECT_FALSE(other.scene.AddObject(box)) << "one world at a time";
        EXPECT_FALSE(other.scene.RemoveObject(box));
        EXPECT_EQ(world.scene.GetWorldObjectCount(), 1) << "another world leaves it alone";
    }
    EXPECT_TRUE(world.scene.RemoveObject(box));
    EXPECT_FALSE(world.scene.RemoveObject(box));
    EXPECT_EQ(world.scene.GetWorldObjectCount(), 0);
    EXPECT_EQ(world.scene.FindObjectById(body->GetUserData().id), nullptr);
    box->Release();

    // A mesh that was never built has a collision object but no shape. The scene refuses it with a
    // log line, and the test has to release it.
    IColMesh* unbuilt = ColSystem::Instance().CreateColMesh(0);
    EXPECT_FALSE(world.scene.AddObject(unbuilt->GetColObject()));
    EXPECT_TRUE(log.Contains("collision object has no shape!"));
    unbuilt->GetColObject()->Release();
    EXPECT_FALSE(world.scene.AddObject(nullptr));
}

TEST_F(SceneColTest, GravityGoesInConverted) {
    // Scene gravity is in engine space and Bullet's has z the other way round. The getter gives
    // back the engine vector.
    world.scene.SetGravity({1, -9.8f, 2});
    EXPECT_EQ(world.scene.GetDynamicsWorld().getGravity(), btVector3(1, -9.8f, -2));
    EXPECT_EQ(world.scene.GetGravity(), Vector3(1, -9.8f, 2));
}

TEST_F(SceneColTest, TheLibrarysPairsFollowTheObjectsOwnGroupAndMask) {
    ColSystem& system = ColSystem::Instance();
    // Pairs form when group and filter share a bit: group 1 meets filter 1 but not filter 2. The
    // write flag makes no difference to that.
    for (const auto& [writeFlag, filter, pairs] :
         {std::tuple{false, uint16_t(1), true}, std::tuple{true, uint16_t(1), true},
          std::tuple{false, uint16_t(2), false}, std::tuple{true, uint16_t(2), false}}) {
        system.SetWriteMaskAndGroup(writeFlag);
        // The defaults are set before the boxes are made, since these take them over.
        system.SetDefaultGroupAndFilter(1, filter, 0);
        SceneWorld pair;
        pair.AddBox({5, 1, 5}, {0, 0, 0});
        // Its underside is at 1.2 - 0.5 = 0.7 and the lower box's top at 1, so the two overlap and
        // only the filter can keep them from pairing.
        pair.AddBox({0.5f, 0.5f, 0.5f}, {0, 1.2f, 0}, 1);
        pair.scene.Step(1.0f / 60);
        EXPECT_EQ(pair.scene.GetDynamicsWorld().getPairCache()->getNumOverlappingPairs() > 0, pairs)
            << "write flag " << writeFlag << ", filter " << filter;
    }
    // The system is one instance for the whole program, so these settings would otherwise reach
    // the tests that follow.
    system.SetWriteMaskAndGroup(false);
    system.SetDefaultGroupAndFilter(0, 0, 0);
}

// A command that notes when it runs.
class NotingCommand final : public SceneCol::Command {
public:
    NotingCommand(std::vector<std::string>& journal, std::string name) : journal(journal), name(std::move(name)) {}
    void Apply(SceneCol&) override { journal.push_back(name); }
    // The scene calls this when it is done with a command. These come from new, so each deletes
    // itself; pooled commands go back to their pool.
    void Free() override { delete this; }

private:
    // A reference, so the test's journal has to outlive the queued command.
    std::vector<std::string>& journal;
    std::string name;
};

TEST_F(SceneColTest, CommandsRunInQueueOrderAtTheStartOfTheNextStep) {
    std::vector<std::string> journal;
    for (const char* name : {"first", "second", "third"})
        world.scene.QueueCommand(new NotingCommand(journal, name));
    EXPECT_TRUE(journal.empty());
    // A step of no time still runs the queue, which shows the commands' effect without any motion.
    world.scene.Step(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "third"}));
    world.scene.Step(0);
    EXPECT_EQ(journal.size(), 3u) << "done commands leave the queue";

    ColObject* box = world.AddBox({1, 1, 1}, {0, 0, 0}, 2);
    // Each impulse is divided by the mass of 2 and they add up: (1, 4, 2) becomes (0.5, 2, 1),
    // with z turned to -1.
    for (const Vector3& impulse : {Vector3(1, 0, 0), Vector3(0, 4, 0), Vector3(0, 0, 2)})
        world.scene.ApplyImpulse({0, 0, 0}, {3, 3, 3}, impulse);
    EXPECT_EQ(box->getLinearVelocity(), btVector3(0, 0, 0)) << "queued until the step";
    world.scene.Step(0);
    EXPECT_EQ(box->getLinearVelocity(), btVector3(0.5f, 2.0f, -1.0f)) << "impulse over mass, z converted";
    world.scene.ApplyImpulse({20, 0, 0}, {1, 1, 1}, {5, 0, 0});
    world.scene.ApplyImpulse({0, 0, 0}, {3, 3, 3}, {NAN, 0, 0});
    world.scene.Step(0);
    EXPECT_EQ(box->getLinearVelocity(), btVector3(0.5f, 2.0f, -1.0f)) << "outside the box, or not finite";
}

TEST_F(SceneColTest, TwentyOneCommandsTakeASecondPoolBlockAndGiveItBack) {
    BlockPoolCore& pool = ImpulseCommandPool::Instance().GetCore();
    // Nothing is stepped in between, so all 21 are alive at once and one block is not enough. The
    // exact counts need a pool that earlier tests have left empty.
    for (int i = 0; i < 21; ++i)
        world.scene.ApplyImpulse({0, 0, 0}, {1, 1, 1}, {0, 1, 0});
    EXPECT_EQ(pool.GetBlockCount(), 2u);
    EXPECT_EQ(ImpulseCommandPool::Instance().GetLiveCount(), 21u);
    world.scene.Step(0);
    // The second block is given up once its commands are done, while one block stays for later
    // use.
    EXPECT_EQ(pool.GetBlockCount(), 1u);
    EXPECT_EQ(ImpulseCommandPool::Instance().GetLiveCount(), 0u);
}

TEST_F(SceneColTest, ExplosionsPushBodiesWhoseCentreIsWithinTheRadius) {
    struct Case {
        const char* name;
        Vector3 centre;
        Vector3 half;
        float radius;
        bool pushed;
    };
    const Case cases[] = {
        {"centre 6 away, surface inside a radius of 5", {6, 0, 0}, {2, 2, 2}, 5.0f, false},
        {"centre 4 away, radius 5", {4, 0, 0}, {1, 1, 1}, 5.0f, true},
        {"at the centre, radius 1", {0, 0, 0}, {1, 1, 1}, 1.0f, true},
        {"at the centre, radius 0.5", {0, 0, 0}, {1, 1, 1}, 0.5f, false},
    };
    for (const Case& c : cases) {
        SceneWorld blast;
        blast.scene.SetGravity({0, 0, 0});
        ColObject* body = blast.AddBox(c.half, c.centre, 1);
        blast.scene.Explode({0, 0, 0}, c.radius, 10);
        blast.scene.Step(0);
        const btVector3 velocity = body->getLinearVelocity();
        EXPECT_EQ(velocity.length() > 0, c.pushed) << c.name;
        // A body right at the blast has no direction away from it, so the push goes up instead.
        if (c.pushed && c.centre == Vector3(0, 0, 0)) {
            EXPECT_GT(velocity.y(), 0) << c.name << ": straight up";
            EXPECT_NEAR(velocity.x(), 0, 1e-5f) << c.name;
            EXPECT_NEAR(velocity.z(), 0, 1e-5f) << c.name;
        }
        if (c.pushed && c.centre.x > 0) {
            EXPECT_GT(velocity.x(), 0) << c.name << ": away from the centre";
        }
    }
    SceneWorld blast;
    // Mass 0 makes a body static in Bullet, so no explosion can give it a velocity.
    ColObject* fixed = blast.AddBox({1, 1, 1}, {0, 0, 0}, 0);
    blast.scene.Explode({0, 0, 0}, 3, 10);
    blast.scene.Explode({0, 0, 0}, -1, 10);
    blast.scene.Step(0);
    EXPECT_EQ(fixed->getLinearVelocity(), btVector3(0, 0, 0)) << "static bodies stay";
}

TEST_F(SceneColTest, ContactsOfInterestAreRecordedAfterThePostStep) {
    world.scene.SetGravity({0, -9.8f, 0});
    ColObject* ground = world.AddBox({5, 1, 5}, {0, 0, 0});
    // Starts 0.1 inside the ground, whose top is at 1, so the contact is there from the first step
    // on.
    ColObject* box = world.AddBox({0.5f, 0.5f, 0.5f}, {0, 1.4f, 0}, 1);
    // Every pair meets in the library's broadphase.
    ground->SetMask(0xFFFF);
    ground->SetGroup(0xFFFF);
    box->SetMask(0xFFFF);
    box->SetGroup(0xFFFF);
    const uint16_t boxId = box->GetUserData().id;
    const uint16_t groundId = ground->GetUserData().id;
    for (int i = 0; i < 30; ++i)
        world.scene.Step(1.0f / 60);
    world.scene.PostStep();
    std::vector<uint32_t> contacts;
    world.scene.GetInterestContacts(boxId, contacts);
    EXPECT_TRUE(contacts.empty()) << "no id of interest, nothing recorded";

    world.scene.AddInterestId(boxId);
    world.scene.Step(1.0f / 60);
    world.scene.PostStep();
    world.scene.GetInterestContacts(boxId, contacts);
    // The 30 steps before the id was registered leave nothing behind; what is listed comes from
    // the last Step and PostStep.
    EXPECT_EQ(contacts, std::vector<uint32_t>{groundId});
    std::vector<uint32_t> infos;
    world.scene.GetInterestContactInfos(boxId, infos);
    // The longer form gives two numbers for the contact, the other object's id first.
    EXPECT_EQ(infos, (std::vector<uint32_t>{groundId, 0}));
    // Emptied so that the next check sees only what the ground's query puts in.
    contacts.clear();
    world.scene.GetInterestContacts(groundId, contacts);
    EXPECT_TRUE(contacts.empty()) << "the ground is of no interest";
    // Takes effect at once: the recorded contacts are gone without another step.
    world.scene.DelInterestId(boxId);
    world.scene.GetInterestContacts(boxId, contacts);
    EXPECT_TRUE(contacts.empty());
}

TEST_F(SceneColTest, TheMemoryEstimateCountsObjectsPairsAndCommands) {
    const int32_t empty = world.scene.GetMemorySize();
    EXPECT_EQ(empty, 376 + 76);
    world.AddBox({1, 1, 1}, {0, 0, 0});
    world.scene.ApplyImpulse({0, 0, 0}, {1, 1, 1}, {0, 1, 0});
    // One box and one queued command account for the whole growth, so the command must still be
    // waiting when the size is read.
    EXPECT_EQ(world.scene.GetMemorySize(), empty + 712 + 4 + 4);
    // Runs the queued impulse so that its slot returns to the shared pool, whose live count
    // another test compares with exact numbers.
    world.scene.Step(0);
}

}  // namespace
}  // namespace zubo::collision
