// The device layer on the recording device: what each toolkit call becomes on ZuboDevice.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/device_render_target.h"
#include "engine/device/render_states.h"
#include "engine/fx/effect.h"
#include "engine/fx/param.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/hal_render_states.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/hal_shader.h"
#include "engine/mirelui/zubo_mirel_renderer.h"
#include "engine/mirelui/zubo_mirel_shader.h"
#include "engine/mirelui/zubo_mirel_texture.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_device/recording_resources.h"
#include "tests/support/recording_log.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"

namespace zubo::mirelui {
namespace {

using namespace zubo::device;
using mirel2d::hal::Uniform;
using Format = image::PixelFormat;

// A recording device that has only the formats it is told of, when told.
class FormatDevice : public testing::RecordingDevice {
public:
    // The base class is still called, with its answer dropped, so that it sees each query as
    // usual. The answer itself comes from the two fields below.
    bool IsTextureFormatSupported(const Format& format) override {
        testing::RecordingDevice::IsTextureFormatSupported(format);
        return !limited || supported.count(format.value) != 0;
    }
    // While this is false each format counts as supported and the set is ignored. Once it is true,
    // an empty set means that no format is supported.
    bool limited = false;
    // Keyed by PixelFormat::value, the same number that getEngineFormat returns, and not by the
    // toolkit's small format codes such as 2, 28 or 37.
    std::set<uint64_t> supported;
};

// A pipeline with the constants a test gives it; it counts its commits and keeps the last one's
// sampler list and textures.
class ConstantsPipeline : public fx::IPipeline {
public:
    explicit ConstantsPipeline(fx::ParamList constants) : constants(std::move(constants)) {}
    void LinkParams(const fx::ParamList&) override { ++links; }
    // Each entry of samplerParams stands for one texture unit and holds a 1-based index into
    // params, with 0 for a unit that no constant uses. A list of {3, 2} therefore reads params[2]
    // for unit 0 and params[1] for unit 1.
    void CommitParams(const fx::ParamList& params, const std::vector<uint32_t>& samplerParams, fx::UniformBlock,
                      fx::UniformBlock, fx::UniformBlock, fx::UniformBlock) override {
        ++commits;
        committedSamplers = samplerParams;
        // Emptied first, so that the list describes the last commit alone and keeps the same
        // length as committedSamplers.
        committedTextures.clear();
        for (uint32_t index : samplerParams) {
            committedTextures.push_back(index != 0 ? params[index - 1]->texture.Get() : nullptr);
        }
    }
    // The effect is handed the very Param objects held here, not new ones. The uniform tests rely
    // on it: they write through the layer and then read the bytes back from constants.
    void CreateEffectParams(fx::Effect& effect) override {
        for (const auto& param : constants) {
            effect.AddParam(param);
        }
    }
    const fx::ParamList& GetParams() const override { return constants; }
    std::shared_ptr<char> ToBinary(unsigned*) override { return nullptr; }

    fx::ParamList constants;
    int links = 0;
    int commits = 0;
    std::vector<uint32_t> committedSamplers;
    // Plain pointers without ownership, meant to be compared with the textures a test still holds.
    std::vector<DeviceTexture*> committedTextures;
};

// Builds one constant as a pipeline would report it. The info reads rows, columns, elements: {4,
// 1, 8} is an array of eight 4-vectors. The dimension and count passed to Init set the storage, so
// 4 and 8 floats give 4 * 8 * 4 = 128 bytes, which need not agree with the shape in info.
std::shared_ptr<fx::Param> Constant(const char* name, fx::ParamKind kind, uint32_t dimension, uint32_t count,
                                    fx::ParamInfo info) {
    auto param = std::make_shared<fx::Param>();
    param->Init(kind, dimension, count);
    param->SetName(name);
    param->info = info;
    return param;
}

class DeviceLayerRecords : public ::testing::Test {
protected:
    // Runs after the members are built, so whatever the device or the layer logs while being
    // constructed does not reach this log.
    void SetUp() override {
        common::SetEngineLog(&log);
        device.answers.deviceType = kDeviceTypeOpenGLES;
    }
    // The log is a member and dies with the fixture, so the engine must let go of its pointer
    // before that.
    void TearDown() override { common::SetEngineLog(nullptr); }

    // Reads the recorded ApplyRenderState calls back from their text, in call order and with
    // repeats kept. The arguments are expected as "state, value"; a part that does not parse stays
    // 0.
    std::vector<std::pair<unsigned, unsigned>> RenderStates() const {
        std::vector<std::pair<unsigned, unsigned>> states;
        for (const testing::DeviceCall& call : device.log->CallsOf("ApplyRenderState")) {
            unsigned state = 0;
            unsigned value = 0;
            std::sscanf(call.args.c_str(), "%u, %u", &state, &value);
            states.emplace_back(state, value);
        }
        return states;
    }

    // The device's pipeline for a shader pair made by the layer.
    std::shared_ptr<ConstantsPipeline> UsePipeline(fx::ParamList constants) {
        // The device and the test share this one object, which is how a test can look at what the
        // layer committed or wrote. Call it before the pair is first used or queried, since a
        // compiled pair is kept and not compiled again.
        auto pipeline = std::make_shared<ConstantsPipeline>(std::move(constants));
        device.answers.pipeline = pipeline;
        return pipeline;
    }

