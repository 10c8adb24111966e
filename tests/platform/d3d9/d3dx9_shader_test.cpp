/*
 * Compiles a shader against constants seeded in the shared Machine() state, reads them back
 * through the constant table, and passes the resulting words on to the device. The words are
 * copied out of the code buffer, so they serve for the damaged table and for shader creation
 * independently of it. A last compile with an unsupported profile checks the error path.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9_buffer.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_machine.h"
#include "platform/d3d9/d3d9_shader.h"
#include "platform/d3d9/d3dx9_shader.h"

namespace d3d9api {
namespace {

TEST(D3DXCompiler, ConstantTablesRoundTripAndDamagedOnesAreRefused) {
    // Machine() is shared state, so it is reset before the constants are stored under "main", the
    // entry point named in the compile call.
    Machine() = D3D9Machine{};
    Machine().shaderConstants["main"] = {{"Light", D3DXRS_FLOAT4, 3, 2, 2, 4, D3DXPT_FLOAT},
                                         {"LongerThanFourBytes", D3DXRS_SAMPLER, 1, 1, 1, 1, D3DXPT_SAMPLER2D}};
    const char source[] = "float4 main() : COLOR;";
    ID3DXBuffer* code = nullptr;
    ID3DXConstantTable* table = nullptr;
    ASSERT_EQ(D3DXCompileShader(source, sizeof(source), nullptr, nullptr, "main", "ps_2_0", 0, &code, nullptr, &table),
              D3D_OK);
    D3DXCONSTANTTABLE_DESC desc{};
    table->GetDesc(&desc);
    ASSERT_EQ(desc.Constants, 2u);
    D3DXCONSTANT_DESC constant{};
    UINT count = 1;
    ASSERT_EQ(table->GetConstantDesc(table->GetConstant(nullptr, 1), &constant, &count), D3D_OK);
    EXPECT_STREQ(constant.Name, "LongerThanFourBytes");
    EXPECT_EQ(constant.Class, D3DXPC_OBJECT);
    ASSERT_EQ(table->GetConstantDesc(table->GetConstant(nullptr, 0), &constant, &count), D3D_OK);
    // Two rows of four 4-byte floats make 32 bytes. The seeded entry names no class, so the matrix
    // class here and the object class of the sampler are derived.
    EXPECT_EQ(constant.Bytes, 32u);
    EXPECT_EQ(constant.Class, D3DXPC_MATRIX_ROWS);
    EXPECT_EQ(table->GetConstant(nullptr, 2), nullptr);
    table->Release();

    std::vector<DWORD> words(code->GetBufferSize() / 4);
    std::memcpy(words.data(), code->GetBufferPointer(), code->GetBufferSize());
    // The high half 0xFFFF marks pixel code, and 0x0200 is version 2.0 from the profile ps_2_0.
    EXPECT_EQ(words[0], 0xFFFF0200u);
    EXPECT_EQ(words.back(), kShaderEndToken);
    // A table that claims more constants than its comment holds.
    std::vector<DWORD> damaged = words;
    damaged[3] = 40;
    EXPECT_EQ(D3DXGetShaderConstantTable(damaged.data(), &table), D3DERR_INVALIDCALL);
    // The variable still held the table released above, so null shows that the refused call
    // cleared it.
    EXPECT_EQ(table, nullptr);
    // Pixel code is no vertex shader.
    IDirect3DDevice9 device;
    IDirect3DVertexShader9* vertex = nullptr;
    EXPECT_EQ(device.CreateVertexShader(words.data(), &vertex), D3DERR_INVALIDCALL);
    IDirect3DPixelShader9* pixel = nullptr;
    ASSERT_EQ(device.CreatePixelShader(words.data(), &pixel), D3D_OK);
    // The device holds what is bound until Reset or its end.
    ASSERT_EQ(device.SetPixelShader(pixel), D3D_OK);
    // One reference came from creation and one from binding; the remaining one is the device's.
    EXPECT_EQ(pixel->Release(), 1u);
    code->Release();

    ID3DXBuffer* errors = nullptr;
    EXPECT_EQ(D3DXCompileShader(source, sizeof(source), nullptr, nullptr, "main", "gs_4_0", 0, &code, &errors, nullptr),
              E_FAIL);
    ASSERT_NE(errors, nullptr);
    EXPECT_NE(std::string(static_cast<const char*>(errors->GetBufferPointer())).find("invalid profile"),
              std::string::npos);
    errors->Release();
}

}  // namespace
}  // namespace d3d9api
