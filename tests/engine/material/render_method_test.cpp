/*
 * Drives the effect and debug render methods on a recording device and checks what reaches the
 * device and the technique's parameters. The fixture builds items over two loaded techniques. A
 * test draws them directly through Draw or DrawItem, or gathers them as entries of a QueueMap for
 * DrawQueues, and then reads the device log or the parameter values. Several tests draw the same
 * work twice, once entry by entry or with fresh items and once through a walk that may skip or
 * keep work, and demand equal values at each draw. Items and entries hold plain pointers to
 * materials, renderers, cameras and contexts, so whatever they point to has to outlive their last
 * use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/device/device_params.h"
#include "engine/device/zubo_device.h"
#include "engine/fx/states.h"
#include "engine/material/debug_shader_render_method.h"
#include "engine/material/draw_item_states.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/material/param_types.h"
#include "engine/material/technique_render_method.h"
#include "engine/render/camera_base.h"
#include "engine/render/i_geometry_renderer.h"
#include "engine/render/render_context.h"
#include "engine/render/render_geometry.h"
#include "engine/render/render_state_cache.h"
#include "engine/utils/hashing.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using material_test::DeviceBackedTexture;
using material_test::OwnParam;
using material_test::ParamMaterial;
using material_test::ParamTexture;
using material_test::ParamValues;
using material_test::StandInDrawHost;
using material_test::StandInHost;

// Records each geometry draw's argument and issues one device draw for it, so that draws take their
// place among the device calls.
class RecordingGeometryRenderer final : public IGeometryRenderer {
public:
    explicit RecordingGeometryRenderer(device::ZuboDevice& device) : device(device) {}
    // The argument is noted before the device call, and the return value is always true, so a test
    // can count one argument and one "Draw" record for each geometry draw that a render method
    // asks for.
    bool Draw(const RenderGeometry&, uint32_t drawArgument) override {
        arguments.push_back(drawArgument);
        device.Draw(nullptr);
        return true;
    }
    std::vector<uint32_t> arguments;

private:
    device::ZuboDevice& device;
};

// Render methods drawing items through effect techniques of the semantics fixture on the recording
// device.
class RenderMethodTest : public ::testing::Test {
protected:
    // The device is initialized before the techniques are loaded, because the host that loads them
    // was built on it. The fatal assertions stop the test here, so no test body runs with a null
    // technique behind its materials.
    void SetUp() override {
        ASSERT_TRUE(device.Initialize(device::DeviceParams{}));
        technique = material_test::LoadSemanticTechnique(host, "fx/semantics.zfx", "Main");
        other = material_test::LoadSemanticTechnique(host, "fx/no_world.zfx", "Main");
        ASSERT_NE(technique, nullptr);
        ASSERT_NE(other, nullptr);
        material.technique = technique.get();
        otherMaterial.technique = other.get();
    }

    // An item drawn with the material by the recording geometry renderer.
    RenderContext& Item(ParamMaterial& with) {
        // Each context has its own allocation, so the reference handed out stays valid when later
        // calls make the vector grow. Tests hold several of these references at once.
        items.push_back(std::make_unique<RenderContext>());
        RenderContext& item = *items.back();
        item.SetMaterial(&with);
        item.GetDrawInputs().geometryRenderer = &geometry;
        return item;
    }
    std::vector<std::string> Names() const { return device.log->Names(); }
    size_t Count(const char* name) const { return device.log->Count(name); }
    // Arguments of the calls of that name.
    std::vector<std::string> ArgsOf(const char* name) const {
        std::vector<std::string> args;
        for (const auto& call : device.log->CallsOf(name)) {
            args.push_back(call.args);
        }
        return args;
    }
    // The entry points at the item and copies nothing from it. Inputs changed after this call but
    // before the queue is drawn are therefore the ones the draw sees. The parameter defaults to 0
    // for tests that don't look at draw arguments.
    static RenderContextCommand Entry(RenderContext& item, std::vector<uint32_t> passes, uint32_t param = 0) {
        RenderContextCommand entry;
        entry.context = &item;
        entry.passes.assign(passes.begin(), passes.end());
        entry.param = param;
        return entry;
    }

    zubo::testing::EngineWideLog log;
    // Declared before the hosts and the geometry renderer, which are constructed from it. Members
    // are built in this order and destroyed in reverse, so the device is there first and goes
    // last.
    zubo::testing::RecordingDevice device;
    StandInHost host{device, material_test::TechniqueFixtures()};
    StandInDrawHost drawHost{device};
    RecordingGeometryRenderer geometry{device};
    std::unique_ptr<EffectTechnique> technique;
    std::unique_ptr<EffectTechnique> other;
    ParamMaterial material;
    ParamMaterial otherMaterial;
    // Declared after the materials and techniques, so on teardown the items go while the fixture's
    // own materials still exist. Materials and renderers local to a test die sooner than this
    // vector, which is why such tests clear it themselves.
    std::vector<std::unique_ptr<RenderContext>> items;
    // A reference to the one process-wide instance. Whatever it keeps between draws is carried
    // from one test to the next, unlike the rest of the fixture, which is built anew.
    EffectRenderMethod& method = EffectRenderMethod::Instance();
};

TEST_F(RenderMethodTest, MethodsAreFoundByIndex) {
    // Items' kept products name camera pairs by the one method's keys: a second method's would clash.
    static_assert(!std::is_default_constructible_v<EffectRenderMethod> &&
                  !std::is_copy_constructible_v<EffectRenderMethod>);
    // Fills slots 0 and 1 of the method table. Slot 2 stays empty, so a lookup there gives null.
    InstallRenderMethods();
    EXPECT_EQ(RenderMethod::Get(0), &EffectRenderMethod::Instance());
    EXPECT_EQ(RenderMethodEffect::GetEffect(), &EffectRenderMethod::Instance());
    EXPECT_EQ(RenderMethod::Get(1), &DebugShaderRenderMethod::Instance());
    EXPECT_EQ(RenderMethod::Get(2), nullptr);
    // The table is reached through static functions and outlives this test, so both slots are
    // emptied again at the end.
    RenderMethod::Install(RenderMethod::kEffect, nullptr);
    RenderMethod::Install(RenderMethod::kDebugShader, nullptr);
}

// One row of the expected presets. A null depth or blend means that the mode picks no preset for
// it and the item's own block is expected instead.
struct ModeCase {
    uint8_t mode;
    bool noDepth;
    const StatesPtr* depth;
    const StatesPtr* blend;
};

TEST_F(RenderMethodTest, TransparentModesPickTheirDepthAndBlendBlocks) {
    const RenderStateCache& cache = RenderStateCache::Instance();
    const StatesPtr* testWrite = &cache.GetDepthPreset(DepthPreset::TestWrite);
    const StatesPtr* testOnly = &cache.GetDepthPreset(DepthPreset::TestOnly);
    const StatesPtr* noDepth = &cache.GetDepthPreset(DepthPreset::None);
    const StatesPtr* opaque = &cache.GetBlendPreset(BlendPreset::Opaque, true);
    const StatesPtr* alpha = &cache.GetBlendPreset(BlendPreset::Alpha, true);
    const StatesPtr* additive = &cache.GetBlendPreset(BlendPreset::Additive, true);
    // Modes 0 and 9 pick no preset at all. The noDepth flag replaces the depth choice alone: mode
    // 5 goes from testOnly to the no-depth preset but keeps its additive blend, and mode 0 gains a
    // depth preset while still using the item's own blend block.
    const ModeCase cases[] = {
        {0, false, nullptr, nullptr},  {1, false, testWrite, opaque}, {2, false, testOnly, alpha},
        {3, false, testWrite, opaque}, {4, false, testWrite, alpha},  {5, false, testOnly, additive},
        {6, false, testWrite, alpha},  {7, false, noDepth, opaque},   {8, false, testOnly, opaque},
        {9, false, nullptr, nullptr},  {0, true, noDepth, nullptr},   {1, true, noDepth, opaque},
        {5, true, noDepth, additive},
    };
    RenderContext& item = Item(material);
    // Blocks of the item's own that the presets are not.
    const DepthDesc depth{1, 7, 0};
    const BlendDesc blend{1, 0, 2, 2, 0, 0, 0, 0, 0, 15};
    item.SetDepthStates(&depth);
    item.SetBlendStates(&blend);
    item.GetDrawInputs().stencilRef = 0x42;
    item.GetDrawInputs().depthBias = 0.125f;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << int{c.mode} << (c.noDepth ? " without depth" : ""));
        material.mode = c.mode;
        item.GetDrawInputs().noDepth = c.noDepth;
        // A fresh device for each case takes the calls in the order expected of
        // ApplyContextStates: stencil block, stencil reference, presets, raster block, own depth
        // block, depth bias, own blend block. Its log then serves as the expected list.
        zubo::testing::RecordingDevice expected;
        expected.ApplyRenderStateBlock(*item.GetStates(kStencilSlot));
        // The reference goes to two states, 5 and 13, and follows the stencil block so that the
        // block can't overwrite it.
        expected.ApplyRenderState(5, 0x42);
        expected.ApplyRenderState(13, 0x42);
        // Presets come before the raster block while the item's own depth and blend blocks come
        // after it. As the logs are compared in order, moving either one fails the test even where
        // the final state values would agree.
        if (c.depth != nullptr) {
            expected.ApplyRenderStateBlock(**c.depth);
        }
        if (c.blend != nullptr) {
            expected.ApplyRenderStateBlock(**c.blend);
        }
        expected.ApplyRenderStateBlock(*item.GetStates(kRasterSlot));
        if (c.depth == nullptr) {
            expected.ApplyRenderStateBlock(*item.GetStates(kDepthSlot));
        }
        // The bias travels as the bit pattern of the float, not as a converted number: 0.125f
        // becomes 0x3E000000. A cast by value would give 0.
        expected.ApplyRenderState(4, std::bit_cast<uint32_t>(0.125f));
        if (c.blend == nullptr) {
            expected.ApplyRenderStateBlock(*item.GetStates(kBlendSlot));
        }
        device.log->Clear();
        ApplyContextStates(device, item);
        // Compares the full sequence of single-state records, repeats included, so a redundant or
        // reordered state write fails as surely as a wrong value does.
        EXPECT_EQ(ArgsOf("ApplyRenderState"), [&] {
            std::vector<std::string> args;
            for (const auto& call : expected.log->CallsOf("ApplyRenderState")) {
                args.push_back(call.args);
            }
            return args;
        }());
    }
}

TEST_F(RenderMethodTest, SamplerBlocksGoByTextureKeyThenBySampledSlot) {
    RenderContext& item = Item(material);
    DeviceBackedTexture texture(device);
    // Keys 0 and 3 share one texture but have different sampler blocks, so the blocks have to be
    // found by key and not by texture.
    item.GetDrawInputs().textures = {{0, &texture}, {3, &texture}};
    const SamplerDesc point{1, 1, 0, 0, 1, 1, 1, 1};
    const SamplerDesc linear{2, 2, 0, 0, 2, 2, 2, 1};
    item.SetSamplerStates(0, &point);
    item.SetSamplerStates(3, &linear);
    device.log->Clear();
    ApplyContextSamplerStates(device, item, *technique);
    std::vector<char> samplers;
    for (const std::string& args : ArgsOf("ApplySamplerState")) {
        // One block makes a run of calls for its sampler, and a run is folded into one entry:
        // calls on 0, 0, 3, 3, 1 give 0, 3, 1. A sampler returned to later would be listed again.
        // Only the first character is read, which is enough for the single-digit samplers used
        // here.
        if (samplers.empty() || samplers.back() != args[0]) {
            samplers.push_back(args[0]);
        }
    }
    // Sampler 1 is sampled by the technique and gets the default block; 2 is not sampled.
    EXPECT_EQ(samplers, (std::vector<char>{'0', '3', '1'}));
}

TEST_F(RenderMethodTest, DrawWritesTheItemThenAppliesEachPassAndDraws) {
    RenderContext& item = Item(material);
    DeviceBackedTexture texture(device);
    item.GetDrawInputs().textures = {{0, &texture}, {3, &texture}};
    item.GetDrawInputs().stencilRef = 7;
    // The color is laid out as alpha, red, green, blue from the top byte, while TFactor is read as
    // red, green, blue, alpha. So 0xFF gives factor[0] = 1, 0x40 gives factor[1] = 64/255 and 0x80
    // gives factor[3] = 128/255.
    item.GetDrawInputs().color = 0x80FF4000;
    item.SetParam(0x55);
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    material.own.params.push_back(OwnParam("Tint", kParamFloat4, tint, sizeof tint));
    // No pass list is given, so both passes of the technique are drawn, each with the item's
    // parameter 0x55.
    method.Draw(item);

    std::vector<std::string> passes;
    // Keeps just the pipeline and draw records, so the check sees how passes and draws alternate
    // without depending on the state, sampler and texture calls between them.
    for (const std::string& name : Names()) {
        if (name == "ApplyPipeline" || name == "Draw") {
            passes.push_back(name);
        }
    }
    EXPECT_EQ(passes, (std::vector<std::string>{"ApplyPipeline", "Draw", "ApplyPipeline", "Draw"}));
    EXPECT_EQ(geometry.arguments, (std::vector<uint32_t>{0x55, 0x55}));
    const std::vector<std::string> names = Names();
    // These are positions in the call list. A name that never occurs gives the list's length, so a
    // missing SetTexture can't pass as coming before the pipeline.
    const auto firstPipeline = std::find(names.begin(), names.end(), "ApplyPipeline") - names.begin();
    const auto unsampled = std::find(names.begin(), names.end(), "SetTexture") - names.begin();
    EXPECT_LT(unsampled, firstPipeline) << "the texture at key 3 goes straight to the device";
    EXPECT_EQ(device.log->CallsOf("SetTexture").at(0).args.substr(0, 1), "3");
    EXPECT_EQ(ParamValues<float>(*technique, "Tint", 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    const std::vector<float> factor = ParamValues<float>(*technique, "TFactor", 4);
    EXPECT_FLOAT_EQ(factor[0], 1.0f);
    EXPECT_FLOAT_EQ(factor[1], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(factor[3], 128.0f / 255.0f);
    // Draw leaves no technique selected on the shared method, so a later user can't write
    // parameters into this item's technique by accident.
    EXPECT_EQ(method.GetTechnique(), nullptr);
}

TEST_F(RenderMethodTest, DrawWritesTheCameraAndWorldTransforms) {
    CameraBase camera(DepthRange::ZeroToOne);
    camera.SetOrthographic(20.0f, 20.0f, 1.0f, 11.0f);
    // The item names no camera of its own here, so the host's camera is the one the transforms are
    // expected to come from.
    drawHost.camera = &camera;
    RenderContext& item = Item(material);
    const Matrix world = Matrix::MakeTranslation(5.0f, 0.0f, 3.0f);
    item.SetWorldMatrix(world.Data());
    method.Draw(item);
    const std::vector<float> wvp = ParamValues<float>(*technique, "WorldViewProjection", 16);
    // The camera stands at the origin, so the view changes nothing. The width of 20 maps x = 5 to
    // 5 * 2 / 20 = 0.5, and the depth range 1 to 11 maps z = 3 to (3 - 1) / (11 - 1) = 0.2. The
    // translation row of the matrix starts at index 12.
    EXPECT_FLOAT_EQ(wvp[12], 0.5f);
    EXPECT_FLOAT_EQ(wvp[14], 0.2f);
}

TEST_F(RenderMethodTest, QueuesSkipThePipelineAndSamplersOfARepeatedTechniqueAndPass) {
    QueueMap single;
    RenderContext& first = Item(material);
    single[0x30].push_back(Entry(first, {0}));
    method.DrawQueues(single, 0, 0xFF);
    // The count for a single entry is the yardstick for the next walk. It is asserted to be above
    // zero, as two empty counts would otherwise compare equal and prove nothing.
    const size_t samplerCalls = Count("ApplySamplerState");
    ASSERT_EQ(Count("ApplyPipeline"), 1U);
    ASSERT_GT(samplerCalls, 0U);

    device.log->Clear();
    QueueMap repeated;
    RenderContext& second = Item(material);
    // Different items with the same technique and pass. The first entry sets the pipeline although
    // the walk before ended with the same one, so the skipping works within a walk and not from
    // one DrawQueues call to the next.
    repeated[0x30] = {Entry(first, {0}), Entry(second, {0})};
    method.DrawQueues(repeated, 0, 0xFF);
    EXPECT_EQ(Count("ApplyPipeline"), 1U);
    EXPECT_EQ(Count("ApplySamplerState"), samplerCalls);
    EXPECT_EQ(Count("Draw"), 2U);

    device.log->Clear();
    QueueMap alternating;
    RenderContext& third = Item(otherMaterial);
    // Each entry differs from the one just before it in pass or technique, so four pipelines are
    // expected. The last entry equals the first, which shows that the comparison is with the
    // preceding entry and not with all those seen earlier.
    alternating[0x30] = {Entry(first, {0}), Entry(second, {1}), Entry(third, {0}), Entry(first, {0})};
    method.DrawQueues(alternating, 0, 0xFF);
    EXPECT_EQ(Count("ApplyPipeline"), 4U) << "a new pass or technique applies the pipeline again";
}

// The sampler values each draw finds on the device, replayed from the recorded calls.
std::vector<std::map<std::string, std::string>> SamplersAtDraws(const zubo::testing::RecordingDevice& device) {
    std::vector<std::map<std::string, std::string>> atDraws;
    std::map<std::string, std::string> held;
    const auto sets = device.log->CallsOf("ApplySamplerState");
    size_t next = 0;
    for (const std::string& name : device.log->Names()) {
        if (name == "ApplySamplerState") {
            const std::string& args = sets[next++].args;
            // Splits at the last comma, because the sampler and the state together are the key and
            // what follows is the value. The space after the comma stays in the value, which does
            // no harm as both sides of a comparison are built the same way.
            const size_t split = args.rfind(',');
            held[args.substr(0, split)] = args.substr(split + 1);
        } else if (name == "Draw") {
            // Stores a copy of all values held so far. They aren't reset after a draw, since a
            // device keeps its states until they are set again.
            atDraws.push_back(held);
        }
    }
    return atDraws;
}

// Two techniques over separate copies of one effect taking turns, their items sampling with different
// blocks: the walk sets fewer sampler states than the entries drawn one by one (90 of 168), and every
// draw finds the same sampler values.
TEST_F(RenderMethodTest, TechniquesTakingTurnsSetOnlyTheSamplerStatesThatDiffer) {
    // A second load of the same effect gives a technique object of its own. Turns between the two
    // are changes of technique even though both have the same parameters and passes.
    std::unique_ptr<EffectTechnique> again = material_test::LoadSemanticTechnique(host, "fx/semantics.zfx", "Main");
    ASSERT_NE(again, nullptr);
    ParamMaterial againMaterial;
    againMaterial.technique = again.get();
    const SamplerDesc point{1, 1, 0, 0, 1, 1, 1, 1};
    const SamplerDesc linear{2, 2, 0, 0, 2, 2, 2, 1};
    RenderContext& a = Item(material);
    RenderContext& b = Item(againMaterial);
    RenderContext& c = Item(material);
    RenderContext& d = Item(otherMaterial);
    // Items a and b differ on sampler 0. Item c shares a's technique but has its block on sampler
    // 1, so a walk that tracked samplers by technique alone would leave a wrong value behind.
    a.SetSamplerStates(0, &point);
    b.SetSamplerStates(0, &linear);
    c.SetSamplerStates(1, &linear);
    // Each pair is an item and the pass to draw. The turns a, b, a revisit a technique after
    // another has been used, b and a also appear with pass 1, and d brings in the other effect
    // between them.
    const std::vector<std::pair<RenderContext*, uint32_t>> order = {{&a, 0}, {&b, 0}, {&a, 0}, {&b, 1}, {&c, 0},
                                                                    {&d, 0}, {&a, 1}, {&b, 0}, {&a, 0}};
    device.log->Clear();
    for (const auto& [item, pass] : order) {
        const uint32_t passes[] = {pass};
        // DrawItem handles an entry by itself, so each draw sets up its samplers without relying
        // on the entry before. This gives both the reference values and the larger call count.
        method.DrawItem(*item, passes);
    }
    const auto alone = SamplersAtDraws(device);
    const size_t aloneCalls = Count("ApplySamplerState");

    device.log->Clear();
    QueueMap walk;
    for (const auto& [item, pass] : order)
        walk[0x30].push_back(Entry(*item, {pass}));
    method.DrawQueues(walk, 0, 0xFF);
    ASSERT_EQ(alone.size(), order.size());
    // The log was cleared before the walk. If the walk left out a value because the earlier draws
    // had already set it, the replay would lack that value and the comparison would fail.
    EXPECT_EQ(SamplersAtDraws(device), alone);
    EXPECT_LT(Count("ApplySamplerState"), aloneCalls);
    // The items hold this test's material.
    items.clear();
}

// The render state values each draw finds on the device, replayed from the recorded calls.
std::vector<std::map<std::string, std::string>> RenderStatesAtDraws(const zubo::testing::RecordingDevice& device) {
    std::vector<std::map<std::string, std::string>> atDraws;
    std::map<std::string, std::string> held;
    const auto sets = device.log->CallsOf("ApplyRenderState");
    size_t next = 0;
    for (const std::string& name : device.log->Names()) {
        if (name == "ApplyRenderState") {
            const std::string& args = sets[next++].args;
            const size_t split = args.find(',');
            held[args.substr(0, split)] = args.substr(split + 1);
        } else if (name == "Draw") {
            atDraws.push_back(held);
        }
    }
    return atDraws;
}

// Toggles state 3 (the slope-scaled depth bias, which no other block of the test sets) of a block at each
// draw: a block that changes in the middle of a walk.
class ChangingGeometryRenderer final : public IGeometryRenderer {
public:
    ChangingGeometryRenderer(device::ZuboDevice& device, fx::States& block) : device(device), block(block) {}
    // The method has applied its states by the time this runs, so the toggle is not seen by the
    // current draw but by the next one that uses the block. The xor flips the lowest bit, which
    // takes the value 0 to 1 and back. State 3 has to be present in the block beforehand.
    bool Draw(const RenderGeometry&, uint32_t) override {
        uint32_t value = 0;
        block.Get(3, &value);
        block.Set(3, value ^ 1);
        device.Draw(nullptr);
        return true;
    }

private:
    device::ZuboDevice& device;
    fx::States& block;
};

// Items of overlapping raster and stencil blocks, own depth and blend blocks or the presets their
// transparent modes pick, other stencil references and depth biases, two techniques and two passes, in
// turns and repeats, one item's block changing at its own draws: every draw of the walk finds the render
// states it finds when each entry is drawn alone, and the walk sets fewer of them.
TEST_F(RenderMethodTest, AWalkSetsOnlyTheRenderStatesThatDifferAndEveryDrawFindsItsOwn) {
    // Builds a render block from state and value pairs. States below 32 mark a bit in the low mask
    // and the others in the high one: {2, 1}, {20, 0}, {33, 1} gives low 0x00100004, high 0x2 and
    // the values 1, 0, 1. The values carry no state numbers, so the pairs have to be listed in
    // rising order of state to match the bits.
    const auto block = [](std::initializer_list<std::pair<unsigned, uint32_t>> states) {
        uint32_t low = 0, high = 0;
        std::vector<uint32_t> values;
        for (const auto& [state, value] : states) {
            (state < 32 ? low : high) |= 1U << (state % 32);
            values.push_back(value);
        }
        return std::shared_ptr<fx::States>(fx::States::CreateWithValues(
            fx::StatesKind::Render, low, high, 0, values.data(), static_cast<unsigned>(values.size())));
    };
    // The blocks overlap on purpose. State 7 is 2 in the first raster block, 5 in the second and 4
    // in the stencil block, while state 9 is 3 in both of the first two. There are thus values a
    // walk must rewrite and values it may leave alone.
    const std::shared_ptr<fx::States> raster[] = {block({{2, 1}, {7, 2}, {9, 3}}), block({{7, 5}, {9, 3}, {20, 1}}),
                                                  block({{2, 1}, {20, 0}, {33, 1}})};
    const std::shared_ptr<fx::States> stencil = block({{7, 4}, {16, 1}});
    const std::shared_ptr<fx::States> changing = block({{3, 0}, {33, 1}});
    ParamMaterial alpha;
    alpha.technique = technique.get();
    // Mode 2 picks its depth and blend from the presets, while mode 0 below uses the blocks the
    // item carries. Turns between them switch the source of the same states.
    alpha.mode = 2;
    ParamMaterial own;
    own.technique = technique.get();
    own.mode = 0;
    const DepthDesc depth{1, 7, 0};
    const BlendDesc blend{1, 0, 2, 2, 0, 0, 0, 0, 0, 15};
    ChangingGeometryRenderer changer(device, *changing);
    // One item to be made. A raster of -1 stands for the block that changes, and changes gives the
    // item the renderer that toggles it.
    struct Row {
        ParamMaterial* material;
        int raster;
        bool stencil;
        uint32_t stencilRef;
        float depthBias;
        bool changes;
    };
    const Row rows[] = {
        {&material, 0, false, 0, 0.0f, false},     {&material, 1, false, 0, 0.0f, false},
        {&alpha, 1, true, 3, 0.0f, false},         {&own, 2, false, 3, 0.5f, false},
        {&otherMaterial, 0, true, 3, 0.5f, false}, {&own, -1, false, 0, 0.5f, true},
    };
    std::vector<RenderContext*> made;
    for (const Row& row : rows) {
        RenderContext& item = Item(*row.material);
        if (row.raster >= 0)
            item.SetStates(kRasterSlot, raster[row.raster]);
        else
            item.SetStates(kRasterSlot, changing);
        if (row.stencil)
            item.SetStates(kStencilSlot, stencil);
        // Given to all items, also to those whose mode picks presets. For these the blocks must
        // have no effect on what a draw finds.
        item.SetDepthStates(&depth);
        item.SetBlendStates(&blend);
        item.GetDrawInputs().stencilRef = row.stencilRef;
        item.GetDrawInputs().depthBias = row.depthBias;
        if (row.changes)
            item.GetDrawInputs().geometryRenderer = &changer;
        made.push_back(&item);
    }
    // Pairs of row index and pass. Row 5 is drawn three times in a row and then in turns with row
    // 4, so its block has changed both between neighboring draws and across another item's draw.
    const std::vector<std::pair<size_t, uint32_t>> order = {{0, 0}, {0, 0}, {1, 0}, {0, 0}, {2, 0}, {2, 1},
                                                            {3, 0}, {5, 0}, {5, 0}, {5, 0}, {4, 0}, {5, 0},
                                                            {4, 1}, {5, 0}, {1, 1}, {0, 0}};
    const auto draw = [&](bool walk) {
        // Both runs have to start from the same block. Row 5 is drawn five times and finds state 3
        // as 0, 1, 0, 1, 0, which leaves it at 1, so without this reset the second run would begin
        // with the opposite value.
        changing->Set(3, 0);
        device.log->Clear();
        QueueMap queues;
        for (const auto& [index, pass] : order) {
            if (walk) {
                queues[0x30].push_back(Entry(*made[index], {pass}));
            } else {
                const uint32_t passes[] = {pass};
                // Here the draw happens at once, inside the loop, whereas a walk gathers all
                // entries and draws them after it. The changing block is therefore toggled between
                // draws in both cases, but in a walk never between entries being queued.
                method.DrawItem(*made[index], passes);
            }
        }
        if (walk)
            method.DrawQueues(queues, 0, 0xFF);
        return std::pair{RenderStatesAtDraws(device), Count("ApplyRenderState")};
    };
    const auto [alone, aloneCalls] = draw(false);
    const auto [walked, walkCalls] = draw(true);
    // Both sizes are asserted before the loop indexes the two lists. They also confirm one device
    // draw for each entry, including those of the toggling renderer.
    ASSERT_EQ(alone.size(), order.size());
    ASSERT_EQ(walked.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(walked[i], alone[i]) << "draw " << i;
    EXPECT_LT(walkCalls, aloneCalls);
    // The items hold this test's materials and renderer.
    items.clear();
}

// Snapshots, at each draw, the transform, camera and view values of the technique drawing.
class SnapshotGeometryRenderer final : public IGeometryRenderer {
public:
    // Reads the parameters at the moment of the draw, since the next entry of a walk may overwrite
    // them in the same technique. It issues no device draw, so these draws leave no "Draw" record
    // in the log.
    bool Draw(const RenderGeometry&, uint32_t) override {
        // Sixteen names with their float counts. The failure message of the kept-transforms test
        // divides by 16 to name a value and its draw, so a change in the length of this list has
        // to be made there too.
        static constexpr std::pair<const char*, size_t> kValues[] = {
            {"World", 16},         {"WorldView", 16},        {"WorldViewProjection", 16},
            {"InverseWorld", 16},  {"InverseWorldView", 16}, {"View", 16},
            {"Projection", 16},    {"ViewProjection", 16},   {"InverseView", 16},
            {"CameraPosition", 4}, {"CameraInfo", 4},        {"ZBufferParams", 4},
            {"SunPosition", 4},    {"ScreenSize", 4},        {"FrameTime", 1},
            {"LightNum", 1}};
        std::vector<std::vector<float>> values;
        for (const auto& [name, count] : kValues)
            values.push_back(ParamValues<float>(*drawing, name, count));
        snapshots.push_back(std::move(values));
        return true;
    }
    // Must be set to the technique of the item before it is drawn, as Draw reads through it
    // without a check.
    const EffectTechnique* drawing = nullptr;
    // Indexed by draw, then by the position of the name in the list above, then by component.
    std::vector<std::vector<std::vector<float>>> snapshots;
};

// Techniques taking turns over two cameras and moving items, one of them over the same effect file as
// another: every draw of the walk sees the values a walk of that entry alone writes.
TEST_F(RenderMethodTest, TechniquesTakingTurnsDrawWithTheValuesOfTheirEntryAlone) {
    std::unique_ptr<EffectTechnique> again = material_test::LoadSemanticTechnique(host, "fx/semantics.zfx", "Main");
    ASSERT_NE(again, nullptr);
    ParamMaterial againMaterial;
    againMaterial.technique = again.get();
    CameraBase near(DepthRange::ZeroToOne);
    near.SetPerspective(60.0f, 1.3f, 1.0f, 100.0f);
    CameraBase far(DepthRange::ZeroToOne);
    far.SetOrthographic(20.0f, 20.0f, 1.0f, 11.0f);
    far.SetWorldMatrix(Matrix::MakeTranslation(3.0f, 4.0f, -5.0f));
    drawHost.camera = &near;
    // Some entries differ in a single input. The first and third share technique, camera and
    // position and differ in cameraW alone, 0 against 0.5, and the second and sixth differ only in
    // the camera. A value wrongly carried over from an earlier entry would show there.
    const struct {
        ParamMaterial* material;
        CameraBase* camera;
        float x;
        float cameraW;
    } entries[] = {
        {&material, &near, 1.0f, 0.0f},     {&againMaterial, &near, 2.0f, 0.0f}, {&material, &near, 1.0f, 0.5f},
        {&otherMaterial, &far, 3.0f, 0.0f}, {&material, &far, 4.0f, 0.0f},       {&againMaterial, &far, 2.0f, 0.0f},
        {&material, &near, 4.0f, 0.0f},     {&againMaterial, &near, 5.0f, 1.0f}, {&material, &near, 1.0f, 1.0f},
    };
    // Sized once and never grown, because each item keeps a pointer to its element.
    std::vector<SnapshotGeometryRenderer> renderers(std::size(entries));
    QueueMap walk;
    for (size_t i = 0; i < std::size(entries); ++i) {
        RenderContext& item = Item(*entries[i].material);
        item.GetDrawInputs().geometryRenderer = &renderers[i];
        item.GetDrawInputs().camera = entries[i].camera;
        item.GetDrawInputs().cameraW = entries[i].cameraW;
        renderers[i].drawing = AsEffectTechnique(entries[i].material->GetTechnique());
        const Matrix world = Matrix::MakeTranslation(entries[i].x, 1.0f, 2.0f);
        item.SetWorldMatrix(world.Data());
        walk[0x30].push_back(Entry(item, {0}));
    }
    method.DrawQueues(walk, 0, 0xFF);
    for (size_t i = 0; i < std::size(entries); ++i) {
        ASSERT_EQ(renderers[i].snapshots.size(), 1U) << "entry " << i;
        QueueMap alone;
        // DrawQueues leaves the queues as they were, so the entry can be copied out of the walk
        // and drawn alone afterwards with the same item and renderer.
        alone[0x30].push_back(walk[0x30][i]);
        method.DrawQueues(alone, 0, 0xFF);
        ASSERT_EQ(renderers[i].snapshots.size(), 2U);
        // Exact equality, with no tolerance. A walk may skip or reuse work, but must end up with
        // the very same floats.
        EXPECT_EQ(renderers[i].snapshots[0], renderers[i].snapshots[1]) << "entry " << i;
    }
    // The items hold this test's material and renderers.
    items.clear();
}

// Items drawn frame after frame while their world, camera, view space, flip and technique change or stay:
// items that keep their products and inverses draw with what items made afresh each frame draw with.
TEST_F(RenderMethodTest, KeptTransformsDrawWhatTransformsMadeEachFrameDraw) {
    std::unique_ptr<EffectTechnique> again = material_test::LoadSemanticTechnique(host, "fx/semantics.zfx", "Main");
    ASSERT_NE(again, nullptr);
    ParamMaterial againMaterial;
    againMaterial.technique = again.get();
    CameraBase near(DepthRange::ZeroToOne);
    near.SetPerspective(60.0f, 1.3f, 1.0f, 100.0f);
    CameraBase far(DepthRange::ZeroToOne);
    far.SetOrthographic(20.0f, 20.0f, 1.0f, 11.0f);
    far.SetWorldMatrix(Matrix::MakeTranslation(3.0f, 4.0f, -5.0f));
    // One draw in a frame. The item is an index, 0 or 1, into the kept items. The same item may
    // occur twice in a frame with other inputs.
    struct Row {
        int item;
        ParamMaterial* material;
        CameraBase* camera;
        float x;
        float scale;  // 0: a world with no inverse
        uint8_t viewSpace;
    };
    struct Frame {
        float nearZ;  // where the near camera stands
        bool flipped;
        std::vector<Row> rows;
    };
    // Ten frames with 22 rows in all. Each step changes as little as it can, so that an item which
    // failed to notice one particular change would draw with stale values.
    const std::vector<Frame> frames = {
        {0.0f, false, {{0, &material, &near, 1.0f, 1.0f, 0}, {1, &material, &near, 2.0f, 1.0f, 0}}},
        // Nothing changes.
        {0.0f, false, {{0, &material, &near, 1.0f, 1.0f, 0}, {1, &material, &near, 2.0f, 1.0f, 0}}},
        // One item moves; the other is drawn by another camera, then by a technique without the products.
        {0.0f,
         false,
         {{0, &material, &near, 1.5f, 1.0f, 0},
          {1, &material, &far, 2.0f, 1.0f, 0},
          {1, &otherMaterial, &far, 2.0f, 1.0f, 0}}},
        // The camera moves and the items stay; one is drawn by two techniques taking turns.
        {2.0f,
         false,
         {{0, &material, &near, 1.5f, 1.0f, 0},
          {1, &againMaterial, &near, 2.0f, 1.0f, 0},
          {1, &material, &near, 2.0f, 1.0f, 0}}},
        // The world flips, then flips back with everything else kept.
        {2.0f, true, {{0, &material, &near, 1.5f, 1.0f, 0}, {1, &material, &near, 2.0f, 1.0f, 0}}},
        {2.0f, false, {{0, &material, &near, 1.5f, 1.0f, 0}, {1, &material, &near, 2.0f, 1.0f, 0}}},
        // A world without an inverse, kept a frame, then one with one again; an item in view space.
        {2.0f, false, {{0, &material, &near, 1.5f, 0.0f, 0}, {1, &material, &near, 2.0f, 1.0f, 1}}},
        {2.0f, false, {{0, &material, &near, 1.5f, 0.0f, 0}, {1, &material, &near, 2.0f, 1.0f, 1}}},
        {2.0f, false, {{0, &material, &near, 1.5f, 1.0f, 0}, {1, &material, &near, 2.0f, 1.0f, 0}}},
        // The camera goes back to where it stood at first.
        {0.0f, false, {{0, &material, &near, 1.0f, 1.0f, 0}, {1, &material, &near, 2.0f, 1.0f, 0}}},
    };
    // Every frame's draws, with the items kept from frame to frame or made again each frame.
    const auto draw = [&](bool kept) {
        std::vector<std::unique_ptr<RenderContext>> keptItems;
        for (int i = 0; i < 2; ++i)
            keptItems.push_back(std::make_unique<RenderContext>());
        std::vector<std::vector<float>> snapshots;
        for (const Frame& frame : frames) {
            near.SetWorldMatrix(Matrix::MakeTranslation(0.0f, 0.0f, frame.nearZ));
            drawHost.worldFlipped = frame.flipped;
            std::vector<std::unique_ptr<RenderContext>> made;
            // One renderer for each row, sized up front as items point into it. It lives for a
            // single frame, so the kept items get a new renderer pointer in each.
            std::vector<SnapshotGeometryRenderer> renderers(frame.rows.size());
            // An item drawn again in a frame starts another walk, as its inputs are set anew.
            QueueMap walk;
            std::set<int> walked;
            for (size_t i = 0; i < frame.rows.size(); ++i) {
                const Row& row = frame.rows[i];
                // Insertion fails when the item is already in the pending walk. In the third
                // frame, items 0 and 1 are queued, then item 1 comes again: the first two are
                // drawn, and item 1 starts a new walk. Entries refer to the item itself, so
                // without this the earlier entry would be drawn with the later technique.
                if (!walked.insert(row.item).second) {
                    method.DrawQueues(walk, 0, 0xFF);
                    walk.clear();
                    walked = {row.item};
                }
                RenderContext* item = keptItems[row.item].get();
                if (!kept) {
                    // The new contexts are held until the end of the frame, because the queued
                    // entries point at them until the walk has been drawn.
                    made.push_back(std::make_unique<RenderContext>());
                    item = made.back().get();
                }
                item->SetMaterial(row.material);
                DrawInputs& inputs = item->GetDrawInputs();
                inputs.geometryRenderer = &renderers[i];
                inputs.camera = row.camera;
                inputs.viewSpace = row.viewSpace;
                renderers[i].drawing = AsEffectTechnique(row.material->GetTechnique());
                // The position x also drives the rotation, so moving an item changes more than the
                // translation row. A scale of 0 flattens the x axis, which leaves the world matrix
                // without an inverse.
                const Matrix world = Matrix::MakeScaling(row.scale, 1.0f, 1.0f) * Matrix::MakeRotationY(0.25f * row.x) *
                                     Matrix::MakeTranslation(row.x, 1.0f, 2.0f);
                item->SetWorldMatrix(world.Data());
                walk[0x30].push_back(Entry(*item, {0}));
            }
            method.DrawQueues(walk, 0, 0xFF);
            // Flattens all snapshots into one list, row by row. The count is checked per row,
            // since a missing or extra draw would shift every later value and make the final
            // comparison hard to read.
            for (SnapshotGeometryRenderer& renderer : renderers) {
                EXPECT_EQ(renderer.snapshots.size(), 1U);
                for (auto& snapshot : renderer.snapshots) {
                    for (auto& values : snapshot)
                        snapshots.push_back(std::move(values));
                }
            }
            // Kept items give up their material after each frame and get one again in the next, so
            // what they keep is also tested across that change.
            for (auto& item : keptItems)
                item->SetMaterial(nullptr);
        }
        return snapshots;
    };
    const auto madeEachFrame = draw(false);
    const auto keptAcrossFrames = draw(true);
    // Asserted because the loop below indexes both lists by the length of one.
    ASSERT_EQ(keptAcrossFrames.size(), madeEachFrame.size());
    for (size_t i = 0; i < madeEachFrame.size(); ++i)
        EXPECT_EQ(keptAcrossFrames[i], madeEachFrame[i]) << "value " << i % 16 << " of draw " << i / 16;
}

// Frames that take turns over many camera pairs (views, a view-space variant, mirrors) and meet them
// again each frame, some beside cameras that move every frame: while a frame's pairs fit the method's
// table, the pairs met again keep their keys, so kept products are not made again; past it every draw
// still sees what products made fresh give.
TEST_F(RenderMethodTest, CameraPairsMetAgainEachFrameKeepTheirKeys) {
    struct Case {
        size_t staying;  // cameras that stand still, the second also drawn in view space
        size_t moving;   // cameras that move every frame
    };
    // The size of the method's table of camera keys, taken from the method itself so that the
    // cases stay at its edge if the size changes.
    constexpr size_t kTable = EffectRenderMethod::kCameraKeys;
    // The second case fills the table exactly, as the view-space variant adds one pair, and the
    // third is one pair over. The last has 4 + 1 + 4 = 9 pairs, four of which are new in each
    // frame.
    const Case cases[] = {{4, 0}, {kTable - 1, 0}, {kTable, 0}, {4, 4}};
    constexpr int kFrames = 5;
    for (const Case& with : cases) {
        // The extra one is the second camera, which is met both with and without view space and so
        // counts as two pairs.
        const size_t pairs = with.staying + 1 + with.moving;
        SCOPED_TRACE(::testing::Message() << with.staying << " staying, " << with.moving << " moving");
        std::vector<std::unique_ptr<CameraBase>> cameras;
        for (size_t i = 0; i < with.staying + with.moving; ++i) {
            cameras.push_back(std::make_unique<CameraBase>(DepthRange::ZeroToOne));
            // A different field of view for each camera gives each its own projection, so pairs
            // can't be taken for one another.
            cameras.back()->SetPerspective(50.0f + static_cast<float>(i), 1.3f, 1.0f, 100.0f);
        }
        std::vector<std::unique_ptr<RenderContext>> keptItems;
        for (size_t i = 0; i < 2 * cameras.size(); ++i)
            keptItems.push_back(std::make_unique<RenderContext>());
        // Per frame, each item's snapshot and, for kept items, the key its products name.
        const auto draw = [&](bool kept, std::vector<std::vector<uint64_t>>* keys) {
            std::vector<std::vector<std::vector<float>>> snapshots;
            for (int frame = 0; frame < kFrames; ++frame) {
                for (size_t i = 0; i < cameras.size(); ++i) {
                    // Standing cameras stay at -2. Moving ones go from -2 in frame 0 to -6 in
                    // frame 4, so each frame gives them a pair not met before.
                    const float z = i < with.staying ? -2.0f : -2.0f - static_cast<float>(frame);
                    cameras[i]->SetWorldMatrix(Matrix::MakeTranslation(static_cast<float>(i), 0.5f, z));
                }
                std::vector<std::unique_ptr<RenderContext>> made;
                std::vector<SnapshotGeometryRenderer> renderers(keptItems.size());
                QueueMap walk;
                // Two items per camera, the cameras in turn.
                for (size_t i = 0; i < keptItems.size(); ++i) {
                    RenderContext* item = keptItems[i].get();
                    if (!kept) {
                        made.push_back(std::make_unique<RenderContext>());
                        item = made.back().get();
                    }
                    item->SetMaterial(&material);
                    DrawInputs& inputs = item->GetDrawInputs();
                    inputs.geometryRenderer = &renderers[i];
                    inputs.camera = cameras[i % cameras.size()].get();
                    // With four cameras, items 1 and 5 both use camera 1, but only item 1 is in
                    // view space. That makes the two variants of one camera occur in the same
                    // walk.
                    inputs.viewSpace = i == 1 ? 1 : 0;
                    renderers[i].drawing = technique.get();
                    // Depends on the item and not on the frame. The world stays put, so for kept
                    // items the camera alone decides whether products have to be made again.
                    const Matrix world =
                        Matrix::MakeRotationY(0.1f * static_cast<float>(i)) * Matrix::MakeTranslation(1.0f, 2.0f, 3.0f);
                    item->SetWorldMatrix(world.Data());
                    walk[0x30].push_back(Entry(*item, {0}));
                }
                method.DrawQueues(walk, 0, 0xFF);
                // Read after the walk, since drawing through the queue is what leaves the key in
                // the item's memo.
                if (keys != nullptr) {
                    keys->emplace_back();
                    for (size_t i = 0; i < keptItems.size(); ++i) {
                        // Leaves out the moving cameras, whose pairs change with each frame and
                        // whose keys are thus not expected to last. In the last case items 0 to 3
                        // and 8 to 11 are recorded, eight keys a frame.
                        if (i % cameras.size() < with.staying)
                            keys->back().push_back(keptItems[i]->GetTransformMemo()->cameraKey);
                    }
                }
                for (SnapshotGeometryRenderer& renderer : renderers) {
                    EXPECT_EQ(renderer.snapshots.size(), 1U);
                    snapshots.push_back(renderer.snapshots.at(0));
                }
                for (auto& item : made)
                    item->SetMaterial(nullptr);
            }
            return snapshots;
        };
        const auto madeEachFrame = draw(false, nullptr);
        std::vector<std::vector<uint64_t>> keys;
        const auto keptAcrossFrames = draw(true, &keys);
        ASSERT_EQ(keptAcrossFrames.size(), madeEachFrame.size());
        for (size_t i = 0; i < madeEachFrame.size(); ++i)
            EXPECT_EQ(keptAcrossFrames[i], madeEachFrame[i]) << "draw " << i;
        // Stable keys are demanded only while all pairs fit the table. Past its size the keys may
        // change, and just the equality of the drawn values above has to hold.
        if (pairs <= kTable) {
            for (int frame = 1; frame < kFrames; ++frame)
                EXPECT_EQ(keys[frame], keys[0]) << "frame " << frame;
        }
        for (auto& item : keptItems)
            item->SetMaterial(nullptr);
    }
}

// One item drawn on its own (products made for the draw) and in a queue (products kept with the item),
// over moves, camera changes, a flip, view space and a world without an inverse: both write the same.
TEST_F(RenderMethodTest, DrawAndQueuesWriteTheSameTransformsForTheSameItems) {
    CameraBase near(DepthRange::ZeroToOne);
    near.SetPerspective(60.0f, 1.3f, 1.0f, 100.0f);
    near.SetWorldMatrix(Matrix::MakeTranslation(0.0f, 1.0f, -3.0f));
    CameraBase far(DepthRange::ZeroToOne);
    far.SetOrthographic(20.0f, 20.0f, 1.0f, 11.0f);
    far.SetWorldMatrix(Matrix::MakeTranslation(3.0f, 4.0f, -5.0f));
    struct Step {
        CameraBase* camera;
        float x;
        float scale;  // 0: a world with no inverse
        uint8_t viewSpace;
        bool flipped;
    };
    // The first two steps are alike, so the second can use what the first kept. Later ones change
    // camera, position, view space or flip, and the world without an inverse is drawn twice before
    // a regular one returns.
    const Step steps[] = {
        {&near, 1.0f, 1.0f, 0, false}, {&near, 1.0f, 1.0f, 0, false}, {&far, 1.0f, 1.0f, 0, false},
        {&near, 2.0f, 1.0f, 0, false}, {&near, 2.0f, 1.0f, 1, false}, {&near, 2.0f, 1.0f, 0, true},
        {&near, 2.0f, 0.0f, 0, false}, {&near, 2.0f, 0.0f, 0, false}, {&near, 2.0f, 1.0f, 0, false},
    };
    for (ParamMaterial* with : {&material, &otherMaterial}) {
        // The same item goes through all steps, so products kept by the queue in one step are
        // still on it in the next and would show up if they were used past their time.
        RenderContext& item = Item(*with);
        SnapshotGeometryRenderer renderer;
        renderer.drawing = AsEffectTechnique(with->GetTechnique());
        item.GetDrawInputs().geometryRenderer = &renderer;
        for (size_t i = 0; i < std::size(steps); ++i) {
            const Step& step = steps[i];
            item.GetDrawInputs().camera = step.camera;
            item.GetDrawInputs().viewSpace = step.viewSpace;
            drawHost.worldFlipped = step.flipped;
            const Matrix world = Matrix::MakeScaling(step.scale, 1.0f, 1.0f) * Matrix::MakeRotationY(0.25f * step.x) *
                                 Matrix::MakeTranslation(step.x, 1.0f, 2.0f);
            item.SetWorldMatrix(world.Data());
            renderer.snapshots.clear();
            method.Draw(item);
            ASSERT_FALSE(renderer.snapshots.empty());
            // A copy and not a reference: the queue draw appends to the same vector, which may
            // move its elements. For a technique with two passes this is the snapshot of the last
            // pass, while the queue entry draws pass 0 alone.
            const auto drawn = renderer.snapshots.back();
            QueueMap queues;
            queues[0x30].push_back(Entry(item, {0}));
            method.DrawQueues(queues, 0, 0xFF);
            EXPECT_EQ(renderer.snapshots.back(), drawn) << "step " << i;
        }
        drawHost.worldFlipped = false;
        // The snapshot renderer ends with this round of the loop, but the item stays in the
        // fixture. It is pointed back at the fixture's renderer so that it keeps no dangling
        // pointer.
        item.GetDrawInputs().geometryRenderer = &geometry;
    }
}

TEST_F(RenderMethodTest, PendingInstanceValuesAreDrawnInEveryPass) {
    RenderContext& item = Item(material);
    item.GetDrawInputs().pendingInstances = {11, 12, 13};
    QueueMap queues;
    queues[0x30].push_back(Entry(item, {0, 1}, 9));
    method.DrawQueues(queues, 0, 0xFF);
    // Three pending values times two passes give six draws, each pass going through the whole
    // list. The entry's own parameter 9 isn't used while values are pending.
    EXPECT_EQ(geometry.arguments, (std::vector<uint32_t>{11, 12, 13, 11, 12, 13}));
    // The values are used up by the walk, but only after the last pass, or the second pass would
    // have had nothing to draw. The item's own parameter is still 0, so the entry's 9 isn't left
    // on it.
    EXPECT_TRUE(item.GetDrawInputs().pendingInstances.empty());
    EXPECT_EQ(item.GetParam(), 0U);

    geometry.arguments.clear();
    // The same queue again, now without pending values: each of the two passes falls back to the
    // entry's parameter.
    method.DrawQueues(queues, 0, 0xFF);
    EXPECT_EQ(geometry.arguments, (std::vector<uint32_t>{9, 9}));
}

TEST_F(RenderMethodTest, OnlyQueuesInsideTheRangeAreDrawn) {
    QueueMap queues;
    // The id serves both as the queue's key and as the draw argument, so the recorded arguments
    // tell which queues were drawn and in which order.
    for (const uint32_t id : {0x10, 0x17, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x78, 0x80}) {
        queues[static_cast<uint8_t>(id)].push_back(Entry(Item(material), {0}, id));
    }
    // The upper bound is exclusive: queue 0x78 isn't drawn, while 0x70 is. Below the range 0x17 is
    // left out. The queues come in rising order of their key.
    method.DrawQueues(queues, 0x18, 0x78);
    EXPECT_EQ(geometry.arguments, (std::vector<uint32_t>{0x20, 0x30, 0x40, 0x50, 0x60, 0x70}));
}

TEST_F(RenderMethodTest, ForceFlushCoversQueues69To111) {
    drawHost.forceFlush = true;
    QueueMap queues;
    // The two ids on either side of each edge: 68 and 112 lie just outside the forced range, 69
    // and 111 are its first and last.
    for (const uint32_t id : {68, 69, 111, 112}) {
        queues[static_cast<uint8_t>(id)].push_back(Entry(Item(material), {0}, id));
    }
    method.DrawQueues(queues, 0, 0xFF);
    // One call for each queue, also where the answer is false. A queue after the range thus
    // switches the flush off again, as 112 does here.
    EXPECT_EQ(ArgsOf("SetForceFlush"), (std::vector<std::string>{"false", "true", "true", "false"}));
    drawHost.forceFlush = false;
    device.log->Clear();
    method.DrawQueues(queues, 0, 0xFF);
    // Without the host's wish the calls are still made for each queue, but all of them with false.
    EXPECT_EQ(ArgsOf("SetForceFlush"), (std::vector<std::string>{"false", "false", "false", "false"}));
}

TEST_F(RenderMethodTest, RestoreDefaultStatesResetsEverySampler) {
    // A technique is selected first so that the null found after the restore shows that the
    // restore cleared it.
    method.SetTechnique(technique.get());
    ASSERT_EQ(method.GetTechnique(), technique.get());
    method.RestoreDefaultStates();
    EXPECT_EQ(method.GetTechnique(), nullptr);
    // A set counts samplers and not calls, as each sampler gets several states. The text up to the
    // first comma is taken whole, so indices of two digits stay distinct.
    std::set<std::string> samplers;
    for (const std::string& args : ArgsOf("ApplySamplerState")) {
        samplers.insert(args.substr(0, args.find(',')));
    }
    EXPECT_EQ(samplers.size(), device.GetMaxSamplerCount());
    EXPECT_GT(Count("ApplyRenderState"), 0U);
}

TEST_F(RenderMethodTest, AlphaRefAndGeometryWithStates) {
    method.SetTechnique(technique.get());
    // The reference is passed as the bits of a float, so the parameter reads back as exactly 0.5
    // and not as a converted integer.
    method.SetAlphaRef(std::bit_cast<uint32_t>(0.5f));
    EXPECT_EQ(ParamValues<float>(*technique, "AlphaRef", 1)[0], 0.5f);
    DeviceBackedTexture diffuse(device);
    // A material's reference is a byte scaled by 255: 51 / 255 = 0.2, which replaces the 0.5
    // written above.
    material.alphaRef = 51;
    material.texture1 = &diffuse;
    RenderGeometry geometryRecord;
    device.log->Clear();
    method.DrawGeometryWithStates(geometryRecord, {}, &material, nullptr, 3, nullptr, 0.25f);
    EXPECT_FLOAT_EQ(ParamValues<float>(*technique, "AlphaRef", 1)[0], 0.2f);
    EXPECT_EQ(ParamTexture(*technique, "Diffuse"), diffuse.GetDeviceTexture());
    const std::vector<std::string> states = ArgsOf("ApplyRenderState");
    // The stencil reference 3 arrives at state 13, and the depth bias at state 4 as float bits.
    // The log prints values in decimal, so 0.25f appears as 1048576000. The search ignores
    // position, as other states are set around these two.
    EXPECT_NE(std::find(states.begin(), states.end(), "13, 3"), states.end());
    EXPECT_NE(std::find(states.begin(), states.end(), "4, " + std::to_string(std::bit_cast<uint32_t>(0.25f))),
              states.end());
}

TEST_F(RenderMethodTest, TheDebugMethodDrawsWithTheDebugTechnique) {
    DebugShaderRenderMethod& debug = DebugShaderRenderMethod::Instance();
    DeviceBackedTexture diffuse(device);
    otherMaterial.texture1 = &diffuse;
    const float tint[4] = {2.0f, 2.0f, 2.0f, 2.0f};
    otherMaterial.own.params.push_back(OwnParam("Tint", kParamFloat4, tint, sizeof tint));
    RenderContext& item = Item(otherMaterial);
    item.GetDrawInputs().debugKind = 1;

    // Without a debug technique, the item's own (one pass).
    debug.Draw(item);
    // The single draw comes from the fallback to the item's own technique, which has one pass. The
    // count of two further down can therefore only come from the debug technique.
    EXPECT_EQ(geometry.arguments.size(), 1U);

    drawHost.debugTechnique = technique.get();
    geometry.arguments.clear();
    debug.Draw(item);
    EXPECT_EQ(geometry.arguments.size(), 2U) << "the debug technique's two passes";
    // The item's material belongs to the other technique, yet its Tint is written into the debug
    // technique, the one that draws.
    EXPECT_EQ(ParamValues<float>(*technique, "Tint", 4)[0], 2.0f) << "mode 0 applies the material";

    drawHost.shaderDebugMode = 5;
    debug.Draw(item);
    EXPECT_EQ(ParamTexture(*technique, "Diffuse"), diffuse.GetDeviceTexture()) << "mode 5 shows texture 1";

    QueueMap queues;
    queues[0x30].push_back(Entry(item, {0}));
    geometry.arguments.clear();
    // For this method a queue walk draws nothing, even though the entry lies in the range and the
    // same item was drawn just before through Draw.
    debug.DrawQueues(queues, 0, 0xFF);
    EXPECT_TRUE(geometry.arguments.empty());
}

}  // namespace
}  // namespace zubo::render
