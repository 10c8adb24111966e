/*
 * Checks how BonePackSet gathers the bones of sub-meshes into shared packs, rewrites vertex bone
 * indices as slots of the pack, and counts references until the packs are dropped. SubMesh owns
 * the buffers and Record() describes them to the set, which writes its results back into packed
 * and palette. The first tests pin the grouping rule, the slot numbers and the release counts on
 * one thread; the last two add and release from several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <numeric>
#include <thread>
#include <vector>

#include "engine/utils/log_front.h"
#include "engine/world/anim/bone_pack_set.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// A sub-mesh whose every vertex names four of its bones in turn.
struct SubMesh {
    SubMesh(const void* key, std::vector<uint8_t> bones) : key(key), bones(std::move(bones)) {
        // The parameter hides the member of the same name and has been moved from, so the copy
        // must go through this->.
        source = this->bones;
        // Fills up the last vertex: {9, 12} becomes {9, 12, kNone, kNone}, and 31 bones become 32
        // entries, or 8 vertices.
        while (source.size() % 4 != 0) {
            source.push_back(BonePackSet::kNone);
        }
        packed.assign(source.size(), 0);
    }
    // The record holds the address of palette, so take it only once the SubMesh has its final
    // place; a vector that grows afterwards would leave it dangling.
    BonePackSubMesh Record() {
        return {key, bones, 0, static_cast<uint32_t>(source.size() / 4), source, packed, &palette};
    }

    const void* key;
    std::vector<uint8_t> bones;
    std::vector<uint8_t> source;
    std::vector<uint8_t> packed;
    std::vector<uint8_t> palette;
};

// Both ends are included: Range(0, 49) holds 50 bones.
std::vector<uint8_t> Range(int first, int last) {
    std::vector<uint8_t> bones(static_cast<size_t>(last - first + 1));
    std::iota(bones.begin(), bones.end(), static_cast<uint8_t>(first));
    return bones;
}

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The tests use the pointer purely as an identity and never read through it.
const void* Key(uintptr_t value) { return reinterpret_cast<const void*>(value); }

uint32_t PackSize(BonePackSet& set, const void* key) {
    uint32_t count = 0;
    set.GetPack(key, count);
    return count;
}

TEST(BonePackSet, SubMeshesShareAPackWhileItStaysWithinNinetyBones) {
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> bones;
        std::vector<size_t> packSizes;  // of each sub-mesh's pack after all are added
        size_t packs;
    };
    // The limit is on the union: 80 + 80 - 70 = 90 fits, while sharing 69 gives 91 and a second
    // pack. A sub-mesh with 91 bones of its own still gets a pack. In the last case the third
    // sub-mesh lacks 10 bones in either pack and joins the first, making 70; the fourth lacks 10
    // there but 5 in the second, making 55.
    const Case cases[] = {
        {"union of 90", {Range(0, 49), Range(40, 89)}, {90, 90}, 1},
        {"union of 91", {Range(0, 49), Range(40, 90)}, {50, 51}, 2},
        {"80 each sharing 70", {Range(0, 79), Range(10, 89)}, {90, 90}, 1},
        {"80 each sharing 69", {Range(0, 79), Range(11, 90)}, {80, 80}, 2},
        {"91 bones of their own", {Range(0, 9), Range(0, 90)}, {10, 91}, 2},
        {"ties to the first, else the pack lacking fewest",
         {Range(0, 59), Range(100, 149), Join(Range(0, 9), Range(140, 149)), Join(Range(100, 104), Range(150, 154))},
         {70, 55, 70, 55},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BonePackSet set;
        std::vector<SubMesh> meshes;
        for (size_t i = 0; i < c.bones.size(); ++i) {
            meshes.emplace_back(Key(0x1000 + i), c.bones[i]);
        }
        // A separate loop, since records are taken only after meshes has stopped growing. One call
        // per sub-mesh fixes the order in which packs are chosen.
        for (SubMesh& mesh : meshes) {
            const BonePackSubMesh record = mesh.Record();
            set.AddSegmentBones({&record, 1});
        }
        EXPECT_EQ(set.GetPackCount(), c.packs);
        for (size_t i = 0; i < meshes.size(); ++i) {
            EXPECT_EQ(PackSize(set, meshes[i].key), c.packSizes[i]) << i;
        }
    }
}

TEST(BonePackSet, VertexIndicesBecomeSlotsOfThePack) {
    BonePackSet set;
    SubMesh first(Key(1), {7, 3, 9, BonePackSet::kNone});
    SubMesh second(Key(2), {9, 12});
    BonePackSubMesh records[] = {first.Record(), second.Record()};
    set.AddSegmentBones(records);
    EXPECT_EQ(first.packed, (std::vector<uint8_t>{0, 1, 2, BonePackSet::kNone}));
    // Bone 9 already has slot 2 from the first sub-mesh, and 12 is appended as slot 3; the padding
    // stays kNone.
    EXPECT_EQ(second.packed, (std::vector<uint8_t>{2, 3, BonePackSet::kNone, BonePackSet::kNone}));
    EXPECT_EQ(second.palette, (std::vector<uint8_t>{7, 3, 9, 12}));
    uint32_t count = 0;
    const uint8_t* bones = set.GetPack(Key(2), count);
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(bones[3], 12);
    // count still holds 4 from the call above, so the zero shows that a miss overwrites it.
    EXPECT_EQ(set.GetPack(Key(3), count), nullptr);
    EXPECT_EQ(count, 0u);
}

TEST(BonePackSet, ReleasesCountAndTheLastOneRestartsThePacks) {
    zubo::testing::RecordingLog log;
    common::SetEngineLog(&log);
    BonePackSet set;
    // Keys that share their low 32 bits stay apart.
    SubMesh low(Key(0x100000010), Range(0, 59));
    SubMesh high(Key(0x200000010), Range(60, 119));
    BonePackSubMesh records[] = {low.Record(), high.Record()};
    set.AddSegmentBones(records);
    // The low key now has two references and the high key one, so releasing both records once
    // removes only the high one.
    set.AddSegmentBones({records, 1});
    EXPECT_EQ(set.GetPackCount(), 2u);
    EXPECT_TRUE(set.ReleaseSegmentBones(records));
    EXPECT_EQ(PackSize(set, low.key), 60u);
    EXPECT_EQ(PackSize(set, high.key), 0u);
    EXPECT_TRUE(set.ReleaseSubMesh(low.key));
    EXPECT_EQ(set.GetPackCount(), 0u);
    // One release too many is logged, yet the call still returns true.
    EXPECT_TRUE(set.ReleaseSubMesh(low.key));
    EXPECT_TRUE(log.Contains("mesh data pack bone release error, error reason : ref count error!"));
    set.AddSegmentBones({records + 1, 1});
    EXPECT_EQ(set.GetPackCount(), 1u);
    EXPECT_EQ(high.packed[0], 0);
    // The log is a local object, so it is detached before it goes out of scope.
    common::SetEngineLog(nullptr);
}

// A second model of the same mesh data joins the pack while the first one's renderer reads the indices and
// the palette in that data: nothing is written under it.
TEST(BonePackSetThreads, ASecondModelOfTheMeshLeavesTheDataItsRendererReads) {
    BonePackSet set;
    SubMesh mesh(Key(0x42), Range(0, 30));
    const BonePackSubMesh record = mesh.Record();
    // This reference is held throughout, so the loader's add and release pairs move the count
    // between 1 and 2 and never drop the pack.
    set.AddSegmentBones({&record, 1});
    const std::vector<uint8_t> packed = mesh.packed;
    const std::vector<uint8_t> palette = mesh.palette;
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int round = 0; round < 200; ++round) {
            set.AddSegmentBones({&record, 1});
            set.ReleaseSegmentBones({&record, 1});
        }
        done = true;
    });
    size_t reads = 0;
    // The second condition guarantees at least one comparison even if the loader finishes first.
    while (!done || reads == 0) {
        EXPECT_EQ(mesh.packed, packed);
        EXPECT_EQ(mesh.palette, palette);
        ++reads;
    }
    loader.join();
    EXPECT_EQ(PackSize(set, mesh.key), palette.size());
}

TEST(BonePackSetThreads, LoadersAndTheMainThreadShareTheSet) {
    BonePackSet set;
    std::vector<SubMesh> meshes;
    for (uintptr_t i = 0; i < 8; ++i) {
        meshes.emplace_back(Key(0x100 + i), Range(static_cast<int>(i * 20), static_cast<int>(i * 20 + 30)));
    }
    std::vector<std::thread> threads;
    for (size_t t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads start.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                // Thread 1 takes sub-meshes 1 and 5, so no two threads write the same buffers and
                // the set alone is shared.
                for (size_t m = t; m < meshes.size(); m += 4) {
                    const BonePackSubMesh record = meshes[m].Record();
                    set.AddSegmentBones({&record, 1});
                    uint32_t count = 0;
                    set.GetPack(meshes[m].key, count);
                    set.ReleaseSegmentBones({&record, 1});
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(set.GetPackCount(), 0u);
}

}  // namespace
}  // namespace zubo::world
