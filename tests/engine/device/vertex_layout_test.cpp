/*
 * Checks how vertex elements are packed into words, gathered into declarations, laid out over
 * streams and turned into device formats and buffer slots. A declaration hashes its element words
 * in order; a layout adds offsets, strides and per-stream instancing and has a hash of its own.
 * Both hashes are rebuilt here byte by byte and compared with the murmurhash library, which fixes
 * the exact input of the hash as well as its result. The last tests bind buffers to slots and
 * check vertex counts and reference counts.
 */
#include <gtest/gtest.h>

#include <murmurhash.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

#include "engine/device/buffer_slots.h"
#include "engine/device/device_buffers.h"
#include "engine/device/device_vertex_format.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "tests/support/recording_device/recording_resources.h"

namespace zubo::device {
namespace {

// The seed is part of the expected hashes, so it has to equal the one the engine uses.
constexpr uint32_t kSeed = 0x9747B28C;

uint32_t ReferenceHash(const std::vector<uint8_t>& bytes) {
    uint32_t hash = 0;
    lmmh_x86_32(bytes.data(), static_cast<unsigned>(bytes.size()), kSeed, &hash);
    return hash;
}

// Appends the lowest byte first whatever the host's byte order is: 0x0102 becomes 02 01 00 00.
void PutWord(std::vector<uint8_t>& bytes, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(word >> shift));
    }
}

TEST(VertexElement, WordsAndSizes) {
    struct Case {
        uint32_t usage, type, count, stream;
        bool normalized, packed;
        uint32_t word;
        uint32_t size;
    };
    // The usage starts at bit 0, the type at bit 5, the count at bit 9, two flags sit at bits 12
    // and 13, and the stream starts at bit 14. Three shorts for a normal give 2 + 32 + 1536 = 1570
    // and take 6 bytes. In the clamped row a count of 9 is stored as 4 and stream 12 as 7. The
    // unknown type 9 is kept in the word but has size 0.
    const Case cases[] = {
        {kUsagePosition, kComponentFloat, 3, 0, false, false, 3u << 9, 12},
        {kUsageColor0, kComponentUByte, 4, 1, true, true, 3 | 4u << 5 | 4u << 9 | 1u << 12 | 1u << 13 | 1u << 14, 4},
        {kUsageNormal, kComponentShort, 3, 0, false, false, 2 | 1u << 5 | 3u << 9, 6},
        {kUsageTexCoord0 + 7, kComponentHalf, 2, 7, false, false, 15 | 6u << 5 | 2u << 9 | 7u << 14, 4},
        {kUsagePosition2, kComponentPacked32, 1, 2, false, false, 18 | 5u << 5 | 1u << 9 | 2u << 14, 4},
        // Larger counts and streams are stored as the largest.
        {kUsageTangent, kComponentByte, 9, 12, false, false, 16 | 3u << 5 | 4u << 9 | 7u << 14, 4},
        {kUsageFog, 9, 2, 0, false, false, 6 | 9u << 5 | 2u << 9, 0},
    };
    for (const Case& c : cases) {
        const VertexElement element = VertexElement::Encode(c.usage, c.type, c.count, c.stream, c.normalized, c.packed);
        EXPECT_EQ(element.word, c.word) << c.usage;
        EXPECT_EQ(element.ByteSize(), c.size) << c.usage;
    }
}

TEST(VertexDeclaration, EachUsageOnce) {
    VertexDeclaration declaration;
    EXPECT_TRUE(declaration.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false));
    const uint32_t hash = declaration.GetHash();
    // The usage alone is the key: a different count and stream do not make this a new element.
    EXPECT_FALSE(declaration.AddElement(kUsagePosition, kComponentFloat, 2, 1, false, false));
    // The usage count is the first value out of range. A refused element must leave count, mask
    // and hash as they were, which the checks below confirm.
    EXPECT_FALSE(declaration.AddElement(kVertexUsageCount, kComponentFloat, 2, 1, false, false));
    EXPECT_EQ(declaration.GetElementCount(), 1u);
    EXPECT_EQ(declaration.GetHash(), hash);
    EXPECT_EQ(declaration.GetUsageMask(), 1u);
}

