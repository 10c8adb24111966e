/*
 * Checks the cache that turns state descriptions into shared, immutable-by-convention blocks.
 * Descriptions, presets and slot defaults meet in one store, so equal contents give the same
 * pointer whichever call asked first. Because of that sharing, the tests compare pointers for
 * identity and use the Value helper to read single states. The last test covers a separate integer
 * hash.
 */
#include "engine/render/render_state_cache.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/device/render_states.h"
#include "engine/fx/states.h"
#include "engine/render/hash_to_byte.h"

namespace zubo::render {
namespace {

using namespace device;

// Reads one state and fails the test if the block lacks it. The failure does not stop the test,
// and the 0xDEAD returned then matches none of the expected values, so the caller's comparison
// fails too.
uint32_t Value(const StatesPtr& block, unsigned state) {
    uint32_t value = 0xDEAD;
    EXPECT_TRUE(block->Get(state, &value)) << state;
    return value;
}

TEST(RenderStateCache, EqualDescriptionsShareOneBlock) {
    RenderStateCache& cache = RenderStateCache::Instance();
    // The final 15 is the colour write mask. It equals the Additive preset that writes alpha; the
    // preset without alpha has mask 7 and must be a different block.
    const BlendDesc additive = {1, 0, 6, 1, 0, 0, 6, 7, 0, 15};
    EXPECT_EQ(cache.GetBlendStates(additive), cache.GetBlendStates(additive));
    EXPECT_EQ(cache.GetBlendStates(additive), cache.GetBlendPreset(BlendPreset::Additive, true));
    EXPECT_NE(cache.GetBlendStates(additive), cache.GetBlendPreset(BlendPreset::Additive, false));
    EXPECT_EQ(cache.GetDepthStates({1, 0, 1}), cache.GetDefault(kDepthSlot));
    EXPECT_EQ(cache.GetSamplerStates({1, 1, 1, 0, 1, 1, 0, 0}), cache.GetDefaultSampler());
}

TEST(RenderStateCache, DefaultsHoldTheFamilyValues) {
    RenderStateCache& cache = RenderStateCache::Instance();
    struct Case {
        uint32_t slot;
        std::vector<std::pair<unsigned, uint32_t>> values;
    };
    const Case cases[] = {
        {kRasterSlot, {{kRsScissorTest, 0}, {kRsCullMode, 2}, {kRsFrontFace, 0}, {kRsFillMode, 0}}},
        {kDepthSlot, {{kRsDepthTest, 1}, {kRsDepthFunc, 0}, {kRsDepthWrite, 1}}},
        {kStencilSlot,
         {{kRsStencilReadMask, 255},
          {kRsStencilWriteMask, 255},
          {kRsStencilEnable, 0},
          {kRsStencilFunc, 6},
          {kRsBackStencilReadMask, 255},
          {kRsBackStencilFunc, 6}}},
        {kBlendSlot, {{kRsBlendEnable, 0}, {kRsSrcBlend, 6}, {kRsDestBlend, 7}, {kRsColorWriteMask, 15}}},
    };
    for (const Case& c : cases) {
        for (const auto& [state, value] : c.values) {
            EXPECT_EQ(Value(cache.GetDefault(c.slot), state), value) << c.slot << " " << state;
        }
    }
    // The table samples six stencil states, while the block holds fourteen: seven values for each
    // face.
    EXPECT_EQ(cache.GetDefault(kStencilSlot)->GetCount(), 14u);
    EXPECT_EQ(Value(cache.GetDefaultSampler(), kSsMinFilter), 1u);
    EXPECT_EQ(Value(cache.GetDefaultSampler(), kSsAddressW), 0u);
}

TEST(RenderStateCache, PredefinedBlocks) {
    RenderStateCache& cache = RenderStateCache::Instance();
    struct BlendCase {
        BlendPreset preset;
        uint32_t on, source, destination;
    };
    const BlendCase blends[] = {{BlendPreset::Opaque, 0, 6, 7},
                                {BlendPreset::Alpha, 1, 6, 7},
                                {BlendPreset::Additive, 1, 6, 1},
                                {BlendPreset::Multiply, 1, 4, 0},
                                {BlendPreset::ColorBlend, 1, 2, 3}};
    for (const BlendCase& c : blends) {
        for (bool writeAlpha : {false, true}) {
            const StatesPtr& block = cache.GetBlendPreset(c.preset, writeAlpha);
            EXPECT_EQ(Value(block, kRsBlendEnable), c.on);
            EXPECT_EQ(Value(block, kRsSrcBlend), c.source);
            EXPECT_EQ(Value(block, kRsDestBlend), c.destination);
            // The alpha factors stay 6 and 7 in all five presets, even where the colour factors
            // differ, as in Multiply with 4 and 0.
            EXPECT_EQ(Value(block, kRsSrcBlendAlpha), 6u);
            EXPECT_EQ(Value(block, kRsDestBlendAlpha), 7u);
            // Bit 8 of the mask is alpha: 7 writes the three colour channels and 15 adds alpha.
            EXPECT_EQ(Value(block, kRsColorWriteMask), writeAlpha ? 15u : 7u);
        }
    }
    EXPECT_EQ(Value(cache.GetDepthPreset(DepthPreset::TestOnly), kRsDepthWrite), 0u);
    EXPECT_EQ(Value(cache.GetDepthPreset(DepthPreset::None), kRsDepthTest), 0u);
    // Presets 0 and 2 resolve to the default raster block itself, while 1 sets cull mode 0 and 3
    // turns the scissor test on.
    EXPECT_EQ(cache.GetRasterPreset(0), cache.GetDefault(kRasterSlot));
    EXPECT_EQ(cache.GetRasterPreset(2), cache.GetDefault(kRasterSlot));
    EXPECT_EQ(Value(cache.GetRasterPreset(1), kRsCullMode), 0u);
    EXPECT_EQ(Value(cache.GetRasterPreset(3), kRsScissorTest), 1u);
}

TEST(RenderStateCache, StencilBlocksThatPackAlikeStayApart) {
    // Fourteen stencil values do not fit one 64-bit packed key; blocks differing only in the
    // back-face values must still be told apart.
    RenderStateCache& cache = RenderStateCache::Instance();
    StencilDesc front = {255, 255, 1, 2, 0, 0, 4, 255, 255, 0, 0, 0, 0, 6};
    StencilDesc back = front;
    // The descriptions now differ in just the last two of fourteen values, so equality has to be
    // decided on the whole description and not on a packed key alone.
    back[13] = 4;
    back[12] = 3;
    const StatesPtr a = cache.GetStencilStates(front);
    const StatesPtr b = cache.GetStencilStates(back);
    EXPECT_NE(a, b);
    EXPECT_EQ(Value(b, kRsBackStencilFunc), 4u);
    // Asking again must find the second block and not the first, which a lookup that stopped at
    // the first match of a shared key would return.
    EXPECT_EQ(cache.GetStencilStates(back), b);
}

TEST(HashToByte, FoldsTheIntegerHash) {
    // Expected bytes from the same steps written out in Python's unbounded integers, masked to 32 bits.
    struct Case {
        uint32_t value;
        uint8_t expected;
    };
    // The inputs include both ends of the 32-bit range; zero folds to zero, while its neighbour 1
    // already gives 0xC3.
    for (const Case& c : {Case{0, 0x00}, Case{1, 0xC3}, Case{0xFFFFFFFF, 0x6F}, Case{0x12345678, 0x34}}) {
        EXPECT_EQ(HashToByte(c.value), c.expected) << c.value;
    }
}

}  // namespace
}  // namespace zubo::render
