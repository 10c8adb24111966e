/*
 * Probe sets are written as XML text, parsed, loaded under a name into the LightProbeSystem
 * singleton and then sampled at points of the x-z plane. The fixture creates the manager before
 * each test and destroys it afterwards, so that no set is carried over to the next test. Small
 * hand-made grids pin down exact cases, and random ones are compared with what a Python script
 * computes from the same numbers.
 */
#include "engine/render/light_probe_grid.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/render/light_probe_document.h"
#include "tests/engine/render/numpy_reference.h"

namespace zubo::render {
namespace {

using Probe = light_probe_test::DocumentProbe;

std::string Document(int gridSize, const std::vector<Probe>& probes) {
    return light_probe_test::LightProbeDocument(gridSize, probes);
}

class LightProbeGridTest : public ::testing::Test {
protected:
    bool Load(const std::string& text, const std::string& name = "area") {
        utils::XmlDocHandle document;
        document.CreateTextDoc();
        // A parse failure is reported here, so a false result from Load speaks of the document's
        // content and not of its syntax.
        EXPECT_TRUE(document->ParseText(text.c_str()));
        return LightProbeSystem::Instance().Load(*document.Get(), name);
    }
    ProbeLighting Sample(float x, float z, const std::string& name = "area") {
        ProbeLighting result;
        // -7 marks the result as untouched: if Sample returns without writing, the caller finds it
        // in the values.
        result.fill(-7.0f);
        LightProbeSystem::Instance().Sample({x, 0.0f, z}, &result, name);
        return result;
    }
    void SetUp() override { LightProbeSystem::Instance().CreateManager(); }
    void TearDown() override { LightProbeSystem::Instance().DestroyManager(); }
};

ProbeLighting Values(float base) {
    ProbeLighting values;
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = base + static_cast<float>(i);
    }
    return values;
}

TEST_F(LightProbeGridTest, MissingGlobalOrZeroSizeGivesNoProbes) {
    EXPECT_FALSE(Load("<LightProbes/>"));
    EXPECT_FALSE(Load(Document(0, {{0, 0, 0, Values(1)}})));
    EXPECT_EQ(Sample(0, 0), LightProbeGrid::Neutral());
    EXPECT_EQ(Sample(0, 0, "unknown"), LightProbeGrid::Neutral());
    // Without a manager Load fails and Sample writes nothing, whereas an unknown name gives the
    // neutral lighting. TearDown calls DestroyManager again after this, so a second call has to be
    // accepted.
    LightProbeSystem::Instance().DestroyManager();
    EXPECT_FALSE(Load(Document(4, {{0, 0, 0, Values(1)}})));
    EXPECT_EQ(Sample(0, 0)[0], -7.0f);
}

TEST_F(LightProbeGridTest, OnAProbeWithNeighboursAFullCellAwayGivesThatProbe) {
    ASSERT_TRUE(Load(Document(
        10, {{0, 5, 0, Values(1)}, {10, 5, 0, Values(100)}, {0, 5, 10, Values(200)}, {10, 5, 10, Values(300)}})));
    // The probes stand at height 5 and the sample at 0, so height plays no part, and the probes a
    // full cell of 10 away add nothing.
    EXPECT_EQ(Sample(0, 0), Values(1));
    EXPECT_EQ(Sample(1000, 1000), LightProbeGrid::Neutral());
    LightProbeSystem::Instance().Remove("area");
    EXPECT_EQ(Sample(0, 0), LightProbeGrid::Neutral());
}

TEST_F(LightProbeGridTest, CellsLeftOfAndBelowProbe0AreFound) {
    ASSERT_TRUE(Load(Document(10, {{0, 0, 0, Values(1)}, {-10, 0, -10, Values(50)}})));
    // Halfway between the two probes both weigh alike.
    const ProbeLighting middle = Sample(-5, -5);
    // (1 + 50) / 2: the cell's other two corners have no probe, and they must not pull the result
    // towards zero or neutral.
    EXPECT_FLOAT_EQ(middle[0], 25.5f);
    EXPECT_EQ(Sample(-10, -10), Values(50));
}

TEST_F(LightProbeGridTest, LargeCellsDoNotCollide) {
    // Cells (46419, 2) and (2729, 0) share a key under 32-bit Cantor pairing of their zig-zag codes.
    ASSERT_TRUE(Load(Document(1, {{0, 0, 0, Values(1)}, {46419, 0, 2, Values(10)}, {2729, 0, 0, Values(20)}})));
    // Zig-zag codes double these coordinates: (92838, 4) pairs to 92842 * 92843 / 2 + 4 =
    // 4309864907, which is 14897611 modulo 2^32, and (5458, 0) pairs to 5458 * 5459 / 2 = 14897611
    // as well.
    EXPECT_EQ(Sample(46419, 2), Values(10));
    EXPECT_EQ(Sample(2729, 0), Values(20));
}

TEST_F(LightProbeGridTest, RandomGridsMatchTheNumpyReference) {
    std::mt19937 random(144);
    std::uniform_real_distribution<float> value(0.0f, 4.0f), jitter(-1.5f, 1.5f), place(-45.0f, 45.0f);
    for (int round = 0; round < 4; ++round) {
        const int size = 4 + round * 3;
        std::vector<Probe> probes;
        // The script reads the cell size, the probe count and the sample count, then x, z and 11
        // lighting values a probe, then x and z a sample. Both counts are filled in once they are
        // known.
        std::vector<float> inputs = {static_cast<float>(size), 0, 0};
        for (int cx = -3; cx <= 3; ++cx) {
            for (int cz = -3; cz <= 3; ++cz) {
                if (random() % 5 == 0) {
                    continue;  // holes in the grid
                }
                Probe probe{static_cast<float>(cx * size) + 0.25f, 0, static_cast<float>(cz * size) - 0.5f, {}};
                if (random() % 4 == 0) {
                    probe.x += jitter(random);  // off the grid
                    probe.z += jitter(random);
                }
                for (float& v : probe.lighting) {
                    v = value(random);
                }
                probes.push_back(probe);
                inputs.insert(inputs.end(), {probe.x, probe.z});
                inputs.insert(inputs.end(), probe.lighting.begin(), probe.lighting.end());
            }
        }
        inputs[1] = static_cast<float>(probes.size());
        ASSERT_TRUE(Load(Document(size, probes)));
        std::vector<std::array<float, 2>> samples;
        // The probes reach about three cells out, 12 units at size 4 and 39 at size 13, while
        // samples go up to 45, so points beyond the grid come up too.
        for (int i = 0; i < 100; ++i) {
            samples.push_back({place(random), place(random)});
        }
        samples.push_back({500.0f, 500.0f});
        samples.push_back({probes[0].x, probes[0].z});
        inputs[2] = static_cast<float>(samples.size());
        for (const auto& s : samples) {
            inputs.insert(inputs.end(), s.begin(), s.end());
        }
        const std::vector<float> expected = numpy::RunReference("light_probe_reference.py", inputs);
        ASSERT_EQ(expected.size(), samples.size() * 11);
        for (size_t i = 0; i < samples.size(); ++i) {
            const ProbeLighting got = Sample(samples[i][0], samples[i][1]);
            for (size_t k = 0; k < 11; ++k) {
                EXPECT_NEAR(got[k], expected[i * 11 + k], 1e-5f * (1.0f + std::fabs(expected[i * 11 + k])))
                    << "round " << round << " sample " << i << " value " << k;
            }
        }
    }
}

}  // namespace
}  // namespace zubo::render
