/*
 * Hands out copies of stored vertex elements and shader tokens, and finds the length of raw byte
 * code. The getters write the size first, so a caller can ask with null data, allocate, then call
 * again. ReadShaderTokens accepts only comments between the version and end tokens.
 */
#include "platform/d3d9/d3d9_shader.h"

#include <cstring>

namespace d3d9api {

namespace {

// Longer code than any shader model allows is taken for a missing end.
constexpr size_t kMaxTokens = 1u << 20;

}  // namespace

HRESULT IDirect3DVertexDeclaration9::GetDeclaration(D3DVERTEXELEMENT9* out, UINT* count) {
    if (count == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *count = static_cast<UINT>(elements.size());
    if (out != nullptr) {
        std::memcpy(out, elements.data(), elements.size() * sizeof(D3DVERTEXELEMENT9));
    }
    return D3D_OK;
}

HRESULT ShaderCode::GetFunction(void* data, UINT* size) {
    if (size == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *size = static_cast<UINT>(tokens.size() * sizeof(DWORD));
    if (data != nullptr) {
        std::memcpy(data, tokens.data(), *size);
    }
    return D3D_OK;
}

std::vector<DWORD> ReadShaderTokens(const DWORD* code, DWORD stage) {
    if (code == nullptr || code[0] >> 16 != stage) {
        return {};
    }
    size_t at = 1;
    while (at < kMaxTokens) {
        const DWORD token = code[at];
        // Must come before the comment check, which would reject the end token: its low half is
        // 0xFFFF, not 0xFFFE.
        if (token == kShaderEndToken) {
            return std::vector<DWORD>(code, code + at + 1);
        }
        if ((token & 0xFFFF) != kShaderCommentToken) {
            return {};
        }
        // The high half is the comment's length in tokens: 0x0003FFFE advances by 4, itself and 3
        // more.
        at += 1 + (token >> 16);
    }
    return {};
}

}  // namespace d3d9api
