// Fifty ragdolls of fifteen parts falling onto a floor: stepped through a scene world of the collision
// module (its stuck checks, the library's step, the post-step pose writing and boxes) against the same
// bodies and joints in plain Bullet, stepped one fixed step of 1/60 s at a time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/ragdoll.h"
#include "engine/collision/bullet/scene_col.h"
#include "tests/engine/collision/bullet/plain_ragdoll.h"
#include "tests/engine/collision/bullet/ragdoll_skeleton.h"

namespace {

using zubo::Matrix;
using zubo::Vector3;
using namespace zubo::collision;

constexpr int kRagdolls = 50;
constexpr int kParts = 15;
constexpr float kSpacing = 0.45f;

// A chain of fifteen bones standing up, its bodies alternating spheres and boxes, joined by hinges, cones
// and point joints in turn halfway between neighbours.
zubo::world::PhysicsDescription Chain() {
    zubo::world::PhysicsDescription d;
    const char* joints[] = {"HingeConstraint", "ConeConstraint", "PointConstraint"};
    for (int i = 0; i < kParts; ++i) {
        const std::string bone = "b" + std::to_string(i);
        d.bodies.push_back(zubo::testing::RagdollBody(i % 2 == 0 ? "Sphere" : "Box", bone.c_str(),
                                                      btVector3(0.15f, 0.15f, 0.15f), 2.0f));
        if (i > 0)
            d.constraints.push_back(zubo::testing::RagdollJoint(joints[i % 3], i - 1, i, btVector3(-0.5f, 0.5f, 1.0f),
                                                                btVector3(0, kSpacing / 2, 0),
                                                                btVector3(0, -kSpacing / 2, 0)));
    }
    return d;
}

Vector3 Place(int ragdoll, int part) {
    return {float(ragdoll % 10) * 2.0f - 9.0f, 1.0f + float(part) * kSpacing, float(ragdoll / 10) * 2.0f - 5.0f};
}

void BM_RagdollSceneStep(benchmark::State& state) {
    const zubo::world::PhysicsDescription description = Chain();
    SceneCol& scene = *static_cast<SceneCol*>(ColSystem::Instance().CreateSceneCol());
    scene.SetGravity({0, -9.8f, 0});
    IColObject* floor = ColSystem::Instance().CreateBox(20, 1, 20, 0);
    floor->SetPosition({0, -1, 0});
    floor->SetMask(0xFFFF);
    floor->SetGroup(0xFFFF);
    scene.AddObject(floor);
    floor->Release();
    std::vector<Ragdoll*> ragdolls;
    for (int r = 0; r < kRagdolls; ++r) {
        auto skeleton = std::make_unique<testing::RagdollSkeleton>();
        skeleton->boneCount = kParts;
        skeleton->names.clear();
        for (int i = 0; i < kParts; ++i) {
            skeleton->names["b" + std::to_string(i)] = i;
            const Vector3 at = Place(r, i);
            skeleton->bones[uint16_t(i)] = Matrix::MakeTranslation(at.x, at.y, at.z);
        }
        skeleton->scene = &scene;
        ragdolls.push_back(Ragdoll::Create(std::move(skeleton), &description));
        ragdolls.back()->SetEnabled(true);
    }
    for (auto _ : state) {
        scene.Step(1.0f / 60.0f);
        scene.PostStep();
    }
    for (Ragdoll* ragdoll : ragdolls)
        ragdoll->Release();
    scene.Destroy();
}
BENCHMARK(BM_RagdollSceneStep)->Unit(benchmark::kMillisecond);

void BM_PlainRagdollStep(benchmark::State& state) {
    const zubo::world::PhysicsDescription description = Chain();
    zubo::testing::PlainRagdollWorld plain(btVector3(0, -9.8f, 0));
    plain.AddFloor(btVector3(20, 1, 20), btVector3(0, -1, 0), ColSystem::Instance().GetDefaultMargin());
    for (int r = 0; r < kRagdolls; ++r) {
        std::vector<btTransform> placements;
        for (int i = 0; i < kParts; ++i) {
            const Vector3 at = Place(r, i);
            placements.emplace_back(btMatrix3x3::getIdentity(), btVector3(at.x, at.y, -at.z));
        }
        plain.AddRagdoll(placements, description);
    }
    for (auto _ : state)
        plain.Step();
}
BENCHMARK(BM_PlainRagdollStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
