#pragma once

#include <cstdint>

namespace zubo::render {

// The start options the renderer copies once at Init for the managers and the world to read; their
// built-in values until then.
struct RendererGlobals {
    // Vertex pools: batching wins over classified segments.
    bool dynamicBatching = false;
    bool classifiedVertexPool = false;
    // The vertices and primitives a model pool's segment grows by.
    int32_t vertexPoolIncStep = 2048;
    bool textureLod = false;
    bool textureBudget = false;
    bool effectTextureBudget = false;
    bool terrainTextureBudget = false;
    bool oneLightOptimize = false;
};

// Main thread: written by the renderer's Init before any manager starts.
const RendererGlobals& GetRendererGlobals();
void SetRendererGlobals(const RendererGlobals& globals);

}  // namespace zubo::render
