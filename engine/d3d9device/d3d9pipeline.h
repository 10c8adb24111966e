#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/fx/i_pipeline.h"
#include "platform/d3d9/d3dx9_shader.h"

namespace d3d9api {
class IDirect3DPixelShader9;
class IDirect3DVertexShader9;
}  // namespace d3d9api

namespace zubo::fx {
struct ShaderSource;
}

namespace zubo::device {

// The vertex and pixel shader of one effect pass with the constant tables that say where each parameter lives.
// Its program image: vertex and pixel byte-code sizes, the 16 identity bytes, then both byte codes.
class D3D9Pipeline final : public fx::IPipeline {
public:
    static constexpr unsigned kVertex = 0;
    static constexpr unsigned kPixel = 1;

    explicit D3D9Pipeline(d3d9api::IDirect3DDevice9* device);
    ~D3D9Pipeline() override;

    // From a program image; a damaged image is refused: it comes from a cache file.
    bool Compile(const char* data, unsigned size);
    // One stage from HLSL text or byte code; true when its shader exists.
    bool Compile(unsigned stage, const fx::ShaderSource& source);

    void LinkParams(const fx::ParamList& params) override;
    void CommitParams(const fx::ParamList& params, const std::vector<uint32_t>& samplerParams, fx::UniformBlock scalars,
                      fx::UniformBlock vectors, fx::UniformBlock extraA, fx::UniformBlock extraB) override;
    void CreateEffectParams(fx::Effect& effect) override;
    // One parameter per constant of either stage; a name in both once, with the larger size.
    const fx::ParamList& GetParams() const override;
    std::shared_ptr<char> ToBinary(unsigned* size) override;

    d3d9api::IDirect3DVertexShader9* GetVertexShader() const { return vertexShader; }
    d3d9api::IDirect3DPixelShader9* GetPixelShader() const { return pixelShader; }
    // The stage's constants by name.
    const std::map<std::string, d3d9api::D3DXCONSTANT_DESC>& GetConstants(unsigned stage) const {
        return constants[stage];
    }
    int GetScalarRegister(unsigned stage) const { return scalarRegisters[stage]; }
    int GetVectorRegister(unsigned stage) const { return vectorRegisters[stage]; }

private:
    // Per linked parameter, its constant in each stage or null.
    using Binding = std::array<const d3d9api::D3DXCONSTANT_DESC*, 2>;

    bool CreateShader(unsigned stage, const d3d9api::DWORD* code);
    bool ReadConstants(unsigned stage, const d3d9api::DWORD* code);
    void Commit(unsigned stage, const d3d9api::D3DXCONSTANT_DESC& desc, const fx::Param& param);
    void SendFloats(unsigned stage, unsigned start, const float* data, unsigned count);
    void SendInts(unsigned stage, unsigned start, const int* data, unsigned count);
    void SendBools(unsigned stage, unsigned start, const int* data, unsigned count);

    d3d9api::IDirect3DDevice9* device;
    d3d9api::IDirect3DVertexShader9* vertexShader = nullptr;
    d3d9api::IDirect3DPixelShader9* pixelShader = nullptr;
    std::array<std::map<std::string, d3d9api::D3DXCONSTANT_DESC>, 2> constants;
    std::vector<Binding> bindings;
    std::array<int, 2> scalarRegisters{-1, -1};
    std::array<int, 2> vectorRegisters{-1, -1};
    mutable fx::ParamList listed;
};

}  // namespace zubo::device
