/*
 * Checks how the toolkit's render state descriptions are turned into the device's render states.
 * The value conversions are tried number by number, including numbers past the end of each table,
 * and the block builders are then tried with whole descriptions. Each block is flattened into a
 * map and compared in one piece, so a missing state or an extra one fails just as a wrong value
 * does. The tests share no state and can run in any order.
 */
#include "engine/mirelui/hal_state_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/device/render_states.h"

namespace zubo::mirelui {
namespace {

using namespace zubo::device;

// Asks the block for each state number below kRenderStateCount and keeps those for which Get
// returns true. A state set to 0 therefore differs from one that is not set: the first has an
// entry, the second has none.
std::map<unsigned, uint32_t> Values(const fx::States& block) {
    std::map<unsigned, uint32_t> values;
    for (unsigned state = 0; state < fx::kRenderStateCount; ++state) {
        uint32_t value = 0;
        if (block.Get(state, &value)) {
            values[state] = value;
        }
    }
    return values;
}

// Every toolkit value of each table and one past it, against the device's named values.
TEST(MirelHalStateTables, ValueTables) {
    // The index is the toolkit's number and the element the device value expected for it. The last
    // element, index 8, lies past the table and expects the fallback.
    const std::vector<uint32_t> compare = {kCmpNever,    kCmpLess,   kCmpEqual,  kCmpLEqual, kCmpGreater,
                                           kCmpNotEqual, kCmpGEqual, kCmpAlways, kCmpAlways};
    const std::vector<uint32_t> stencil = {kStencilKeep,     kStencilZero,     kStencilReplace,
                                           kStencilIncr,     kStencilDecr,     kStencilInvert,
                                           kStencilIncrWrap, kStencilDecrWrap, kStencilKeep};
    // The device numbers factors zero, one, source colour and its inverse, destination colour and
    // its inverse, source alpha and its inverse, destination alpha and its inverse, the constant
    // colour and its inverse, the constant alpha and its inverse, source alpha saturate.
    const std::vector<uint32_t> factor = {0, 0, 1, 2, 3, 6, 7, 8, 9, 4, 5, 14, 10, 11, 0};
    // Numbers 0 to 4 pass through unchanged, and 5, past the end, falls back to 0.
    const std::vector<uint32_t> operation = {0, 1, 2, 3, 4, 0};
    // One loop serves both lists and is bounded by compare alone, so stencil must have as many
    // elements.
    for (uint32_t value = 0; value < compare.size(); ++value) {
        EXPECT_EQ(DeviceCompareFunction(value), compare[value]) << value;
        EXPECT_EQ(DeviceStencilOperation(value), stencil[value]) << value;
    }
    // The two numberings differ: toolkit 5 gives device 6, 11 gives 14, and 14, one past the
    // table, gives 0.
    for (uint32_t value = 0; value < factor.size(); ++value) {
        EXPECT_EQ(DeviceBlendFactor(value), factor[value]) << value;
    }
    for (uint32_t value = 0; value < operation.size(); ++value) {
        EXPECT_EQ(DeviceBlendOperation(value), operation[value]) << value;
    }
    // The largest 32-bit value would become -1 if a range check treated it as signed, which a
    // number just past the end does not reveal.
    EXPECT_EQ(DeviceCompareFunction(0xFFFFFFFFu), kCmpAlways);
    EXPECT_EQ(DeviceBlendFactor(0xFFFFFFFFu), 0u);
}

TEST(MirelHalStateTables, DepthAndBlendBlocks) {
    // Testing is on while writing is off, so mixing up the two flags would show. Comparison 3 is
    // less-or-equal, as in the table test.
    mirel2d::hal::DepthStateDesc depth{true, false, 3};
    EXPECT_EQ(Values(*DepthStateBlock(depth)),
              (std::map<unsigned, uint32_t>{{kRsDepthTest, 1}, {kRsDepthFunc, kCmpLEqual}, {kRsDepthWrite, 0}}));
    // The toolkit's non-premultiplied alpha pair.
    mirel2d::hal::BlendStateDesc blend{true, 5, 6, 0};
    // Factors 5 and 6 come out as 6 and 7, and separate alpha blending must be present as 0, not
    // left out.
    EXPECT_EQ(
        Values(*BlendStateBlock(blend)),
        (std::map<unsigned, uint32_t>{
            {kRsBlendEnable, 1}, {kRsSrcBlend, 6}, {kRsDestBlend, 7}, {kRsBlendOp, 0}, {kRsSeparateAlphaBlend, 0}}));
}

// Front and back faces take the same stencil values; the enable flag also switches two-sided
// stencil.
TEST(MirelHalStateTables, StencilBlockSetsBothFaces) {
    // The number 2 appears in two roles: as an operation it means replace, as a comparison equal.
    // The masks differ, so exchanging the read and write masks would fail.
    mirel2d::hal::StencilStateDesc desc{true, 2, 0, 1, 2, 0xF0, 0x0F, 1};
    EXPECT_EQ(Values(*StencilStateBlock(desc)), (std::map<unsigned, uint32_t>{{kRsStencilRef, 1},
                                                                              {kRsStencilReadMask, 0xF0},
                                                                              {kRsStencilWriteMask, 0x0F},
                                                                              {kRsStencilEnable, 1},
                                                                              {kRsStencilPass, kStencilReplace},
                                                                              {kRsStencilFail, kStencilKeep},
                                                                              {kRsStencilDepthFail, kStencilZero},
                                                                              {kRsStencilFunc, kCmpEqual},
                                                                              {kRsBackStencilRef, 1},
                                                                              {kRsBackStencilReadMask, 0xF0},
                                                                              {kRsBackStencilWriteMask, 0x0F},
                                                                              {kRsTwoSidedStencil, 1},
                                                                              {kRsBackStencilPass, kStencilReplace},
                                                                              {kRsBackStencilFail, kStencilKeep},
                                                                              {kRsBackStencilDepthFail, kStencilZero},
                                                                              {kRsBackStencilFunc, kCmpEqual}}));
}

// Cull modes 0 to 2 pass unchanged, others are not applied; the front face is 1 unless clockwise.
TEST(MirelHalStateTables, RasterBlock) {
    struct Case {
        uint32_t cull;
        bool clockwise;
        bool scissor;
        std::map<unsigned, uint32_t> values;
    };
    // For cull mode 3 the expected map has no kRsCullMode entry, so a block that set any cull
    // mode, even 0, would fail.
    const Case cases[] = {
        {0, false, true, {{kRsScissorTest, 1}, {kRsCullMode, 0}, {kRsFrontFace, 1}}},
        {2, true, false, {{kRsScissorTest, 0}, {kRsCullMode, 2}, {kRsFrontFace, 0}}},
        {3, false, false, {{kRsScissorTest, 0}, {kRsFrontFace, 1}}},
    };
    for (const Case& c : cases) {
        // The leading 0 is the same in every case, and no expected map holds a state for it.
        mirel2d::hal::RasterStateDesc desc{0, c.cull, c.clockwise, c.scissor};
        EXPECT_EQ(Values(*RasterStateBlock(desc)), c.values) << c.cull;
    }
}

}  // namespace
}  // namespace zubo::mirelui
