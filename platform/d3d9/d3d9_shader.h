#pragma once

#include <vector>

#include "platform/d3d9/d3d9_states.h"
#include "platform/d3d9/d3d9_unknown.h"

namespace d3d9api {

class IDirect3DVertexDeclaration9 : public D3DUnknown {
public:
    explicit IDirect3DVertexDeclaration9(std::vector<D3DVERTEXELEMENT9> elements) : elements(std::move(elements)) {}

    // With the end marker; count is the element count with it.
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* out, UINT* count);

private:
    std::vector<D3DVERTEXELEMENT9> elements;
};

// A shader: the byte code it was made from.
class ShaderCode : public D3DUnknown {
public:
    explicit ShaderCode(std::vector<DWORD> tokens) : tokens(std::move(tokens)) {}

    // With data null only the size is written.
    HRESULT GetFunction(void* data, UINT* size);

private:
    std::vector<DWORD> tokens;
};

class IDirect3DVertexShader9 : public ShaderCode {
public:
    using ShaderCode::ShaderCode;
};

class IDirect3DPixelShader9 : public ShaderCode {
public:
    using ShaderCode::ShaderCode;
};

// The byte code's tokens: a version token, comments, the end token. Empty when the code is not of that stage
// (0xFFFE vertex, 0xFFFF pixel) or has no end within a sane length.
std::vector<DWORD> ReadShaderTokens(const DWORD* code, DWORD stage);

inline constexpr DWORD kShaderEndToken = 0x0000FFFF;
inline constexpr DWORD kShaderCommentToken = 0xFFFE;

}  // namespace d3d9api
