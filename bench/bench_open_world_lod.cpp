// The open-world system's frame update with culling: 18 loaded patches (two levels of nine around viewer 0)
// of 32 parts each, the near terrain covering the viewer's chunks, a camera at the viewer looking along +z,
// against a plain loop of Frustum::CullsBox over the same boxes (every patch's box, then every part's box of
// the patches kept). The patches are ".qtm" files loaded once on the asynchronous loader's worker and
// prepared over the recording device before the timing starts.
// Run pinned to one core (taskset -c N), with --benchmark_enable_random_interleaving=true to alternate them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/math3d/frustum.h"
#include "engine/math3d/matrix4.h"
#include "engine/open_world/open_world_lod_task.h"
#include "engine/open_world/qtm_file.h"
#include "engine/render/camera_base.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/objects/open_world_lod_system.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/open_world/distant_test_support.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/res_folder_files.h"

namespace {

using zubo::Matrix;
using zubo::Vector3;
using zubo::world::CoverState;
using zubo::world::LodNodeKey;
using zubo::world::OpenWorldLodSystem;
using zubo::world::QtmMesh;
using zubo::world::QtmPart;
using zubo::world::QuadTreeLodNode;

// Four chunks of 16 a patch side, 64 chunks a world side: the deepest level's patches are 64 units a side.
constexpr int32_t kPatchChunks = 4;
constexpr float kChunk = 16.0f;
constexpr int32_t kWorldChunks = 64;
constexpr int32_t kParts = 32;
constexpr float kPatchSide = kPatchChunks * kChunk;
// The middle of a deepest patch, so that the near terrain reaches into its neighbours.
const Vector3 kViewer{kPatchSide * 0.5f + 1.0f, 0.0f, kPatchSide * 0.5f + 1.0f};

// Viewer 0 and its camera; every cell around it loaded.
class BenchScene final : public zubo::world::IOpenWorldScene {
public:
    BenchScene() {
        camera.SetPerspective(60.0f, 16.0f / 9.0f, 1.0f, 2000.0f);
        Matrix placed = Matrix::Identity();
        placed.SetTranslation({kViewer.x, 20.0f, kViewer.z});
        camera.SetWorldMatrix(placed);
    }
    const zubo::math3d::Frustum* GetCameraFrustum() override { return &camera.GetFrustum(); }
    Vector3 GetViewerPosition() override { return kViewer; }
    bool CollectLoadedCells(const Vector3&, int32_t radius, std::vector<std::pair<int32_t, int32_t>>& offsets) override {
        for (int32_t z = -radius; z <= radius; ++z) {
            for (int32_t x = -radius; x <= radius; ++x)
                offsets.emplace_back(x, z);
        }
        return true;
    }
    void SetViewerRange(float) override {}
    bool IsAreaLoaded(const std::string&) override { return false; }
    int32_t FindVisibilityIndex(const std::string&) override { return -1; }
    bool IsIndexVisible(int32_t) override { return true; }
    std::string GetRegionName(const Vector3&) override { return {}; }

