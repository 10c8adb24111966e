/*
 * Checks blocks of render or sampler states, in which a 64-bit mask says which states are present
 * and the values lie in ascending order of state number. The tests follow a block from creation
 * through lookup, change, cloning and assignment to its packed keys and its application to a
 * device. Widths in bits tie these together: they set the offsets, the total, the range of valid
 * values and the place of a value in the key. A stamp identifies the current values and changes
 * when they do.
 */
#include <gtest/gtest.h>

#include <bitset>
#include <random>
#include <string>
#include <vector>

#include "engine/fx/i_applied.h"
#include "engine/fx/states.h"

namespace zubo::fx {
namespace {

// Collects state numbers in the order ForEach visits them, which the key test relies on to lay out
// its bits.
std::vector<unsigned> PresentStates(const States& block) {
    std::vector<unsigned> states;
    block.ForEach([&states](unsigned state, uint32_t) { states.push_back(state); });
    return states;
}

// In the first case the repeated 3 counts once and 70 is dropped, as the mask has 64 bits. State
// 40 is kept but has no width, so the total stays at the 32 bits of state 3. In the second case
// the widths are 1, 4 and 4: the offsets are their running sums 0, 1 and 5, and the total is 9.
TEST(States, CreationFromMasksAndLists) {
    struct Case {
        std::vector<unsigned> indices;
        StatesKind kind;
        uint64_t mask;
        std::vector<unsigned> offsets;
        unsigned totalBits;
    };
    const Case cases[] = {
        {{3, 3, 40, 70}, StatesKind::Render, (uint64_t{1} << 40) | 8, {0, 32}, 32},
        {{21, 23, 24}, StatesKind::Render, 0x1A00000, {0, 1, 5}, 9},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, StatesKind::Sampler, 0x1FF, {0, 2, 4, 6, 38, 40, 42, 44, 48}, 80},
        {{}, StatesKind::Render, 0, {}, 0},
    };
    for (const Case& c : cases) {
        auto block = States::Create(c.indices, c.kind, 7);
        EXPECT_EQ(block->GetMask(), c.mask);
        EXPECT_EQ(block->GetKind(), c.kind);
        EXPECT_EQ(block->GetOwner(), 7u);
        EXPECT_EQ(block->GetCount(), c.offsets.size());
        EXPECT_EQ(std::vector<unsigned>(block->GetOffsets().begin(), block->GetOffsets().end()), c.offsets);
        EXPECT_EQ(block->GetTotalBits(), c.totalBits);
        for (uint32_t value : block->GetValues()) {
            EXPECT_EQ(value, 0u);
        }
        // The size is a fixed 32 bytes plus 5 for each present state, so the block with two states
        // takes 42 and the empty one 32. A null block takes 0.
        EXPECT_EQ(States::GetSerializedSize(block.get()), 32 + 5 * c.offsets.size());
    }
    EXPECT_EQ(States::GetSerializedSize(nullptr), 0u);

