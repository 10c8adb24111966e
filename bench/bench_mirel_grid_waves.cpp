// One Waves3D frame on a 64 x 64 grid (4,225 vertices, each read from the undistorted mesh and
// written into the records the blit uploads). Beside it, numpy's vectorised form of the same
// formula over the same positions in single precision.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/mirel2d/mirel/actions/action_grid3d.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node_grid.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "bench/python_timing.h"

namespace {

constexpr int kSide = 64;
constexpr int64_t kVertices = (kSide + 1) * (kSide + 1);

void BM_Waves3DFrame(benchmark::State& state) {
    {
        zubo::testing::DrawingScope scope;
        mirel2d::NodeGrid* node = mirel2d::NodeGrid::create(mirel2d::Rect(0, 0, 640, 640));
        node->retain();
        mirel2d::Waves3D* waves = mirel2d::Waves3D::create(10, mirel2d::Size(kSide, kSide), 4, 12);
        waves->retain();
        waves->startWithTarget(node);
        float time = 0.0f;
        for (auto _ : state) {
            waves->update(time);
            time = time < 1.0f ? time + 0.001f : 0.0f;
            benchmark::ClobberMemory();
        }
        waves->stop();
        waves->release();
        node->release();
        state.SetItemsProcessed(state.iterations() * kVertices);
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    mirel2d::Director::destroyInstance();
}

// numpy times its own frames (timeit in a python3 of the system, which embedding here cannot share
// with the engine's libraries); each iteration reports that time.
void BM_NumpyWaves3DFormula(benchmark::State& state) {
    const char* script =
        "/usr/bin/python3 -c \"\n"
        "import timeit, numpy as np\n"
        "side = 64\n"
        "i, j = np.meshgrid(np.arange(side + 1, dtype=np.float32), np.arange(side + 1, dtype=np.float32), "
        "indexing='ij')\n"
        "x, y = i * np.float32(10), j * np.float32(10)\n"
        "z = np.zeros_like(x)\n"
        "def frame(time):\n"
        "    k = np.float32(3.1415927) * np.float32(time) * np.float32(4) * np.float32(2)\n"
        "    np.sin(k + (x + y) * np.float32(0.01), out=z)\n"
        "    np.multiply(z, np.float32(12), out=z)\n"
        "runs = 20000\n"
        "print(min(timeit.repeat(lambda: frame(0.3), number=runs, repeat=5)) / runs)\n"
        "\"";
    const double seconds = zubo::bench::PythonSeconds(script);
    zubo::bench::ReportPeerSeconds(state, seconds, kVertices, "numpy could not be timed");
}

BENCHMARK(BM_Waves3DFrame);
BENCHMARK(BM_NumpyWaves3DFormula)->UseManualTime()->Iterations(1000);

}  // namespace
BENCHMARK_MAIN();