TEST(VertexDeclaration, OrderMattersToEqualityAndHash) {
    VertexDeclaration a, b, c;
    a.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);
    a.AddElement(kUsageNormal, kComponentFloat, 3, 0, false, false);
    b.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);
    b.AddElement(kUsageNormal, kComponentFloat, 3, 0, false, false);
    // The same two elements in the opposite order. The order decides the offsets within a stream,
    // so the two declarations must not be taken for one another.
    c.AddElement(kUsageNormal, kComponentFloat, 3, 0, false, false);
    c.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetHash(), b.GetHash());
    EXPECT_FALSE(a == c);
    EXPECT_NE(a.GetHash(), c.GetHash());
    VertexDeclaration copy(a);
    EXPECT_TRUE(copy == a);
    EXPECT_EQ(copy.GetHash(), a.GetHash());
}

// A random declaration: a shuffled subset of the usages with random shapes and streams.
VertexDeclaration RandomDeclaration(std::mt19937& random) {
    std::vector<uint32_t> usages(kVertexUsageCount);
    std::iota(usages.begin(), usages.end(), 0);
    std::shuffle(usages.begin(), usages.end(), random);
    // At least one usage remains, so the callers may read element 0. The usages are distinct, so
    // no AddElement below is refused as a duplicate.
    usages.resize(1 + random() % kVertexUsageCount);
    VertexDeclaration declaration;
    for (uint32_t usage : usages) {
        // C++ leaves the order in which these arguments are evaluated open, so the same seed can
        // give other declarations with another compiler. A failing round number is therefore
        // useful with the same build only.
        declaration.AddElement(usage, random() % 7, 1 + random() % 4, random() % 8, random() % 2, random() % 2);
    }
    return declaration;
}

TEST(VertexDeclaration, HashesMatchLibmurmurhashOnRandomDeclarations) {
    // A fixed seed makes a failure repeatable.
    std::mt19937 random(1014);
    for (int round = 0; round < 300; ++round) {
        const VertexDeclaration declaration = RandomDeclaration(random);
        std::vector<uint8_t> words;
        for (unsigned i = 0; i < declaration.GetElementCount(); ++i) {
            PutWord(words, declaration.GetElement(i).word);
        }
        ASSERT_EQ(declaration.GetHash(), ReferenceHash(words));

        // Offsets, the declaration's hash, then the flag of every stream in use.
        VertexLayout layout(declaration);
        if (random() % 2 != 0) {
            // Element 0 names a stream that is surely in use, so the flag set here ends up in the
            // hashed bytes.
            layout.SetInstanced(declaration.GetElement(0).Stream(), true);
        }
        std::array<uint32_t, kVertexStreamCount> strides{};
        std::vector<uint8_t> buffer;
        for (unsigned i = 0; i < declaration.GetElementCount(); ++i) {
            const VertexElement element = declaration.GetElement(i);
            // The offset is the stream's size so far, so it has to be written before the element
            // is added to it.
            PutWord(buffer, strides[element.Stream()]);
            // Elements are padded to four bytes: 6 becomes (6 + 3) / 4 * 4 = 8, and 1 becomes 4.
            strides[element.Stream()] += (element.ByteSize() + 3) / 4 * 4;
        }
        PutWord(buffer, declaration.GetHash());
        for (unsigned s = 0; s < kVertexStreamCount; ++s) {
            // A stride of zero stands for an unused stream. This holds as long as the random types
            // have a size above zero; an element of size 0 would make its stream look unused.
            if (strides[s] != 0) {
                buffer.push_back(layout.GetStream(s).instanced ? 1 : 0);
            }
        }
        // Flags for eight streams and the 4-byte hash take 12 bytes, which leaves 80 for twenty
        // offsets.
        ASSERT_LE(buffer.size(), 92u);
        ASSERT_EQ(layout.GetHash(), ReferenceHash(buffer));
    }
}

