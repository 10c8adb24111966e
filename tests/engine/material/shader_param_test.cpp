#include "engine/material/shader_param.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/material/param_texture_source.h"
#include "engine/material/param_types.h"
#include "engine/material/param_value.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/virtual_texture_mgr.h"
#include "engine/utils/hashing.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/material/res_folder.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using material_test::RecordingTexture;

struct ParamReleaser {
    void operator()(ShaderParam* param) const { param->Release(); }
};
using ParamPtr = std::unique_ptr<ShaderParam, ParamReleaser>;

// Texture values hold their references through a virtual-texture manager of the test's own.
class ShaderParamTest : public ::testing::Test {
protected:
    void SetUp() override { SetParamTextureSource(&virtuals); }
    void TearDown() override { SetParamTextureSource(nullptr); }

    testing::EngineWideLog log;
    material_test::ResFolder files;
    testing::RecordingDevice device;
    TextureMgr textures{TextureServices{&device, &files.resFiles, nullptr, false}};
    VirtualTextureMgr virtuals{textures};
};

std::vector<float> Floats(const ParamValue& value) {
    std::vector<float> out(value.GetCount());
    EXPECT_TRUE(value.GetFloats(out.data(), value.GetCount()));
    return out;
}

TEST_F(ShaderParamTest, EachTypeHoldsWhatItsSetterGives) {
    const float given[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                             17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    struct Case {
        uint32_t type;
        uint32_t count;
        std::function<void(IShaderParam&)> set;
        uint32_t floats;  // floats held; 0 for the word types
    };
    const Case cases[] = {
        {kParamFloat3, 3, [&](IShaderParam& p) { p.SetVector3(given); }, 3},
        {kParamFloat4, 4, [&](IShaderParam& p) { p.SetVector4(given); }, 4},
        {kParamMatrix, 16, [&](IShaderParam& p) { p.SetMatrix(given); }, 16},
        {kParamFloatArray, 5, [&](IShaderParam& p) { p.SetFloatArray(given, 5); }, 5},
        {kParamFloat4Array, 3, [&](IShaderParam& p) { p.SetVectorArray(given, 3); }, 12},
        {kParamFloat, 1, [](IShaderParam& p) { p.SetFloat(0.25f); }, 0},
        {kParamBool, 1, [](IShaderParam& p) { p.SetBool(true); }, 0},
        {kParamInt, 1, [](IShaderParam& p) { p.SetInt(-7); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ParamPtr param(ShaderParam::CreateNamed("Tint", c.type, c.count));
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->GetValueType(), c.type);
        EXPECT_FALSE(param->IsById());
        EXPECT_EQ(param->GetKey(), common::HashString("Tint"));
        c.set(*param);
        if (c.floats != 0) {
            EXPECT_EQ(Floats(param->GetValue()), std::vector<float>(given, given + c.floats));
        }
    }
    ParamPtr flag(ShaderParam::CreateById(18, kParamBool, 1));
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->IsById());
    EXPECT_EQ(flag->GetId(), 18u);
    EXPECT_FALSE(flag->GetBool());
    flag->SetBool(true);
    EXPECT_TRUE(flag->GetBool());
    ParamPtr number(ShaderParam::CreateNamed("Count", kParamInt, 1));
    number->SetInt(-7);
    int32_t read = 0;
    EXPECT_TRUE(number->GetValue().GetInt(read));
    EXPECT_EQ(read, -7);
    ParamPtr gloss(ShaderParam::CreateNamed("Gloss", kParamFloat, 1));
    gloss->SetFloat(0.25f);
    EXPECT_FLOAT_EQ(gloss->GetFloat(), 0.25f);
    EXPECT_EQ(gloss->GetVector4(), nullptr);
    ParamPtr tint(ShaderParam::CreateNamed("Tint", kParamFloat4, 4));
    tint->SetVector4(given);
    ASSERT_NE(tint->GetVector4(), nullptr);
    EXPECT_EQ(std::vector<float>(tint->GetVector4(), tint->GetVector4() + 4), std::vector<float>(given, given + 4));
}

TEST_F(ShaderParamTest, SettersOfAnotherShapeChangeNothing) {
    const float given[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ParamPtr gloss(ShaderParam::CreateNamed("Gloss", kParamFloat, 1));
    gloss->SetFloat(0.5f);
    gloss->SetBool(true);
    gloss->SetInt(3);
    gloss->SetVector4(given);
    gloss->SetVector4(nullptr);
    gloss->SetFloatArray(given, 1);
    EXPECT_FLOAT_EQ(gloss->GetFloat(), 0.5f);
    ParamPtr weights(ShaderParam::CreateNamed("Weights", kParamFloatArray, 2));
    weights->SetFloatArray(given, 2);
    weights->SetFloatArray(given + 4, 3);
    weights->SetFloatArray(nullptr, 1);
    EXPECT_EQ(Floats(weights->GetValue()), (std::vector<float>{1, 2}));
    ParamPtr bones(ShaderParam::CreateNamed("Bones", kParamFloat4Array, 1));
    bones->SetVectorArray(given, 2);
    EXPECT_EQ(Floats(bones->GetValue()), (std::vector<float>{0, 0, 0, 0}));
    // A controller reuses a parameter by key whatever type it asks for: wider values stay as set.
    ParamPtr tint(ShaderParam::CreateNamed("Tint", kParamFloat4, 4));
    tint->SetVector4(given);
    tint->SetVector3(given + 4);
    EXPECT_EQ(Floats(tint->GetValue()), (std::vector<float>{1, 2, 3, 4}));
    ParamPtr wide(ShaderParam::CreateNamed("Wide", kParamFloatArray, 4));
    wide->SetFloatArray(given, 4);
    wide->SetVector4(given + 4);
    wide->SetVector3(given + 4);
    wide->SetVectorArray(given + 4, 1);
    EXPECT_EQ(Floats(wide->GetValue()), (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(ShaderParamTest, ATextureValueHoldsAReferenceUntilReplacedOrReleased) {
    RecordingTexture first("first");
    RecordingTexture second("second");
    ShaderParam* param = ShaderParam::CreateById(1, kParamTexture, 1);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->GetTexture(), nullptr);
    param->SetTexture(&first);
    EXPECT_EQ(param->GetTexture(), &first);
    EXPECT_EQ(first.references, 2);
    param->SetTexture(&second);
    EXPECT_EQ(param->GetTexture(), &second);
    EXPECT_EQ(first.references, 1);
    EXPECT_EQ(second.references, 2);
    param->Release();
    EXPECT_EQ(second.references, 1);
}

TEST_F(ShaderParamTest, TypesAndCountsNoControllerSetsAreRefused) {
    struct Case {
        uint32_t type;
        uint32_t count;
    };
    const Case cases[] = {
        {0, 1},
        {kParamInt2, 1},
        {kParamInt3, 1},
        {kParamOpaque, 1},
        {kParamFloat2, 2},
        {14, 1},
        {0xFFFFFFFFu, 1},
        {kParamBool, 2},
        {kParamTexture, 0},
        {kParamFloat3, 4},
        {kParamFloat4, 1},
        {kParamMatrix, 4},
        {kParamFloatArray, 0},
        {kParamFloat4Array, 0},
        // Past the largest value a table holds, and counts whose byte size would wrap.
        {kParamFloatArray, kMaxParamValueBytes / 4 + 1},
        {kParamFloat4Array, kMaxParamValueBytes / 16 + 1},
        {kParamFloat4Array, 0x40000000u},
        {kParamFloatArray, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " x " + std::to_string(c.count));
        EXPECT_EQ(ShaderParam::CreateNamed("Gloss", c.type, c.count), nullptr);
        EXPECT_EQ(ShaderParam::CreateById(13, c.type, c.count), nullptr);
    }
    EXPECT_EQ(ShaderParam::CreateNamed(nullptr, kParamFloat, 1), nullptr);
    EXPECT_TRUE(log.Contains("[shader] shader param Gloss(0) of type 3 and count 1 refused"));
    // The largest array a table holds is made.
    ParamPtr largest(ShaderParam::CreateNamed("Bones", kParamFloat4Array, kMaxParamValueBytes / 16));
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->GetValue().GetCount(), kMaxParamValueBytes / 4);
}

}  // namespace
}  // namespace zubo::render
