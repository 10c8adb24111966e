/*
 * Checks which converter the registry finds for a pair of formats. A direct pair gives an instance
 * shared with other pairs of the same configuration; otherwise the search returns a new
 * ConverterSequence with the fewest steps, and null when no path exists. The tests read the steps
 * of a sequence, the lines reported during the search and, for some pairs, the converted pixels.
 * The last test builds a sequence by hand to see how a failure travels through it.
 */
#include "engine/zbimage/converter_registry.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/zbimage/converter_blocks.h"
#include "engine/zbimage/converter_byte_order.h"
#include "engine/zbimage/converter_sequence.h"
#include "engine/zbimage/converter_widen.h"
#include "engine/zbimage/surface_conversion.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

std::vector<PixelFormat> StepFormats(const std::shared_ptr<Converter>& converter) {
    std::vector<PixelFormat> formats;
    // The cast is to a reference, so a direct converter or another type throws std::bad_cast; pass
    // chains only. The first member of a step is the format it produces, so the last entry is the
    // target.
    for (const auto& step : dynamic_cast<ConverterSequence&>(*converter).Steps()) {
        formats.push_back(step.first);
    }
    return formats;
}

TEST(ConverterRegistryTest, DirectPairsShareOneInstancePerConfiguration) {
    const ConverterRegistry& registry = ConverterRegistry::Instance();
    const auto msbAlpha = registry.Find(P::R8G8B8, P::A8R8G8B8);
    ASSERT_NE(msbAlpha, nullptr);
    EXPECT_NE(dynamic_cast<ConverterMSBAlpha*>(msbAlpha.get()), nullptr);
    // Both pairs put an alpha byte after three unchanged bytes, so one instance can serve them.
    EXPECT_EQ(registry.Find(P::B8G8R8, P::A8B8G8R8), msbAlpha);
    EXPECT_NE(dynamic_cast<ConverterDXTC*>(registry.Find(P::DXT5, P::A8B8G8R8).get()), nullptr);
    // The two targets order red and blue differently, which takes two configurations. DXT1 and
    // DXT3 with one target, below, share theirs.
    EXPECT_NE(registry.Find(P::DXT5, P::A8B8G8R8), registry.Find(P::DXT5, P::A8R8G8B8));
    EXPECT_EQ(registry.Find(P::DXT1, P::A8B8G8R8), registry.Find(P::DXT3, P::A8B8G8R8));
    EXPECT_EQ(&ConverterRegistry::Instance(), &registry);
}

TEST(ConverterRegistryTest, ChainsAreShortestAndReported) {
    // Must exist before the search whose lines it is to catch.
    testing::RecordingSink sink;
    const auto chain = ConverterRegistry::Instance().Find(P::R5G6B5, P::A8R8G8B8);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(StepFormats(chain), (std::vector<PixelFormat>{P::R8G8B8, P::A8R8G8B8}));
    EXPECT_EQ(sink.lines,
              (std::vector<std::string>{"0:Convert From R5G6B5 To R8G8B8", "0:Convert From R8G8B8 To A8R8G8B8"}));
    // The low bits are filled with zeros: five set bits become 0xF8, six become 0xFC. The second
    // step adds the alpha 0xFF.
    EXPECT_EQ(testing::Convert(P::R5G6B5, 1, 1, {0xFF, 0xFF}, P::A8R8G8B8, 4),
              (std::vector<uint8_t>{0xF8, 0xFC, 0xF8, 0xFF}));
    // Every search builds a new sequence.
    EXPECT_NE(ConverterRegistry::Instance().Find(P::R5G6B5, P::A8R8G8B8), chain);
}

