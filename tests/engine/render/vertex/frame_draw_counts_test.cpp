// What a frame drew, counted by the vertex data's draws and the renderer's draw paths, reaches the game's
// statistics line when the frame ends.
#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "engine/render/d3d_device.h"
#include "engine/render/draw_statistics.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_pool.h"
#include "tests/engine/render/recording_back_ends.h"
#include "tests/engine/render/vertex/vertex_test_support.h"

namespace zubo::render::testing {
namespace {

using Counts = std::array<int32_t, 5>;

class FrameDrawCountsTest : public VertexFixture {
protected:
    FrameDrawCountsTest() {
        RenderMode mode;
        mode.width = 64;
        mode.height = 64;
        mode.colorDepth = 32;
        EXPECT_TRUE(renderer.Init(nullptr, mode));
        renderer.SetDrawStatsSink(
            [this](int32_t draws, int32_t geometry, int32_t primitives, int32_t poolDraws, int32_t poolPrimitives) {
                reported.push_back({draws, geometry, primitives, poolDraws, poolPrimitives});
            });
    }
    ~FrameDrawCountsTest() override {
        manager.ReleaseAll();
        renderer.Shutdown();
    }

    // A pool holding one committed block of three vertices and the triangles asked for.
    int32_t AddBlock(VertexPool& pool, uint32_t triangles) {
        const int32_t block = pool.AllocBlock(3, triangles);
        pool.SetElementData(block, kUsagePosition, positions.data());
        // The pool reads the indices when it uploads them.
        std::vector<uint16_t>& blockIndices = indices.emplace_back(3 * triangles);
        for (uint32_t i = 0; i < blockIndices.size(); ++i) {
            blockIndices[i] = static_cast<uint16_t>(i % 3);
        }
        pool.SetIndexData(block, blockIndices.data(), 0);
        pool.Commit(block, 3);
        return block;
    }

    D3DDevice owner{DeviceOwnerSettings{}, std::make_unique<zubo::testing::RecordingBackEnds>()};
    RenderTargetMgr targets{owner};
    Renderer renderer{owner, targets};
    std::vector<Counts> reported;
    std::vector<float> positions = std::vector<float>(9, 0.0f);
    std::deque<std::vector<uint16_t>> indices;
};

TEST_F(FrameDrawCountsTest, AFramesDrawsReachTheStatisticsLineAndTheNextFrameStartsAtZero) {
    VertexBuffer* buffer =
        manager.CreateVertexBuffer({MakeLayout({{kUsagePosition, kComponentFloat, 3, 0}}), nullptr, 1}, "plain");
    RefPtr<device::DeviceVertexBuffer> stream = device.CreateVertexBuffer(1200, 0);
    ASSERT_TRUE(buffer->SetStream(0, stream.Get(), 0));
    buffer->SetPrimitiveType(3);
    VertexPool* pool = manager.CreateVertexPool({MakeLayout({{kUsagePosition, kComponentFloat, 3, 0}}), nullptr, 1}, 3,
                                                64, 64, "pool");
    const std::vector<int32_t> blocks{AddBlock(*pool, 2), AddBlock(*pool, 5)};

    ASSERT_TRUE(renderer.BeginFrame());
    // Two plain draws of 10 and 4 triangles.
    buffer->Draw({2, 10, 0, 30, 0, 0});
    buffer->Draw({2, 4, 0, 12, 0, 0});
    // Three items through the render methods' draw paths.
    for (int i = 0; i < 3; ++i) {
        renderer.CountGeometryDraw();
    }
    // One pool list: two neighbouring blocks in one device draw of seven triangles.
    pool->Update();
    pool->AddToDrawList(blocks.data(), static_cast<uint32_t>(blocks.size()));
    pool->PrepareDraw();
    pool->Draw(blocks);
    renderer.EndFrame();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], (Counts{2, 3, 14, 1, 7}));

    ASSERT_TRUE(renderer.BeginFrame());
    renderer.EndFrame();
    EXPECT_EQ(reported.back(), (Counts{0, 0, 0, 0, 0}));
    buffer->Release();
}

}  // namespace
}  // namespace zubo::render::testing