    // The full render mask covers 35 states, which together take 208 bits, far more than a 64-bit
    // key can hold.
    auto full = States::Create(StatesKind::Render, kFullRenderMaskLow, kFullRenderMaskHigh, 0);
    EXPECT_EQ(full->GetCount(), 35u);
    EXPECT_EQ(full->GetTotalBits(), 208u);
}

TEST(States, FindGetAndSet) {
    const unsigned indices[] = {3, 17, 40};
    auto block = States::Create(indices, StatesKind::Render, 0);
    // Find gives a flag and an index into the values. For an absent state the index is the number
    // of present states below it: 20 gives 2, because 3 and 17 come before it.
    EXPECT_EQ(block->Find(40), std::make_pair(true, 2u));
    EXPECT_EQ(block->Find(17), std::make_pair(true, 1u));
    EXPECT_EQ(block->Find(20), std::make_pair(false, 2u));
    EXPECT_FALSE(block->Find(64).first);

    EXPECT_TRUE(block->Set(40, 0x12345678));
    // Set changes states the block already has. For an absent one it returns false and adds
    // nothing, so the count stays at 3.
    EXPECT_FALSE(block->Set(4, 9));
    EXPECT_EQ(block->GetCount(), 3u);
    uint32_t value = 0;
    EXPECT_TRUE(block->Get(40, &value));
    EXPECT_EQ(value, 0x12345678u);
    // A failed Get leaves the output alone, so the earlier value is still there.
    EXPECT_FALSE(block->Get(4, &value));
    EXPECT_EQ(value, 0x12345678u);
    EXPECT_EQ(std::vector<uint32_t>(block->GetValues().begin(), block->GetValues().end()),
              (std::vector<uint32_t>{0, 0, 0x12345678}));
}

TEST(States, CreateWithValuesAndClone) {
    const uint32_t values[] = {1, 2, 3, 4};
    // The mask picks states 0, 1 and 3. Values are handed out in that order, so the fourth one
    // given has no state and is ignored.
    auto block = States::CreateWithValues(StatesKind::Sampler, 0b1011, 0, 0, values, 4);
    EXPECT_EQ(std::vector<uint32_t>(block->GetValues().begin(), block->GetValues().end()),
              (std::vector<uint32_t>{1, 2, 3}));
    auto copy = block->Clone();
    // A stamp names the values: a copy keeps it, a change of a value (not a set to the same) takes a new one.
    EXPECT_EQ(copy->GetStamp(), block->GetStamp());
    const uint64_t before = block->GetStamp();
    block->Set(0, 1);
    EXPECT_EQ(block->GetStamp(), before);
    block->Set(0, 9);
    EXPECT_NE(block->GetStamp(), before);
    EXPECT_NE(block->GetStamp(), copy->GetStamp());
    // The clone has its own values: setting state 0 of the original to 9 leaves the copy at 1.
    EXPECT_EQ(copy->GetValues()[0], 1u);
    EXPECT_EQ(copy->GetMask(), block->GetMask());
    EXPECT_EQ(copy->GetKind(), StatesKind::Sampler);
}

// Assign copies values for states present in both blocks and leaves the destination's mask as it
// is. Its result says whether a value changed. Here state 1 alone is shared, so 5, 6, 7 becomes 5,
// 10, 7; states 2 and 4 of the source are not added.
TEST(States, AssignCopiesSharedStatesOfTheSameKind) {
    const uint32_t sourceValues[] = {10, 20, 30};
    auto source = States::CreateWithValues(StatesKind::Render, 0b10110, 0, 0, sourceValues, 3);  // 1, 2, 4
    const uint32_t destinationValues[] = {5, 6, 7};
    auto destination = States::CreateWithValues(StatesKind::Render, 0b01011, 0, 0, destinationValues, 3);  // 0, 1, 3

    EXPECT_NE(source->GetStamp(), destination->GetStamp());
    const uint64_t before = destination->GetStamp();
    EXPECT_TRUE(States::Assign(*destination, *source));
    EXPECT_EQ(std::vector<uint32_t>(destination->GetValues().begin(), destination->GetValues().end()),
              (std::vector<uint32_t>{5, 10, 7}));
    const uint64_t assigned = destination->GetStamp();
    EXPECT_NE(assigned, before);
    // A second assignment finds equal values, so it reports no change and keeps the stamp.
    EXPECT_FALSE(States::Assign(*destination, *source));
    EXPECT_EQ(destination->GetStamp(), assigned) << "nothing changed";

    // The mask equals the destination's, so the differing kind is the one reason to refuse. Had
    // the values been copied, the first would now be 10.
    auto sampler = States::CreateWithValues(StatesKind::Sampler, 0b01011, 0, 0, sourceValues, 3);
    EXPECT_FALSE(States::Assign(*destination, *sampler));
    EXPECT_EQ(destination->GetValues()[0], 5u);

    // With equal masks the whole set of values is taken over.
    auto equalMask = States::CreateWithValues(StatesKind::Render, 0b01011, 0, 0, sourceValues, 3);
    EXPECT_TRUE(States::Assign(*destination, *equalMask));
    EXPECT_EQ(std::vector<uint32_t>(destination->GetValues().begin(), destination->GetValues().end()),
              (std::vector<uint32_t>{10, 20, 30}));
}

// Pairs of cases sit on either side of a width limit: render state 5 has 8 bits, so it takes 255
// but not 256, and sampler state 7 has 4 bits, so it takes 15 but not 16. Numbers past the last
// state, 35 for render and 9 for sampler, are invalid even with the value 0.
TEST(States, ValueValidation) {
    struct Case {
        bool render;
        unsigned state;
        uint32_t value;
        bool valid;
    };
    const Case cases[] = {
        {true, 1, 7, true},   {true, 1, 8, false},  {true, 22, 0xFFFFFFFF, true}, {true, 35, 0, false},
        {true, 0, 1, true},   {true, 0, 2, false},  {true, 5, 255, true},         {true, 5, 256, false},
        {true, 32, 3, true},  {true, 32, 4, false}, {true, 4, 0xBF800000, true},  {false, 0, 3, true},
        {false, 0, 4, false}, {false, 7, 15, true}, {false, 7, 16, false},        {false, 8, 0xFFFFFFFF, true},
        {false, 9, 0, false},
    };
    for (const Case& c : cases) {
        const bool valid =
            c.render ? States::IsValidRenderValue(c.state, c.value) : States::IsValidSamplerValue(c.state, c.value);
        EXPECT_EQ(valid, c.valid) << (c.render ? "render " : "sampler ") << c.state << " = " << c.value;
    }
}

// Values are shifted to their offsets and combined: 1, 6 << 1 and 7 << 5 give 1 + 12 + 224 = 0xED.
// The 32-bit key is the upper half XOR the lower half, as in 0x156 ^ 0x7F000001 = 0x7F000157, and
// the 8-bit key is the low byte of that, 0x57.
TEST(States, PackedKeys) {
    struct Case {
        std::vector<unsigned> indices;
        std::vector<uint32_t> values;
        uint64_t hash;
        uint32_t hash32;
        uint8_t hash8;
    };
    const Case cases[] = {
        // 21 at bit 0, 23 at bit 1, 24 at bit 5.
        {{21, 23, 24}, {1, 6, 7}, 0xED, 0xED, 0xED},
        // A float state spans bits 1 to 32; state 5 starts at bit 33.
        {{0, 3, 5}, {1, 0x3F800000, 0xAB}, 0x1567F000001, 0x7F000157, 0x57},
        // States 0 to 4 fill 69 bits: state 4 keeps only its low 27 bits in the 64-bit key, state 5 none.
        {{0, 1, 2, 3, 4, 5}, {1, 0, 0, 0, 0xFFFFFFFF, 0xFF}, 0xFFFFFFE000000001, 0xFFFFFFE1, 0xE1},
    };
    for (const Case& c : cases) {
        auto block = States::Create(c.indices, StatesKind::Render, 0);
        for (size_t i = 0; i < c.indices.size(); ++i) {
            block->Set(c.indices[i], c.values[i]);
        }
        EXPECT_EQ(block->Hash(), c.hash) << std::hex << block->Hash();
        // HashValues takes the values from outside the block, in the same ascending order of
        // states, and must give the same key as the stored ones.
        EXPECT_EQ(block->HashValues(c.values.data()), c.hash);
        EXPECT_EQ(block->Hash32(), c.hash32) << std::hex << block->Hash32();
        EXPECT_EQ(block->Hash8(), c.hash8);
    }
}

// With valid values the 64-bit key is the first 64 bits of the values laid end to end at their widths.
TEST(States, KeyIsTheFirst64BitsOfTheConcatenatedValues) {
    std::mt19937 random(18);
    for (int round = 0; round < 200; ++round) {
        // Keeps the low 35 bits, one for each render state, so the mask names no state without a
        // width.
        const uint64_t mask = (uint64_t{random()} << 32 | random()) & 0x7FFFFFFFFull;
        auto block =
            States::Create(StatesKind::Render, static_cast<uint32_t>(mask), static_cast<uint32_t>(mask >> 32), 0);
        // Wide enough for the 208 bits of a block with the full mask.
        std::bitset<256> bits;
        unsigned position = 0;
        for (unsigned state : PresentStates(*block)) {
            const unsigned width = States::RenderStateBits(state);
            // A width of 32 needs its own branch, because shifting a 32-bit 1 by 32 is undefined.
            const uint32_t value = width == 32 ? random() : random() % (1u << width);
            ASSERT_TRUE(States::IsValidRenderValue(state, value));
            block->Set(state, value);
            for (unsigned bit = 0; bit < width; ++bit) {
                bits[position++] = (value >> bit & 1) != 0;
            }
        }
        EXPECT_EQ(position, block->GetTotalBits());
        // The bits above 63 are cleared first, since to_ullong throws if a set bit does not fit in
        // 64 bits.
        EXPECT_EQ(block->Hash(), (bits & std::bitset<256>(~uint64_t{0})).to_ullong());
    }
}

// Records the render and sampler calls as text, so a test can compare their order and arguments at
// once. The remaining overrides are there to satisfy the interface and do nothing or return null.
class AppliedLog final : public IApplied {
public:
    void ApplyRenderState(unsigned state, unsigned value) override {
        calls.push_back("render " + std::to_string(state) + "=" + std::to_string(value));
    }
    void ApplySamplerState(unsigned sampler, unsigned state, unsigned value) override {
        calls.push_back("sampler" + std::to_string(sampler) + " " + std::to_string(state) + "=" +
                        std::to_string(value));
    }
    void ApplySamplerStateBlock(unsigned, const States*) override {}
    States* GetDefaultSamplerStates() override { return nullptr; }
    std::shared_ptr<IPipeline> CreatePipeline(const char*, unsigned, const AttributeList&) override { return nullptr; }
    std::shared_ptr<IPipeline> CreatePipelineFromSource(std::shared_ptr<ShaderSource>, std::shared_ptr<ShaderSource>,
                                                        const AttributeList&) override {
        return nullptr;
    }
    void ApplyPipeline(std::shared_ptr<IPipeline>) override {}

    std::vector<std::string> calls;
};

TEST(States, ApplicationWalksPresentStatesInOrder) {
    const uint32_t values[] = {1, 2, 3, 4};
    // The low mask holds states 0 and 31, and bit 2 of the high mask is state 32 + 2 = 34. With
    // three states present, the fourth value is not used.
    auto render = States::CreateWithValues(StatesKind::Render, 0x80000001, 0x4, 0, values, 4);
    AppliedLog device;
    render->ApplyRenderStates(device);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"render 0=1", "render 31=2", "render 34=3"}));

    device.calls.clear();
    auto sampler = States::CreateWithValues(StatesKind::Sampler, 0b100100000, 0, 0, values, 2);
    // The sampler number 3 is passed on unchanged with each call, while the states 5 and 8 come
    // from the mask.
    States::ApplySamplerStates(3, *sampler, device);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"sampler3 5=1", "sampler3 8=2"}));
}

}  // namespace
}  // namespace zubo::fx
