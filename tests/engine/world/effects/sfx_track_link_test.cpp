/*
 * Checks how a link places a member effect in its group: from its local placement, the inherit
 * flags of its node, its parent link and an optional track, with the result passed on to the
 * member's node. Expected placements come from tables in the included expectations file and are
 * compared within small tolerances. The remaining tests cover the world matrix builder, a colour
 * curve of one key and the block pool that links are allocated from.
 */
#include "engine/world/effects/sfx_track_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/utils/block_pool.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/track_base.h"
#include "engine/world/sfx/track_factory.h"
#include "engine/world/sfx/track_params.h"
#include "engine/world/space/space_node.h"
#include "sfx_link_expectations.inc"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// Turns a table entry into a transform. The nine rotation numbers lie row after row, so index 5
// becomes row 1, column 2.
math3d::Transform PlacementOf(const LinkPlacement& p) {
    math3d::Transform out;
    out.translation = {p.translation[0], p.translation[1], p.translation[2]};
    math3d::Matrix3 rotation;
    for (int i = 0; i < 9; ++i)
        rotation.m[i / 3][i % 3] = p.rotation[i];
    out.SetRotation(rotation);
    out.scale = {p.scale[0], p.scale[1], p.scale[2]};
    return out;
}

// Compares number by number within 2e-5, and what names the case in a failure message.
void ExpectPlacement(const math3d::Transform& got, const LinkPlacement& want, const std::string& what) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got.translation[i], want.translation[i], 2e-5f) << what << " position " << i;
        EXPECT_NEAR(got.scale[i], want.scale[i], 2e-5f) << what << " scale " << i;
    }
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(got.rotation.m[i / 3][i % 3], want.rotation[i], 2e-5f) << what << " rotation " << i;
}

// A group on a node placed by the numpy base, with members that hang on nodes of their own.
class LinkStage : public ::testing::Test {
protected:
    // The group sits on a node that is placed before it is hung under the root, so each member
    // added later starts from the base placement.
    void SetUp() override {
        group = FxGroup::Create();
        groupNode = SpaceNode::Create("fx");
        groupNode->AttachObject(group);
        groupNode->SetTransform(PlacementOf(kLinkBase));
        root->AddChild(groupNode, false);
    }
    // Members' nodes are children of this one, so the tests release none of them on their own.
    void TearDown() override { groupNode->Release(); }

    // Hangs a member on its own node under the group's node and also enters it in the group. A
    // parentIndex of -1 gives no parent link; another value is the index of an earlier member. The
    // link is fetched by the index the group gave the member.
    SfxTrackLink* AddMember(int32_t parentIndex, uint32_t inheritFlags) {
        SpaceNode* node = SpaceNode::Create("member");
        node->AttachObject(FxDummy::Create());
        node->SetInheritFlag(inheritFlags);
        groupNode->AddChild(node, false);
        auto* member = static_cast<SfxBase*>(node->GetObject());
        group->AddChild(parentIndex, node, member);
        return group->GetLink(member->GetMemberIndex());
    }

    // The order matters: the scene is built on the journal and the root on the scene.
    testing::Journal journal;
    testing::RecordingSfxScene scene{journal};
    testing::SceneRootStandIn root{scene};
    testing::RecordingSfxSettings settings;
    FxGroup* group = nullptr;
    SpaceNode* groupNode = nullptr;
};

TEST_F(LinkStage, InheritFlagsPlaceTheLocalAsNumpyDoes) {
    // The values 0 to 7 are all the combinations of three flag bits. One member is added in each
    // pass, so a member's index equals its flags, and link 1 below is the one with flags 1.
    for (uint32_t flags = 0; flags < 8; ++flags) {
        SfxTrackLink* link = AddMember(-1, flags);
        link->SetLocal(PlacementOf(kLinkLocal));
        link->UpdateTransform();
        ExpectPlacement(link->GetWorld(), kLinkWorlds[flags], "flags " + std::to_string(flags));
    }
    // Only position inherited: the member keeps its own orientation and scale.
    const math3d::Transform& positionOnly = group->GetLink(1)->GetWorld();
    EXPECT_EQ(positionOnly.scale, (Vector3{1.0f, 0.5f, 3.0f}));
}

TEST_F(LinkStage, ParentLinksPlaceTheirChildren) {
    SfxTrackLink* parent = AddMember(-1, INHERIT_TRANSFORM);
    SfxTrackLink* child = AddMember(0, INHERIT_TRANSFORM);
    EXPECT_EQ(child->GetParent(), parent);
    parent->SetLocal(PlacementOf(kLinkParent));
    child->SetLocal(PlacementOf(kLinkChild));
    // The parent is updated first because the child is placed from the parent's world placement,
    // which would be out of date otherwise.
    parent->UpdateTransform();
    child->UpdateTransform();
    ExpectPlacement(child->GetWorld(), kLinkChildWorld, "child of a link");
    // The member's node takes the world placement.
    const math3d::Transform& nodeWorld = child->GetNode()->GetWorldTransform();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(nodeWorld.translation[i], kLinkChildWorld.translation[i], 1e-4f);
}

