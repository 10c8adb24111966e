/*
 * Checks how AnimationComponent turns bone poses into skin matrices and packs those into bone
 * palettes. The fixture writes known inverse binds, a remap and poses straight into a mesh and the
 * animator, and the results are compared with precomputed tables from the included expectations.
 * Skinning runs either directly through ComputeSkinMatrices or through UpdateSkinning, which first
 * decides whether work is due. Palettes need a fixed order: PackBones assigns segments to palettes
 * through the manager, and FillPalettes then writes the meshes' skin matrices into the slots.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/i_anim_model_host.h"
#include "engine/world/anim/skeletal_anim.h"
#include "tests/engine/world/anim/recording_anim_model.h"

namespace zubo::world {
namespace {

namespace expected {
#include "anim_component_expectations.inc"
}

using testing::ComponentRig;
using testing::RecordingMesh;

// The source must hold at least 16 floats, in the order in which Matrix stores its own.
Matrix FromFloats(const float* values) {
    Matrix m;
    std::memcpy(m.Data(), values, sizeof(float) * 16);
    return m;
}

void ExpectMatrix(const Matrix& actual, const float* wanted, const char* what) {
    for (int i = 0; i < 16; ++i) {
        // The tolerance is absolute up to a magnitude of 1 and relative above it: 2e-4 for a
        // wanted 0.5, but 0.01 for a wanted 50.
        EXPECT_NEAR(actual.Data()[i], wanted[i], 2e-4f * std::max(1.0f, std::fabs(wanted[i]))) << what << " " << i;
    }
}

// A palette slot against scipy's Rotation.from_matrix (the quaternion up to its sign).
void ExpectSlot(const float* slot, const float* wanted) {
    // A quaternion and its negation are the same rotation, so the first four values are flipped
    // when the fourth is negative. The last four are compared as they are.
    const float sign = slot[3] < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(std::isnan(slot[i])) << i;
        EXPECT_NEAR(slot[i] * (i < 4 ? sign : 1.0f), wanted[i], 1e-5f) << i;
    }
}

class RecordingSegment final : public IBonePaletteSegment {
public:
    RecordingSegment(IAnimSkinnedMesh* mesh, std::vector<uint8_t> bones) : mesh(mesh), bones(std::move(bones)) {}
    IAnimSkinnedMesh* GetMesh() override { return mesh; }
    const std::vector<uint8_t>& GetBones() override { return bones; }
    void SetPaletteIndex(uint16_t value) override { index = value; }
    void ClearPaletteFlags() override { ++flagClears; }

    IAnimSkinnedMesh* mesh;
    std::vector<uint8_t> bones;
    // Starts at a value no test expects, so that an assigned index of 0 can be told from no
    // assignment.
    uint16_t index = 0xFFFF;
    int flagClears = 0;
};

// Hands each segment the palette id the test gives it (0 refuses).
class RecordingPaletteManager final : public IBonePaletteManager {
public:
    uint32_t AddSegment(const void* key, IBonePaletteSegment& segment, uint32_t& slotCount) override {
        keys.push_back(key);
        // The lookup inserts 0 for a segment the test did not list, so such a segment is refused
        // as well.
        const uint32_t id = ids[&segment];
        slotCount = id != 0 ? static_cast<uint32_t>(palettes[id].size()) : 0;
        return id;
    }
    void RemoveSegments(IAnimSkinnedMesh& mesh) override { removed.push_back(&mesh); }
    bool KnowsMesh(IAnimSkinnedMesh&) override { return false; }
    const std::vector<uint8_t>* GetPaletteBones(uint32_t id) override {
        const auto found = palettes.find(id);
        return found != palettes.end() ? &found->second : nullptr;
    }

    std::map<IBonePaletteSegment*, uint32_t> ids;
    std::map<uint32_t, std::vector<uint8_t>> palettes;
    std::vector<const void*> keys;
    std::vector<IAnimSkinnedMesh*> removed;
};

// Four mesh bones through a remap onto the animator's poses, as numpy multiplies them.
class Skinning : public ::testing::Test, public ComponentRig {
protected:
    // Only the first mesh gets the expected binds and remap; the second keeps what RecordingMesh
    // gives it.
    Skinning() {
        for (int i = 0; i < 4; ++i) {
            mesh.inverseBind[i] = FromFloats(expected::kSkinInverseBind[i]);
        }
        mesh.remap.assign(expected::kSkinRemap, expected::kSkinRemap + 4);
        model.meshes = {&mesh, &second};
        SetPose();
    }
    // Overwrites the animator's matrices directly, so the expected products don't depend on any
    // animation being evaluated.
    void SetPose() {
        for (int i = 0; i < 4; ++i) {
            Anim().boneMatrices[i] = FromFloats(expected::kSkinPose[i]);
        }
    }
    // The next skinning's clock, past the update interval.
    void Skin() {
        model.now = model.now.load() + 10.0;
        component->UpdateSkinning();
    }

    RecordingMesh mesh{"main", 4};
    RecordingMesh second{"face", 3};
};

TEST_F(Skinning, MatricesAreTheProductsOfInverseBindAndPose) {
    component->ComputeSkinMatrices(mesh);
    for (int i = 0; i < 4; ++i) {
        ExpectMatrix(mesh.skin[i], expected::kSkinPlain[i], "plain");
    }
    EXPECT_FALSE(model.worldSpaceSkinning);
    // Adjustment matrices go between the inverse bind and the pose.
    for (int i = 0; i < 4; ++i) {
        // The list starts empty, so the pushes line up with indices 0 to 3.
        Anim().adjustmentMatrices.push_back(FromFloats(expected::kSkinAdjust[i]));
    }
    component->ComputeSkinMatrices(mesh);
    for (int i = 0; i < 4; ++i) {
        ExpectMatrix(mesh.skin[i], expected::kSkinAdjusted[i], "adjusted");
    }
    // Emptied again so that the cases below run without adjustments.
    Anim().adjustmentMatrices.clear();
    // A merged dynamic model skins in world space.
    model.options.mergeDynamicModel = true;
    model.dynamicMerge = true;
    model.world = FromFloats(expected::kSkinWorld);
    component->ComputeSkinMatrices(mesh);
    for (int i = 0; i < 4; ++i) {
        ExpectMatrix(mesh.skin[i], expected::kSkinMerged[i], "merged");
    }
    EXPECT_TRUE(model.worldSpaceSkinning);
    // Packed bones uploaded as matrices go up transposed.
    model.options.mergeDynamicModel = false;
    model.options.transposedBoneUpload = true;
    component->SetPackBones(true);
    component->ComputeSkinMatrices(mesh);
    for (int i = 0; i < 4; ++i) {
        // With merging switched off again the product is the plain one, so its transpose is the
        // wanted result.
        Matrix plain = FromFloats(expected::kSkinPlain[i]);
        plain.Transpose();
        ExpectMatrix(mesh.skin[i], plain.Data(), "transposed");
    }
}

TEST_F(Skinning, RecomputedOnlyWhenPosedMovedOrDrivenByPhysics) {
    const Matrix stale = Matrix::MakeTranslation(7.0f, 7.0f, 7.0f);
    // Tells whether the first mesh still holds the marker, then plants it in both meshes again.
    // Each answer therefore covers only the time since the previous call.
    const auto untouched = [&] {
        const bool kept = mesh.skin[0] == stale;
        mesh.skin.assign(4, stale);
        second.skin.assign(3, stale);
        return kept;
    };
    // The answer is dropped; this call only plants the marker.
    untouched();
    // Standing without animation or physics keeps the last matrices.
    Skin();
    EXPECT_TRUE(untouched());
    model.physicsActive = true;
    Skin();
    EXPECT_FALSE(untouched());
    model.physicsActive = false;
    // With dynamic merging a moved node skins again, a node standing still does not.
    model.options.mergeDynamicModel = true;
    model.world = Matrix::MakeTranslation(0.0f, 1.0f, 0.0f);
    Skin();
    EXPECT_FALSE(untouched());
    // The world matrix is the same as in the skinning just before, so nothing is due.
    Skin();
    EXPECT_TRUE(untouched());
    model.options.mergeDynamicModel = false;
    // A playing animation skins every update interval; the further mesh copies the first's.
    ASSERT_TRUE(component->PlayAnimation(kStand, 0.0f, 0, 0.0f, 4, 1.0f, 1));
    // The poses are written again after the play, so that the product below rests on the expected
    // ones.
    SetPose();
    Skin();
    // The further mesh has three bones, so only the first three matrices can be compared.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(second.skin[i], mesh.skin[i]);
    }
    ExpectMatrix(mesh.skin[1], expected::kSkinPlain[1], "posed");
    EXPECT_FALSE(untouched());
    // The interval is in seconds and the clock in milliseconds: 10 ms after the last skinning is
    // too early for 50 ms. The extra 50 and the next 10 bring it to 70 ms, which is due.
    model.interval = 0.05f;
    Skin();
    EXPECT_TRUE(untouched());
    model.now = model.now.load() + 50.0;
    Skin();
    EXPECT_FALSE(untouched());
}

TEST_F(Skinning, PaletteSlotsAgainstScipy) {
    for (int i = 0; i < 3; ++i) {
        float slot[8];
        AnimationComponent::MatrixToPaletteSlot(FromFloats(expected::kSlotMatrices[i]), slot);
        ExpectSlot(slot, expected::kSlotExpected[i]);
    }
}

TEST_F(Skinning, PalettesAreSharedAndFilledByTheMeshesThatHaveTheBones) {
    RecordingPaletteManager manager;
    model.paletteManager = &manager;
    RecordingMesh small("small", 3);
    RecordingMesh large("large", 5);
    for (int i = 0; i < 5; ++i) {
        // Even bones take matrix 0 and odd ones matrix 1, while the small mesh uses matrix 2
        // throughout. The contents of a slot thus reveal which mesh filled it.
        large.skin[i] = FromFloats(expected::kSlotMatrices[i % 2]);
    }
    for (int i = 0; i < 3; ++i) {
        small.skin[i] = FromFloats(expected::kSlotMatrices[2]);
    }
    model.meshes = {&small, &large};
    // One palette of bones 0, 1, 2 and 4; the small mesh names bone 4 too, which it does not
    // have: the large mesh supplies it. The refused segment draws without a palette.
    RecordingSegment first(&large, {0, 1, 2, 4});
    // Hides the fixture's mesh of the same name for the rest of this test.
    RecordingSegment second(&small, {0, 1, 2, 4});
    RecordingSegment refused(&small, {0});
    manager.palettes[9] = {0, 1, 2, 4};
    manager.ids = {{&first, 9}, {&second, 9}, {&refused, 0}};
    model.segments = {&first, &second, &refused};
    component->SetPackBones(true);
    component->PackBones();
    EXPECT_TRUE(files.log.Contains("AddSegment to PackBoneMgr error!"));
    EXPECT_EQ(manager.keys[0], data.get());
    // Two segments with the same id 9 yield one palette of four bones, and the refused one adds
    // none.
    ASSERT_EQ(component->GetPaletteSizes(), (std::vector<uint32_t>{4}));
    // The index is the palette's position in the component's list, not the manager's id 9.
    EXPECT_EQ(first.index, 0);
    EXPECT_EQ(second.index, 0);
    EXPECT_EQ(first.flagClears, 1);
    component->FillPalettes();
    const std::vector<float>& palette = component->GetPaletteBuffers()[0];
    // Four slots of eight floats each, so slot 3 begins at float 24.
    ASSERT_EQ(palette.size(), 32u);
    // Slots 0 to 2 come from the small mesh (scaled away), slot 3 from the large mesh's bone 4.
    for (int s = 0; s < 3; ++s) {
        ExpectSlot(&palette[s * 8], expected::kSlotExpected[2]);
    }
    // Bone 4 of the large mesh was given matrix 4 % 2 = 0.
    ExpectSlot(&palette[24], expected::kSlotExpected[0]);
    component->RemoveFromPalettes(large);
    EXPECT_EQ(manager.removed, (std::vector<IAnimSkinnedMesh*>{&large}));
}

TEST_F(Skinning, PackingWithoutSkeletonDataIsRefused) {
    ASSERT_TRUE(component->RemoveSkelAnimsData("comp44.gis"));
    component->PackBones();
    EXPECT_TRUE(files.log.Contains("animator_->m_sk_data.empty()"));
    Skin();
    // The test writes nothing to these matrices, so zero means that neither the refused packing
    // nor the update left a product in them.
    EXPECT_EQ(mesh.skin[0], Matrix::Zero());
}

}  // namespace
}  // namespace zubo::world