TEST(ConverterRegistryTest, TiesFollowAscendingFormatOrder) {
    // ETC1 reaches A8R8G8B8 in three steps two ways, through R8G8B8 or through A8B8G8R8; R8G8B8 is the smaller value.
    ASSERT_LT(P::R8G8B8, P::A8B8G8R8);
    const auto chain = ConverterRegistry::Instance().Find(P::ETC1, P::A8R8G8B8);
    ASSERT_NE(chain, nullptr);
    // Both ways start with B8G8R8, the format ETC1 decodes to, and part after it.
    EXPECT_EQ(StepFormats(chain), (std::vector<PixelFormat>{P::B8G8R8, P::R8G8B8, P::A8R8G8B8}));
    const auto longer = ConverterRegistry::Instance().Find(P::A1, P::R8G8B8A8);
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(StepFormats(longer), (std::vector<PixelFormat>{P::A8B8G8R8, P::R8G8B8A8}));
    // Runs the three steps for real: 16 white pixels of four bytes.
    EXPECT_EQ(testing::Convert(P::ETC1, 4, 4, {0xF8, 0xF8, 0xF8, 0x02, 0, 0, 0, 0}, P::A8R8G8B8, 4),
              std::vector<uint8_t>(64, 0xFF));
}

TEST(ConverterRegistryTest, PairsWithoutAPath) {
    const ConverterRegistry& registry = ConverterRegistry::Instance();
    testing::RecordingSink sink;
    EXPECT_EQ(registry.Find(P::DXT1, P::L8), nullptr);
    // A format is not its own target: equal source and target give null, not a converter that
    // copies.
    EXPECT_EQ(registry.Find(P::R8G8B8, P::R8G8B8), nullptr);
    // The path exists in the other direction, as tested above, but there is none that packs 8888
    // into 565.
    EXPECT_EQ(registry.Find(P::A8R8G8B8, P::R5G6B5), nullptr);
    EXPECT_EQ(registry.Find(PixelFormat(), P::A8R8G8B8), nullptr);
    const PixelFormat sources[] = {P::A8R8G8B8, P::R8G8B8, P::DXT5, P::ETC1, P::ASTC_RGBA_4x4, P::A1};
    // Tries the compressed formats as targets, since nothing here encodes blocks. The
    // reinterpretations between DXT1 and DXT1_A1, checked after the loop, merely rename the data.
    for (unsigned index = 1; index <= 49; ++index) {
        const PixelFormat compressed(1 | uint64_t{index} << 8);
        for (const PixelFormat& source : sources) {
            const bool reinterpret = (source == P::DXT1 && compressed == P::DXT1_A1);
            EXPECT_EQ(registry.Find(source, compressed) != nullptr, reinterpret)
                << GetPixelFormatName(source) << " -> " << GetPixelFormatName(compressed);
        }
    }
    EXPECT_NE(registry.Find(P::DXT1, P::DXT1_A1), nullptr);
    EXPECT_NE(registry.Find(P::DXT1_A1, P::DXT1), nullptr);
    // Neither the failed searches nor the direct finds have reported a line.
    EXPECT_TRUE(sink.lines.empty());
    // Without a converter the conversion gives null to its caller.
    EXPECT_EQ(ConvertSurfaceData(*testing::MakeSurface(P::DXT1, 4, 4, std::vector<uint8_t>(8)), P::L8), nullptr);
}

TEST(ConverterRegistryTest, ASequenceStopsAtAFailingStep) {
    ConverterSequence sequence;
    // Each step is appended with the format it produces, so the order of the calls is the order of
    // conversion: DXT1 to A8R8G8B8, then to R8G8B8.
    sequence.Append(P::A8R8G8B8, std::make_shared<ConverterDXTC>(false));
    sequence.Append(P::R8G8B8, std::make_shared<ConverterStripMSBAlpha>());
    std::shared_ptr<SurfaceData> out;
    const auto blocks = testing::MakeSurface(P::DXT1, 4, 4, {0xFF, 0xFF, 0, 0, 0, 0, 0, 0});
    sequence.Convert(&out, blocks.get(), &P::R8G8B8);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPixelFormat(), P::R8G8B8);
    // 16 white pixels of three bytes, the alpha having been dropped by the second step.
    EXPECT_EQ(testing::PackedRows(*out, 3), std::vector<uint8_t>(48, 0xFF));
    // DXT2 has no decoder, so the first step fails and nothing comes out.
    const auto dxt2 = testing::MakeSurface(P::DXT2, 4, 4, std::vector<uint8_t>(16));
    // out still holds the surface of the first run, so null below also shows that a failing
    // sequence clears an old result.
    sequence.Convert(&out, dxt2.get(), &P::R8G8B8);
    EXPECT_EQ(out, nullptr);
}

}  // namespace
}  // namespace zubo::image
