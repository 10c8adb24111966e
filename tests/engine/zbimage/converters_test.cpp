/*
 * Feeds small hand-written pixels through the converters of uncompressed formats and compares the
 * bytes. A table covers the arithmetic of single pairs through testing::Convert, and the tests
 * after it look at what the table leaves out: pitch and padding, whether the result shares memory
 * with its source, and sources whose rows are too short for the converter. The last two tests
 * reuse one output pointer over several calls, so the order of those calls matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/zbimage/converter_byte_order.h"
#include "engine/zbimage/converter_narrow.h"
#include "engine/zbimage/converter_reinterpret.h"
#include "engine/zbimage/converter_widen.h"
#include "engine/zbimage/surface_conversion.h"
#include "engine/zbimage/surface_data_bitmap.h"
#include "engine/zbimage/surface_data_shared_memory.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;
using Bytes = std::vector<uint8_t>;

// One row of the table: a source image, the target format and the bytes that must come out.
struct Case {
    PixelFormat source;
    unsigned width;
    unsigned height;
    Bytes input;
    PixelFormat target;
    // Bytes per target pixel; 0 marks a target whose output is not compared.
    unsigned outBytes;
    Bytes expected;
};

// Format names list the channels from the highest bit down while memory starts with the lowest
// byte, so the first byte of A8R8G8B8 is blue and the first byte of A8B8G8R8 is red. Swapping the
// two turns 1, 2, 3, 4 into 3, 2, 1, 4.
TEST(ConvertersTest, TableOfPixelConversions) {
    // Four-bit channels are shifted up, not repeated: 0xF becomes 0xF0. Sixteen-bit ones keep
    // their high byte: 0x1234 becomes 0x12. Signed ones are first moved up by 32768, so -32768, 0
    // and 32767 become 0, 128 and 255, and -1 becomes 127. A two-channel source gets 0xFF as its
    // third byte. A1 is read from the highest bit, so 0xA0 starts 1, 0, 1; widened to four bytes,
    // its alpha is 255 even where the bit is 0, whereas A8 and L8 spread their value over all four
    // bytes.
    const Case cases[] = {
        {P::R8G8B8, 2, 1, {1, 2, 3, 4, 5, 6}, P::A8R8G8B8, 4, {1, 2, 3, 255, 4, 5, 6, 255}},
        {P::B8G8R8, 1, 1, {1, 2, 3}, P::A8B8G8R8, 4, {1, 2, 3, 255}},
        {P::A8R8G8B8, 1, 1, {1, 2, 3, 4}, P::R8G8B8, 3, {1, 2, 3}},
        {P::A8B8G8R8, 1, 1, {1, 2, 3, 4}, P::B8G8R8, 3, {1, 2, 3}},
        {P::R8G8B8, 1, 1, {1, 2, 3}, P::B8G8R8, 3, {3, 2, 1}},
        {P::B8G8R8, 1, 1, {1, 2, 3}, P::R8G8B8, 3, {3, 2, 1}},
        {P::A8R8G8B8, 1, 1, {1, 2, 3, 4}, P::A8B8G8R8, 4, {3, 2, 1, 4}},
        {P::A8B8G8R8, 1, 1, {1, 2, 3, 4}, P::A8R8G8B8, 4, {3, 2, 1, 4}},
        {P::R8G8B8A8, 1, 1, {1, 2, 3, 4}, P::A8B8G8R8, 4, {4, 3, 2, 1}},
        {P::A8B8G8R8, 1, 1, {1, 2, 3, 4}, P::R8G8B8A8, 4, {4, 3, 2, 1}},
        {P::R4G4B4A4, 1, 1, {0x34, 0x12}, P::A4B4G4R4, 2, {0x21, 0x43}},
        {P::A4B4G4R4, 1, 1, {0x34, 0x12}, P::R4G4B4A4, 2, {0x21, 0x43}},
        {P::A4B4G4R4, 2, 1, {0xFF, 0xFF, 0x34, 0x12}, P::A8B8G8R8, 4, {0xF0, 0xF0, 0xF0, 0xF0, 0x40, 0x30, 0x20, 0x10}},
        {P::A4R4G4B4, 1, 1, {0x34, 0x12}, P::A8R8G8B8, 4, {0x40, 0x30, 0x20, 0x10}},
        {P::R4G4B4A4, 1, 1, {0x34, 0x12}, P::R8G8B8A8, 4, {0x40, 0x30, 0x20, 0x10}},
        {P::B4G4R4A4, 1, 1, {0x34, 0x12}, P::B8G8R8A8, 4, {0x40, 0x30, 0x20, 0x10}},
        {P::R5G6B5,
         4,
         1,
         {0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00},
         P::R8G8B8,
         3,
         {0xF8, 0xFC, 0xF8, 0, 0, 0xF8, 0, 0xFC, 0, 0xF8, 0, 0}},
        {P::B5G6R5, 1, 1, {0x1F, 0x00}, P::B8G8R8, 3, {0xF8, 0, 0}},
        {P::R16, 1, 1, {0x34, 0x12}, P::A8, 1, {0x12}},
        {P::A16, 1, 1, {0xFF, 0xFF}, P::A8, 1, {0xFF}},
        {P::R16s, 3, 1, {0x00, 0x80, 0x00, 0x00, 0xFF, 0x7F}, P::A8, 1, {0, 128, 255}},
        {P::A16s, 1, 1, {0xFF, 0xFF}, P::A8, 1, {127}},
        {P::A16B16G16R16,
         1,
         1,
         {0x11, 0x00, 0x33, 0x22, 0x55, 0x44, 0x77, 0x66},
         P::A8B8G8R8,
         4,
         {0, 0x22, 0x44, 0x66}},
        {P::A16R16G16B16,
         1,
         1,
         {0x11, 0x00, 0x33, 0x22, 0x55, 0x44, 0x77, 0x66},
         P::A8R8G8B8,
         4,
         {0, 0x22, 0x44, 0x66}},
        {P::R16G16B16A16,
         1,
         1,
         {0x11, 0x00, 0x33, 0x22, 0x55, 0x44, 0x77, 0x66},
         P::R8G8B8A8,
         4,
         {0, 0x22, 0x44, 0x66}},
        {P::B16G16R16A16,
         1,
         1,
         {0x11, 0x00, 0x33, 0x22, 0x55, 0x44, 0x77, 0x66},
         P::B8G8R8A8,
         4,
         {0, 0x22, 0x44, 0x66}},
        {P::B16G16R16, 1, 1, {0x11, 0x00, 0x33, 0x22, 0x55, 0x44}, P::B8G8R8, 3, {0, 0x22, 0x44}},
        {P::R16G16B16, 1, 1, {0x11, 0x00, 0x33, 0x22, 0x55, 0x44}, P::R8G8B8, 3, {0, 0x22, 0x44}},
        {P::G16R16, 1, 1, {0x34, 0x12, 0xCD, 0xAB}, P::B8G8R8, 3, {0x12, 0xAB, 0xFF}},
        {P::G16sR16s, 1, 1, {0x00, 0x80, 0xFF, 0x7F}, P::B8G8R8, 3, {0, 255, 0xFF}},
        {P::R4G4B4A4, 1, 1, {0x34, 0x12}, P::A4R4G4B4, 2, {0x23, 0x41}},
        {P::A4R4G4B4, 1, 1, {0x23, 0x41}, P::R4G4B4A4, 2, {0x34, 0x12}},
        {P::A8, 2, 1, {0x7F, 0x01}, P::A8R8G8B8, 4, {0x7F, 0x7F, 0x7F, 0x7F, 1, 1, 1, 1}},
        {P::A8, 1, 1, {0x7F}, P::A8B8G8R8, 4, {0x7F, 0x7F, 0x7F, 0x7F}},
        {P::L8, 1, 1, {0x80}, P::A8R8G8B8, 4, {0x80, 0x80, 0x80, 0x80}},
        {P::L8, 1, 1, {0x80}, P::A8B8G8R8, 4, {0x80, 0x80, 0x80, 0x80}},
        {P::A1, 3, 1, {0xA0}, P::A8, 1, {0xFF, 0x00, 0xFF}},
        {P::A1, 3, 1, {0xA0}, P::A8R8G8B8, 4, {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {P::A1, 3, 1, {0xA0}, P::A8B8G8R8, 4, {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        // Ten pixels a row take two bytes; bits past the width are skipped.
        {P::A1, 10, 2, {0x81, 0x7F, 0x00, 0xC0}, P::A8, 1, {0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0,    0xFF,
                                                            0,    0, 0, 0, 0, 0, 0, 0,    0xFF, 0xFF}},
        {P::DXT1, 4, 4, {1, 2, 3, 4, 5, 6, 7, 8}, P::DXT1_A1, 0, {}},
    };
    for (const Case& c : cases) {
        const Bytes output = testing::Convert(c.source, c.width, c.height, c.input, c.target, c.outBytes);
        // The conversion above has still been run; for block data there are simply no pixel bytes
        // to compare.
        if (c.outBytes == 0) {
            continue;
        }
        EXPECT_EQ(output, c.expected) << GetPixelFormatName(c.source) << " -> " << GetPixelFormatName(c.target);
    }
}

TEST(ConvertersTest, OutputRowsArePaddedToFourBytes) {
    // Source rows padded to 4 bytes as well: 1 x 2 pixels of three bytes.
    const auto source = testing::MakeSurface(P::R8G8B8, 1, 2, {1, 2, 3, 0xEE, 4, 5, 6, 0xEE}, 2);
    // The 0xEE bytes are source padding. If the converter ran through the rows without using the
    // pitch, they would turn up as pixels.
    const auto output = ConvertSurfaceData(*source, P::B8G8R8);
    ASSERT_NE(output, nullptr);
    // One pixel of three bytes, rounded up to 4.
    EXPECT_EQ(output->GetPitch(), 4u);
    EXPECT_EQ(output->GetWidth(), 1u);
    EXPECT_EQ(output->GetHeight(), 2u);
    EXPECT_EQ(testing::PackedRows(*output, 3), (Bytes{3, 2, 1, 6, 5, 4}));

    const auto bits = ConvertSurfaceData(*testing::MakeSurface(P::A1, 3, 1, {0xA0}), P::A8);
    ASSERT_NE(bits, nullptr);
    // The exception: A1 to A8 gives rows without padding, three bytes for three pixels, held in
    // shared memory.
    EXPECT_EQ(bits->GetPitch(), 3u);
    EXPECT_NE(dynamic_cast<SurfaceDataSharedMemory*>(bits.get()), nullptr);
}

TEST(ConvertersTest, ReinterpretSharesTheBlock) {
    // Two DXT1 blocks of 8 bytes.
    const auto source = testing::MakeSurface(P::DXT1, 8, 4, testing::RandomBytes(16, 7));
    const auto output = ConvertSurfaceData(*source, P::DXT1_A1);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetPixelFormat(), P::DXT1_A1);
    // Equal pointers: the result is a second surface over the same memory, so a write through one
    // is seen through the other. The source keeps its own format name.
    EXPECT_EQ(output->GetData(), source->GetData());
    EXPECT_EQ(output->GetSize(), 16u);
    EXPECT_EQ(source->GetPixelFormat(), P::DXT1);

    // Other kinds of storage are copied.
    const auto bitmap = SurfaceDataBitmap::Create(3, 2, P::A8R8G8B8, 2);
    // 24 bytes are the whole bitmap: two rows of three 4-byte pixels, with no padding.
    std::fill(bitmap->GetData(), bitmap->GetData() + 24, 0x42);
    const ConverterReinterpret reinterpret;
    std::shared_ptr<SurfaceData> copy;
    // Called directly, as the test is about this converter and not about what the registry would
    // choose for the pair.
    reinterpret.Convert(&copy, bitmap.get(), &P::X8R8G8B8);
    ASSERT_NE(copy, nullptr);
    // A separate buffer with the same bytes, so the copy does not depend on the bitmap.
    EXPECT_NE(copy->GetData(), bitmap->GetData());
    EXPECT_EQ(copy->GetPitch(), 12u);
    EXPECT_EQ(testing::PackedRows(*copy, 4), Bytes(24, 0x42));
    // A name that would not describe the same bytes is refused.
    reinterpret.Convert(&copy, bitmap.get(), &P::R5G6B5);
    // R5G6B5 has two bytes a pixel instead of four. copy held a surface before this call, so null
    // also shows that a refusal clears the old result.
    EXPECT_EQ(copy, nullptr);
}

TEST(ConvertersTest, ShortSourcesGiveNothing) {
    // A window that claims more rows than its bytes hold cannot be read whole.
    const auto window = SurfaceDataSharedMemory::Create(
        std::shared_ptr<uint8_t>(new uint8_t[64](), std::default_delete<uint8_t[]>()), 0, P::R8G8B8, 4, 4, 2);
    ASSERT_NE(window, nullptr);
    const ConverterMSBAlpha msbAlpha;
    std::shared_ptr<SurfaceData> out;
    // Three bytes a pixel are exactly what the window's rows hold: 4 * 3 = 12.
    msbAlpha.Convert(&out, window.get(), &P::A8R8G8B8);
    EXPECT_NE(out, nullptr);
    const ConverterRevert8888 revert;
    // Reading four bytes a pixel from three-byte rows would run past the end.
    revert.Convert(&out, window.get(), &P::A8B8G8R8);
    // out was set by the call before, so the refusal has replaced it with null.
    EXPECT_EQ(out, nullptr);
    const Converter1To8888 widen;
    // Needs fewer bytes a row than the window has, so it succeeds although the source is named
    // R8G8B8. What decides here is whether the rows are long enough, not the name.
    widen.Convert(&out, window.get(), &P::A8R8G8B8);
    EXPECT_NE(out, nullptr);
}

}  // namespace
}  // namespace zubo::image
