/*
 * Exercises D3D9Pipeline from shader source or byte code to the calls that reach the Direct3D
 * device. The fixture registers a constant table per entry point on the simulated machine, and
 * compiled shaders report those constants. LinkParams then matches effect parameters to constants
 * by name, CommitParams sends the constant registers, and textures and shaders follow at the next
 * draw after ApplyPipeline. Other tests save and reload program images, feed in damaged ones, and
 * resolve include files. Most checks compare the machine's recorded call texts, so the record is
 * cleared just before the step under test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/d3d9device/d3d9pipeline.h"
#include "engine/d3d9device/d3d9shaderinclude.h"
#include "engine/d3d9device/d3d9texture.h"
#include "engine/d3d9device/d3d9vertexbuffer.h"
#include "engine/device/device_vertex_format.h"
#include "engine/device/vertex_layout.h"
#include "engine/fx/effect.h"
#include "engine/fx/param.h"
#include "engine/fx/shader_source.h"
#include "engine/zbimage/pixel_format.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_shader.h"
#include "tests/engine/d3d9device/d3d9_test_machine.h"

namespace zubo::device::testing {
namespace {

using namespace d3d9api;

// Leaves the macros, the profile and the compiled flag at their defaults; tests that need them set
// them afterwards.
std::shared_ptr<fx::ShaderSource> Source(const std::string& name, const std::string& text, const std::string& entry) {
    auto source = std::make_shared<fx::ShaderSource>();
    source->name = name;
    source->text = text;
    source->entryPoint = entry;
    return source;
}

std::shared_ptr<fx::Param> Param(fx::ParamKind kind, uint32_t dimension, uint32_t count, const std::string& name) {
    auto param = std::make_shared<fx::Param>();
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_TRUE(param->Init(kind, dimension, count));
    param->SetName(name);
    return param;
}

template <typename T>
void Fill(fx::Param& param, std::initializer_list<T> values) {
    // The sizes must match exactly before the raw copy: three floats fill a Float parameter of
    // dimension 3, which is 12 bytes. A failed ASSERT leaves this helper, not the test that called
    // it.
    ASSERT_EQ(param.value.size(), values.size() * sizeof(T));
    std::memcpy(param.value.data(), values.begin(), param.value.size());
}

std::vector<uint8_t> Function(ShaderCode* shader) {
    UINT size = 0;
    // The first call passes no buffer and just learns the size; the second one fetches the bytes.
    shader->GetFunction(nullptr, &size);
    std::vector<uint8_t> bytes(size);
    shader->GetFunction(bytes.data(), &size);
    return bytes;
}

struct PipelineTest : ::testing::Test {
    void SetUp() override {
        // The device member already exists when SetUp runs, so the machine has to be reset here,
        // ahead of Initialize.
        D3D9Machine& machine = FreshMachine();
        // The numbers are first register, register count, rows and columns. World takes registers
        // 0 to 3 and Grid 8 and 9. Grid is an integer constant in float registers, Wide needs two
        // registers, and ScalarUniformExpressions has two registers but one row; later tests
        // depend on each of these.
        machine.shaderConstants["vsmain"] = {
            {"World", D3DXRS_FLOAT4, 0, 4, 4, 4, D3DXPT_FLOAT},
            {"Tint", D3DXRS_FLOAT4, 4, 1, 1, 3, D3DXPT_FLOAT},
            {"Grid", D3DXRS_FLOAT4, 8, 2, 2, 3, D3DXPT_INT},
            {"Wide", D3DXRS_FLOAT4, 16, 2, 2, 4, D3DXPT_FLOAT},
            {"Lit", D3DXRS_BOOL, 2, 1, 1, 1, D3DXPT_BOOL},
            {"ScalarUniformExpressions", D3DXRS_FLOAT4, 20, 2, 1, 4, D3DXPT_FLOAT},
            {"VectorUniformExpressions", D3DXRS_FLOAT4, 24, 1, 1, 4, D3DXPT_FLOAT},
        };
        // Tint and VectorUniformExpressions also exist in the vertex table, at other registers, so
        // the two stages must be looked up separately. There is no scalar expression block on this
        // side.
        machine.shaderConstants["psmain"] = {
            {"Tint", D3DXRS_FLOAT4, 1, 1, 1, 3, D3DXPT_FLOAT},
            {"Counts", D3DXRS_INT4, 1, 1, 1, 4, D3DXPT_INT},
            {"Diffuse", D3DXRS_SAMPLER, 0, 1, 1, 1, D3DXPT_SAMPLER2D},
            {"VectorUniformExpressions", D3DXRS_FLOAT4, 3, 1, 1, 4, D3DXPT_FLOAT},
        };
        ASSERT_TRUE(device.Initialize(WindowParams()));
        // Drops the calls made by start-up, so tests see just their own.
        Machine().calls.clear();
    }
    // Returns null when the pipeline cannot be made, as the cast keeps a null pointer null. The
    // entry point names select the constant tables registered in SetUp.
    std::shared_ptr<D3D9Pipeline> Build() {
        return std::static_pointer_cast<D3D9Pipeline>(
            device.CreatePipelineFromSource(Source("fx/a.hlsl", "float4 vsmain() : POSITION;", "vsmain"),
                                            Source("fx/a.hlsl", "float4 psmain() : COLOR;", "psmain"), {}));
    }

    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
};

TEST_F(PipelineTest, AProgramImageGivesBackTheSameShadersWordsAndTables) {
    std::shared_ptr<D3D9Pipeline> built = Build();
    ASSERT_NE(built, nullptr);
    for (uint8_t i = 0; i < 16; ++i) {
        // Sixteen different values, A0 to AF, so a shifted or reordered copy would show up.
        built->identity[i] = static_cast<uint8_t>(0xA0 + i);
    }
    unsigned size = 0;
    const std::shared_ptr<char> image = built->ToBinary(&size);
    ASSERT_NE(image, nullptr);
    uint32_t vertexSize = 0;
    // The image starts with the length of the vertex code in bytes.
    std::memcpy(&vertexSize, image.get(), 4);
    EXPECT_EQ(vertexSize, Function(built->GetVertexShader()).size());

    auto loaded = std::static_pointer_cast<D3D9Pipeline>(device.CreatePipeline(image.get(), size, {}));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->identity, built->identity);
    EXPECT_EQ(Function(loaded->GetVertexShader()), Function(built->GetVertexShader()));
    EXPECT_EQ(Function(loaded->GetPixelShader()), Function(built->GetPixelShader()));
    for (unsigned stage = 0; stage < 2; ++stage) {
        const auto& expected = built->GetConstants(stage);
        const auto& actual = loaded->GetConstants(stage);
        ASSERT_EQ(actual.size(), expected.size());
        for (const auto& [name, desc] : expected) {
            // Comparing the sizes first and then finding each expected name shows that both tables
            // hold the same names.
            const D3DXCONSTANT_DESC& other = actual.at(name);
            // Compared as text, because the descriptor holds a pointer and the two pipelines need
            // not share one string.
            EXPECT_STREQ(other.Name, name.c_str());
            EXPECT_EQ(std::tie(other.RegisterSet, other.RegisterIndex, other.RegisterCount, other.Rows, other.Columns,
                               other.Type, other.Bytes),
                      std::tie(desc.RegisterSet, desc.RegisterIndex, desc.RegisterCount, desc.Rows, desc.Columns,
                               desc.Type, desc.Bytes))
                << name;
        }
    }
}

TEST_F(PipelineTest, DamagedProgramImagesAreRefused) {
    std::shared_ptr<D3D9Pipeline> built = Build();
    unsigned size = 0;
    const std::shared_ptr<char> image = built->ToBinary(&size);
    std::vector<char> bytes(image.get(), image.get() + size);
    // Overwrites the two lengths at the front of a copy and leaves the code bytes alone, so the
    // lengths no longer agree with the content.
    const auto withSizes = [&bytes](uint32_t vertex, uint32_t pixel) {
        std::vector<char> copy = bytes;
        std::memcpy(copy.data(), &vertex, 4);
        std::memcpy(copy.data() + 4, &pixel, 4);
        return copy;
    };
    uint32_t vertexSize = 0;
    uint32_t pixelSize = 0;
    std::memcpy(&vertexSize, bytes.data(), 4);
    std::memcpy(&pixelSize, bytes.data() + 4, 4);
    // The first image stops after 20 bytes, and the second claims 4 bytes more than it has. In the
    // third, 0xFFFFFFF0 + pixelSize + 0x14 comes to pixelSize + 4 in 32 bits, so a check on a
    // 32-bit sum would let it through.
    const std::vector<std::vector<char>> damaged = {
        std::vector<char>(bytes.begin(), bytes.begin() + 20),
        withSizes(vertexSize, pixelSize + 4),
        // Sizes whose sum wraps in 32 bits.
        withSizes(0xFFFFFFF0u, pixelSize + 0x14),
        // The pixel code cut before its end token.
        withSizes(vertexSize, pixelSize - 4),
        // A vertex comment longer than the code that holds it.
        [&bytes] {
            std::vector<char> copy = bytes;
            // A Direct3D 9 comment token has 0xFFFE in its low half and its length in 4-byte words
            // above that. 0x7FFF words are 131068 bytes, far more than the code has left.
            const uint32_t comment = 0xFFFEu | 0x7FFFu << 16;
            std::memcpy(copy.data() + 28, &comment, 4);
            return copy;
        }(),
    };
    for (const std::vector<char>& image : damaged) {
        // Cleared in each round, so a message from an earlier image cannot satisfy the check.
        log.Clear();
        EXPECT_EQ(device.CreatePipeline(image.data(), static_cast<unsigned>(image.size()), {}), nullptr);
        EXPECT_TRUE(Logged(log, "[D3D9Pipeline::Compile]Program image of")) << image.size();
    }
    EXPECT_EQ(device.CreatePipeline(nullptr, 0, {}), nullptr);
}

TEST_F(PipelineTest, MacrosAreCompiledWithTheirTextsAndBrokenSourcesLogTheCompiler) {
    auto vertex = Source("fx/a.hlsl", "float4 vsmain() : POSITION;", "vsmain");
    vertex->macros = {{"A", "1"}, {"B", "20"}};
    auto pixel = Source("fx/a.hlsl", "float4 psmain() : COLOR;", "psmain");
    ASSERT_NE(device.CreatePipelineFromSource(vertex, pixel, {}), nullptr);
    // Source sets no profile, so vs_3_0 is chosen from what the device supports. The vertex shader
    // is compiled first, and its macros must not carry over to the pixel shader, whose macro field
    // stays empty.
    EXPECT_EQ(CallsOf("D3DXCompileShader").front(), "D3DXCompileShader(vsmain, vs_3_0, 8, A=1;B=20)");
    EXPECT_EQ(CallsOf("D3DXCompileShader").back(), "D3DXCompileShader(psmain, ps_3_0, 8, )");

    // The machine's compiler rejects a text that contains one of these marks. The vertex source
    // stays valid, so the failure must be reported for the pixel shader.
    Machine().brokenShaderMarks = {"oops"};
    pixel->text = "float4 psmain() : COLOR { oops }";
    EXPECT_EQ(device.CreatePipelineFromSource(vertex, pixel, {}), nullptr);
    EXPECT_TRUE(Logged(log, "[D3D9Pipeline::Compile]Compile fx/a.hlsl shader pixel failed: "));
    EXPECT_TRUE(Logged(log, "error X3000: syntax error: unexpected token 'oops'"));
    EXPECT_TRUE(Logged(log, "Failed to compile vs or ps"));
}

TEST_F(PipelineTest, ByteCodeSourcesMakeShadersAndGarbageIsRefused) {
    std::shared_ptr<D3D9Pipeline> built = Build();
    const std::vector<uint8_t> vertexCode = Function(built->GetVertexShader());
    const std::vector<uint8_t> pixelCode = Function(built->GetPixelShader());
    // The string is built from iterators because byte code contains zero bytes, where construction
    // from a C string would stop.
    auto vertex = Source("vs.bin", std::string(vertexCode.begin(), vertexCode.end()), "");
    auto pixel = Source("ps.bin", std::string(pixelCode.begin(), pixelCode.end()), "");
    // The flag makes the text count as finished byte code, so no entry point is needed.
    vertex->compiled = pixel->compiled = true;
    auto loaded = std::static_pointer_cast<D3D9Pipeline>(device.CreatePipelineFromSource(vertex, pixel, {}));
    ASSERT_NE(loaded, nullptr);
    // All four constants registered for psmain are there, though no source text was compiled for
    // this pipeline.
    EXPECT_EQ(loaded->GetConstants(D3D9Pipeline::kPixel).size(), 4u);
    pixel->text = "not byte code";
    EXPECT_EQ(device.CreatePipelineFromSource(vertex, pixel, {}), nullptr);
    EXPECT_TRUE(Logged(log, "Create DirectX9 shader from binary failed : ps.bin."));
}

TEST_F(PipelineTest, CommitsSendRegistersNeverPastTheParameter) {
    std::shared_ptr<D3D9Pipeline> pipeline = Build();
    ASSERT_NE(pipeline, nullptr);
    // Wide has 4 floats here while the shader expects two registers, or 8 floats. Unused has no
    // constant in either shader and so causes no call.
    const fx::ParamList params = {
        Param(fx::ParamKind::Float, 3, 1, "Tint"),   Param(fx::ParamKind::Int, 3, 2, "Grid"),
        Param(fx::ParamKind::Float, 4, 1, "Wide"),   Param(fx::ParamKind::Bool, 1, 1, "Lit"),
        Param(fx::ParamKind::Int, 4, 1, "Counts"),   Param(fx::ParamKind::Float, 16, 1, "World"),
        Param(fx::ParamKind::Float, 4, 1, "Unused"),
    };
    Fill<float>(*params[0], {1.0f, 2.0f, 3.0f});
    Fill<int32_t>(*params[1], {1, 2, 3, 4, 5, 6});
    Fill<float>(*params[2], {7.0f, 8.0f, 9.0f, 10.0f});
    params[3]->value[0] = 1;
    Fill<int32_t>(*params[4], {11, 12, 13, 14});
    pipeline->LinkParams(params);
    EXPECT_TRUE(Logged(log, "Vertex shader constant Wide buffer size greater than fx buffer size!"));
    // The pixel shader has no constant called Wide, so the warning must be limited to the vertex
    // stage.
    EXPECT_FALSE(Logged(log, "Pixel shader constant Wide"));
    Machine().calls.clear();
    pipeline->CommitParams(params, {}, {}, {}, {}, {});
    // Calls follow the parameter list, not the register numbers. Three-component rows are padded
    // with 0 to a full register, so Grid goes out as two calls, with its integers written to float
    // registers. Wide stops after the one register its parameter can fill. World was never filled
    // and goes out as 16 zeros in a single call.
    const std::vector<std::string> vertexFloats = {
        "SetVertexShaderConstantF(4, [1, 2, 3, 0])", "SetVertexShaderConstantF(8, [1, 2, 3, 0])",
        "SetVertexShaderConstantF(9, [4, 5, 6, 0])", "SetVertexShaderConstantF(16, [7, 8, 9, 10])",
        "SetVertexShaderConstantF(0, [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0])"};
    EXPECT_EQ(CallsOf("SetVertexShaderConstantF"), vertexFloats);
    EXPECT_EQ(CallsOf("SetPixelShaderConstantF"), std::vector<std::string>{"SetPixelShaderConstantF(1, [1, 2, 3, 0])"});
    EXPECT_EQ(CallsOf("SetVertexShaderConstantB"), std::vector<std::string>{"SetVertexShaderConstantB(2, [1])"});
    EXPECT_EQ(CallsOf("SetPixelShaderConstantI"),
              std::vector<std::string>{"SetPixelShaderConstantI(1, [11, 12, 13, 14])"});
}

TEST_F(PipelineTest, SamplerListsAndExpressionBlocks) {
    std::shared_ptr<D3D9Pipeline> pipeline = Build();
    RefPtr<DeviceTexture> texture = device.CreateTexture(0, 4, 4, 1, false, image::PixelFormat::A8R8G8B8, false);
    texture->Init(nullptr);
    // Tint has four components here, so it needs no padding. Other has no texture, and Diffuse is
    // parameter 3 when counting from 1.
    fx::ParamList params = {Param(fx::ParamKind::Float, 4, 1, "Tint"), Param(fx::ParamKind::Sampler, 0, 0, "Other"),
                            Param(fx::ParamKind::Sampler, 0, 0, "Diffuse")};
    params[2]->texture = texture;
    pipeline->LinkParams(params);
    EXPECT_EQ(pipeline->GetScalarRegister(D3D9Pipeline::kVertex), 20);
    // A block that a stage does not have is reported as register -1; psmain has no
    // ScalarUniformExpressions.
    EXPECT_EQ(pipeline->GetScalarRegister(D3D9Pipeline::kPixel), -1);
    EXPECT_EQ(pipeline->GetVectorRegister(D3D9Pipeline::kPixel), 3);
    const float scalars[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const float vectors[4] = {9, 9, 9, 9};
    Machine().calls.clear();
    // In the sampler list the position is the sampler and the value a parameter number counted
    // from 1. 0 means no parameter, and 9 lies beyond the three parameters, so samplers 0 and 2
    // get nothing.
    pipeline->CommitParams(params, {0, 3, 9}, {scalars, sizeof(scalars)}, {vectors, sizeof(vectors)}, {}, {});
    EXPECT_EQ(CallsOf("SetVertexShaderConstantF").back(), "SetVertexShaderConstantF(24, [9, 9, 9, 9])");
    // Index 0 is the Tint call, so the scalar block comes after the ordinary parameters and before
    // the vector block. Its 8 floats fill registers 20 and 21 in one call.
    EXPECT_EQ(CallsOf("SetVertexShaderConstantF")[1], "SetVertexShaderConstantF(20, [1, 2, 3, 4, 5, 6, 7, 8])");
    EXPECT_EQ(CallsOf("SetPixelShaderConstantF").back(), "SetPixelShaderConstantF(3, [9, 9, 9, 9])");
    EXPECT_EQ(CallsOf("SetPixelShaderConstantF").size(), 2u);

    // The sampler list (0, 3) sets sampler 1 to parameter 3's texture at the next draw, and nothing else.
    VertexDeclaration declaration;
    declaration.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);
    RefPtr<DeviceVertexFormat> format = device.CreateVertexFormat(VertexLayout(declaration));
    // 36 bytes hold three positions of 12 bytes each, enough for the one triangle drawn below.
    RefPtr<DeviceVertexBuffer> vertices = device.CreateVertexBuffer(36, 0);
    vertices->Init(nullptr);
    StreamBoundState state;
    // The state takes plain pointers, so format and vertices have to stay alive until the last
    // draw.
    state.vertexFormat = format.Get();
    state.streams[0] = {0, vertices.Get()};
    state.primitiveCount = 1;
    device.ApplyPipeline(pipeline);
    // Cleared after ApplyPipeline, and the shader calls are still expected below: applying a
    // pipeline puts them off until the draw.
    Machine().calls.clear();
    device.Draw(&state);
    const auto* own = static_cast<D3D9Texture*>(texture.Get());
    // Diffuse belongs to sampler 0 in the pixel table, but the list passed to CommitParams
    // decides, and it puts the texture on sampler 1.
    EXPECT_EQ(CallsOf("SetTexture"),
              std::vector<std::string>{"SetTexture(1, " + FormatPointer(own->GetHandle()) + ")"});
    EXPECT_EQ(CallsOf("SetVertexShader"),
              std::vector<std::string>{"SetVertexShader(" + FormatPointer(pipeline->GetVertexShader()) + ")"});
    EXPECT_EQ(device.GetD3DDevice()->BoundPixelShader(), pipeline->GetPixelShader());
    Machine().calls.clear();
    // With the same pipeline still applied, a second draw must not set the shaders again.
    device.Draw(&state);
    EXPECT_TRUE(CallsOf("SetVertexShader").empty());
    EXPECT_TRUE(CallsOf("SetPixelShader").empty());
}

TEST_F(PipelineTest, AWithoutScalarExpressionsNeverSendsTheScalarBlock) {
    // Added to the running machine without a reset, since the fixture's device is already using
    // it.
    Machine().shaderConstants["plain"] = {{"Tint", D3DXRS_FLOAT4, 0, 1, 1, 4, D3DXPT_FLOAT}};
    auto pipeline = std::static_pointer_cast<D3D9Pipeline>(
        device.CreatePipelineFromSource(Source("b.hlsl", "vs", "plain"), Source("b.hlsl", "ps", "plain"), {}));
    ASSERT_NE(pipeline, nullptr);
    pipeline->LinkParams({});
    const float scalars[4] = {1, 2, 3, 4};
    Machine().calls.clear();
    // Both blocks have data, but neither shader declares them, and the parameter list is empty.
    // Nothing may be sent, although Tint exists in both shaders.
    pipeline->CommitParams({}, {}, {scalars, sizeof(scalars)}, {scalars, sizeof(scalars)}, {}, {});
    EXPECT_TRUE(Machine().calls.empty());
}

TEST_F(PipelineTest, TheParameterListingNamesEachConstantOnce) {
    std::shared_ptr<D3D9Pipeline> pipeline = Build();
    fx::Effect effect(&device);
    pipeline->CreateEffectParams(effect);
    // Expected in name order, with Tint and the vector block listed once although both stages have
    // them. Sizes of register constants count whole 16-byte registers, so Tint is 16 with three
    // columns and the two-register Wide is 32. The kind follows the register set: Grid is declared
    // as integer but sits in float registers and becomes Float. Lit takes 1 byte, and a sampler
    // has no data.
    const struct {
        const char* name;
        fx::ParamKind kind;
        uint32_t size;
    } rows[] = {{"Counts", fx::ParamKind::Int, 16},
                {"Diffuse", fx::ParamKind::Sampler, 0},
                {"Grid", fx::ParamKind::Float, 32},
                {"Lit", fx::ParamKind::Bool, 1},
                {"ScalarUniformExpressions", fx::ParamKind::Float, 32},
                {"Tint", fx::ParamKind::Float, 16},
                {"VectorUniformExpressions", fx::ParamKind::Float, 16},
                {"Wide", fx::ParamKind::Float, 32},
                {"World", fx::ParamKind::Float, 64}};
    ASSERT_EQ(effect.GetParamCount(), std::size(rows));
    for (uint32_t i = 0; i < std::size(rows); ++i) {
        // Parameters are numbered from 1, so row 0 is parameter 1 and World, the last row, is
        // parameter 9.
        const fx::Param& param = *effect.GetParam(i + 1);
        EXPECT_EQ(param.name, rows[i].name);
        EXPECT_EQ(param.kind, rows[i].kind) << rows[i].name;
        EXPECT_EQ(param.size, rows[i].size) << rows[i].name;
    }
    EXPECT_EQ(effect.GetParam(9)->info.rows, 4u);
}

TEST(D3D9ShaderInclude, IncludesAreReadFromTheSourcesFolder) {
    FreshMachine();
    ::zubo::testing::EngineWideLog log;
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zubo_d3d9_include_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "shaders");
    std::filesystem::create_directories(root / "common");
    std::ofstream(root / "common" / "defs.hlsl") << "#define LIGHTS 4\nBROKEN_HERE\n";
    std::ofstream(root / "shaders" / "inner.hlsl") << "#include \"../common/defs.hlsl\"\n";
    // This file is never written. Its path just gives includes a folder to start from, and the
    // text comes from the source object.
    const std::string mainName = (root / "shaders" / "main.hlsl").string();

    CD3D9ShaderInclude include(mainName);
    // Backslashes count as separators, and the path is resolved from the folder that holds the
    // main file.
    EXPECT_EQ(include.Resolve("..\\common\\defs.hlsl"), (root / "common" / "defs.hlsl").string());
    // An absolute path is not joined to that folder, but its dot parts are still folded away.
    EXPECT_EQ(include.Resolve("/abs/./x/../y.h"), "/abs/y.h");

    D3D9Device device;
    ASSERT_TRUE(device.Initialize(WindowParams()));
    // The mark stands in defs.hlsl, two includes below the main text, so the error appears just
    // when nested includes are followed.
    Machine().brokenShaderMarks = {"BROKEN_HERE"};
    const auto pixel = Source(mainName, "ps", "p");
    EXPECT_EQ(device.CreatePipelineFromSource(Source(mainName, "#include \"inner.hlsl\"\nvs", "v"), pixel, {}),
              nullptr);
    EXPECT_TRUE(Logged(log, "unexpected token 'BROKEN_HERE'"));
    EXPECT_EQ(device.CreatePipelineFromSource(Source(mainName, "#include \"missing.hlsl\"\nvs", "v"), pixel, {}),
              nullptr);
    EXPECT_TRUE(Logged(log, "failed to open source file: 'missing.hlsl'"));
    // With the mark gone the same includes compile, which the comparison below needs.
    Machine().brokenShaderMarks.clear();
    auto withInclude = std::static_pointer_cast<D3D9Pipeline>(
        device.CreatePipelineFromSource(Source(mainName, "#include \"inner.hlsl\"\nvs", "v"), pixel, {}));
    auto without =
        std::static_pointer_cast<D3D9Pipeline>(device.CreatePipelineFromSource(Source(mainName, "vs", "v"), pixel, {}));
    ASSERT_NE(withInclude, nullptr);
    ASSERT_NE(without, nullptr);
    // The included text must reach the compiled code, so the two vertex shaders differ.
    EXPECT_NE(Function(withInclude->GetVertexShader()), Function(without->GetVertexShader()));
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace zubo::device::testing
