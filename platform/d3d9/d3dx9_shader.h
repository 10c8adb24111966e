#pragma once

#include <string>
#include <vector>

#include "platform/d3d9/d3d9_unknown.h"

// The D3DX 9 shader compiler, as far as the engine calls it. Its byte code is opaque: a version token, the
// constant table and a digest of the expanded text, macros, entry point and profile, in comment tokens.
namespace d3d9api {

class IDirect3DDevice9;

using D3DXHANDLE = const char*;

struct D3DXMACRO {
    const char* Name;
    const char* Definition;
};

using D3DXREGISTER_SET = uint32_t;
inline constexpr D3DXREGISTER_SET D3DXRS_BOOL = 0;
inline constexpr D3DXREGISTER_SET D3DXRS_INT4 = 1;
inline constexpr D3DXREGISTER_SET D3DXRS_FLOAT4 = 2;
inline constexpr D3DXREGISTER_SET D3DXRS_SAMPLER = 3;

using D3DXPARAMETER_CLASS = uint32_t;
inline constexpr D3DXPARAMETER_CLASS D3DXPC_SCALAR = 0;
inline constexpr D3DXPARAMETER_CLASS D3DXPC_VECTOR = 1;
inline constexpr D3DXPARAMETER_CLASS D3DXPC_MATRIX_ROWS = 2;
inline constexpr D3DXPARAMETER_CLASS D3DXPC_OBJECT = 4;

using D3DXPARAMETER_TYPE = uint32_t;
inline constexpr D3DXPARAMETER_TYPE D3DXPT_BOOL = 1;
inline constexpr D3DXPARAMETER_TYPE D3DXPT_INT = 2;
inline constexpr D3DXPARAMETER_TYPE D3DXPT_FLOAT = 3;
inline constexpr D3DXPARAMETER_TYPE D3DXPT_SAMPLER2D = 12;

using D3DXINCLUDE_TYPE = uint32_t;
inline constexpr D3DXINCLUDE_TYPE D3DXINC_LOCAL = 0;
inline constexpr D3DXINCLUDE_TYPE D3DXINC_SYSTEM = 1;

inline constexpr DWORD D3DXSHADER_PACKMATRIX_ROWMAJOR = 1 << 3;

inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

struct D3DXCONSTANT_DESC {
    const char* Name;
    D3DXREGISTER_SET RegisterSet;
    UINT RegisterIndex;
    UINT RegisterCount;
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    UINT Rows;
    UINT Columns;
    UINT Elements;
    UINT StructMembers;
    UINT Bytes;
    const void* DefaultValue;
};

struct D3DXCONSTANTTABLE_DESC {
    const char* Creator;
    DWORD Version;
    UINT Constants;
};

class ID3DXBuffer : public D3DUnknown {
public:
    explicit ID3DXBuffer(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}
    void* GetBufferPointer() { return bytes.data(); }
    DWORD GetBufferSize() const { return static_cast<DWORD>(bytes.size()); }

private:
    std::vector<uint8_t> bytes;
};

// Opens the files a source includes; the compiler closes each when it has read it.
class ID3DXInclude {
public:
    virtual HRESULT Open(D3DXINCLUDE_TYPE type, const char* name, const void* parentData, const void** data,
                         UINT* bytes) = 0;
    virtual HRESULT Close(const void* data) = 0;

protected:
    ~ID3DXInclude() = default;
};

class ID3DXConstantTable : public D3DUnknown {
public:
    struct Entry {
        std::string name;
        D3DXCONSTANT_DESC desc;
    };
    explicit ID3DXConstantTable(std::vector<Entry> entries);

    HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc);
    // The top-level constant at index (parent null); null past the end.
    D3DXHANDLE GetConstant(D3DXHANDLE parent, UINT index);
    // One description per handle; count in, count written out.
    HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* descs, UINT* count);

private:
    std::vector<Entry> entries;
};

// Includes are opened through the handler; macros and the entry point enter the digest. The constants are the
// machine's for the entry point; a source holding one of the machine's broken marks fails with messages.
HRESULT D3DXCompileShader(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                          const char* function, const char* profile, DWORD flags, ID3DXBuffer** shader,
                          ID3DXBuffer** errors, ID3DXConstantTable** constants);
const char* D3DXGetVertexShaderProfile(IDirect3DDevice9* device);
const char* D3DXGetPixelShaderProfile(IDirect3DDevice9* device);
// The table inside byte code; fails for code without one.
HRESULT D3DXGetShaderConstantTable(const DWORD* function, ID3DXConstantTable** table);

}  // namespace d3d9api
