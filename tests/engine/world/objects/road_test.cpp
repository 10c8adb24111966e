// Road pieces streamed by the scene's road manager through a recording loader whose tasks the test runs,
// their vertex files, and their preparation into draw items on the recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/filesystem/zb_file_system.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/math3d/frustum.h"
#include "engine/render/i_render_data.h"
#include "engine/render/render_context.h"
#include "engine/world/objects/road_mgr.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/game/recording_async_loader.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/view_test_support.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// The stand-in renderer with pooled draw items and a preparation queue the test runs.
class RoadRenderer final : public testing::RenderStandIn {
public:
    render::RenderContext* CreateRenderContext() override { return render::RenderContext::New(); }
    bool ReleaseRenderContext(render::RenderContext* item) override { return render::RenderContext::Delete(item); }
    void PrepareRenderData(render::IRenderData* data) override {
        if (std::find(queued.begin(), queued.end(), data) == queued.end())
            queued.push_back(data);
    }
    void ForgetRenderData(render::IRenderData* data) override {
        queued.erase(std::remove(queued.begin(), queued.end(), data), queued.end());
    }
    void PrepareQueued() {
        std::vector<render::IRenderData*> turn;
        turn.swap(queued);
        for (render::IRenderData* data : turn)
            data->Prepare();
    }
    std::vector<render::IRenderData*> queued;
};

std::vector<uint8_t> VertexFile(uint32_t count, uint32_t stored) {
    std::vector<uint8_t> bytes(16 + size_t{stored} * sizeof(RoadVertex));
    std::memcpy(bytes.data() + 8, &count, 4);
    for (uint32_t i = 0; i < stored; ++i) {
        const float vertex[8] = {static_cast<float>(i), 0, static_cast<float>(i % 2), 1, 0.5f, 0.25f, 0, 0};
        std::memcpy(bytes.data() + 16 + size_t{i} * 32, vertex, 32);
    }
    return bytes;
}

TEST(RoadVertexFileTest, CountsMustFitTheFile) {
    std::vector<RoadVertex> vertices;
    const std::vector<uint8_t> four = VertexFile(4, 4);
    ASSERT_TRUE(ReadRoadVertices(four.data(), four.size(), vertices));
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[3].position[0], 3.0f);
    EXPECT_EQ(vertices[3].uv[1], 0.25f);
    const std::vector<uint8_t> short_ = VertexFile(5, 4);
    EXPECT_FALSE(ReadRoadVertices(short_.data(), short_.size(), vertices));
    const std::vector<uint8_t> huge = VertexFile(0xFFFFFFFFu, 1);
    EXPECT_FALSE(ReadRoadVertices(huge.data(), huge.size(), vertices));
    EXPECT_FALSE(ReadRoadVertices(four.data(), 15, vertices));
    EXPECT_TRUE(vertices.empty());
}

class RoadMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder + "/town");
        game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", folder.c_str(), 0}});
        resFiles.SetCacheEnabled(false);
        GetWorldServices().resFileSystem = &resFiles;
        loader.keepSubmitted = true;
        camera.SetPerspective(90.0f, 1.0f, 1.0f, 10000.0f);
    }
    void TearDown() override {
        roads.reset();
        for (common::AsyncData* task : loader.submitted)
            task->Release();
        GetWorldServices().resFileSystem = nullptr;
        game::FileSystem::Res().Renew();
    }
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder + "/" + name) << text; }
    // Three pieces: a box 10 units a side at x 0 (with a vertex file of the given count), the same at
    // x 10000, and one whose vertex file is missing.
    void LoadPieces(uint32_t vertices = 4) {
        WriteBytes("town/road0.bin", VertexFile(vertices, vertices));
        Write("town/road.scn", R"(<Root><RoadGroup>)"
                               R"(<Road FilePath="town/road0.bin" TexturePath="town/road.dds" MaskPath="town/mask.dds")"
                               R"( LightMapPath="town/lm.dds" BoxMin="0,0,0" BoxMax="10,10,10" LightMapScale="1,2,3"/>)"
                               R"(<Road FilePath="town/road0.bin" BoxMin="10000,0,0" BoxMax="10010,10,10"/>)"
                               R"(<Road FilePath="town/none.bin" BoxMin="0,0,20" BoxMax="10,10,30"/>)"
                               R"(</RoadGroup></Root>)");
        ASSERT_TRUE(roads->Load("town/road.scn"));
    }
    // Runs the loader's tasks as its thread would.
    void RunTasks() {
        for (common::AsyncData* task : loader.submitted) {
            if (task->GetProgress() != 0)
                task->Load();
        }
    }
    // Near the first piece: its task runs, the road is taken and prepared, and seen the frame after.
    void StreamAndPrepare() {
        Update(5.0f);
        RunTasks();
        Update(5.0f);
        renderer.PrepareQueued();
        Update(5.0f);
    }
    // The camera at x, looking along +z from z = -20.
    void Update(float x) {
        Matrix at = Matrix::Identity();
        at.SetTranslation({x, 5.0f, -20.0f});
        camera.SetWorldMatrix(at);
        roads->Update({x, 5.0f, -20.0f}, camera.GetFrustum());
    }

    zubo::testing::EngineWideLog log;
    zubo::testing::RecordingDevice device;
    RoadRenderer renderer;
    game::testing::RecordingAsyncLoader loader;
    render::CameraBase camera{render::DepthRange::MinusOneToOne, nullptr};
    const std::string folder = zubo::testing::TempPath("roads");
    game::ResFileSystem resFiles{game::FileSystem::Res()};
    std::unique_ptr<RoadMgr> roads = std::make_unique<RoadMgr>();
};

