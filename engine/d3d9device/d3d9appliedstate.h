#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9_states.h"

namespace d3d9api {
class IDirect3DBaseTexture9;
class IDirect3DIndexBuffer9;
class IDirect3DPixelShader9;
class IDirect3DVertexBuffer9;
class IDirect3DVertexDeclaration9;
class IDirect3DVertexShader9;
}  // namespace d3d9api

namespace zubo::device {

// What the device last sent to the API, so that a draw sends only differences. Forgotten parts are sent again.
struct D3D9AppliedState {
    struct Stream {
        d3d9api::IDirect3DVertexBuffer9* buffer = nullptr;
        uint32_t offset = 0;
        uint32_t stride = 0;
    };

    bool hasScissor = false;
    d3d9api::RECT scissor{};
    bool hasViewport = false;
    d3d9api::D3DVIEWPORT9 viewport{};
    d3d9api::IDirect3DVertexDeclaration9* declaration = nullptr;
    d3d9api::IDirect3DIndexBuffer9* indexBuffer = nullptr;
    std::array<Stream, 8> streams{};
    d3d9api::IDirect3DVertexShader9* vertexShader = nullptr;
    d3d9api::IDirect3DPixelShader9* pixelShader = nullptr;
    // One per sampler.
    std::vector<d3d9api::IDirect3DBaseTexture9*> textures;

    // The declaration, the index buffer and the streams.
    void ForgetStreams() {
        declaration = nullptr;
        indexBuffer = nullptr;
        streams = {};
    }
    void ForgetShaders() {
        vertexShader = nullptr;
        pixelShader = nullptr;
    }
    void ForgetTextures() { std::fill(textures.begin(), textures.end(), nullptr); }
    void ForgetAll() {
        hasScissor = false;
        hasViewport = false;
        ForgetStreams();
        ForgetShaders();
        ForgetTextures();
    }
};

}  // namespace zubo::device
