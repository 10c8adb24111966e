// Posing and queuing 100 skeleton nodes of 50 bones each (a chain, one region a bone: 200 vertices
// a skeleton) as a frame does: the animation state's update and apply, the world transforms, the
// world vertices, colours and triangles commands. Beside it, numpy's vectorised transform of the
// same chains and vertices in single precision.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/python_timing.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/spine/atlas.h"
#include "engine/mirel2d/spine/nodes/attachment_vertices.h"
#include "engine/mirel2d/spine/nodes/skeleton_animation.h"
#include "engine/mirel2d/spine/nodes/skeleton_batch.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace {

// Builds one chain skeleton as JSON text, writes it to a temporary file and loads it once for each
// node, so that the timed loop only poses and queues. The drawing scope behind the textures and
// the recording renderer have to outlive the nodes. The numpy peer shares no data with them: it
// rebuilds the chain from numbers written into its script, so a change to the chain has to be made
// in both places.
constexpr int kSkeletons = 100;
constexpr int kBones = 50;
constexpr int64_t kVertices = int64_t{kSkeletons} * kBones * 4;

std::string ChainJson() {
    std::string bones = R"({"name": "b0"})";
    std::string slots;
    std::string attachments;
    for (int i = 0; i < kBones; ++i) {
        const std::string name = "b" + std::to_string(i);
        // b0 is the root, without parent or offset. From b1 on each bone sits 5 along its parent's
        // x axis, turned 3 degrees and stretched by 1.01, so a bone's world transform depends on
        // all those before it.
        if (i > 0) {
            bones += R"(, {"name": ")" + name + R"(", "parent": "b)" + std::to_string(i - 1) +
                     R"(", "x": 5, "rotation": 3, "scaleX": 1.01})";
            slots += ", ";
            attachments += ", ";
        }
        slots += R"({"name": "s)" + std::to_string(i) + R"(", "bone": ")" + name + R"(", "attachment": "r"})";
        attachments += R"("s)" + std::to_string(i) + R"(": {"r": {"width": 6, "height": 6}})";
    }
    // Only b1 is keyed, but turning it carries along the bones below it, so 49 of the 50 world
    // transforms change as it sways.
    return R"({"bones": [)" + bones + R"(], "slots": [)" + slots +
           R"(], "skins": [{"name": "default", "attachments": {)" + attachments +
           R"(}}], "animations": {"sway": {"bones": {"b1": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 30}]}}}}})";
}

class ScopeTextures : public spine::AtlasTextureLoader {
public:
    explicit ScopeTextures(zubo::testing::DrawingScope& scope) : scope(scope) {}
    std::unique_ptr<spine::RendererObject> load(const spine::AtlasPage&) override {
        return std::make_unique<spine::PageTexture>(scope.makeTexture(37, 16, 16));
    }

private:
    zubo::testing::DrawingScope& scope;
};

class BenchSkeleton : public spine::SkeletonAnimation {
public:
    static BenchSkeleton* make(const std::string& file, zubo::testing::DrawingScope& scope) {
        auto* node = new BenchSkeleton();
        ScopeTextures textures(scope);
        if (!node->initFromJsonFile(file, spine::Atlas::create("page p.png 16 16\nregion r 0 0 8 8\n", "", textures),
                                    1.0f)) {
            // The failed node is released here, so a null result leaves the caller nothing to
            // free; on success the caller owes one release.
            node->release();
            return nullptr;
        }
        // Looped, because the clip lasts one second and the benchmark may run far more than 60
        // frames of 1/60 s.
        node->setAnimation(0, "sway", true);
        return node;
    }
};

