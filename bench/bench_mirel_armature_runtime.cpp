// 100 armatures of 30 bones playing a movement over 600 frames (the clock, the tweens and the
// bones' world transforms), against Eigen computing the same poses: each bone's key frames
// interpolated, its own turn's sine and cosine, and the parent-times-local affine products.
#include <benchmark/benchmark.h>

#include <Eigen/Geometry>

#include <cmath>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"

namespace {

using namespace mirelstudio;

// 100 armatures leave the cache between frames; one alone stays in it (the computation alone).
constexpr int kArmatures = 100;
constexpr int kBones = 30;
constexpr int kFrames = 600;

// Bone i hangs under (i - 1) / 2; each moves 20 units and turns its own angle, about a quarter, over
// 60 frames: no two bones share a pose, so neither side can take one bone's sine for all.
float keyX(int bone, int key) { return 10.0f + 0.5f * static_cast<float>(bone) + 20.0f * static_cast<float>(key); }
float keyTurn(int bone, int key) { return (0.785f + 0.01f * static_cast<float>(bone)) * static_cast<float>(key); }

void registerSkeleton() {
    ArmatureData* armature = ArmatureData::create();
    armature->name = "bench";
    armature->version = 1.0f;
    MovementData* movement = MovementData::create();
    movement->name = "swing";
    movement->duration = 60;
    for (int i = 0; i < kBones; ++i) {
        BoneData* bone = BoneData::create();
        bone->name = "b" + std::to_string(i);
        bone->parentName = i > 0 ? "b" + std::to_string((i - 1) / 2) : "";
        armature->addBoneData(bone);
        MovementBoneData* track = MovementBoneData::create();
        track->name = bone->name;
        for (int key = 0; key < 2; ++key) {
            FrameData* frame = FrameData::create();
            frame->frameIndex = key * 60;
            frame->x = keyX(i, key);
            frame->skewX = keyTurn(i, key);
            frame->skewY = -keyTurn(i, key);
            track->addFrameData(frame);
        }
        movement->addMovementBoneData(track);
    }
    AnimationData* animation = AnimationData::create();
    animation->name = "bench";
    animation->addMovement(movement);
    ArmatureDataManager::getInstance()->addArmatureData("bench", armature);
    ArmatureDataManager::getInstance()->addAnimationData("bench", animation);
}

void BM_ArmaturesPlaying(benchmark::State& state) {
    const int armatureCount = static_cast<int>(state.range(0));
    registerSkeleton();
    std::vector<Armature*> armatures;
    for (int i = 0; i < armatureCount; ++i) {
        Armature* armature = Armature::create("bench");
        armature->retain();
        armature->getAnimation()->play("swing");
        armatures.push_back(armature);
    }
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            for (Armature* armature : armatures) {
                armature->update(1.0f / 60);
            }
        }
    }
    benchmark::DoNotOptimize(armatures.back()->getBone("b29")->getNodeToArmatureTransform().m[12]);
    for (Armature* armature : armatures) {
        armature->release();
    }
    ArmatureDataManager::destroyInstance();
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    state.SetItemsProcessed(state.iterations() * armatureCount * kBones * kFrames);
}
BENCHMARK(BM_ArmaturesPlaying)->Arg(kArmatures)->Arg(1)->Unit(benchmark::kMillisecond);

// The same poses: each bone's local affine from its own two key frames, interpolated, then parent
// times local.
void BM_EigenAffineProducts(benchmark::State& state) {
    const int armatureCount = static_cast<int>(state.range(0));
    struct Key {
        float x;
        float turn;
    };
    // Every armature has its own copy of the keys, as each of ours has its own tweens.
    std::vector<Key> keys(static_cast<size_t>(armatureCount) * kBones * 2);
    for (int a = 0; a < armatureCount; ++a) {
        for (int i = 0; i < kBones; ++i) {
            for (int key = 0; key < 2; ++key) {
                keys[(static_cast<size_t>(a) * kBones + i) * 2 + key] = {keyX(i, key), -keyTurn(i, key)};
            }
        }
    }
    std::vector<Eigen::Affine2f> world(kBones);
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            const float t = static_cast<float>(frame % 60) / 59.0f;
            for (int a = 0; a < armatureCount; ++a) {
                const Key* bone = &keys[static_cast<size_t>(a) * kBones * 2];
                for (int i = 0; i < kBones; ++i, bone += 2) {
                    const float x = bone[0].x + (bone[1].x - bone[0].x) * t;
                    const float turn = bone[0].turn + (bone[1].turn - bone[0].turn) * t;
                    Eigen::Affine2f local = Eigen::Translation2f(x, 0) * Eigen::Rotation2Df(turn);
                    world[i] = i > 0 ? world[(i - 1) / 2] * local : local;
                }
                benchmark::DoNotOptimize(world.back().translation().x());
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * armatureCount * kBones * kFrames);
}
BENCHMARK(BM_EigenAffineProducts)->Arg(kArmatures)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