TEST_F(LinkStage, OffsetsAndTracksMoveTheLocal) {
    // With no flags the link inherits nothing, so its world placement equals its local one and the
    // numbers below can be read directly.
    SfxTrackLink* link = AddMember(-1, 0);
    link->SetOffset({1, 2, 3});
    EXPECT_EQ(link->GetLocal().translation, (Vector3{1, 2, 3}));
    TranslateTrackParams line;
    line.duration = 1000;
    TrackBase* track = TrackFactory::Instance().CreateTrackWithParams(&line, TrackBase::kTranslate);
    link->SetTrack(track);
    // The link holds its own reference, so after the creator's is given up the count is 1. The
    // track must not be touched once the link lets it go.
    track->Release();
    EXPECT_TRUE(link->HasTrack());
    EXPECT_EQ(track->GetRefCount(), 1);
    // SetTime also refreshes the world placement, with no separate update. Halfway through the
    // 1000 the track adds 5 to the offset's x of 1, which gives 6, while y stays at 2.
    link->SetTime(500);
    EXPECT_NEAR(link->GetWorld().translation.x, 6.0f, 1e-5f);
    EXPECT_EQ(link->GetWorld().translation.y, 2.0f);
    link->SetTrack(nullptr);
    EXPECT_FALSE(link->HasTrack());
}

TEST(SfxBuildWorldMatrix, ScalesTheRotationRowsUnlessTheScaleIsOne) {
    const math3d::Transform local = PlacementOf(kLinkLocal);
    const Matrix m = SfxBuildWorldMatrix(local.translation, local.rotation, local.scale);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.m[i / 4][i % 4], kLinkWorldMatrix[i], 1e-6f) << i;
    // Scales this close to one count as one, so the rows must come through exactly, without being
    // multiplied.
    const Matrix plain = SfxBuildWorldMatrix({1, 2, 3}, local.rotation, {1.00005f, 1, 0.99995f});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(plain.GetRow(i), local.rotation.GetRow(i));
    EXPECT_EQ(plain.GetTranslation(), (Vector3{1, 2, 3}));
}

// The times lie before, at and after the key at 0.4, and the colour must come back bit for bit.
TEST(SfxColorCurve, OneKeyIsItsColourAtEveryTime) {
    math3d::ColorCurve curve;
    curve.AddKey(0.4f, 0x80FF0010u);
    for (float t : {-3.0f, 0.0f, 0.4f, 9.0f})
        EXPECT_EQ(curve.Evaluate(t), 0x80FF0010u);
}

// The pools of effect objects, on the link pool of 2048 slots a block. The pool is the process's own:
// earlier tests leave its kept block with freed slots in any order, so only a fresh block shows the
// order from slot 0, and the test hands back every slot it takes.
TEST(SfxPools, SlotsBlocksAndDamagedTrailers) {
    zubo::testing::EngineWideLog log;
    using Pool = BlockPool<SfxTrackLink, 2048>;
    Pool& pool = Pool::Instance();
    // The block counts below hold just when no link is alive at the start, so a leftover from
    // another test stops this one here.
    ASSERT_EQ(pool.GetLiveCount(), 0u);
    // The distance between two slots, which covers the link and the trailer behind it.
    const auto stride = static_cast<std::ptrdiff_t>(pool.GetCore().GetStride());
    std::vector<SfxTrackLink*> links;
    for (int i = 0; i < 2048; ++i)
        links.push_back(pool.New());
    // The 2048 links fill the one kept block, slot after slot.
    EXPECT_EQ(pool.GetCore().GetBlockCount(), 1u);
    std::vector<const std::byte*> slots;
    for (const SfxTrackLink* link : links)
        slots.push_back(reinterpret_cast<const std::byte*>(link));
    // Freed slots are reused in no fixed order, so the addresses are sorted first; equal gaps of
    // one stride then show that the links fill one block without holes.
    std::sort(slots.begin(), slots.end());
    for (size_t i = 1; i < slots.size(); ++i)
        ASSERT_EQ(slots[i] - slots[i - 1], stride) << i;
    // A fresh block hands out its slot 0 first, then slot 1.
    SfxTrackLink* extra = pool.New();
    SfxTrackLink* next = pool.New();
    EXPECT_EQ(pool.GetCore().GetBlockCount(), 2u);
    EXPECT_EQ(reinterpret_cast<const std::byte*>(next) - reinterpret_cast<const std::byte*>(extra), stride);
    // Emptying the second block gives it back, while the last block is kept even with nothing
    // alive in it, as the counts below show.
    EXPECT_TRUE(pool.Delete(next));
    EXPECT_TRUE(pool.Delete(extra));
    EXPECT_EQ(pool.GetCore().GetBlockCount(), 1u);
    for (SfxTrackLink* link : links)
        EXPECT_TRUE(pool.Delete(link));
    EXPECT_EQ(pool.GetCore().GetBlockCount(), 1u);
    EXPECT_EQ(pool.GetLiveCount(), 0u);

    // The most recently freed slot is handed out first.
    SfxTrackLink* damaged = pool.New();
    EXPECT_EQ(damaged, links.back());
    // The bytes right behind the link are what Delete checks. They are saved first, since the slot
    // can be returned only after they are restored.
    auto* trailer = reinterpret_cast<std::byte*>(damaged) + sizeof(SfxTrackLink);
    std::byte kept[4];
    std::memcpy(kept, trailer, sizeof(kept));
    std::memset(trailer, 0xAB, sizeof(kept));
    // A refused Delete leaves the link counted as alive, so nothing was put back on the free list.
    EXPECT_FALSE(pool.Delete(damaged));
    EXPECT_TRUE(log.Contains("Fatal Error! invalid memory!"));
    EXPECT_EQ(pool.GetLiveCount(), 1u);
    // Mended, the slot goes back, so the pool is left as it was found.
    std::memcpy(trailer, kept, sizeof(kept));
    EXPECT_TRUE(pool.Delete(damaged));
    EXPECT_EQ(pool.GetLiveCount(), 0u);
}

}  // namespace
}  // namespace zubo::world