void BM_PoseAndQueueSkeletons(benchmark::State& state) {
    {
        zubo::testing::DrawingScope scope;
        zubo::testing::RecordingRenderer renderer;
        char file[] = "/tmp/bench_skeleton_chainXXXXXX";
        const int descriptor = mkstemp(file);
        if (descriptor < 0) {
            state.SkipWithError("no temporary file");
            return;
        }
        close(descriptor);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the first node reads it.
        std::ofstream(file) << ChainJson();
        std::vector<BenchSkeleton*> nodes;
        for (int i = 0; i < kSkeletons; ++i) {
            nodes.push_back(BenchSkeleton::make(file, scope));
            if (nodes.back() == nullptr) {
                state.SkipWithError("the chain skeleton does not load");
                return;
            }
        }
        const mirel2d::Mat4 transform;
        for (auto _ : state) {
            // Batch and renderer are shared by all the nodes, so they are emptied once a frame,
            // before the first draw; done per node, it would discard what earlier nodes queued.
            spine::SkeletonBatch::getInstance()->reset();
            renderer.drawn.clear();
            renderer.clean();
            for (BenchSkeleton* node : nodes) {
                node->update(1.0f / 60.0f);
                node->draw(&renderer, transform, 0);
            }
            benchmark::DoNotOptimize(renderer.drawn.data());
        }
        state.SetItemsProcessed(state.iterations() * kVertices);
        for (BenchSkeleton* node : nodes) {
            node->release();
        }
        std::remove(file);
        // Runs inside the block, while scope and renderer still live; the director goes only after
        // both are destroyed.
        spine::SkeletonBatch::destroyInstance();
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    mirel2d::Director::destroyInstance();
}

// numpy times its own frames (timeit in a python3 of the system): the chain's world transforms,
// one bone depth at a time across all skeletons, then every region's four corners.
void BM_NumpyChainTransform(benchmark::State& state) {
    // A bone's origin is its parent's origin plus the parent's matrix times (5, 0). Time 0.3 turns
    // b1 by 3 + 30 * 0.3 = 12 degrees, and the corners at 3 are half the 6 by 6 region. The shell
    // gets the script in double quotes, so Python strings inside it need single ones. The printed
    // figure is the best of five repeats, divided by 200 into seconds a frame.
    const char* script =
        "/usr/bin/python3 -c \"\n"
        "import timeit, numpy as np\n"
        "n, bones = 100, 50\n"
        "f = np.float32\n"
        "corners = np.array([[-3, -3], [-3, 3], [3, 3], [3, -3]], dtype=f)\n"
        "def frame(t):\n"
        "    turn = np.radians(np.full(n, 3, dtype=f) + f(30) * f(t))\n"
        "    step = np.radians(f(3))\n"
        "    local = np.array([[np.cos(step) * f(1.01), -np.sin(step)], [np.sin(step) * f(1.01), np.cos(step)]], "
        "dtype=f)\n"
        "    a = np.empty((n, bones, 2, 2), dtype=f)\n"
        "    w = np.zeros((n, bones, 2), dtype=f)\n"
        "    a[:, 0] = np.eye(2, dtype=f)\n"
        "    first = np.stack([np.stack([np.cos(turn) * f(1.01), -np.sin(turn)], -1), "
        "np.stack([np.sin(turn) * f(1.01), np.cos(turn)], -1)], -2)\n"
        "    for b in range(1, bones):\n"
        "        w[:, b] = w[:, b - 1] + a[:, b - 1] @ np.array([5, 0], dtype=f)\n"
        "        a[:, b] = a[:, b - 1] @ (first if b == 1 else local)\n"
        "    return np.einsum('nbij,cj->nbci', a, corners) + w[:, :, None, :]\n"
        "runs = 200\n"
        "print(min(timeit.repeat(lambda: frame(0.3), number=runs, repeat=5)) / runs)\n"
        "\"";
    const double seconds = zubo::bench::PythonSeconds(script);
    zubo::bench::ReportPeerSeconds(state, seconds, kVertices, "numpy could not be timed");
}

BENCHMARK(BM_PoseAndQueueSkeletons);
// The script is timed once per call, outside any benchmark loop here; the fixed count spares the
// library's trial calls, each of which would start Python again.
BENCHMARK(BM_NumpyChainTransform)->UseManualTime()->Iterations(100);

}  // namespace
BENCHMARK_MAIN();
