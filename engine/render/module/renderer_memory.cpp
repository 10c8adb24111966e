/*
 * Gathers texture, vertex, index and dynamic-pool byte counts from two managers into one snapshot;
 * nothing is cached, so each call asks the managers again.
 */
#include "engine/render/module/renderer_memory.h"

#include "engine/render/texture/texture_mgr.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"

namespace zubo::render {

RendererMemoryFigures RendererMemory::GetMemoryFigures() {
    // Vertex and index sizes come from one GetBufferBytes() call, so both figures belong to the
    // same reading.
    const HeldBytes buffers = vertices.GetBufferBytes();
    RendererMemoryFigures figures;
    figures.textureBytes = textures.GetMemoryBytes();
    figures.vertexBufferBytes = buffers.vertex;
    figures.indexBufferBytes = buffers.index;
    figures.dynamicPoolBytes = vertices.GetDynamicPoolBytes();
    return figures;
}

}  // namespace zubo::render