TEST_F(RoadMgrTest, PiecesComeWithinThreeThousandAndGoBeyondFourThousand) {
    LoadPieces();
    ASSERT_TRUE(roads->IsEnabled());
    ASSERT_EQ(roads->GetDescriptors().size(), 3u);
    const RoadDescriptor& first = roads->GetDescriptors().at(0);
    EXPECT_EQ(first.texturePath, "town/road.dds");
    EXPECT_EQ(first.lightmapScale, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(first.box.halfExtents, Vector3(5, 5, 5));
    // Inside a box the distance is 0; otherwise the distance to the nearer faces.
    EXPECT_EQ(RoadMgr::DistanceSquared({5, 5, 5}, first.box), 0.0f);
    EXPECT_EQ(RoadMgr::DistanceSquared({13, 5, -4}, first.box), 9.0f + 16.0f);
    // The shared data wait for their preparation.
    EXPECT_EQ(renderer.queued.size(), 1u);

    // 2999 units from the far piece's box: it gets a task of its own, once.
    Update(10000.0f - 2999.0f);
    EXPECT_EQ(roads->GetPending().count(1), 1u);
    EXPECT_EQ(roads->GetPending().count(0), 0u);
    Update(10000.0f - 2999.0f);
    EXPECT_EQ(loader.submitted.size(), 1u);
    // 3500: nothing changes; 4001: the task is cancelled.
    Update(10000.0f - 3500.0f);
    EXPECT_EQ(roads->GetPending().size(), 1u);
    Update(10000.0f - 4001.0f);
    EXPECT_TRUE(roads->GetPending().empty());
    ASSERT_EQ(loader.cancelled.size(), 1u);
    EXPECT_EQ(loader.cancelled[0], loader.submitted[0]);

    // Near the first pieces: two tasks, one each; the missing vertex file is logged and tried no more.
    Update(5.0f);
    ASSERT_EQ(loader.submitted.size(), 3u);
    RunTasks();
    EXPECT_TRUE(log.Contains(" Landscape file \"town/none.bin\" is not found!"));
    Update(5.0f);
    EXPECT_TRUE(roads->GetPending().empty());
    ASSERT_EQ(roads->GetLoaded().size(), 1u);
    EXPECT_TRUE(roads->HasFailed(2));
    Update(5.0f);
    EXPECT_EQ(loader.submitted.size(), 3u);
    // The loaded road is seen but not ready: it waits for its preparation and is not drawn yet.
    EXPECT_TRUE(roads->GetVisible().empty());
    EXPECT_EQ(renderer.texturesLoaded,
              (std::vector<std::string>{"town/road.dds -3 0", "town/mask.dds -3 0", "town/lm.dds -3 0"}));
    // Far away, the road is dropped and the failed piece may be tried again later.
    Update(-5000.0f);
    EXPECT_TRUE(roads->GetLoaded().empty());
    EXPECT_FALSE(roads->HasFailed(2));
}

TEST_F(RoadMgrTest, APreparedRoadDrawsItsStrip) {
    LoadPieces();
    StreamAndPrepare();
    ASSERT_EQ(roads->GetVisible().size(), 1u);
    Road& road = *roads->GetVisible().front();
    ASSERT_TRUE(road.IsReady());
    roads->SetSortKeys(7, 8);
    testing::ItemQueue queue;
    roads->Render(queue);
    ASSERT_EQ(queue.items.size(), 1u);
    render::RenderContext& item = *queue.items.front();
    EXPECT_EQ(item.GetSortKeys(), (std::array<uint32_t, 2>{7, 8}));
    // Four vertices make a strip of two triangles.
    ASSERT_EQ(item.GetGeometry().GetRanges().size(), 1u);
    EXPECT_EQ(item.GetGeometry().GetRanges()[0][1], 2u);
    EXPECT_EQ(item.GetGeometry().GetRanges()[0][3], 4u);
    EXPECT_EQ(item.GetDrawInputs().depthBias, Road::kDepthBias);
}

// A device that makes no vertex buffer leaves the road unready and undrawn; it is prepared again while seen.
TEST_F(RoadMgrTest, ARoadWhoseBufferTheDeviceRefusedIsNotReadyUntilItGetsOne) {
    LoadPieces();
    device.answers.createBuffers = false;
    StreamAndPrepare();
    ASSERT_EQ(roads->GetLoaded().size(), 1u);
    Road& road = *roads->GetLoaded().begin()->second;
    EXPECT_FALSE(road.IsReady());
    EXPECT_TRUE(roads->GetVisible().empty()) << "nothing drawn without its vertices";
    device.answers.createBuffers = true;
    renderer.PrepareQueued();
    Update(5.0f);
    EXPECT_TRUE(road.IsReady());
    ASSERT_EQ(roads->GetVisible().size(), 1u);
}

TEST_F(RoadMgrTest, TwoVerticesDrawNothing) {
    LoadPieces(2);
    StreamAndPrepare();
    ASSERT_EQ(roads->GetVisible().size(), 1u);
    EXPECT_EQ(roads->GetVisible().front()->GetTriangleCount(), 0u);
    testing::ItemQueue queue;
    roads->Render(queue);
    EXPECT_TRUE(queue.items.empty());
}

// The loader's reference to a task may be the last: the manager takes each road out of its task, so
// that no road dies with the task on the loader thread.
TEST_F(RoadMgrTest, TasksGiveUpTheirRoadsToTheMainThread) {
    auto taskRoads = [this] {
        size_t held = 0;
        for (common::AsyncData* task : loader.submitted) {
            auto* road = dynamic_cast<RoadTask*>(task);
            held += road != nullptr && road->GetRoad() != nullptr ? 1 : 0;
        }
        return held;
    };
    LoadPieces();
    StreamAndPrepare();
    ASSERT_EQ(roads->GetLoaded().size(), 1u);
    EXPECT_EQ(taskRoads(), 0u);
    // A task that ran but was not yet collected when its manager went.
    roads = std::make_unique<RoadMgr>();
    ASSERT_TRUE(roads->Load("town/road.scn"));
    Update(5.0f);
    RunTasks();
    EXPECT_EQ(taskRoads(), 1u);
    roads.reset();
    EXPECT_EQ(taskRoads(), 0u);
}

TEST_F(RoadMgrTest, AFileWithoutPiecesLeavesTheManagerOff) {
    Write("town/road.scn", "<Root><RoadGroup/></Root>");
    EXPECT_TRUE(roads->Load("town/road.scn"));
    EXPECT_FALSE(roads->IsEnabled());
    EXPECT_FALSE(roads->Load("town/absent.scn"));
    Update(5.0f);
    EXPECT_TRUE(loader.submitted.empty());
}

}  // namespace
}  // namespace zubo::world
