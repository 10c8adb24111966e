/*
 * Compares the posed rig with expected numbers from the included table, and checks reader scale,
 * skins, the setup pose and atlas parsing. The pose tests follow one path: read the rig through a
 * RigAtlas, build a Skeleton on the data, place it, update the world transforms, then look up
 * bones or slots by name and compare their floats. World values are only current after that
 * update, so anything that moves the skeleton has to come before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/mirel2d/spine/atlas.h"
#include "engine/mirel2d/spine/region_attachment.h"
#include "engine/mirel2d/spine/skeleton.h"
#include "engine/mirel2d/spine/skeleton_binary.h"
#include "engine/mirel2d/spine/vertex_attachment.h"
#include "tests/engine/mirel2d/spine/kit_fixtures.h"

namespace spine {
namespace {

#include "skeleton_expectations.inc"

using testing::ReadFixture;
using testing::RigAtlas;

// The world positions of a slot's attachment, two floats a point.
std::vector<float> WorldOf(const Slot& slot) {
    // The slot must have an attachment, and whatever isn't a region is cast to a mesh unchecked,
    // so this serves only slots that hold one of the two.
    std::vector<float> out;
    if (slot.attachment->getType() == AttachmentType::kRegion) {
        out.resize(8);
        static_cast<RegionAttachment*>(slot.attachment)->computeWorldVertices(slot.getBone(), out.data(), 0, 2);
    } else {
        auto* mesh = static_cast<MeshAttachment*>(slot.attachment);
        // The length is a count of floats, not points, so with stride 2 it's the exact size of the
        // output.
        out.resize(static_cast<size_t>(mesh->worldVerticesLength));
        mesh->computeWorldVertices(slot, 0, mesh->worldVerticesLength, out.data(), 0, 2);
    }
    return out;
}

// Gives the texture coordinates in the same point order as WorldOf, under the same condition: a
// non-null attachment that is a region or a mesh.
std::vector<float> UvsOf(const Slot& slot) {
    if (slot.attachment->getType() == AttachmentType::kRegion) {
        const auto* region = static_cast<RegionAttachment*>(slot.attachment);
        return std::vector<float>(region->uvs, region->uvs + 8);
    }
    return static_cast<MeshAttachment*>(slot.attachment)->uvs;
}

// Finds the index in the shared data and uses it on the skeleton's own slot list, which relies on
// both being in the same order. The index isn't checked, so the name must exist in the rig.
Slot& SlotNamed(Skeleton& skeleton, const std::string& name) {
    return *skeleton.getSlots()[static_cast<size_t>(skeleton.getData().findSlot(name))];
}

// A size mismatch returns before the loop could index past the shorter vector. The fatal assertion
// leaves only this helper, so the calling test goes on to its next comparison.
void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected, float tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "at " << i;
    }
}

// Each inherit kind, shear, non-uniform scale and a mirrored parent against numpy's chain of
// matrix products; both file forms give the same pose.
TEST(SkeletonPoseTest, BoneChainsMatchNumpy) {
    RigAtlas rig;
    ASSERT_NE(rig.atlas, nullptr);
    const std::string bytes = ReadFixture("rig.skel");
    std::unique_ptr<SkeletonData> forms[2] = {
        rig.readJson("rig.json"), SkeletonBinary(rig.loader, 1.0f)
                                      .readSkeletonData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())};
    for (const std::unique_ptr<SkeletonData>& data : forms) {
        ASSERT_NE(data, nullptr);
        Skeleton skeleton(*data);
        // The position enters the world values during the update, so it has to be set first.
        skeleton.x = kSkeletonX;
        skeleton.y = kSkeletonY;
        skeleton.updateWorldTransform();
        // Equal counts make the test fail when the rig gains a bone that the table lacks.
        ASSERT_EQ(skeleton.getBones().size(), std::size(kBoneWorlds));
        for (const BoneWorld& expected : kBoneWorlds) {
            SCOPED_TRACE(expected.name);
            const Bone& bone = *skeleton.getBones()[static_cast<size_t>(data->findBone(expected.name))];
            // The first four values are the bone's 2 x 2 matrix and the last two its world
            // position.
            ExpectNear({bone.a, bone.b, bone.c, bone.d, bone.worldX, bone.worldY},
                       {expected.a, expected.b, expected.c, expected.d, expected.worldX, expected.worldY}, 2e-4f);
        }
    }
}

// Regions (one of a turned atlas region), a mesh and a weighted mesh: world vertices and texture
// coordinates against numpy's.
TEST(SkeletonPoseTest, AttachmentVerticesMatchNumpy) {
    RigAtlas rig;
    std::unique_ptr<SkeletonData> data = rig.readJson("rig.json");
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(*data);
    skeleton.x = kSkeletonX;
    skeleton.y = kSkeletonY;
    skeleton.updateWorldTransform();
    for (const AttachmentWorld& expected : kAttachmentWorlds) {
        SCOPED_TRACE(expected.slot);
        Slot& slot = SlotNamed(skeleton, expected.slot);
        ASSERT_NE(slot.attachment, nullptr);
        // Positions have passed through a chain of float products and get a wider tolerance than
        // the texture coordinates, which don't depend on the pose.
        ExpectNear(WorldOf(slot), expected.positions, 2e-3f);
        ExpectNear(UvsOf(slot), expected.uvs, 1e-6f);
    }
    // The bounded variant gives the same points and the rectangle they cover.
    Slot& web = SlotNamed(skeleton, "web");
    auto* mesh = static_cast<MeshAttachment*>(web.attachment);
    // Six floats are three points, so the mesh in this slot has to be a triangle.
    std::vector<float> points(6);
    Bounds bounds;
    mesh->computeWorldVertices(web, 0, 6, points.data(), 0, 2, &bounds);
    // The comparison is exact, so asking for bounds must not change the arithmetic of the points.
    EXPECT_EQ(points, WorldOf(web));
    EXPECT_FLOAT_EQ(bounds.minX, std::min({points[0], points[2], points[4]}));
    EXPECT_FLOAT_EQ(bounds.maxY, std::max({points[1], points[3], points[5]}));
    EXPECT_FALSE(bounds.isEmpty());
}

// The reader's scale multiplies positions and lengths, not angles or scales.
TEST(SkeletonPoseTest, ScaleMultipliesPositions) {
    RigAtlas rig;
    std::unique_ptr<SkeletonData> plain = rig.readJson("rig.json");
    std::unique_ptr<SkeletonData> doubled = rig.readJson("rig.json", 2.0f);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(doubled, nullptr);
    Skeleton one(*plain);
    Skeleton two(*doubled);
    // Neither skeleton is given a position. The reader's scale doesn't reach x and y, so with an
    // offset x a doubled point 2p + x would halve to p + x/2 and not match p + x.
    one.updateWorldTransform();
    two.updateWorldTransform();
    for (const AttachmentWorld& expected : kAttachmentWorlds) {
        const std::vector<float> single = WorldOf(SlotNamed(one, expected.slot));
        std::vector<float> twice = WorldOf(SlotNamed(two, expected.slot));
        for (float& value : twice) {
            value /= 2.0f;
        }
        ExpectNear(twice, single, 1e-3f);
    }
    EXPECT_FLOAT_EQ(doubled->bones[2].length, 2.0f * plain->bones[2].length);
    EXPECT_FLOAT_EQ(doubled->bones[2].rotation, plain->bones[2].rotation);
}

// Slots, colours (clamped from the file's 2 and -1), blend modes, skins and the setup pose.
TEST(SkeletonPoseTest, SlotsSkinsAndSetupPose) {
    RigAtlas rig;
    std::unique_ptr<SkeletonData> data = rig.readJson("rig.json");
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(*data);
    Slot& face = SlotNamed(skeleton, "face");
    EXPECT_EQ(face.color, (Color{1.0f, 0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(face.getData().blendMode, BlendMode::kMultiply);
    EXPECT_EQ(SlotNamed(skeleton, "limb").getData().blendMode, BlendMode::kAdditive);
    Slot& torso = SlotNamed(skeleton, "torso");
    // This pointer is kept to show that the skin change really swaps the attachment under the same
    // name.
    Attachment* body = torso.attachment;
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(skeleton.setSkin("missing"));
    EXPECT_TRUE(skeleton.setSkin("other"));
    EXPECT_NE(torso.attachment, body) << "the new skin's attachment of the same name";
    EXPECT_EQ(static_cast<RegionAttachment*>(torso.attachment)->path, "head");
    // The cast gives the null a definite pointer type for choosing the overload. Passing null is a
    // valid request and returns true, unlike an unknown name.
    EXPECT_TRUE(skeleton.setSkin(static_cast<const char*>(nullptr)));
    // One bone value, one colour and one attachment are spoiled, so the reset has to restore all
    // three kinds of state.
    skeleton.getBones()[1]->rotation = 123.0f;
    torso.color.a = 0.0f;
    face.attachment = nullptr;
    skeleton.setToSetupPose();
    EXPECT_FLOAT_EQ(skeleton.getBones()[1]->rotation, 30.0f);
    EXPECT_FLOAT_EQ(torso.color.a, 1.0f);
    EXPECT_NE(face.attachment, nullptr);
    EXPECT_EQ(skeleton.getDrawOrder().size(), 4u);
}

// Atlas lines: pages, regions, a turned region's coordinates and the faults that refuse the file.
TEST(SkeletonPoseTest, AtlasFiles) {
    testing::PlainTextures textures;
    std::unique_ptr<Atlas> atlas = Atlas::create(ReadFixture("rig.atlas"), "/pictures/", textures);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->getPages().size(), 1u);
    // The directory given to create is put in front of the page name from the file.
    EXPECT_EQ(atlas->getPages()[0]->path, "/pictures/page.png");
    const AtlasRegion* turned = atlas->findRegion("turned");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->rotated);
    EXPECT_FLOAT_EQ(turned->u2, 48.0f / 64.0f);
    EXPECT_FLOAT_EQ(turned->v2, 8.0f / 64.0f);
    EXPECT_EQ(atlas->findRegion("missing"), nullptr);
    // Each text breaks one rule. On a 64-pixel page, a region at x 60 that is 8 wide ends at 68.
    // The rotated one would fit as written, 60 + 4 = 64, but turned it's 8 high and also ends at
    // 68. A region before any page, a zero or huge page size, an unknown word and a negative
    // position are refused too.
    for (const char* text : {"region a 0 0 4 4\n", "page p.png 0 64\n", "page p.png 64 64\nregion a 60 0 8 8\n",
                             "page p.png 64 64\nregion a 0 60 8 4 rotated\n", "page p.png 64 64\nquad a\n",
                             "page p.png 64 64\nregion a -1 0 4 4\n", "page p.png 99999999 2\n"}) {
        EXPECT_EQ(Atlas::create(text, "", textures), nullptr) << text;
    }
}

}  // namespace
}  // namespace spine