    zubo::render::CameraBase camera{zubo::render::DepthRange::MinusOneToOne, nullptr};
};

// A patch's 32 parts, each a quad of rolling ground over its own square: the deepest level's two a chunk
// (the low byte the chunk), a coarser level's eight a child quarter (the low byte the child).
QtmMesh PatchMesh(const LodNodeKey& key, int32_t deepest) {
    const float side = kPatchSide * std::ldexp(1.0f, deepest - key.depth);
    const float half = std::ldexp(1.0f, key.depth) * 0.5f * side;
    const float x0 = key.x * side - half, z0 = key.y * side - half;
    QtmMesh mesh;
    // Eight columns of four rows of squares.
    const float w = side / 8.0f, d = side / 4.0f;
    for (int32_t i = 0; i < kParts; ++i) {
        const int32_t column = i % 8, row = i / 8;
        const float cx = x0 + (column + 0.5f) * w, cz = z0 + (row + 0.5f) * d;
        const float height = 4.0f + 3.0f * std::sin(cx * 0.05f) * std::cos(cz * 0.04f);
        QtmPart part;
        if (key.depth == deepest) {
            const int32_t chunk = (row * kPatchChunks) + column / 2;
            part.id = static_cast<uint16_t>(chunk | ((column % 2) << 8));
        } else {
            part.id = static_cast<uint16_t>((row / 2) * 2 + column / 4);
        }
        part.firstIndex = static_cast<uint32_t>(6 * i);
        part.indexCount = 6;
        part.centre = {cx, height * 0.5f, cz};
        part.halfExtents = {w * 0.5f, height * 0.5f + 0.5f, d * 0.5f};
        mesh.parts.push_back(part);
        const auto first = static_cast<uint16_t>(4 * i);
        for (int32_t corner = 0; corner < 4; ++corner) {
            zubo::world::VERTEX_POS_UV vertex;
            vertex.position = {cx + ((corner & 1) != 0 ? 0.5f : -0.5f) * w, height,
                               cz + ((corner & 2) != 0 ? 0.5f : -0.5f) * d};
            vertex.uv = {(corner & 1) * 1.0f, (corner >> 1) * 1.0f};
            mesh.vertices.push_back(vertex);
        }
        mesh.indices.insert(mesh.indices.end(), {first, static_cast<uint16_t>(first + 1),
                                                 static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 1),
                                                 static_cast<uint16_t>(first + 3), static_cast<uint16_t>(first + 2)});
    }
    mesh.header = {zubo::world::kQtmOpaqueVersion,
                   static_cast<uint32_t>(mesh.vertices.size()),
                   static_cast<uint32_t>(mesh.indices.size()),
                   sizeof(zubo::world::VERTEX_POS_UV),
                   static_cast<uint32_t>(mesh.parts.size()),
                   {1.0f, 1.0f, 1.0f}};
    return mesh;
}

std::string ScratchFolder() {
    char pattern[] = "/tmp/bench-open-world-XXXXXX";
    return mkdtemp(pattern) != nullptr ? pattern : "";
}

struct Releaser {
    void operator()(OpenWorldLodSystem* system) const { system->Release(); }
};

