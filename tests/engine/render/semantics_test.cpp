/*
 * Checks the two sources of semantic ids: a fixed table that maps names to ids up to 133, and a
 * manager that hands out the ten ids from 134 to 143 at run time. In both, 0 is the answer when
 * there is no id to give. The manager's ids can be taken plainly or under a name that counts its
 * holders, and each can then carry either a block of data or a texture until it is removed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/drawing_stand_in/stand_in_texture.h"
#include "engine/render/per_frame_semantic_mgr.h"
#include "engine/render/semantic_name_table.h"

namespace zubo::render {
namespace {

using stand_in::StandInTexture;

// Lookup is case-sensitive, but two spellings of one name are both listed: AlphaRef and alphaRef
// give 18, while ALPHAREF gives 0 like an unknown name.
TEST(SemanticNameTable, HoldsTheFixedIds) {
    struct Case {
        const char* name;
        uint32_t id;
    };
    const Case cases[] = {
        {"", 0},
        {"DiffuseMap", 1},
        {"AlphaRef", 18},
        {"alphaRef", 18},
        {"ALPHAREF", 0},
        {"DecalMap", 36},
        {"World", 38},
        {"WorldViewProjection", 44},
        {"IrrandianceMap0", 90},
        {"IrrandianceMap1", 91},
        {"IrradianceMap0", 0},
        {"ShadowAlpha", 108},
        {"SunPosition", 124},
        {"GpuParticlePos", 133},
        {"NoSuchSemantic", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindSemantic(c.name), c.id) << c.name;
    }
    EXPECT_EQ(FindSemantic(nullptr), 0u);
    const SemanticNameTable& table = GetSemanticTable();
    // There is one name more than there are distinct ids, because 18 is listed under two
    // spellings.
    EXPECT_EQ(table.size(), 134u);
    std::set<uint32_t> ids;
    for (const auto& [name, id] : table) {
        ids.insert(id);
    }
    // Every id from 0 to 133 but 37 has a name.
    EXPECT_EQ(ids.size(), 133u);
    EXPECT_EQ(ids.count(37), 0u);
    EXPECT_EQ(*ids.rbegin(), 133u);
}

TEST(PerFrameSemanticMgr, HandsOutIdsFrom143DownAndThen0) {
    PerFrameSemanticMgr manager;
    EXPECT_EQ(manager.AllocateId(), 143u);
    for (uint32_t expected = 142; expected >= 134; --expected) {
        EXPECT_EQ(manager.AllocateId(), expected);
    }
    EXPECT_EQ(manager.AllocateId(), 0u);
    EXPECT_FALSE(manager.RegisterData(0, 1, "abcd", 4));
    // With the ids used up, 140 is the only free one, so the next call must return it and the call
    // after that 0.
    manager.Remove(140);
    EXPECT_EQ(manager.AllocateId(), 140u);
    EXPECT_EQ(manager.AllocateId(), 0u);
}

TEST(PerFrameSemanticMgr, RemovingTwiceFreesTheIdOnce) {
    PerFrameSemanticMgr manager;
    const uint32_t id = manager.AllocateId();
    manager.Remove(id);
    manager.Remove(id);
    // An id outside the manager's range is ignored, so the free list stays at ten and never offers
    // a fixed semantic's id.
    manager.Remove(5);
    EXPECT_EQ(manager.GetFreeIds().size(), 10u);
    EXPECT_EQ(manager.AllocateId(), id);
    // Had the second Remove listed the id again, two callers would now share it.
    EXPECT_NE(manager.AllocateId(), id);
}

// A name keeps its id, and its value, while anyone holds it; the last hold gives both back.
TEST(PerFrameSemanticMgr, NamedIdsLastWhileTheirNamesAreHeld) {
    PerFrameSemanticMgr manager;
    const uint32_t wet = manager.AcquireNamedId("WetFactor");
    EXPECT_EQ(wet, 143u);
    // Asking again for a held name adds a holder and uses up no id. Two names are then held, so 10
    // - 2 = 8 ids stay free until the second Remove of this one.
    EXPECT_EQ(manager.AcquireNamedId("WetFactor"), wet);
    EXPECT_EQ(manager.AcquireNamedId("Snow"), 142u);
    ASSERT_TRUE(manager.RegisterData(wet, 7, "abcd", 4));
    manager.Remove(wet);
    EXPECT_EQ(manager.GetEntries().count(wet), 1u) << "one holder is left";
    EXPECT_EQ(manager.GetFreeIds().size(), 8u);
    manager.Remove(wet);
    EXPECT_EQ(manager.GetEntries().count(wet), 0u);
    EXPECT_EQ(manager.GetFreeIds().size(), 9u);
    EXPECT_EQ(manager.AcquireNamedId("Rain"), wet) << "a new name may take the freed id";
    while (manager.AllocateId() != 0) {
    }
    EXPECT_EQ(manager.AcquireNamedId("Fog"), 0u);
    // A held name is found without a free id, so it works even when the ids have run out.
    EXPECT_EQ(manager.AcquireNamedId("Snow"), 142u) << "a held name still answers";
}

TEST(PerFrameSemanticMgr, DataEntriesResizeEmptyAndRefuseTextures) {
    PerFrameSemanticMgr manager;
    const uint32_t id = manager.AllocateId();
    const float values[4] = {1, 2, 3, 4};
    ASSERT_TRUE(manager.RegisterData(id, 7, values, 8));
    // The reference is kept across the later calls, so these checks also need the entry to be
    // updated in place and not replaced. The cast holds because RegisterData made the entry.
    const auto& entry = static_cast<const PerFrameSemanticData&>(*manager.GetEntries().at(id));
    EXPECT_EQ(entry.GetKind(), 7u);
    EXPECT_EQ(entry.GetSize(), 8u);
    ASSERT_TRUE(manager.RegisterData(id, 7, nullptr, 0));
    EXPECT_EQ(entry.GetData(), nullptr);
    EXPECT_EQ(entry.GetSize(), 0u);
    ASSERT_TRUE(manager.RegisterData(id, 7, values, 16));
    ASSERT_NE(entry.GetData(), nullptr);
    EXPECT_EQ(reinterpret_cast<const float*>(entry.GetData())[3], 4.0f);
    // Null data is accepted only with size 0, which empties the entry. This refusal and the
    // texture's below leave the 16 bytes as they were.
    EXPECT_FALSE(manager.RegisterData(id, 7, nullptr, 4));
    StandInTexture texture;
    EXPECT_FALSE(manager.RegisterTexture(id, 7, &texture));
    // A refused texture must not gain a reference, or it would never be freed.
    EXPECT_EQ(texture.references, 1);
    EXPECT_EQ(entry.GetSize(), 16u);
}

TEST(PerFrameSemanticMgr, TextureEntriesHoldOneReference) {
    // The textures are declared outside the manager's scope because its destructor still releases
    // the one it holds.
    StandInTexture first;
    StandInTexture second;
    {
        PerFrameSemanticMgr manager;
        const uint32_t id = manager.AllocateId();
        ASSERT_TRUE(manager.RegisterTexture(id, 2, &first));
        EXPECT_EQ(first.references, 2);
        // Replacing a texture drops the old one's reference: first goes from 2 back to 1 as second
        // goes from 1 to 2.
        ASSERT_TRUE(manager.RegisterTexture(id, 2, &second));
        EXPECT_EQ(first.references, 1);
        EXPECT_EQ(second.references, 2);
        EXPECT_FALSE(manager.RegisterData(id, 2, "ab", 2));
        manager.Remove(id);
        EXPECT_EQ(second.references, 1);
        ASSERT_TRUE(manager.RegisterTexture(id, 2, &first));
    }
    EXPECT_EQ(first.references, 1);
}

}  // namespace
}  // namespace zubo::render
