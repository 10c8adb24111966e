#pragma once

#include "engine/render/i_renderer_memory.h"

namespace zubo::render {

class TextureMgr;
class VertexBufferMgr;

// The texture and vertex-data managers' memory as the renderer's reports read it.
class RendererMemory final : public IRendererMemory {
public:
    RendererMemory(TextureMgr& textures, VertexBufferMgr& vertices) : textures(textures), vertices(vertices) {}

    RendererMemoryFigures GetMemoryFigures() override;

private:
    TextureMgr& textures;
    VertexBufferMgr& vertices;
};

}  // namespace zubo::render
