// The field of vision against outside peers on 1024 x 1024 cells: its interpolated heights against
// scipy's RegularGridInterpolator (linear, over the cell centres) on the same million points, scipy
// running in an embedded Python 3 interpreter and answering all points in one vectorised call; and
// own line-of-sight tests against Detour's dtNavMeshQuery::raycast on a navigation mesh that Recast
// builds from the same cells, the blocking cells left unwalkable.
#include <Python.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench/detour_cells.h"
#include "bench/wall_scene.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/map_header.h"

namespace {

using zubo::Vector2;

// Holds two comparisons on a 1024 x 1024 grid. For heights, a shared Scene supplies random cells
// and a million points to FieldOfVision::GetHeight and to scipy. For sight, a shared wall scene
// supplies blocked cells and viewer and target pairs to FieldOfVision::IsVisible and to Detour.
// Scenes, maps and interpreter data are prepared before the timed loops.
constexpr int32_t kCells = 1024;
constexpr float kCellSize = 10.0f;
constexpr size_t kPoints = 1000000;

// Both answers are constants, so results cannot change with the time a run takes.
class StillClock : public zubo::game::IVisionClock {
public:
    uint32_t ElapsedTime() const override { return 0; }
    int32_t SightHeightThreshold() const override { return 50; }
};

// A map of kCells x kCells height cells and nothing else.
zubo::game::MapHeader HeightMapHeader() {
    // The braces zero every field that is not set below. The map side becomes 1024 * 10 = 10240.
    zubo::game::MapHeader header{};
    header.version = 6;
    header.maxX = static_cast<int32_t>(kCells * kCellSize);
    header.maxY = header.maxX;
    header.heightCellSize = kCellSize;
    header.heightWidth = kCells;
    header.heightHeight = kCells;
    return header;
}

struct Scene {
    Scene() {
        std::mt19937 random(86);
        std::uniform_int_distribution<int> height(0, 3000);
        heights.resize(static_cast<size_t>(kCells) * kCells);
        for (int16_t& h : heights) {
            // The range 0 to 3000 fits in int16_t, so the cast loses nothing.
            h = static_cast<int16_t>(height(random));
        }
        // Inside the outer ring, where the heights are interpolated.
        std::uniform_real_distribution<float> coordinate(kCellSize * 1.01f, kCellSize * (kCells - 1.01f));
        points.resize(kPoints);
        // Coordinates run from 10.1 to about 10229.9, while the cell centres run from 5 to 10235.
        // Each point therefore lies between centres, which scipy needs: by default it raises an
        // error for a point outside its grid.
        for (Vector2& p : points) {
            p = {coordinate(random), coordinate(random)};
        }
    }
    std::vector<int16_t> heights;
    std::vector<Vector2> points;
};

// Built on the first call and then shared, so both height benchmarks see the same cells and points
// and neither times their creation.
const Scene& TheScene() {
    static const Scene scene;
    return scene;
}

void BM_VisionGetHeight(benchmark::State& state) {
    const Scene& scene = TheScene();
    zubo::game::MapHeader header = HeightMapHeader();
    header.minHeight = -100;
    std::vector<uint8_t> bytes(scene.heights.size() * 2);
    std::memcpy(bytes.data(), scene.heights.data(), bytes.size());  // little-endian like the file
    const StillClock clock;
    const zubo::game::FieldOfVision vision(header, bytes, clock);
    for (auto _ : state) {
        float sum = 0.0f;
        for (const Vector2& p : scene.points) {
            // Adding up the heights uses every result, so the compiler cannot drop the calls.
            sum += vision.GetHeight(p);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPoints));
}

void BM_ScipyRegularGridInterpolator(benchmark::State& state) {
    const Scene& scene = TheScene();
    // The benchmark library may enter this function more than once while it settles the iteration
    // count. A second Py_Initialize does nothing, and the setup script simply binds its names
    // again.
    Py_Initialize();
    PyObject* main = PyImport_AddModule("__main__");
    PyObject* globals = PyModule_GetDict(main);
    PyDict_SetItemString(globals, "height_bytes",
                         PyBytes_FromStringAndSize(reinterpret_cast<const char*>(scene.heights.data()),
                                                   static_cast<Py_ssize_t>(scene.heights.size() * 2)));
    PyDict_SetItemString(globals, "point_bytes",
                         PyBytes_FromStringAndSize(reinterpret_cast<const char*>(scene.points.data()),
                                                   static_cast<Py_ssize_t>(scene.points.size() * sizeof(Vector2))));
    // The script repeats kCells and kCellSize as 1024 and 10.0, so they must change together. It
    // reads each Vector2 as two packed floats. The heights are indexed row first, so the columns
    // of xy are swapped: point (25, 705) becomes (705, 25), the centre of row 70, column 2. The
    // reversed view is then copied into contiguous memory, outside the timed loop.
    const char* setup =
        "import numpy as np\n"
        "from scipy.interpolate import RegularGridInterpolator\n"
        "n, cell = 1024, 10.0\n"
        "heights = np.frombuffer(height_bytes, dtype='<i2').reshape(n, n).astype(np.float32) * np.float32(0.1)\n"
        "centres = cell * (np.arange(n) + 0.5)\n"
        "interpolate = RegularGridInterpolator((centres, centres), heights, method='linear')\n"
        "xy = np.frombuffer(point_bytes, dtype='<f4').reshape(-1, 2)\n"
        "points = np.ascontiguousarray(xy[:, ::-1])\n";
    if (PyRun_String(setup, Py_file_input, globals, globals) == nullptr) {
        PyErr_Print();
        state.SkipWithError("scipy is not available");
        return;
    }
    // Both references are borrowed from the globals dict, so they are not released here.
    PyObject* interpolate = PyDict_GetItemString(globals, "interpolate");
    PyObject* points = PyDict_GetItemString(globals, "points");
    for (auto _ : state) {
        PyObject* result = PyObject_CallOneArg(interpolate, points);
        benchmark::DoNotOptimize(result);
        // Frees the array of a million results within the iteration, so memory does not grow; the
        // release is timed too.
        Py_XDECREF(result);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPoints));
}

