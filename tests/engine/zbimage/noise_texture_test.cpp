/*
 * Tests the noise generator through one helper that fills a buffer, runs Generate and returns both
 * its answer and the pixels. The tests cover repeatability by seed, the accepted range of shapes,
 * kinds and sizes, and how the three colour weights act. Pixels are 4 bytes in the order blue,
 * green, red, alpha.
 */
#include "engine/zbimage/noise_texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace zubo::image::noise {
namespace {

struct Result {
    bool generated;
    std::vector<uint8_t> pixels;
};

Result Noise(uint32_t seed, float shape, unsigned kind, unsigned width, unsigned height, float red = 1, float green = 0,
             float blue = 0) {
    Settings settings;
    settings.SetSeed(seed);
    settings.SetShape(shape);
    // The buffer starts with 0xCD, so a refused request can be told from one that wrote pixels.
    // The width is widened first so that the product is computed as size_t.
    std::vector<uint8_t> pixels(size_t{width} * height * 4, 0xCD);
    const bool generated = Generate(settings, kind, pixels.data(), width, height, red, green, blue);
    return {generated, pixels};
}

TEST(NoiseTextureTest, SettingsDefaults) {
    const Settings& settings = Settings::Instance();
    EXPECT_EQ(&settings, &Settings::Instance());
    // Defaults are read from a new object, because the shared instance could have been changed by
    // other code in the process.
    Settings fresh;
    EXPECT_EQ(fresh.GetSeed(), 0u);
    EXPECT_FLOAT_EQ(fresh.GetShape(), 0.5f);
    EXPECT_FLOAT_EQ(fresh.GetScale(), 0.5f);
    EXPECT_FLOAT_EQ(fresh.GetPersistence(), 0.5f);
}

TEST(NoiseTextureTest, SameSeedSameTexture) {
    for (unsigned kind : {kSplatNoise, kValueNoise}) {
        const Result first = Noise(1234, 0.25f, kind, 64, 32);
        const Result again = Noise(1234, 0.25f, kind, 64, 32);
        // A seed that differs by one must already give another texture.
        const Result other = Noise(1235, 0.25f, kind, 64, 32);
        ASSERT_TRUE(first.generated) << kind;
        EXPECT_EQ(first.pixels, again.pixels) << kind;
        EXPECT_NE(first.pixels, other.pixels) << kind;
    }
}

TEST(NoiseTextureTest, RendererCallVariesOnlyRed) {
    const Result result = Noise(7, 0.25f, kSplatNoise, 32, 32);
    ASSERT_TRUE(result.generated);
    bool varied = false;
    for (size_t i = 0; i < result.pixels.size(); i += 4) {
        EXPECT_EQ(result.pixels[i], 0) << i;      // blue
        EXPECT_EQ(result.pixels[i + 1], 0) << i;  // green
        EXPECT_EQ(result.pixels[i + 3], 0xFF) << i;
        // Red is compared with that of the first pixel; one difference is enough to show that the
        // noise is not flat.
        varied = varied || result.pixels[i + 2] != result.pixels[2];
    }
    EXPECT_TRUE(varied);
}

TEST(NoiseTextureTest, DefaultShapeFitsTheKernel) {
    // The default shape 0.5 gives a radius of 8: a 33 x 33 kernel.
    const Result result = Noise(99, 0.5f, kSplatNoise, 128, 64);
    EXPECT_TRUE(result.generated);
}

TEST(NoiseTextureTest, RequestsOutsideTheLimitsAreRefused) {
    // The limits are tested close to the edge: 0.0625 is accepted while 0.06 and 0.5625 are
    // refused. 0.0625 and 0.5625 are exact as floats, so no rounding blurs the comparison.
    EXPECT_FALSE(Noise(1, 0.06f, kSplatNoise, 8, 8).generated);
    EXPECT_FALSE(Noise(1, 0.5625f, kSplatNoise, 8, 8).generated);
    EXPECT_FALSE(Noise(1, -1.0f, kSplatNoise, 8, 8).generated);
    EXPECT_TRUE(Noise(1, 0.0625f, kSplatNoise, 8, 8).generated);
    EXPECT_FALSE(Noise(1, 2.1f, kValueNoise, 8, 8).generated);
    // Kind 2 is neither of the two known kinds.
    EXPECT_FALSE(Noise(1, 0.25f, 2, 8, 8).generated);
    // More pixels than the grid holds; nothing is written.
    const Result tooLarge = Noise(1, 0.25f, kSplatNoise, 1025, 1024);
    EXPECT_FALSE(tooLarge.generated);
    EXPECT_EQ(tooLarge.pixels[0], 0xCD);
    EXPECT_TRUE(Noise(1, 0.25f, kValueNoise, 1024, 1, 1, 1, 1).generated);
    Settings settings;
    EXPECT_FALSE(Generate(settings, kSplatNoise, nullptr, 4, 4, 1, 0, 0));
}

TEST(NoiseTextureTest, FlatGridsGiveZeroInsteadOfAQuotientByZero) {
    // No octaves: every cell is 0, so the largest and smallest value meet.
    const Result flat = Noise(5, 0.0f, kValueNoise, 8, 8, 1, 1, 1);
    ASSERT_TRUE(flat.generated);
    for (size_t i = 0; i < flat.pixels.size(); i += 4) {
        EXPECT_EQ(flat.pixels[i], 0);
        EXPECT_EQ(flat.pixels[i + 2], 0);
        // Alpha stays opaque even where the noise is flat.
        EXPECT_EQ(flat.pixels[i + 3], 0xFF);
    }
    // All weights 0 in value noise: no division by the largest weight.
    const Result black = Noise(5, 0.25f, kValueNoise, 8, 8, 0, 0, 0);
    ASSERT_TRUE(black.generated);
    EXPECT_EQ(black.pixels[2], 0);
}

TEST(NoiseTextureTest, ValueNoiseWeightsAreRelativeToTheLargest) {
    // Weights are divided by the largest one: 2 / 2 and 1 / 1 are both 1, so the two textures must
    // be equal byte for byte.
    const Result blue = Noise(11, 0.25f, kValueNoise, 16, 16, 0, 0, 2);
    const Result same = Noise(11, 0.25f, kValueNoise, 16, 16, 0, 0, 1);
    ASSERT_TRUE(blue.generated);
    EXPECT_EQ(blue.pixels, same.pixels);
    bool varied = false;
    for (size_t i = 0; i < blue.pixels.size(); i += 4) {
        // The weight of red is 0, so all variation has to be in blue, the first byte.
        EXPECT_EQ(blue.pixels[i + 2], 0);
        varied = varied || blue.pixels[i] != blue.pixels[0];
    }
    EXPECT_TRUE(varied);
}

}  // namespace
}  // namespace zubo::image::noise
