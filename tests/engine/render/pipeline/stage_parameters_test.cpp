// The stage classes' shader values against numpy and scipy's normal density (fixtures/stage_reference.py).
#include "engine/render/pipeline/stage_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "tests/engine/material/test_files.h"
#include "tests/support/recording_log.h"

namespace zubo::render::stage_params {
namespace {

constexpr float kWidth = 1280.0f;
constexpr float kHeight = 720.0f;

using Reference = std::map<std::string, std::vector<double>>;

// Runs the reference script for the same 1280 x 720 size as kWidth and kHeight and turns each
// output line into a name followed by its numbers. A name that comes on several lines gathers all
// their values in order. The function returns a value, so a failed script is reported without
// stopping here, and what was parsed is still returned.
Reference LoadReference() {
    const auto result = material_test::RunCommand(std::string(ZUBO_PYTHON3) + " " ZUBO_PIPELINE_FIXTURES
                                                                              "/stage_reference.py 1280 720");
    EXPECT_EQ(result.status, 0);
    Reference reference;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        // Extraction ends the loop at the end of the line or at the first field that is not a
        // number.
        for (double value = 0; fields >> value;) {
            reference[name].push_back(value);
        }
    }
    return reference;
}

template <typename Values>
void ExpectNear(const Values& values, const std::vector<double>& expected, const std::string& name) {
    // Stops before the loop would index past the shorter list. The assertion leaves this helper
    // alone, and the calling test goes on with its next comparison.
    ASSERT_EQ(values.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        // The tolerance is absolute near zero and relative for large values: 1e-6 for an expected
        // 0, about 0.001 for an expected 1000.
        EXPECT_NEAR(values[i], expected[i], 1e-6 * (1 + std::fabs(expected[i]))) << name << " [" << i << "]";
    }
}

class StageParametersTest : public ::testing::Test {
protected:
    // The script runs once for the suite, and the tests share its result through a pointer that
    // TearDownTestSuite frees. Expected uses at(), so a name the script did not print throws
    // instead of yielding an empty list.
    static void SetUpTestSuite() { reference = new Reference(LoadReference()); }
    static void TearDownTestSuite() { delete reference; }
    static const std::vector<double>& Expected(const std::string& name) { return reference->at(name); }
    static Reference* reference;
};
Reference* StageParametersTest::reference = nullptr;

TEST_F(StageParametersTest, BloomOffsetsAndWeights) {
    const BloomParams bloom = Bloom(kWidth, kHeight);
    ExpectNear(bloom.downSampleOffsets, Expected("bloom.down"), "DownSampleOffsets");
    ExpectNear(bloom.brightnessOffsets, Expected("bloom.bright"), "BrightnessSampleOffsets");
    ExpectNear(bloom.horizontalOffsets, Expected("bloom.horizontal"), "HorizontalBloomSampleOffsets");
    ExpectNear(bloom.verticalOffsets, Expected("bloom.vertical"), "VerticalBloomSampleOffsets");
    ExpectNear(bloom.weights, Expected("bloom.weights"), "BloomWeights");
}

TEST_F(StageParametersTest, DofTapsAreScaledByTheTexelSize) {
    ExpectNear(DofFilterTaps(kWidth, kHeight), Expected("dof.taps"), "filterTaps");
}

TEST_F(StageParametersTest, DefaultGaussianKernelHasThirteenTapsOfSigmaTwo) {
    const std::vector<float> kernel = DefaultBlurKernel(kWidth);
    ExpectNear(kernel, Expected("blur.default"), "PixelKernelWeight");
    // The weights as they are usually quoted.
    EXPECT_NEAR(kernel[6 * 4 + 2], 0.199471f, 1e-6f);
    // Four floats per tap with the weight in the third. Tap 0 lies six taps from the centre, so
    // its weight is 0.199471 * exp(-36 / 8) = 0.002216.
    EXPECT_NEAR(kernel[0 * 4 + 2], 0.002216f, 1e-6f);
}

TEST_F(StageParametersTest, KernelListEvaluatesWithTheViewportSize) {
    // With the 1280 x 720 viewport, -1.5/VIEWPORT_WIDTH becomes -0.001171875 and
    // VIEWPORT_HEIGHT/VIEWPORT_WIDTH becomes 0.5625.
    const std::vector<KernelEntryText> entries{{"-1.5/VIEWPORT_WIDTH", "0", "0.25", "0"},
                                               {"0", "0", "1/2", "0"},
                                               {"1.5/VIEWPORT_WIDTH", "0", "0.25", "VIEWPORT_HEIGHT/VIEWPORT_WIDTH"}};
    const auto kernel = EvaluateKernel(entries, kWidth, kHeight);
    ASSERT_TRUE(kernel.has_value());
    ExpectNear(*kernel, Expected("blur.list"), "kernel list");

    testing::EngineWideLog log;
    auto broken = entries;
    // One entry that cannot be parsed makes the whole list fail; the two good entries are not
    // returned alone.
    broken[1].z = "1/(";
    EXPECT_FALSE(EvaluateKernel(broken, kWidth, kHeight).has_value());
}

TEST_F(StageParametersTest, LenDirtyAndAreaBlurValues) {
    const LenDirtyParams dirt = LenDirty(kWidth, kHeight);
    // Flattened entry by entry, because the reference is one flat list.
    std::vector<float> offsets;
    for (const auto& offset : dirt.offsets) {
        offsets.insert(offsets.end(), offset.begin(), offset.end());
    }
    ExpectNear(offsets, Expected("lendirty.offsets"), "_Offset");
    EXPECT_EQ(std::tie(dirt.gain, dirt.threshold, dirt.bloomIntensity, dirt.dirtiness),
              std::make_tuple(4.0f, 0.8f, 0.5f, 0.5f));
    ExpectNear(AreaBlurKernel(kWidth, kHeight), Expected("areablur.kernel"), "GaussianBlurParam");
}

}  // namespace
}  // namespace zubo::render::stage_params