TEST(VertexLayout, OffsetsStridesAndStreams) {
    VertexDeclaration declaration;
    declaration.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);    // 12 bytes
    declaration.AddElement(kUsageNormal, kComponentShort, 3, 0, true, false);       // 6 bytes, 8 in the stream
    declaration.AddElement(kUsageColor0, kComponentUByte, 4, 2, true, true);        // 4 bytes
    declaration.AddElement(kUsageTexCoord0, kComponentFloat, 2, 0, false, false);   // 8 bytes
    declaration.AddElement(kUsageBlendWeight, kComponentByte, 1, 2, false, false);  // 1 byte, 4 in the stream
    VertexLayout layout(declaration);

    // Counts the streams in use, 0 and 2, and not the highest index. The vertex size is the sum of
    // their strides, 28 + 8.
    EXPECT_EQ(layout.GetStreamCount(), 2);
    EXPECT_EQ(layout.GetVertexSize(), 36);
    // Each stream counts from zero on its own. In stream 0 the normal starts at 12 and the texture
    // coordinate at 12 + 8 = 20; in stream 2 the colour starts at 0 and the blend weight at 4.
    const uint32_t offsets[] = {0, 12, 0, 20, 4};
    const uint32_t streams[] = {0, 0, 2, 0, 2};
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_EQ(layout.GetElementOffset(i), offsets[i]) << i;
        EXPECT_EQ(layout.GetStreamIndex(i), streams[i]) << i;
    }
    // An index past the last element gives 0xFFFF instead of a stream.
    EXPECT_EQ(layout.GetStreamIndex(5), 0xFFFFu);
    EXPECT_EQ(layout.GetStream(0).stride, 28u);
    EXPECT_EQ(layout.GetStream(1).stride, 0u);
    EXPECT_EQ(layout.GetStream(2).stride, 8u);
    EXPECT_EQ(layout.GetStream(0).elementIndices, (std::vector<uint32_t>{0, 1, 3}));
    EXPECT_EQ(layout.GetStream(2).elementIndices, (std::vector<uint32_t>{2, 4}));

    const DeviceVertexFormat format(layout);
    EXPECT_EQ(format.GetStreamMask(), 0b101u);
    EXPECT_EQ(format.GetInstanceMask(), 0u);
    EXPECT_EQ(format.GetStride(2), 8u);
    // The format is looked up by usage, not by position in the declaration. A usage that was not
    // declared has a count of 0, as the tangent shows below.
    const DeviceVertexFormat::Element& normal = format.GetElement(kUsageNormal);
    EXPECT_EQ(normal.count, 3);
    EXPECT_EQ(normal.normalized, 1);
    EXPECT_EQ(normal.componentType, kComponentShort);
    EXPECT_EQ(normal.stream, 0);
    EXPECT_EQ(normal.offset, 12u);
    EXPECT_EQ(format.GetElement(kUsageBlendWeight).stream, 2);
    EXPECT_EQ(format.GetElement(kUsageBlendWeight).offset, 4u);
    EXPECT_EQ(format.GetElement(kUsageTangent).count, 0);
}

TEST(VertexLayout, InstancedVariantsDiffer) {
    VertexDeclaration declaration;
    declaration.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);
    declaration.AddElement(kUsageTexCoord0 + 4, kComponentFloat, 4, 1, false, false);
    VertexLayout layout(declaration);
    const uint32_t plain = layout.GetHash();
    layout.SetInstanced(1, true);
    EXPECT_NE(layout.GetHash(), plain);
    EXPECT_EQ(DeviceVertexFormat(layout).GetInstanceMask(), 0b10u);
    layout.SetInstanced(1, false);
    // Clearing the flag brings back the first hash, so the hash depends on the present state and
    // not on how it was reached.
    EXPECT_EQ(layout.GetHash(), plain);
}

TEST(VertexLayout, PredefinedLayouts) {
    struct Case {
        PredefinedLayout which;
        uint32_t usageMask;
        uint16_t vertexSize;
        std::vector<uint32_t> offsets;
    };
    // The mask has one bit for each usage: 0x10D is position, normal, colour and texture
    // coordinate at bits 0, 2, 3 and 8. Their sizes of 12, 12, 4 and 8 bytes add up to 36.
    const Case cases[] = {
        {PredefinedLayout::Position, 0b1, 12, {0}},
        {PredefinedLayout::PositionColor, 0b1001, 16, {0, 12}},
        {PredefinedLayout::PositionTexture, 0x101, 20, {0, 12}},
        {PredefinedLayout::PositionColorTexture, 0x109, 24, {0, 12, 16}},
        {PredefinedLayout::PositionNormalColorTexture, 0x10D, 36, {0, 12, 24, 28}},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<const VertexLayout> layout = GetPredefinedLayout(c.which);
        // Compares pointers: a repeated request must return the same shared layout, not an equal
        // one.
        EXPECT_EQ(layout, GetPredefinedLayout(c.which));
        EXPECT_EQ(layout->GetDeclaration().GetUsageMask(), c.usageMask);
        EXPECT_EQ(layout->GetVertexSize(), c.vertexSize);
        EXPECT_EQ(layout->GetStreamCount(), 1);
        for (unsigned i = 0; i < c.offsets.size(); ++i) {
            EXPECT_EQ(layout->GetElementOffset(i), c.offsets[i]);
            EXPECT_TRUE(layout->GetDeclaration().GetElement(i).PackedColor());
        }
        const uint32_t colorMask = 1u << kUsageColor0;
        if ((c.usageMask & colorMask) != 0) {
            // The colour follows the position and, if there is one, the normal. Mask 0x109 has no
            // normal and gives index 1; 0x10D has one and gives index 2.
            const VertexElement color = layout->GetDeclaration().GetElement(1 + ((c.usageMask >> kUsageNormal) & 1));
            EXPECT_EQ(color.Usage(), kUsageColor0);
            EXPECT_EQ(color.ComponentType(), kComponentUByte);
            EXPECT_TRUE(color.Normalized());
        }
    }
}