    testing::RecordingLog log;
    FormatDevice device;
    // Declared last because it works on the device: members are destroyed in reverse order, so the
    // layer goes first, then the device, then the log.
    ZuboMirelRenderer layer{device, nullptr};
};

// Each group applies every state of its block, on the device's numbers: depth 0/2/1, both faces of
// the stencil, blend with the separate-alpha switch off, raster with cull, scissor and front face.
TEST_F(DeviceLayerRecords, StateGroupsApplyTheirDeviceStates) {
    using State = std::pair<unsigned, unsigned>;
    // The cases run in order on the same layer and its render states, so a case may depend on the
    // one before it. The last case does.
    struct Case {
        const char* name;
        std::function<void(mirel2d::hal::RenderStates&)> apply;
        std::vector<State> states;
    };
    const Case cases[] = {
        {"depth",
         [](auto& states) {
             // Comparison 7 must arrive as kCmpAlways, and the second flag, false, as a depth
             // write of 0.
             const mirel2d::hal::DepthStateDesc depth{true, false, 7};
             states.setDepthState(&depth);
         },
         {{kRsDepthTest, 1}, {kRsDepthFunc, kCmpAlways}, {kRsDepthWrite, 0}}},
        {"stencil",
         [](auto& states) {
             // Operations 0, 1 and 2 must arrive as keep, zero and replace, and comparison 2 as
             // equal. The description has one set of values, and both faces receive it, which is
             // why each state appears twice in the expected list.
             const mirel2d::hal::StencilStateDesc stencil{true, 2, 1, 0, 2, 0xF0, 0x0F, 3};
             states.setStencilState(&stencil);
         },
         {{kRsStencilRef, 3},
          {kRsStencilReadMask, 0xF0},
          {kRsStencilWriteMask, 0x0F},
          {kRsStencilEnable, 1},
          {kRsStencilPass, kStencilReplace},
          {kRsStencilFail, kStencilZero},
          {kRsStencilDepthFail, kStencilKeep},
          {kRsStencilFunc, kCmpEqual},
          {kRsBackStencilRef, 3},
          {kRsBackStencilReadMask, 0xF0},
          {kRsBackStencilWriteMask, 0x0F},
          {kRsTwoSidedStencil, 1},
          {kRsBackStencilPass, kStencilReplace},
          {kRsBackStencilFail, kStencilZero},
          {kRsBackStencilDepthFail, kStencilKeep},
          {kRsBackStencilFunc, kCmpEqual}}},
        {"blend",
         [](auto& states) {
             // The blend factors are numbered one higher on the device: 5 becomes 6 and 6 becomes
             // 7. The operation 0 stays 0.
             const mirel2d::hal::BlendStateDesc blend{true, 5, 6, 0};
             states.setBlendState(&blend);
         },
         {{kRsBlendEnable, 1}, {kRsSrcBlend, 6}, {kRsDestBlend, 7}, {kRsBlendOp, 0}, {kRsSeparateAlphaBlend, 0}}},
        {"raster",
         [](auto& states) {
             // The last two flags do not map alike: false, true gives scissor 1 and front face 1,
             // while true, false in the next case gives 0 for both. The leading 0 shows up in no
             // expected state.
             const mirel2d::hal::RasterStateDesc raster{0, 2, false, true};
             states.setRasterState(&raster);
         },
         {{kRsScissorTest, 1}, {kRsCullMode, 2}, {kRsFrontFace, 1}}},
        {"raster with cull mode 3 leaves the cull state alone",
         [](auto& states) {
             // Cull mode 3 has no device state of its own, so kRsCullMode must be missing from the
             // calls altogether, not sent with some default.
             const mirel2d::hal::RasterStateDesc raster{0, 3, true, false};
             states.setRasterState(&raster);
         },
         {{kRsScissorTest, 0}, {kRsFrontFace, 0}}},
        {"null applies the stored group again",
         [](auto& states) { states.setRasterState(nullptr); },
         {{kRsScissorTest, 0}, {kRsFrontFace, 0}}},
    };
    for (const Case& c : cases) {
        // Drops the calls of the case before, so each comparison sees one group's calls.
        device.log->Clear();
        c.apply(*layer.getRenderStates());
        // Both lists are sorted because the order of the calls within a group is free. They stay
        // vectors, not sets, so a state applied twice would still fail.
        std::vector<State> expected = c.states;
        std::vector<State> found = RenderStates();
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << c.name;
    }
}

// The texture parameters become the sampler block bound with the texture: addresses U (4) and V
// (5), minification (0), magnification (1) and mip (2) filters.
TEST_F(DeviceLayerRecords, TextureParametersBecomeTheSamplerBlock) {
    // The three inputs are the toolkit's codes. Filter 1 turns all three device filters to 0,
    // filter 2 only the mip filter, while 0 and 4 leave them at 1. Wraps 1 and 2 pass through; 3
    // and 4 become 0. The row of nines shows that unknown codes end like the row of zeros. Rows
    // with different wraps for S and T would catch the two being swapped.
    struct Case {
        int32_t filter, wrapS, wrapT;
        std::map<unsigned, unsigned> block;
    };
    const Case cases[] = {
        {0, 0, 0, {{kSsMinFilter, 1}, {kSsMagFilter, 1}, {kSsMipFilter, 1}, {kSsAddressU, 0}, {kSsAddressV, 0}}},
        {1, 1, 2, {{kSsMinFilter, 0}, {kSsMagFilter, 0}, {kSsMipFilter, 0}, {kSsAddressU, 1}, {kSsAddressV, 2}}},
        {2, 3, 4, {{kSsMinFilter, 1}, {kSsMagFilter, 1}, {kSsMipFilter, 0}, {kSsAddressU, 0}, {kSsAddressV, 0}}},
        {4, 2, 1, {{kSsMinFilter, 1}, {kSsMagFilter, 1}, {kSsMipFilter, 1}, {kSsAddressU, 2}, {kSsAddressV, 1}}},
        {9, 9, 9, {{kSsMinFilter, 1}, {kSsMagFilter, 1}, {kSsMipFilter, 1}, {kSsAddressU, 0}, {kSsAddressV, 0}}},
    };
    for (const Case& c : cases) {
        auto texture = layer.createTexture(2, 2, 2);
        ASSERT_NE(texture, nullptr);
        texture->setTexParameters(c.filter, c.wrapS, c.wrapT);
        // Cleared after the parameters are set, so the block has to come from bind itself: setting
        // parameters stores them, and binding sends them to the device.
        device.log->Clear();
        texture->bind(3);
        // A map keeps the last value per state and ignores the order of calls, but a missing or an
        // extra state still makes the comparison fail.
        std::map<unsigned, unsigned> block;
        for (const testing::DeviceCall& call : device.log->CallsOf("ApplySamplerState")) {
            unsigned sampler = 0, state = 0, value = 0;
            std::sscanf(call.args.c_str(), "%u, %u, %u", &sampler, &state, &value);
            EXPECT_EQ(sampler, 3u);
            block[state] = value;
        }
        EXPECT_EQ(block, c.block) << c.filter << " " << c.wrapS << " " << c.wrapT;
        EXPECT_EQ(device.textures[3].Get(), static_cast<ZuboMirelTexture2D&>(*texture).GetDeviceTexture().Get());
    }
}

// An image in a format the device lacks is converted to the device's fallback format with a
// warning; one that cannot be converted gives no texture and says so.
TEST_F(DeviceLayerRecords, ImageFormatsFallBackOrFail) {
    auto* image = new mirel2d::Image();
    // Two pixels of four bytes in the order R, G, B, A. All eight values differ, so any mix-up of
    // channels shows in the converted bytes.
    const uint8_t rgba[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    ASSERT_TRUE(image->initWithRawData(rgba, sizeof(rgba), 2, 1, 8, false));
    // From here the device has one format, and it is not the image's own, so creating the texture
    // has to go through the fallback.
    device.limited = true;
    device.supported = {Format::A8R8G8B8.value};
    device.answers.defaultColorFormat = Format::A8R8G8B8;
    auto converted = layer.createTextureFromImage(*image);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->getEngineFormat(), Format::A8R8G8B8.value);
    EXPECT_EQ(converted->getFormatCode(), 2u);
    EXPECT_TRUE(log.Contains("[WARNING] Device do not support texture format A8B8G8R8, try to convert it to A8R8G8B8"));
    const auto* made =
        dynamic_cast<testing::RecordingTexture*>(static_cast<ZuboMirelTexture2D&>(*converted).GetDeviceTexture().Get());
    ASSERT_NE(made, nullptr);
    const uint8_t* bytes = made->levels->GetSurface(0, 0)->GetData()->GetData();
    // A8R8G8B8 lies in memory as B, G, R, A. The first pixel 10, 20, 30, 40 becomes 30, 20, 10,
    // 40: red and blue trade places, green and alpha stay.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t>{30, 20, 10, 40, 70, 60, 50, 80}));

    // A depth-stencil format cannot take colour pixels, so the conversion itself fails here and
    // the result is null instead of a texture.
    device.answers.defaultColorFormat = Format::D24S8;
    EXPECT_EQ(layer.createTextureFromImage(*image), nullptr);
    EXPECT_TRUE(log.Contains("[ERROR] Image cannot convert to D24S8"));
    image->release();
}

// Of the two byte orders of 8-bit RGBA, a render texture takes the one the device has, and what is
// uploaded in the other is swapped on the way.
TEST_F(DeviceLayerRecords, RenderTexturesSwapTheRgbaByteOrder) {
    struct Case {
        uint64_t code;
        Format held;
        std::vector<uint8_t> uploaded;
    };
    const std::vector<uint8_t> pixel = {1, 2, 3, 4};
    // Codes 37 and 2 name the two byte orders, and each row gives the device only the opposite
    // one. The upload 1, 2, 3, 4 must therefore arrive as 3, 2, 1, 4 in both rows.
    const Case cases[] = {{37, Format::A8R8G8B8, {3, 2, 1, 4}}, {2, Format::A8B8G8R8, {3, 2, 1, 4}}};
    for (const Case& c : cases) {
        device.limited = true;
        device.supported = {c.held.value};
        auto texture = layer.createRenderTexture(1, 1, static_cast<int32_t>(c.code), 0);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getEngineFormat(), c.held.value) << c.code;
        texture->updateData(0, pixel.data());
        const auto* made = dynamic_cast<testing::RecordingTexture*>(
            static_cast<ZuboMirelTexture2D&>(*texture).GetDeviceTexture().Get());
        ASSERT_NE(made->updated, nullptr);
        // The surface must carry the format the device holds, not the one asked for; otherwise the
        // swapped bytes would be read in the wrong order.
        EXPECT_EQ(made->updated->GetPixelFormat(), c.held);
        EXPECT_EQ(std::vector<uint8_t>(made->updated->GetData(), made->updated->GetData() + 4), c.uploaded);
    }
    // With both orders available nothing is exchanged, and code 37 keeps its own format, A8B8G8R8.
    device.limited = false;
    auto kept = layer.createRenderTexture(1, 1, 37, 0);
    EXPECT_EQ(kept->getEngineFormat(), Format::A8B8G8R8.value);
}

// A compressed texture has no device texture until its first whole upload, binds nothing before,
// is made anew by each whole upload and refuses a part of one.
TEST_F(DeviceLayerRecords, CompressedTexturesWaitForWholeUploads) {
    auto texture = layer.createTexture(8, 8, 28);
    ASSERT_NE(texture, nullptr);
    // The toolkit's interface does not show the device texture, so the test goes through the
    // layer's own class to see whether there is one yet.
    auto& ours = static_cast<ZuboMirelTexture2D&>(*texture);
    EXPECT_EQ(texture->getEngineFormat(), Format::DXT1.value);
    EXPECT_FALSE(ours.GetDeviceTexture());
    EXPECT_EQ(device.log->Count("CreateTexture"), 0u);
    texture->bind(0);
    // The unit is set to no texture, so that it does not go on showing what was bound there
    // earlier. Without a texture no sampler block is sent either.
    EXPECT_EQ(device.log->CallsOf("SetTexture").back().args, "0, 0");
    EXPECT_EQ(device.log->Count("ApplySamplerState"), 0u);

    // DXT1 packs each 4 x 4 block into 8 bytes, so 8 x 8 pixels are four blocks, or 32 bytes.
    const std::vector<uint8_t> blocks(32, 0x55);
    // The region is exactly one block and well aligned, yet it is refused: what counts is that it
    // is not the whole level, and no device texture comes from it.
    texture->updateSubData(0, 0, 0, 4, 4, blocks.data());
    EXPECT_TRUE(log.Contains("a compressed texture takes only its whole level 0"));
    EXPECT_FALSE(ours.GetDeviceTexture());
    texture->updateData(0, blocks.data());
    ASSERT_TRUE(ours.GetDeviceTexture());
    EXPECT_EQ(ours.GetDeviceTexture()->GetWidth(), 8u);
    EXPECT_EQ(device.log->Count("CreateTexture"), 1u);
    // The old texture's address may come back for the new one, so count makings, not pointers.
    texture->updateData(0, blocks.data());
    EXPECT_EQ(device.log->Count("CreateTexture"), 2u);
    // The second upload replaces the texture of the first, which must be destroyed at that point
    // and not kept alongside.
    EXPECT_EQ(device.log->Count("Texture::Destroy"), 1u);
}

// Uploads reach the region asked for; a width or height of 0 runs to the level's edge; a region
// outside the level is refused.
TEST_F(DeviceLayerRecords, UploadsReachTheirRegion) {
    auto texture = layer.createTexture(8, 4, 2);
    // Enough for the whole of level 0 at four bytes a pixel, 8 * 4 * 4 = 128, so each smaller
    // region below has its bytes too.
    const std::vector<uint8_t> bytes(8 * 4 * 4, 7);
    // An empty update string marks a region that must be refused without any device call.
    struct Case {
        int32_t level, x, y, width, height;
        std::string update;
    };
    // With 0 for its size, the region at 5, 3 of the 8 x 4 level becomes 8 - 5 = 3 by 4 - 3 = 1.
    // Level 1 is 4 x 2, so 0 there gives the halved size. The region at 6 with width 3 would end
    // at 9, past 8, and is refused rather than cut.
    const Case cases[] = {{0, 2, 1, 3, 2, "0, 2, 1, 0, 3x2, false, false"},
                          {0, 5, 3, 0, 0, "0, 5, 3, 0, 3x1, false, false"},
                          {1, 0, 0, 0, 0, "1, 0, 0, 0, 4x2, false, false"},
                          {0, 6, 0, 3, 1, ""},
                          {0, -1, 0, 1, 1, ""}};
    for (const Case& c : cases) {
        device.log->Clear();
        texture->updateSubData(c.level, c.x, c.y, c.width, c.height, bytes.data());
        const auto updates = device.log->CallsOf("Texture::Update");
        if (c.update.empty()) {
            EXPECT_TRUE(updates.empty()) << c.x;
        } else {
            ASSERT_EQ(updates.size(), 1u) << c.x;
            EXPECT_EQ(updates.front().args, c.update);
        }
    }
}

// The constants a pipeline reports become uniforms in its order, 1-based, typed by kind and shape
// (vectors as GL reports them, rows, and as Direct3D does, columns).
TEST_F(DeviceLayerRecords, ConstantsBecomeTypedUniforms) {
    using fx::ParamKind;
    // The type follows the shape in info, not the dimension: u_direction has dimension 4 but shape
    // 1 x 3 and becomes type 2, the three-float vector. u_counts and u_flag have no type of their
    // own here and share 20. An array such as u_palette[0] keeps its bracketed name and reports
    // size 1, not 8.
    UsePipeline(
        {Constant("CC_MVPMatrix", ParamKind::Float, 16, 1, {4, 4, 1}),
         Constant("u_alpha", ParamKind::Float, 1, 1, {1, 1, 1}), Constant("u_pair", ParamKind::Float, 2, 1, {2, 1, 1}),
         Constant("u_direction", ParamKind::Float, 4, 1, {1, 3, 1}),
         Constant("u_palette[0]", ParamKind::Float, 4, 8, {4, 1, 8}),
         Constant("u_count", ParamKind::Int, 1, 1, {1, 1, 1}), Constant("u_counts", ParamKind::Int, 2, 1, {2, 1, 1}),
         Constant("CC_Texture1", ParamKind::Sampler, 0, 0, {}), Constant("u_flag", ParamKind::Bool, 1, 1, {1, 1, 1}),
         Constant("u_normal", ParamKind::Float, 9, 1, {3, 3, 1}),
         Constant("u_turn", ParamKind::Float, 4, 1, {2, 2, 1})});
    // The shaders have no text. The device answers with the prepared pipeline whatever the source
    // is, so the constants above are what the query finds.
    auto vertex = layer.createShader(mirel2d::hal::ShaderKind::kVertex);
    auto pixel = layer.createShader(mirel2d::hal::ShaderKind::kPixel);
    std::vector<Uniform> uniforms;
    layer.queryShaderConstantInfo(vertex, pixel, &uniforms);
    std::vector<std::tuple<std::string, int32_t, int32_t, int32_t>> found;
    for (const Uniform& uniform : uniforms) {
        found.emplace_back(uniform.name, uniform.size, uniform.type, uniform.index);
    }
    EXPECT_EQ(found, (std::vector<std::tuple<std::string, int32_t, int32_t, int32_t>>{{"CC_MVPMatrix", 1, 12, 1},
                                                                                      {"u_alpha", 1, 0, 2},
                                                                                      {"u_pair", 1, 1, 3},
                                                                                      {"u_direction", 1, 2, 4},
                                                                                      {"u_palette[0]", 1, 3, 5},
                                                                                      {"u_count", 1, 13, 6},
                                                                                      {"u_counts", 1, 20, 7},
                                                                                      {"CC_Texture1", 1, 19, 8},
                                                                                      {"u_flag", 1, 20, 9},
                                                                                      {"u_normal", 1, 8, 10},
                                                                                      {"u_turn", 1, 4, 11}}));
    EXPECT_EQ(device.log->Count("CreatePipelineFromSource"), 1u);
    // The second query must be served from the pipeline kept for this pair, so the count of
    // compiles stays at 1.
    layer.queryShaderConstantInfo(vertex, pixel, &uniforms);
    EXPECT_EQ(device.log->Count("CreatePipelineFromSource"), 1u);
}

// A value reaches as many bytes of its constant as its type has: an array constant keeps its further
// elements, and a read fills only the reader's value.
TEST_F(DeviceLayerRecords, UniformValuesCopyTheirTypesBytes) {
    auto pipeline = UsePipeline({Constant("u_palette[0]", fx::ParamKind::Float, 4, 8, {4, 1, 8}),
                                 Constant("u_alpha", fx::ParamKind::Float, 1, 1, {1, 1, 1})});
    auto vertex = layer.createShader(mirel2d::hal::ShaderKind::kVertex);
    auto pixel = layer.createShader(mirel2d::hal::ShaderKind::kPixel);
    fx::Param& palette = *pipeline->constants[0];
    // Eight elements of four floats, 4 * 8 * 4 bytes. The checks at bytes 16 and 127 depend on
    // this size.
    ASSERT_EQ(palette.size, 128u);
    // A marker over the whole constant. A vec4 write covers bytes 0 to 15, so byte 16, the first
    // of the second element, and byte 127, the last of all, must still hold 0xAB.
    std::memset(palette.value.data(), 0xAB, palette.value.size());
    // The last field is the 1-based index that queryShaderConstantInfo hands out, so 1 is the
    // palette. The name is given without the "[0]" the pipeline reports.
    const Uniform vec4{"u_palette", 1, mirel2d::hal::kUniformVec4, 1};
    const float written[4] = {1, 2, 3, 4};
    layer.setUniformValue(vertex, pixel, &vec4, written);
    float first[4] = {};
    std::memcpy(first, palette.value.data(), sizeof(first));
    EXPECT_EQ(std::vector<float>(first, first + 4), std::vector<float>(written, written + 4));
    EXPECT_EQ(palette.value[16], 0xAB);
    EXPECT_EQ(palette.value[127], 0xAB);
    // A reader's value of its type's size: a copy of the constant's size would pass it.
    auto read = std::make_unique<float[]>(4);
    layer.getUniformValue(vertex, pixel, &vec4, read.get());
    EXPECT_EQ(std::vector<float>(read.get(), read.get() + 4), std::vector<float>(written, written + 4));
    // A 4 x 4 matrix written into the one float: one float of it.
    const Uniform wide{"u_alpha", 1, mirel2d::hal::kUniformMat4, 2};
    const float matrix[16] = {9, 8, 7};
    layer.setUniformValue(vertex, pixel, &wide, matrix);
    // The matrix type asks for 64 bytes but the constant has 4, so the smaller of the two sizes is
    // copied. The storage must not grow to fit the value.
    EXPECT_EQ(pipeline->constants[1]->value.size(), 4u);
    float alpha = 0;
    std::memcpy(&alpha, pipeline->constants[1]->value.data(), 4);
    EXPECT_EQ(alpha, 9.0f);
    // Indices start at 1, so 0 belongs to no constant. Like a null uniform, it must be passed over
    // quietly.
    const Uniform unknown{"u_none", 1, mirel2d::hal::kUniformVec4, 0};
    // The cast gives both list entries the same type; a bare nullptr beside a pointer would leave
    // the loop's list type undeduced.
    for (const Uniform* nothing : {static_cast<const Uniform*>(nullptr), &unknown}) {
        layer.setUniformValue(vertex, pixel, nothing, written);
    }
}

// Samplers take their units from their names; one given a texture by its program keeps it, the
// others draw what the toolkit bound on their units.
TEST_F(DeviceLayerRecords, SamplersTakeTheirUnitsTextures) {
    // CC_Texture1 is listed before CC_Texture0 on purpose: if units followed the order of the
    // constants instead of the digit in the name, the committed list would come out as {2, 3}.
    auto pipeline = UsePipeline({Constant("u_alpha", fx::ParamKind::Float, 1, 1, {1, 1, 1}),
                                 Constant("CC_Texture1", fx::ParamKind::Sampler, 0, 0, {}),
                                 Constant("CC_Texture0", fx::ParamKind::Sampler, 0, 0, {})});
    auto vertex = layer.createShader(mirel2d::hal::ShaderKind::kVertex);
    auto pixel = layer.createShader(mirel2d::hal::ShaderKind::kPixel);
    auto bound = layer.createTexture(2, 2, 2);
    auto given = layer.createTexture(2, 2, 2);
    const auto deviceTexture = [](const std::shared_ptr<mirel2d::hal::Texture2D>& texture) {
        return static_cast<ZuboMirelTexture2D&>(*texture).GetDeviceTexture().Get();
    };
    const uint16_t indices[3] = {0, 1, 2};
    auto indexBuffer = layer.createIndexBuffer(indices, sizeof(indices));
    auto slots = layer.createBufferSlots(mirel2d::hal::kVertexLayoutPosition3ColorTexture);
    // The vector is a temporary that lives until the end of this statement, so its bytes can be
    // read during the call and not later.
    auto vertices = layer.createVertexBuffer(std::vector<uint8_t>(72).data(), 72);
    slots->setBuffer(0, vertices);
    layer.useProgram(vertex, pixel);
    bound->bind(0);
    // The same texture is put on unit 1 as well, so the draw has to choose there between it and
    // the one the program is given below.
    bound->bind(1);
    const Uniform sampler{"CC_Texture1", 1, mirel2d::hal::kUniformTexture, 2};
    layer.setUniformTexture(vertex, pixel, &sampler, given.get());
    layer.drawElements(mirel2d::hal::PrimitiveType::kTriangles, slots, indexBuffer, 0, 1);
    // Unit 0 takes constant 3, CC_Texture0, and unit 1 takes constant 2, CC_Texture1. The plain
    // float u_alpha, constant 1, takes no unit.
    EXPECT_EQ(pipeline->committedSamplers, (std::vector<uint32_t>{3, 2}));
    EXPECT_EQ(pipeline->committedTextures, (std::vector<DeviceTexture*>{deviceTexture(bound), deviceTexture(given)}));
    EXPECT_EQ(device.log->Count("ApplyPipeline"), 1u);
}

// Draws bind the slots' streams; indexed draws start at their first index's byte.
TEST_F(DeviceLayerRecords, DrawsBindTheirStreamsAndFirstIndex) {
    UsePipeline({});
    auto vertex = layer.createShader(mirel2d::hal::ShaderKind::kVertex);
    auto pixel = layer.createShader(mirel2d::hal::ShaderKind::kPixel);
    layer.useProgram(vertex, pixel);
    // Eight vertices of 24 bytes, the stride the slots report below.
    auto vertices = layer.createVertexBuffer(std::vector<uint8_t>(24 * 8).data(), 24 * 8);
    auto slots = layer.createBufferSlots(mirel2d::hal::kVertexLayoutPosition3ColorTexture);
    slots->setBuffer(0, vertices);
    EXPECT_EQ(slots->getSlotValue(), 24u);
    std::vector<uint16_t> indices(12);
    auto indexBuffer = layer.createIndexBuffer(indices.data(), 24);
    // Starts at index 6 and draws two triangles, so it uses indices 6 to 11, exactly the end of
    // the buffer. At two bytes an index the offset is 12. The last argument counts primitives, not
    // indices.
    layer.drawElements(mirel2d::hal::PrimitiveType::kTriangles, slots, indexBuffer, 6, 2);
    // A strip of six triangles needs 6 + 2 = 8 vertices, which is all there are.
    layer.drawArrays(mirel2d::hal::PrimitiveType::kTriangleStrip, slots, 0, 6);
    // Past what is bound: refused.
    layer.drawElements(mirel2d::hal::PrimitiveType::kTriangles, slots, indexBuffer, 6, 3);
    // Three separate triangles need nine vertices and eight are bound. The indexed draw before it
    // would need 6 + 9 = 15 of 12 indices.
    layer.drawArrays(mirel2d::hal::PrimitiveType::kTriangles, slots, 0, 3);
    ASSERT_EQ(device.draws.size(), 2u);
    const StreamBoundState& indexed = device.draws[0].streams;
    EXPECT_EQ(indexed.indexOffset, 12u);
    EXPECT_EQ(indexed.primitiveType, PrimitiveType::TriangleList);
    EXPECT_EQ(indexed.primitiveCount, 2u);
    EXPECT_EQ(indexed.vertexCount, 8u);
    EXPECT_NE(indexed.indexBuffer, nullptr);
    EXPECT_NE(indexed.streams[0].buffer, nullptr);
    EXPECT_EQ(device.draws[1].streams.primitiveType, PrimitiveType::TriangleStrip);
    // The indexed draw came first, so a draw without indices must clear the index buffer instead
    // of inheriting it.
    EXPECT_EQ(device.draws[1].streams.indexBuffer, nullptr);
    EXPECT_EQ(device.log->Count("SetForceFlush"), 2u);
}

// A mapped range is locked where it lies and unlocked whole; an empty update changes nothing.
TEST_F(DeviceLayerRecords, MappedRangesUnlockWhatTheyMapped) {
    auto vertices = layer.createVertexBuffer(std::vector<uint8_t>(96).data(), 96);
    void* mapped = nullptr;
    ASSERT_TRUE(vertices->map(48, 24, &mapped));
    std::memset(mapped, 0x5A, 24);
    // The range would fit, but the buffer is still mapped, and a second mapping is refused until
    // unmap.
    EXPECT_FALSE(vertices->map(0, 8, &mapped));
    EXPECT_TRUE(vertices->unmap());
    EXPECT_EQ(device.log->CallsOf("VertexBuffer::Lock").back().args, "48, 24, false");
    // The unlock counts from the start of the locked range, not of the buffer: 0, 24 for the range
    // locked at 48.
    EXPECT_EQ(device.log->CallsOf("VertexBuffer::Unlock").back().args, "0, 24");
    // Mapping 24 bytes from 90 would end at 114, past the 96 bytes of the buffer.
    EXPECT_FALSE(vertices->map(90, 24, &mapped));
    device.log->Clear();
    vertices->updateData(mapped, 0, 0);
    // Eight bytes from 92 would end at 100, past 96, so the whole update is dropped and not
    // shortened to the four that fit.
    vertices->updateData(std::vector<uint8_t>(8).data(), 8, 92);
    EXPECT_EQ(device.log->Count("VertexBuffer::Update"), 0u);
    vertices->release();
    EXPECT_FALSE(vertices->isValid());
    EXPECT_EQ(vertices->getSize(), 0u);
}

// OpenGL ES reads a shader file's "_gl." variant, Metal its "_metal." one, Direct3D the file itself;
// a missing file leaves the shader as it was.
TEST_F(DeviceLayerRecords, ShaderFilesAreReadAsTheDevicesVariant) {
    struct Case {
        const char* path;
        int type;
        const char* read;
    };
    // The suffix goes before the extension and is not added twice. The dot in "dir.v2/shader"
    // belongs to the folder, so that path has no extension and stays as it is.
    const Case cases[] = {{"common/shader/mirelui/labelnormal.vs", 2, "common/shader/mirelui/labelnormal_gl.vs"},
                          {"common/shader/mirelui/labelnormal_gl.vs", 2, "common/shader/mirelui/labelnormal_gl.vs"},
                          {"dir.v2/shader", 2, "dir.v2/shader"},
                          {"a/b.ps", 3, "a/b_metal.ps"},
                          {"a/b.ps", 0, "a/b.ps"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZuboMirelShader::VariantPath(c.path, c.type), c.read) << c.path;
    }
    testing::ScratchFolder folder("ui-shader-files");
    std::filesystem::create_directories(folder.Path() / "s");
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the shader looks for it.
    std::ofstream(folder.Path() / "s" / "tint_gl.vs") << "gl text";
    testing::ResFolderFiles files(folder.Path().c_str());
    // Set once more now that the file support is up, so that the log in force from here on is the
    // fixture's.
    common::SetEngineLog(&log);
    auto shader = layer.createShader(mirel2d::hal::ShaderKind::kVertex);
    auto& ours = static_cast<ZuboMirelShader&>(*shader);
    // Pipelines are kept by shader identity. A load that fails must leave it alone, or a working
    // pipeline would be compiled again; a load that succeeds must change it.
    const uint32_t before = ours.GetIdentity();
    EXPECT_FALSE(shader->loadSourceFile("s/missing.vs"));
    EXPECT_EQ(ours.GetIdentity(), before);
    EXPECT_TRUE(shader->loadSourceFile("s/tint.vs"));
    EXPECT_EQ(ours.GetText(), "gl text");
    // The shader is named after the variant that was read, not after the path that was asked for.
    EXPECT_EQ(ours.GetName(), "s/tint_gl.vs");
    EXPECT_NE(ours.GetIdentity(), before);
}

// Identities are never handed out twice: a shader that changes what it compiles, or one made after
// another went, never meets a pipeline compiled for other text; a shader that goes takes its pairs.
TEST_F(DeviceLayerRecords, PipelinesBelongToTheTextTheyWereCompiledFrom) {
    device.answers.pipeline = nullptr;
    auto vertex = layer.createShader(mirel2d::hal::ShaderKind::kVertex);
    auto pixel = layer.createShader(mirel2d::hal::ShaderKind::kPixel);
    vertex->setSource("first");
    layer.useProgram(vertex, pixel);
    EXPECT_EQ(layer.GetPipelineCount(), 1u);
    vertex->setSource("second");
    layer.useProgram(vertex, pixel);
    EXPECT_EQ(device.log->Count("CreatePipelineFromSource"), 2u);
    // Still one pair: the pipeline of the first text is dropped when the text changes, so edits to
    // a shader do not pile up pipelines.
    EXPECT_EQ(layer.GetPipelineCount(), 1u);
    // A define is part of what gets compiled, so it gives the shader a new identity just as new
    // text does. The pair is used once after both calls, which makes one more compile.
    vertex->addDefine("USE_NO_MV", "1");
    vertex->addDefine("USE_NO_MV", "1");
    layer.useProgram(vertex, pixel);
    EXPECT_EQ(device.log->Count("CreatePipelineFromSource"), 3u);

    // Taken before the reset, while the shader still exists to be asked.
    const uint32_t dead = static_cast<ZuboMirelShader&>(*vertex).GetIdentity();
    // The layer must not keep the shader alive itself: once the test lets go, the shader is
    // destroyed and its pair leaves with it, although the pixel shader lives on.
    vertex.reset();
    EXPECT_EQ(layer.GetPipelineCount(), 0u);
    auto next = layer.createShader(mirel2d::hal::ShaderKind::kVertex);
    // Identities keep rising. A new shader may land at the address of the dead one, so a pair
    // looked up by address could find the wrong pipeline.
    EXPECT_GT(static_cast<ZuboMirelShader&>(*next).GetIdentity(), dead);
    layer.useProgram(next, pixel);
    EXPECT_EQ(device.log->Count("CreatePipelineFromSource"), 4u);
    const auto sources = device.log->CallsOf("CreatePipelineFromSource");
    EXPECT_EQ(sources.back().args, "true, true, 4");
}

// A pair that does not compile is logged once and leaves no pipeline current.
TEST_F(DeviceLayerRecords, AFailedCompileIsLoggedOnce) {
    device.answers.compilePipelines = false;
    auto vertex = layer.createShader(mirel2d::hal::ShaderKind::kVertex);
    auto pixel = layer.createShader(mirel2d::hal::ShaderKind::kPixel);
    // The failure is remembered for the pair. Without that, a program used on each frame would
    // compile and log again on each frame.
    for (int i = 0; i < 3; ++i) {
        layer.useProgram(vertex, pixel);
    }
    EXPECT_EQ(log.Count("ZuboMirelRenderer::queryShaderConstantInfo: Failed to compile shader!"), 1u);
    EXPECT_EQ(device.log->Count("CreatePipelineFromSource"), 1u);
    const auto slots = layer.createBufferSlots(mirel2d::hal::kVertexLayoutPosition2ColorTexture);
    slots->setBuffer(0, layer.createVertexBuffer(std::vector<uint8_t>(60).data(), 60));
    // The draw has slots and vertices; what it lacks is a pipeline, and it must not apply one left
    // from elsewhere.
    layer.drawArrays(mirel2d::hal::PrimitiveType::kTriangles, slots, 0, 1);
    EXPECT_EQ(device.log->Count("ApplyPipeline"), 0u);
    EXPECT_FALSE(layer.createShaderWithEffectFile("a.zfx", vertex, pixel));
    EXPECT_TRUE(log.Contains("ZuboMirelRenderer::createShaderWithEffectFile: Failed to compile shader!"));
}

// Off-screen targets: the texture's level with a depth surface of its size when asked; null goes
// back to what the device drew into before.
TEST_F(DeviceLayerRecords, OffscreenTargetsComeAndGo) {
    auto texture = layer.createRenderTexture(16, 8, 37, 0);
    auto plain = layer.createOffscreenRenderTarget(texture, 0);
    // The last argument is the depth format's code: 0 above asks for no depth surface, 22 for one.
    auto deep = layer.createOffscreenRenderTarget(texture, 22);
    ASSERT_TRUE(plain && deep);
    EXPECT_FALSE(plain->hasDepthSurface());
    EXPECT_TRUE(deep->hasDepthSurface());
    const auto surfaces = device.log->CallsOf("CreateRenderSurface");
    ASSERT_FALSE(surfaces.empty());
    // Searches for the size alone, so the test does not depend on the other arguments of the call.
    EXPECT_NE(surfaces.back().args.find("16, 8"), std::string::npos) << surfaces.back().args;
    // A compressed texture has no device texture before its first upload, so there is no level to
    // draw into and the target is null.
    EXPECT_EQ(layer.createOffscreenRenderTarget(layer.createTexture(4, 4, 28), 0), nullptr);
    const DeviceRenderTarget* before = device.GetRenderTarget();
    layer.setRenderTarget(deep);
    EXPECT_NE(device.GetRenderTarget(), before);
    // Goes from one off-screen target straight to another. The null that follows must return to
    // the target from before the first of them, not to deep.
    layer.setRenderTarget(plain);
    layer.setRenderTarget(nullptr);
    EXPECT_EQ(device.GetRenderTarget(), before);
}

// Limits and formats come from the device; the device type names the shader language.
TEST_F(DeviceLayerRecords, LimitsFormatsAndLanguage) {
    device.Caps().maxTextureSize = 8192;
    device.Caps().maxSamples = 8;
    int32_t size = 0;
    int32_t samples = 0;
    layer.getLimits(&size, &samples);
    EXPECT_EQ(size, 8192);
    EXPECT_EQ(samples, 8);
    device.limited = true;
    device.supported = {Format::ETC1.value};
    // The toolkit's code 35 and the engine's own format value must both be understood as ETC1.
    // Code 28 is DXT1, which the device was not given.
    EXPECT_TRUE(layer.isEngineFormatSupported(35));
    EXPECT_TRUE(layer.isEngineFormatSupported(Format::ETC1.value));
    EXPECT_FALSE(layer.isEngineFormatSupported(28));
    EXPECT_TRUE(layer.isPixelFormatSupported(mirel2d::TexturePixelFormat::ETC));
    // AUTO names no particular format, so there is nothing to look up and the answer is no.
    EXPECT_FALSE(layer.isPixelFormatSupported(mirel2d::TexturePixelFormat::AUTO));
    device.answers.defaultColorFormat = Format::A8R8G8B8;
    EXPECT_EQ(layer.getFallbackFormat(), Format::A8R8G8B8.value);
    // Follows from the OpenGL ES device type that SetUp puts into the device's answers.
    EXPECT_EQ(layer.getShaderLanguage(), mirel2d::hal::HighLevelLanguage::kGlsl);
    EXPECT_EQ(layer.createTextureFromFile("a.png"), nullptr);
}

}  // namespace
}  // namespace zubo::mirelui
