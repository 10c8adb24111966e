// A Detour navigation mesh over a square of cells, built by Recast from one flat span a cell with
// the blocking cells left unwalkable: the peer mesh the battle benchmarks ray-cast on.
#pragma once

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math3d/vector2.h"

#include "bench/recast_cells.h"

namespace zubo::bench {

// A single tile. The ground is flat, so Detour's own triangulation of the polygons stands in for a
// detail mesh.
struct DetourCellMesh {
    DetourCellMesh(int32_t side, float cellSize, const std::vector<uint8_t>& blocked) : context(false) {
        rcCompactHeightfield* compact = BuildCellField(context, side, cellSize, blocked);
        rcBuildDistanceField(&context, *compact);
        rcBuildRegionsMonotone(&context, *compact, 0, 8, 20);
        rcContourSet* contours = rcAllocContourSet();
        rcBuildContours(&context, *compact, 1.3f, 12, *contours);
        rcPolyMesh* polygons = rcAllocPolyMesh();
        rcBuildPolyMesh(&context, *contours, 6, *polygons);
        for (int i = 0; i < polygons->npolys; ++i) {
            polygons->flags[i] = 1;
        }
        dtNavMeshCreateParams params{};
        params.verts = polygons->verts;
        params.vertCount = polygons->nverts;
        params.polys = polygons->polys;
        params.polyAreas = polygons->areas;
        params.polyFlags = polygons->flags;
        params.polyCount = polygons->npolys;
        params.nvp = polygons->nvp;
        rcVcopy(params.bmin, polygons->bmin);
        rcVcopy(params.bmax, polygons->bmax);
        params.walkableHeight = 2.0f;
        params.walkableClimb = 1.0f;
        params.cs = polygons->cs;
        params.ch = polygons->ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        built = dtCreateNavMeshData(&params, &data, &size);
        rcFreePolyMesh(polygons);
        rcFreeContourSet(contours);
        rcFreeCompactHeightfield(compact);
        mesh = dtAllocNavMesh();
        query = dtAllocNavMeshQuery();
        built = built && dtStatusSucceed(mesh->init(data, size, DT_TILE_FREE_DATA)) &&
                dtStatusSucceed(query->init(mesh, 2048));
    }
    ~DetourCellMesh() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    DetourCellMesh(const DetourCellMesh&) = delete;
    DetourCellMesh& operator=(const DetourCellMesh&) = delete;

    rcContext context;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    bool built = false;
};

// Times Detour's raycast along each (from, to) pair in turn, on a mesh over the cells; a pair
// whose ray gets through counts as seen.
inline void RunDetourRaycasts(benchmark::State& state, int32_t side, float cellSize,
                              const std::vector<uint8_t>& blocked,
                              const std::vector<std::pair<Vector2, Vector2>>& pairs) {
    DetourCellMesh detour(side, cellSize, blocked);
    if (!detour.built) {
        state.SkipWithError("Recast could not build the navigation mesh");
        return;
    }
    const dtQueryFilter filter;
    const float extents[3] = {cellSize, 4.0f, cellSize};
    std::vector<dtPolyRef> starts;
    for (const auto& [from, to] : pairs) {
        const float position[3] = {from.x, 1.0f, from.y};
        dtPolyRef start = 0;
        float nearest[3];
        detour.query->findNearestPoly(position, extents, &filter, &start, nearest);
        starts.push_back(start);
    }
    size_t next = 0;
    int seen = 0;
    dtPolyRef path[256];
    for (auto _ : state) {
        const size_t i = next++ % pairs.size();
        const auto& [from, to] = pairs[i];
        const float start[3] = {from.x, 1.0f, from.y};
        const float end[3] = {to.x, 1.0f, to.y};
        float t = 0.0f;
        float normal[3];
        int count = 0;
        detour.query->raycast(starts[i], start, end, &filter, &t, normal, path, &count, 256);
        seen += t >= 1.0f ? 1 : 0;
    }
    benchmark::DoNotOptimize(seen);
}

}  // namespace zubo::bench
