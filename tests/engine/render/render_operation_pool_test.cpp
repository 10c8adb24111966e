/*
 * Checks how render operations and lists of them are pooled and how they reach the device. Acquire
 * calls take from the free store when they can, release calls clear an object and put it back, and
 * the tests follow one pointer through that cycle. What is acquired is released before the pool
 * goes out of scope.
 */
#include "engine/render/render_operation_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/render_operations.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::render {
namespace {

TEST(RenderOperationPool, MakesTheThreeKindsAndNoOther) {
    RenderOperationPool pool;
    for (uint32_t kind : {kClearRenderTargetOp, kScissorOp, kViewportOp}) {
        IRenderOperation* op = pool.AcquireOp(kind);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->GetKind(), kind);
        pool.ReleaseOps(&op, 1);
    }
    // Unknown kinds yield null and not a default operation, so a caller with an unchecked kind has
    // to test the result.
    EXPECT_EQ(pool.AcquireOp(0), nullptr);
    EXPECT_EQ(pool.AcquireOp(4), nullptr);
}

TEST(RenderOperationPool, KeepsTwentyFreeOperationsOfAKind) {
    RenderOperationPool pool;
    std::vector<IRenderOperation*> ops;
    for (int i = 0; i < 25; ++i) {
        ops.push_back(pool.AcquireOp(kClearRenderTargetOp));
    }
    // Of 25 released operations 20 stay for reuse and five exceed the limit, so no pointer in ops
    // may be used after this call.
    pool.ReleaseOps(ops.data(), ops.size());
    EXPECT_EQ(pool.FreeOpCount(kClearRenderTargetOp), 20u);
    EXPECT_EQ(pool.FreeOpCount(kScissorOp), 0u);
}

TEST(RenderOperationPool, AReleasedOperationComesBackZeroed) {
    RenderOperationPool pool;
    auto* clear = static_cast<ClearRenderTargetOp*>(pool.AcquireOp(kClearRenderTargetOp));
    clear->flags = 7;
    clear->color = 0xFF112233;
    clear->depth = 0.5f;
    clear->stencil = 3;
    // ReleaseOps takes an array of base pointers, and the address of a derived pointer does not
    // convert to that, hence the separate variable.
    IRenderOperation* op = clear;
    pool.ReleaseOps(&op, 1);
    auto* again = static_cast<ClearRenderTargetOp*>(pool.AcquireOp(kClearRenderTargetOp));
    EXPECT_EQ(again, clear);
    EXPECT_EQ(again->flags, 0u);
    EXPECT_EQ(again->color, 0u);
    EXPECT_EQ(again->depth, 0.0f);
    EXPECT_EQ(again->stencil, 0u);
    op = again;
    pool.ReleaseOps(&op, 1);
}

TEST(RenderOperationPool, ReleasingAListEmptiesItAndKeepsItForReuse) {
    RenderOperationPool pool;
    RenderOperationList* list = pool.AcquireList();
    list->push_back(pool.AcquireOp(kScissorOp));
    list->push_back(pool.AcquireOp(kViewportOp));
    // Releasing a list also releases the operations in it, each to the free store of its own kind,
    // so they must not be released separately.
    pool.ReleaseList(list);
    EXPECT_EQ(pool.FreeListCount(), 1u);
    EXPECT_EQ(pool.FreeOpCount(kScissorOp), 1u);
    EXPECT_EQ(pool.FreeOpCount(kViewportOp), 1u);
    RenderOperationList* again = pool.AcquireList();
    EXPECT_EQ(again, list);
    EXPECT_TRUE(again->empty());
    pool.ReleaseList(again);
}

TEST(RenderOperations, ApplyReachesTheCurrentDevice) {
    // Apply takes no device argument; constructing this one is enough for the operations to find
    // it as the current device.
    testing::RecordingDevice device;
    ClearRenderTargetOp clear;
    clear.flags = 1;
    clear.color = 0xFF00FF00;
    // Turning depth on adds bit 2 to the flags, so 1 becomes the 3 logged below.
    clear.SetDepthClear(true, 0.75f);
    ScissorOp scissor;
    scissor.left = 1;
    scissor.top = 2;
    scissor.right = 30;
    scissor.bottom = 40;
    ViewportOp viewport;
    viewport.right = 640;
    viewport.bottom = 480;
    viewport.maxDepth = 1.0f;
    for (IRenderOperation* op : std::vector<IRenderOperation*>{&clear, &scissor, &viewport}) {
        op->Apply();
    }
    const auto calls = device.log->Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name + "(" + calls[0].args + ")", "Clear(3, 4278255360, 0.75, 0)");
    EXPECT_EQ(calls[1].name + "(" + calls[1].args + ")", "SetScissorRect(1, 2, 30, 40)");
    EXPECT_EQ(calls[2].name + "(" + calls[2].args + ")", "SetViewPort(0, 0, 640, 480, 0, 1)");

    // Turning depth off removes bit 2, 3 back to 1, and stores depth 0 whatever value is passed.
    clear.SetDepthClear(false, 0.5f);
    EXPECT_EQ(clear.flags, 1u);
    EXPECT_EQ(clear.depth, 0.0f);
}

}  // namespace
}  // namespace zubo::render
