/*
 * Takes one effect through the effect store and back from disk. The test writes an effect, its two
 * shaders and a define template into a temporary folder, loads the effect so that it is compiled
 * and saved, and then rebuilds it from the saved files. The count of recorded compile calls shows
 * that the second load compiles nothing, and the pipeline images show that both loads end in the
 * same pipeline.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/d3d9device/d3d9device.h"
#include "engine/fx/define_map.h"
#include "engine/fx/define_template.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_compiler.h"
#include "engine/fx/effect_store.h"
#include "engine/fx/pass.h"
#include "engine/fx/shader_source.h"
#include "engine/fx/technique.h"
#include "platform/d3d9/d3dx9_shader.h"
#include "tests/engine/d3d9device/d3d9_test_machine.h"

namespace zubo::device::testing {
namespace {

using namespace d3d9api;

// Counts over the machine's whole call record, adding 0 or 1 per entry, so the result covers
// compiles since that record was last reset.
size_t Compiles() {
    size_t count = 0;
    for (const std::string& call : Machine().calls) {
        count += call.rfind("D3DXCompileShader(", 0) == 0;
    }
    return count;
}

// Copies the bytes into a vector so that two pipelines can be compared by content.
std::vector<uint8_t> ImageOf(fx::IPipeline& pipeline) {
    unsigned size = 0;
    const std::shared_ptr<char> bytes = pipeline.ToBinary(&size);
    return std::vector<uint8_t>(bytes.get(), bytes.get() + size);
}

TEST(D3D9EffectStore, EffectsSavedWithBehaviourFifteenLoadFromTheirFiles) {
    FreshMachine().shaderConstants["vsmain"] = {{"World", D3DXRS_FLOAT4, 0, 4, 4, 4, D3DXPT_FLOAT}};
    ::zubo::testing::EngineWideLog log;
    D3D9Device device;
    ASSERT_TRUE(device.Initialize(WindowParams()));

    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zubo_d3d9_effect_store_" + std::to_string(getpid()));
    // The process id keeps parallel runs apart. A leftover folder with the same id has to go,
    // since old cache files in it could satisfy the checks below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "fx" / "define_template");
    // The source, template and cache paths are relative, so the working directory decides where
    // they land. It applies to the whole process and is restored at the end.
    std::filesystem::current_path(folder);
    // The effect source names its shader files beside it.
    std::ofstream("fx/water.zfx") << "#define WAVES (LEVEL * 2)\n"
                                     "matrix4 World;\n"
                                     "technique Main { pass P0 {\n"
                                     "    VertexShader = \"water_vs.hlsl\" vs_3_0 vsmain;\n"
                                     "    PixelShader = \"water_ps.hlsl\" ps_3_0 psmain;\n"
                                     "} }\n";
    std::ofstream("fx/water_vs.hlsl") << "float4 vsmain() : POSITION;";
    std::ofstream("fx/water_ps.hlsl") << "float4 psmain() : COLOR;";
    std::ofstream("fx/define_template/water.zfx.json")
        << R"({"__check_code__": "0123456789ABCDEF0123456789ABCDEF", "LEVEL": {"type": "const", "min": 0, "max": 3, "default": 1}})";

    fx::EffectStore& store = fx::EffectStore::Instance();
    store.SetBehavior(15);
    fx::DefineMap defines;
    defines.Set("LEVEL", 2, true);
    const std::shared_ptr<fx::Effect> made = store.LoadEffect("fx\\water.zfx", nullptr, &device, nullptr, defines, "");
    ASSERT_NE(made, nullptr);
    // Techniques and passes are numbered from 1, which is also where the _1_1 in the pipeline's
    // file name comes from.
    const auto& madePass = static_cast<const fx::Pass&>(*made->GetTechnique(1)->GetChild(1));
    ASSERT_NE(madePass.pipeline, nullptr);
    EXPECT_EQ(Compiles(), 2u);

    // A later run reads the compiled effect and its pipeline instead of compiling.
    const uint64_t key = store.FindDefineTemplate("fx\\water.zfx")->HashDefines(defines);
    char name[64];
    // The key becomes 16 hex digits padded with zeros, so a key of 0x2A would give
    // 000000000000002a.
    std::snprintf(name, sizeof name, "effect_cache/fx/water.zfx/%016llx", static_cast<unsigned long long>(key));
    std::ifstream file(std::string(name) + ".zfxo", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(std::filesystem::exists(std::string(name) + "_1_1.pipe"));
    ASSERT_FALSE(image.empty());
    // Called directly and not through LoadEffect, so the result cannot be the effect the store has
    // already made.
    const std::shared_ptr<fx::Effect> read =
        fx::Effect::FromBinary(image.data(), image.size(), "fx\\water.zfx", nullptr, &device);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Compiles(), 2u);
    const auto& readPass = static_cast<const fx::Pass&>(*read->GetTechnique(1)->GetChild(1));
    ASSERT_NE(readPass.pipeline, nullptr);
    EXPECT_EQ(ImageOf(*readPass.pipeline), ImageOf(*madePass.pipeline));
    EXPECT_EQ(readPass.shaderSources[0]->profile, "vs_3_0");
    EXPECT_EQ(readPass.shaderSources[1]->profile, "ps_3_0");

    // The store is one shared instance, so the setting would carry over to later tests.
    store.SetBehavior(0);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zubo::device::testing