// The loaded system over its folder, the renderer, the device and the loader, all alive while it lives.
class LoadedWorld {
public:
    LoadedWorld() {
        zubo::world::GetWorldSwitches().openWorldLod = true;
        zubo::SetEngineInterface(zubo::EngineInterface::kAsyncLoader, static_cast<zubo::game::IAsyncLoader*>(&loader));
        zubo::utils::XmlDocHandle doc;
        doc.CreateTextDoc();
        const std::string config = "<OpenWorld FilePath=\"ow\" PatchChunkNum=\"" + std::to_string(kPatchChunks) +
                                   "\" MaxChunkNumOneSide=\"" + std::to_string(kWorldChunks) +
                                   "\" ChunkSize=\"16\" LodNum=\"2\" VisibleChunkRange=\"3\"/>";
        doc->ParseText(config.c_str());
        system->LoadConfig(*doc.Get());
        const int32_t deepest = static_cast<int32_t>(system->GetDepth()) - 1;
        system->ComputeVisibleNodes(kViewer);
        for (const zubo::world::VisibleLodNode& entry : system->GetVisibleList()) {
            const std::vector<uint8_t> bytes = zubo::world::WriteQtmFile(PatchMesh(entry.key, deepest));
            std::ofstream(root + "/ow/" + zubo::world::OpenWorldLodTask::BaseName(entry.key) + ".qtm", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        loader.Start(nullptr);
        for (int i = 0; i < 5000 && (system->GetLoadedPatches().size() < 18 || !AllPrepared()); ++i) {
            system->Update();
            renderer.PrepareQueued();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Once more, so that the coarse patches see their prepared children.
        system->Update();
    }
    ~LoadedWorld() {
        system.reset();
        loader.Stop();
        zubo::SetEngineInterface(zubo::EngineInterface::kAsyncLoader, nullptr);
        zubo::world::GetWorldSwitches().openWorldLod = false;
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    bool AllPrepared() const {
        for (const auto& [key, node] : system->GetLoadedPatches()) {
            if (node == nullptr || !node->IsPrepared())
                return false;
        }
        return true;
    }

    std::string root = ScratchFolder();
    bool made = std::filesystem::create_directories(root + "/ow");
    zubo::testing::ResFolderFiles files{root.c_str()};
    zubo::world::testing::HullRenderer renderer;
    zubo::testing::RecordingDevice device;
    zubo::game::AsyncLoader loader;
    BenchScene scene;
    std::unique_ptr<OpenWorldLodSystem, Releaser> system{new OpenWorldLodSystem(scene)};
};

void Count(benchmark::State& state, const LoadedWorld& world) {
    // Parts are tested one by one only in patches drawn in part, and only where their bit is clear.
    size_t parts = 0, tested = 0, selected = 0;
    for (const QuadTreeLodNode* node : world.system->GetPatchRenderList()) {
        parts += node->GetOpaque().parts.size();
        selected += node->GetOpaque().selected.size();
        if (node->GetState() != CoverState::kUncovered)
            continue;
        for (const QtmPart& part : node->GetOpaque().parts)
            tested += node->GetMask().test(part.id & 0xFFu) ? 0 : 1;
    }
    state.counters["part_boxes_tested"] = static_cast<double>(tested);
    state.counters["patches"] = static_cast<double>(world.system->GetLoadedPatches().size());
    state.counters["patches_kept"] = static_cast<double>(world.system->GetPatchRenderList().size());
    state.counters["parts_of_kept"] = static_cast<double>(parts);
    state.counters["parts_drawn"] = static_cast<double>(selected);
}

void BM_OpenWorldLodUpdate(benchmark::State& state) {
    LoadedWorld world;
    if (world.system->GetLoadedPatches().size() != 18 || !world.AllPrepared()) {
        state.SkipWithError("the patches did not load");
        return;
    }
    for (auto _ : state) {
        world.system->Update();
        benchmark::DoNotOptimize(world.system->GetPatchRenderList().data());
    }
    Count(state, world);
}
BENCHMARK(BM_OpenWorldLodUpdate)->Unit(benchmark::kMicrosecond);

void BM_PlainCullsBoxLoop(benchmark::State& state) {
    struct Box {
        Vector3 centre;
        Vector3 half;
    };
    struct Patch {
        Box box;
        std::vector<Box> parts;
    };
    std::vector<Patch> patches;
    const zubo::math3d::Frustum* frustum = nullptr;
    {
        LoadedWorld world;
        for (const auto& [key, node] : world.system->GetLoadedPatches()) {
            if (node == nullptr)
                continue;
            const zubo::math3d::BoundingBox& bounds = node->GetBounds();
            Patch patch{{bounds.min + bounds.halfExtents, bounds.halfExtents}, {}};
            for (const QtmPart& part : node->GetOpaque().parts)
                patch.parts.push_back({{part.centre[0], part.centre[1], part.centre[2]},
                                       {part.halfExtents[0], part.halfExtents[1], part.halfExtents[2]}});
            patches.push_back(std::move(patch));
        }
    }
    BenchScene scene;
    frustum = scene.GetCameraFrustum();
    if (patches.size() != 18) {
        state.SkipWithError("the patches did not load");
        return;
    }
    std::vector<const Box*> kept;
    size_t keptPatches = 0;
    for (auto _ : state) {
        kept.clear();
        keptPatches = 0;
        for (const Patch& patch : patches) {
            if (frustum->CullsBox(patch.box.centre, patch.box.half, true))
                continue;
            ++keptPatches;
            for (const Box& part : patch.parts) {
                if (!frustum->CullsBox(part.centre, part.half, true))
                    kept.push_back(&part);
            }
        }
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["patches_kept"] = static_cast<double>(keptPatches);
    state.counters["part_boxes_tested"] = static_cast<double>(kParts * keptPatches);
    state.counters["parts_kept"] = static_cast<double>(kept.size());
}
BENCHMARK(BM_PlainCullsBoxLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
