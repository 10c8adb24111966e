#include <gtest/gtest.h>

#include <vector>

#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/physical_bone_chain.h"
#include "tests/engine/world/anim/recording_anim_model.h"

namespace zubo::world {
namespace {

using testing::ComponentRig;
using testing::RecordingMesh;

class PhysicalBones : public ::testing::Test, public ComponentRig {
protected:
    PhysicalBones() { model.meshes = {&main, &hair}; }

    RecordingMesh main{"main_body", 5};
    RecordingMesh hair{"hair_long", 5};
};

TEST_F(PhysicalBones, EnablingMakesAChainOnTheBodyPartsMesh) {
    // A new id that is not enabled makes nothing.
    component->EnablePhysicalBone(kHip, false, 2);
    EXPECT_EQ(component->GetPhysicalBone(kHip), nullptr);
    component->EnablePhysicalBone(kHip, true, 2);
    PhysicalBoneChain* chain = component->GetPhysicalBone(kHip);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(component->GetPhysicalBoneMesh(kHip), 1u);
    EXPECT_EQ(chain->GetChainBones(), (std::vector<uint32_t>{kHip, kKnee, kFoot}));
    EXPECT_TRUE(chain->IsEnabled());
    // Body part 4 names no mesh: its number stands, beyond the meshes, and nothing is made.
    component->EnablePhysicalBone(kHead, true, 4);
    EXPECT_EQ(component->GetPhysicalBone(kHead), nullptr);
    component->EnablePhysicalBone(kHead, true, 0);
    ASSERT_NE(component->GetPhysicalBone(kHead), nullptr);
    // 255 switches every one.
    component->EnablePhysicalBone(AnimationComponent::kAllPhysicalBones, false, 0);
    EXPECT_FALSE(component->GetPhysicalBone(kHip)->IsEnabled());
    EXPECT_FALSE(component->GetPhysicalBone(kHead)->IsEnabled());
    // The built chains swing with the skinning of a playing model.
    component->BuildPhysicalBone(AnimationComponent::kAllPhysicalBones);
    EXPECT_FALSE(chain->GetParticles().empty());
    ASSERT_TRUE(component->PlayAnimation(kWalk, 0.0f, 0, 0.0f, 4, 1.0f, 1));
    component->EnablePhysicalBone(kHip, true, 2);
    for (int i = 0; i < 3; ++i) {
        Frame();
        model.now = model.now.load() + 10.0;
        component->UpdateSkinning();
    }
    EXPECT_GT(chain->GetTimeStep(), 0.0f);
}

TEST_F(PhysicalBones, BoneCollidersKeepTheChainOut) {
    ASSERT_TRUE(component->PlayAnimation(kWalk, 0.0f, 0, 0.0f, 4, 1.0f, 1));
    Frame();
    const auto swing = [&](const float* collider) {
        component->EnablePhysicalBone(kHip, false, 0);
        Anim().SetBoneDisconnected(kHip, false);
        main.inverseBind.clear();
        component->EnablePhysicalBone(kHip, true, 0);
        main.inverseBind.assign(5, Matrix::Identity());
        if (collider != nullptr) {
            component->AddPhysicalBoneCollider(kHip, collider);
        }
        component->BuildPhysicalBone(kHip);
        for (int i = 0; i < 5; ++i) {
            Frame();
            model.now = model.now.load() + 10.0;
            component->UpdateSkinning();
        }
        return component->GetPhysicalBone(kHip)->GetParticles().back().position;
    };
    const Vector3 free = swing(nullptr);
    // A sphere of radius 3 on the knee's bone pushes the foot's particle away; NaN numbers from a
    // script name no bone and no axis.
    const float sphere[] = {0.0f, 0.0f, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f, static_cast<float>(kKnee)};
    const Vector3 pushed = swing(sphere);
    EXPECT_GT((pushed - free).Length(), 0.01f);
    const float broken[] = {0.0f, 0.0f, 0.0f, 3.0f, NAN, NAN, NAN, NAN};
    component->AddPhysicalBoneCollider(kHip, broken);
    Frame();
    component->UpdateSkinning();
}

TEST_F(PhysicalBones, KeyframesGoToTheCurveOfTheirExactName) {
    component->EnablePhysicalBone(kHip, true, 0);
    struct Case {
        const char* name;
        int32_t parameter;
    };
    for (const Case& c : {Case{"damping", 0}, Case{"Damping", -1}, Case{"elasticity", 1}, Case{"stiffness", 2},
                          Case{"m_inert", 3}, Case{"inertia", -1}}) {
        component->AddPhysicalBoneKeyframe(kHip, c.name, 0.5f, 0.25f);
        if (c.parameter >= 0) {
            EXPECT_EQ(component->GetPhysicalBoneKeyCount(kHip, c.parameter), 1u) << c.name;
        }
    }
    EXPECT_EQ(component->GetPhysicalBoneKeyCount(kHip, 0), 1u);
    // A key at a time the curve has takes the new value.
    component->AddPhysicalBoneKeyframe(kHip, "damping", 0.5f, 0.75f);
    component->AddPhysicalBoneKeyframe(kHip, "damping", 1.0f, 0.75f);
    EXPECT_EQ(component->GetPhysicalBoneKeyCount(kHip, 0), 2u);
    // Unregistered ids are ignored.
    component->AddPhysicalBoneKeyframe(kKnee, "damping", 0.5f, 0.25f);
    EXPECT_EQ(component->GetPhysicalBoneKeyCount(kKnee, 0), 0u);
    // A bone whose mesh lost its bind pose is made again, without its keys.
    main.inverseBind.clear();
    component->EnablePhysicalBone(kHip, true, 0);
    ASSERT_NE(component->GetPhysicalBone(kHip), nullptr);
    EXPECT_EQ(component->GetPhysicalBoneKeyCount(kHip, 0), 0u);
}

TEST_F(PhysicalBones, BonesNothingUsesAreCut) {
    // The main mesh skins root, hip and knee and cuts the knee; the hair skins the head; the foot
    // carries an attached object.
    main.usedBones = {kRoot, kHip, kKnee};
    main.cutBones = {kKnee};
    hair.usedBones = {kHead};
    model.attachedBones = {kFoot, 300};
    component->CutBones(false);
    const auto cut = [&] {
        std::vector<uint16_t> bones;
        for (uint16_t b = 0; b < 5; ++b) {
            if (Anim().IsBoneDisconnected(b)) {
                bones.push_back(b);
            }
        }
        return bones;
    };
    EXPECT_EQ(cut(), (std::vector<uint16_t>{kKnee}));
    model.attachedBones.clear();
    component->SetAutoCutBones(true);
    EXPECT_TRUE(files.log.Contains("auto_cut_bone needs zubo.xml AutoCutBones set to be True"));
    EXPECT_EQ(cut(), (std::vector<uint16_t>{kKnee, kFoot}));
    // A chain made while its bones are connected keeps them so.
    main.usedBones = {kRoot, kHip, kKnee, kFoot, kHead};
    main.cutBones.clear();
    component->CutBones(false);
    component->EnablePhysicalBone(kHip, true, 0);
    main.usedBones = {kRoot, kHip, kKnee};
    main.cutBones = {kKnee};
    component->CutBones(true);
    EXPECT_TRUE(cut().empty());
    // Adding the main mesh again cuts by the same rules.
    component->OnMeshAdded(0);
    EXPECT_TRUE(cut().empty());
}

}  // namespace
}  // namespace zubo::world