// Its walls block an eye at the default sight height threshold (50).
using SightScene = zubo::bench::WallScene;

const SightScene& TheSightScene() {
    static const SightScene scene(kCells, kCellSize);
    return scene;
}

void BM_VisionOwnSight(benchmark::State& state) {
    const SightScene& scene = TheSightScene();
    const zubo::game::MapHeader header = HeightMapHeader();
    const StillClock clock;
    zubo::game::FieldOfVision vision(header, {}, clock);
    vision.SwitchFactionSightSharing(0, false);
    auto& sight = vision.MutableLayers().sightHeights;
    for (size_t i = 0; i < sight.size(); ++i) {
        // Copies the walls index for index, so both arrays must share one cell order. A wall of
        // 200 stands above the clock's threshold of 50, and open cells are 0.
        sight[i] = scene.blocked[i] != 0 ? 200 : 0;
    }
    size_t next = 0;
    int seen = 0;
    for (auto _ : state) {
        // The mask works as a remainder by 1024 and needs at least 1024 pairs: the call with next
        // at 1025 uses pair 1 again.
        const auto& [viewer, target] = scene.pairs[next++ & 1023];
        seen += vision.IsVisible(target, false, {viewer, 1000.0f, 0, true}) ? 1 : 0;
    }
    benchmark::DoNotOptimize(seen);
}

void BM_DetourRaycast(benchmark::State& state) {
    const SightScene& scene = TheSightScene();
    zubo::bench::RunDetourRaycasts(state, kCells, kCellSize, scene.blocked, scene.pairs);
}

BENCHMARK(BM_VisionOwnSight);
BENCHMARK(BM_DetourRaycast);
BENCHMARK(BM_VisionGetHeight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScipyRegularGridInterpolator)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