TEST(BufferSlots, VertexCounts) {
    VertexDeclaration declaration;
    declaration.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);
    declaration.AddElement(kUsageColor0, kComponentUByte, 4, 3, true, true);
    // The braces matter: with parentheses C++ would read this line as a function declaration.
    BufferSlots slots{VertexLayout(declaration)};
    EXPECT_EQ(slots.GetVertexSize(), 16u);
    EXPECT_EQ(slots.GetUsedStreamCount(), 2u);
    EXPECT_TRUE(slots.IsUsed(0));
    EXPECT_FALSE(slots.IsUsed(1));
    EXPECT_TRUE(slots.IsUsed(3));
    EXPECT_EQ(slots.GetSlot(0).stride, 12u);
    EXPECT_EQ(slots.GetSlot(3).stride, 4u);
    EXPECT_EQ(slots.GetVertexCount(0, 100), 0u);  // no buffer bound

    auto log = std::make_shared<testing::CallLog>();
    RefPtr<DeviceVertexBuffer> buffer(new testing::RecordingVertexBuffer(log, "VertexBuffer", 100, 0));
    struct Case {
        uint32_t offset;
        uint32_t stride;
        uint32_t size;
        uint32_t count;
    };
    // A size of 0 means the buffer's own 100 bytes, so offset 4 and stride 12 give 96 / 12 = 8
    // whole vertices. 40 bytes from offset 4 leave 36, which makes 3. An offset of 50 in 40 bytes
    // has to give 0 and must not wrap around in unsigned arithmetic, and a stride of 0 must not
    // reach the division.
    const Case cases[] = {
        {4, 12, 0, 8},    // the buffer's own size
        {4, 12, 100, 8},  //
        {0, 12, 36, 3},   //
        {4, 12, 40, 3},   //
        {40, 12, 40, 0},  // size not beyond the offset
        {50, 12, 40, 0},  //
        {4, 0, 100, 0},   // a slot of stride 0 holds no vertices
    };
    for (const Case& c : cases) {
        BufferSlots::Slot& slot = slots.GetSlot(0);
        slot.buffer = buffer;
        slot.offset = c.offset;
        slot.stride = c.stride;
        EXPECT_EQ(slots.GetVertexCount(0, c.size), c.count) << c.offset << " " << c.stride << " " << c.size;
    }
}

TEST(BufferSlots, TypeRegistryEntry) {
    BufferSlots slots{*GetPredefinedLayout(PredefinedLayout::Position)};
    EXPECT_EQ(slots.GetTypeId(), 1014);
    EXPECT_STREQ(slots.GetTypeName(), "BufferSlots");
    EXPECT_EQ(foundation::QueryFace<BufferSlots>(&slots), &slots);
    EXPECT_EQ(slots.QueryType(foundation::IBase::kTypeId), static_cast<foundation::IBase*>(&slots));
    // 1039 is the type id of ISwapChain, which BufferSlots does not implement.
    EXPECT_EQ(slots.QueryType(1039), nullptr);
}

TEST(BufferSlots, ReleasesItsBuffers) {
    auto log = std::make_shared<testing::CallLog>();
    RefPtr<DeviceVertexBuffer> buffer(new testing::RecordingVertexBuffer(log, "VertexBuffer", 64, 0));
    {
        BufferSlots slots{*GetPredefinedLayout(PredefinedLayout::Position)};
        slots.GetSlot(0).buffer = buffer;
        // One reference belongs to the test and one to the slot. The slot's goes away with the
        // closing scope, which brings the count back to 1.
        EXPECT_EQ(buffer->GetRefCount(), 2u);
    }
    EXPECT_EQ(buffer->GetRefCount(), 1u);
}

}  // namespace
}  // namespace zubo::device
