/*
 * Checks how chunks share paged vertex and index buffers, using a recording device in place of a
 * real one. The pool tests call SetParams before the first AllocateSlot, then address pages by key
 * and slots by number. The last two tests need no pool: they cover the grid's texture coordinates
 * and the joining of visible slots into draw ranges.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "chunk_fixtures.inc"
#include "engine/terrain/chunk_vertex_pool.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_device/recording_resources.h"
#include "tests/support/recording_log.h"

namespace zubo::terrain {
namespace {

TEST(ChunkVertexPoolTest, PageKeysGroupChunksInThrees) {
    struct Case {
        int32_t x, y;
        uint32_t key;
    };
    // The x page sits in the upper 16 bits. Negative coordinates fit a truncating division by
    // three, less one: -1 gives 0 - 1 = -1, but -3 gives -1 - 1 = -2. A y page of -1 is not cut to
    // 16 bits, so it sets the upper half as well.
    const Case cases[] = {{0, 0, 0},           {2, 2, 0},           {3, 0, 0x10000},
                          {-1, 0, 0xFFFF0000}, {0, -1, 0xFFFFFFFF}, {-3, 0, 0xFFFE0000}};
    for (const Case& c : cases)
        EXPECT_EQ(ChunkVertexPool::PageKey(c.x, c.y), c.key) << c.x << ", " << c.y;
}

TEST(ChunkVertexPoolTest, NineSlotsAPageAndEmptyPagesAreReused) {
    zubo::testing::RecordingDevice device;
    ChunkVertexPool pool(&device, false, false);
    pool.SetParams(4, 0);
    for (int32_t i = 0; i < 9; ++i) {
        const ChunkVertexPool::Placement placement = pool.AllocateSlot(i % 3, i / 3, true, false);
        EXPECT_EQ(placement.slot, i);
        // A grid of 4 has 5 x 5 = 25 vertices, so slot 8 starts at vertex 200.
        EXPECT_EQ(placement.vertexOffset, static_cast<uint32_t>(i) * 25u);
    }
    // The full page refuses the chunk, and no second page is opened for it, as the page count
    // below shows.
    EXPECT_EQ(pool.AllocateSlot(1, 1, true, false).slot, -1) << "a tenth chunk gets no slot";
    EXPECT_EQ(pool.GetPageCount(), 1u);
    device::DeviceVertexBuffer* positions = pool.GetPositionBuffer(0);
    ASSERT_NE(positions, nullptr);
    // 24 bytes a vertex with full floats; the half float pool further down takes 16.
    EXPECT_EQ(positions->GetSize(), 9u * 25u * 24u);
    // 16 squares a slot at 12 bytes each: two triangles of three 16-bit indices.
    EXPECT_EQ(pool.GetIndexBuffer(0)->GetSize(), 9u * 16u * 12u);
    EXPECT_NE(pool.GetColourBuffer(0), nullptr);
    // The pool's last constructor argument decides this: it is false here, and the slot parameter
    // test passes true and gets a buffer.
    EXPECT_EQ(pool.GetBakeBuffer(0), nullptr);
    for (int32_t slot = 0; slot < 9; ++slot)
        pool.ReleaseSlot(0, slot);
    EXPECT_EQ(pool.GetPageCount(), 0u);
    EXPECT_EQ(pool.GetFreePageCount(), 1u);
    // Chunk (7, 7) is on page 7 / 3 = 2 both ways. It gets slot 0 although it is the middle chunk
    // of its page, so slots go by order of allocation, not by position.
    const ChunkVertexPool::Placement reused = pool.AllocateSlot(7, 7, true, false);
    EXPECT_EQ(reused.pageKey, 0x20002u);
    EXPECT_EQ(reused.slot, 0);
    EXPECT_EQ(pool.GetPositionBuffer(0x20002), positions) << "the free page's buffers serve again";
    EXPECT_EQ(pool.GetFreePageCount(), 0u);
}

TEST(ChunkVertexPoolTest, AChunkOfAnotherLayoutGetsNoSlotInItsPage) {
    zubo::testing::RecordingLog log;
    common::SetEngineLog(&log);
    zubo::testing::RecordingDevice device;
    ChunkVertexPool pool(&device, true, false);
    pool.SetParams(4, 0);
    EXPECT_EQ(pool.AllocateSlot(0, 0, true, false).slot, 0);
    // Same page as the chunk before, but the last flag differs; the page keeps the layout of its
    // first chunk and the refusal is logged once.
    EXPECT_EQ(pool.AllocateSlot(1, 0, true, true).slot, -1);
    EXPECT_EQ(log.Count("differs from the vertex layout of its page"), 1u);
    EXPECT_EQ(pool.GetPositionBuffer(0)->GetSize(), 9u * 25u * 16u) << "half floats";
    // The log is a local, so the global pointer must be cleared before it goes. The checks above
    // are EXPECTs, which let a failing test still reach this line.
    common::SetEngineLog(nullptr);
}

TEST(ChunkVertexPoolTest, SlotParametersRaiseTheChangeCounter) {
    zubo::testing::RecordingDevice device;
    ChunkVertexPool pool(&device, false, true);
    pool.SetParams(4, 0);
    const ChunkVertexPool::Placement placement = pool.AllocateSlot(0, 0, true, false);
    EXPECT_NE(pool.GetBakeBuffer(placement.pageKey), nullptr);
    const float rect[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    // Only slot 0 was allocated: the setters take a slot number without asking for a chunk in it.
    pool.SetSlotRect(placement.pageKey, 2, rect);
    pool.SetSlotPlacement(placement.pageKey, 2, 5.0f, 6.0f, 7.0f);
    uint32_t count = 0;
    const float* params = pool.GetSlotParams(placement.pageKey, count);
    // Nine slots of eight floats. Slot 2 starts at float 16, with its rectangle in 16 to 19 and
    // its placement in 20 to 22. The assertion stops the test before the pointer is read if the
    // count is wrong.
    ASSERT_EQ(count, 72u);
    EXPECT_EQ((std::vector<float>(params + 16, params + 23)), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 5, 6, 7}));
    // One step for each of the two setter calls.
    EXPECT_EQ(pool.GetChangeCounter(placement.pageKey), 2u);
    EXPECT_EQ(pool.GetSlotParams(0x30003, count), nullptr);
}

TEST(GridTexCoordTest, FloatsAndHalvesInBothLayouts) {
    std::vector<float> floats(4 * 33 * 33);
    // Four floats a vertex, 33 vertices a row, so vertex 33 opens the second row: u = 0 and v =
    // 1/32, followed by 1 - u and v.
    FillGridTexCoords(reinterpret_cast<uint8_t*>(floats.data()), 32, 0, false);
    EXPECT_EQ((std::vector<float>(floats.begin() + 4 * 33, floats.begin() + 4 * 34)),
              (std::vector<float>{0.0f, 1.0f / 32, 1.0f, 1.0f / 32}))
        << "vertex 33";
    for (uint8_t layout : {uint8_t{0}, uint8_t{1}}) {
        std::vector<uint16_t> halves(4 * 25);
        FillGridTexCoords(reinterpret_cast<uint8_t*>(halves.data()), kFixtureGrid, layout, true);
        const uint16_t* expected = layout == 0 ? kGridTexCoordHalves0 : kGridTexCoordHalves1;
        EXPECT_EQ(halves, (std::vector<uint16_t>(expected, expected + halves.size()))) << "layout " << int(layout);
    }
    // The swapped layout fills every vertex at the full stride.
    std::vector<float> swapped(4 * 25, -1.0f);
    FillGridTexCoords(reinterpret_cast<uint8_t*>(swapped.data()), 4, 1, false);
    EXPECT_EQ((std::vector<float>(swapped.end() - 4, swapped.end())), (std::vector<float>{1.0f, 1.0f, 0.0f, 1.0f}));
    // Vertex 1 has u = 0.25 and v = 0. This layout writes v before u in the first pair, while the
    // second stays 1 - u and v, giving 0.75 and 0.
    EXPECT_EQ((std::vector<float>(swapped.begin() + 4, swapped.begin() + 8)),
              (std::vector<float>{0.0f, 0.25f, 0.75f, 0.0f}));
}

TEST(PoolDrawTest, ConsecutiveSlotsJoinOneRangeAndHiddenChunksStayOut) {
    const int32_t b = 4;
    const uint32_t full = 2 * b * b;
    // Slots come out of order, and page 0x10000 stands before batch key 9 of page 0, so the
    // expected order of batches and ranges cannot come from the input's order. Slot 5 has no
    // triangles and adds no range.
    std::vector<PoolDrawItem> items = {
        {0, 3, 7, full, 0, true},       {0, 1, 7, full, 0, true}, {0, 0, 7, full, 0, true}, {0, 2, 7, full, 0, false},
        {0x10000, 0, 7, full, 0, true}, {0, 4, 9, full, 0, true}, {0, 5, 9, 0, 0, true}};
    const std::vector<PoolBatch> batches = GroupPoolDraws(items, b);
    ASSERT_EQ(batches.size(), 3u);
    const PoolBatch& first = batches[0];
    EXPECT_EQ(items[first.first].slot, 0);
    ASSERT_EQ(first.ranges.size(), 2u) << "slots 0-1, then slot 3; hidden slot 2 is not drawn";
    EXPECT_EQ(first.ranges[0].triangles, 2 * full);
    EXPECT_EQ(first.ranges[0].vertices, 2u * 25u);
    EXPECT_EQ(first.ranges[0].firstIndex, 0u);
    // Each slot owns 16 x 6 = 96 indices, so slot 3 starts at index 288 even though slot 2 is
    // skipped.
    EXPECT_EQ(first.ranges[1].firstIndex, 3u * 16u * 6u);
    EXPECT_EQ(batches[1].ranges.size(), 1u) << "another batch key draws apart";
    EXPECT_EQ(items[batches[2].first].pageKey, 0x10000u);
}

}  // namespace
}  // namespace zubo::terrain
