/*
 * Opens prepared shader maps through ShaderMapArchive and follows their contents up to the loader.
 * The archive hands out curves, animations, switch tables and entries by name or number. Macros
 * choose a quality folder and a switch index, which give one key for the blob and one for the
 * expressions, and the loader turns that pair into shader text and an expression set. Damaged maps
 * have to give null, false or fewer curves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/fx/define_map.h"
#include "engine/fx/quorline_shader_map.h"
#include "engine/fx/vespra_archive.h"
#include "engine/fx/vespra_expression_kinds.h"
#include "engine/fx/vespra_memory_stream.h"
#include "engine/fx/vespra_shader_map_archive.h"
#include "engine/fx/vespra_unroll_static_switch.h"
#include "engine/fx/vespra_zip_archive.h"
#include "capturing_log_sink.h"
#include "vespra_test_support.h"

namespace Vespra {
namespace {

// Written by make_shader_maps.py with Python's zipfile and struct.
const std::string kFixtures = ZUBO_FX_FIXTURES "/shader_map/";

// The byte vector dies when this returns, so nothing the archive keeps may point into it.
std::shared_ptr<ShaderMapArchive> OpenFixture(const std::string& name) {
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(kFixtures + name);
    return ShaderMapArchive::Open(
        std::make_shared<MemoryStream>(bytes.data(), static_cast<uint32_t>(bytes.size()), ""));
}

TEST(ShaderMapArchive, OpensOnlyTaggedHeaders) {
    const std::shared_ptr<ShaderMapArchive> archive = OpenFixture("water.smp");
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->GetVersion(), 3u);
    EXPECT_EQ(OpenFixture("wrong_tag.smp"), nullptr);
    EXPECT_EQ(OpenFixture("short_header.smp"), nullptr);
    EXPECT_EQ(ShaderMapArchive::Open(nullptr), nullptr);
}

TEST(ShaderMapArchive, ReadsCurvesAndCountsAnimations) {
    const std::shared_ptr<ShaderMapArchive> archive = OpenFixture("water.smp");
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(archive->GetCurves().size(), 3u);
    const CurveData* wave = nullptr;
    for (const zubo::RefPtr<CurveData>& curve : archive->GetCurves()) {
        if (curve->GetName() == "Wave") {
            wave = curve.Get();
        }
    }
    ASSERT_NE(wave, nullptr);
    ASSERT_EQ(wave->Curves().size(), 2u);
    EXPECT_EQ(wave->Curves()[0].size(), 1u);
    ASSERT_EQ(wave->Curves()[1].size(), 2u);
    // Key bytes as the writer laid them out: curve * 16 + key + position.
    EXPECT_EQ(wave->Curves()[1][1][0], 17);
    // Curve 1, key 1: 16 + 1 + 0 = 17 for the first byte and 16 + 1 + 31 = 48 for the byte at 31.
    EXPECT_EQ(wave->Curves()[1][1][31], 48);
    EXPECT_EQ(archive->GetCurveAnimCount(), 4u);

    EXPECT_TRUE(archive->Exists("water/0"));
    // The remap table sends switch index 5 to this number, so a map can name a blob that has no
    // entry; LoadsBlobsAndExpressions relies on that.
    EXPECT_FALSE(archive->Exists("water/3"));
    EXPECT_FALSE(archive->Exists("water/9"));
}

TEST(ShaderMapArchive, RepeatedDirectoryRecordsReadTheirEntryOnce) {
    // 200 records name one curve entry of 1 MiB.
    const std::shared_ptr<ShaderMapArchive> archive = OpenFixture("repeated_entries.smp");
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(archive->GetCurves().size(), 1u);
    EXPECT_EQ(archive->GetCurves()[0]->GetName(), "Big");
    EXPECT_EQ(archive->GetZip().EntryNames().size(), 3u);
}

TEST(ShaderMapArchive, CurvesKeepNoMoreThanTheMapCouldInflateTo) {
    // 200 names share the data of one curve entry of 1 MiB, in a map of about 14 KiB.
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(kFixtures + "shared_data.smp");
    // Messages are collected while the logger lives, so it has to exist before the map is opened.
    testing::CapturingLogger log;
    const std::shared_ptr<ShaderMapArchive> archive =
        ShaderMapArchive::Open(std::make_shared<MemoryStream>(bytes.data(), static_cast<uint32_t>(bytes.size()), ""));
    ASSERT_NE(archive, nullptr);
    const size_t curveBytes = 1048591;
    // How many curves survive is left open: at least one, and together no more than the map's size
    // times kMaxInflateRatio. Keeping all 200 would take 200 * 1048591 = 209718200 bytes.
    EXPECT_GT(archive->GetCurves().size(), 0u);
    EXPECT_LE(archive->GetCurves().size() * curveBytes, bytes.size() * kMaxInflateRatio);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().find("Curve resources hold more than their map can"), std::string::npos);
    // The entries themselves still read.
    EXPECT_TRUE(archive->Exists("CurveResources/Big199"));
}

// Interpolates the first curve's key records (time, then value) linearly, as curves are evaluated
// until the render side brings its easing.
class LinearCurveAnimation : public CurveAnimation {
public:
    static zubo::RefPtr<CurveAnimation> Make() { return zubo::RefPtr<CurveAnimation>(new LinearCurveAnimation); }

    void Evaluate(float at, float out[4]) override {
        const std::vector<std::pair<float, float>> keys = Keys();
        // Before the first key its value holds. A later pair that starts at or before the asked
        // time overwrites the result, so the last such pair wins and the final value holds after
        // the end. With keys (0, 0) and (5, 10), time 2.5 gives 0 + 10 * 2.5 / 5 = 5.
        float result = keys.empty() ? 0.0f : keys.front().second;
        for (size_t i = 1; i < keys.size(); ++i) {
            const auto& [t0, v0] = keys[i - 1];
            const auto& [t1, v1] = keys[i];
            if (at >= t0) {
                // Two keys at the same time take the first branch, which keeps the division from
                // meeting t1 - t0 = 0.
                result = at >= t1 ? v1 : v0 + (v1 - v0) * (at - t0) / (t1 - t0);
            }
        }
        for (int i = 0; i < 4; ++i) {
            out[i] = result;
        }
    }
    float GetDuration() const override {
        const std::vector<std::pair<float, float>> keys = Keys();
        // One key gives a duration of 0; no keys give -1.
        return keys.empty() ? -1.0f : keys.back().first - keys.front().first;
    }

private:
    // Takes the first eight bytes of a key as two floats, copied with memcpy because a key is an
    // array of bytes. An animation without a curve gives an empty list, which both callers handle.
    std::vector<std::pair<float, float>> Keys() const {
        std::vector<std::pair<float, float>> keys;
        if (data == nullptr || data->Curves().empty()) {
            return keys;
        }
        for (const CurveData::Key& key : data->Curves()[0]) {
            float timeAndValue[2];
            std::memcpy(timeAndValue, key.data(), sizeof timeAndValue);
            keys.emplace_back(timeAndValue[0], timeAndValue[1]);
        }
        return keys;
    }
};

TEST(ShaderMapArchive, LoadsCurveAnimationsLinkedToTheirCurves) {
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(kFixtures + "water.smp");
    zubo::fx::QuorlineShaderMapLoader loader;
    ASSERT_TRUE(zubo::fx::OpenQuorlineShaderMapArchive(loader, bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::vector<zubo::RefPtr<CurveAnimation>> animations;
    zubo::fx::LoadQuorlineCurveAnims(loader, &LinearCurveAnimation::Make, animations);
    // Entries 0 to 2 hold animations; "notes" counts as a fourth that has no entry 3.
    ASSERT_EQ(animations.size(), 4u);
    // A missing entry leaves a null slot, so the position in the vector stays the entry number.
    EXPECT_EQ(animations[3], nullptr);

    // Saved at time 7 of a 5-second ramp, it plays when loaded and so starts from 0.
    CurveAnimation& ramp = *animations[0];
    ASSERT_NE(ramp.data, nullptr);
    EXPECT_EQ(ramp.data->GetName(), "Ramp");
    EXPECT_EQ(ramp.GetDuration(), 5.0f);
    EXPECT_EQ(ramp.flags, CurveAnimation::kPlaysWhenLoaded | CurveAnimation::kPlaying);
    EXPECT_EQ(ramp.time, 0.0f);
    ramp.Update(2.5f);
    // The first update evaluates at 0 and moves to 2.5; this one evaluates at 2.5, where the ramp
    // is 5, and moves on to 3.5.
    ramp.Update(1.0f);
    EXPECT_EQ(ramp.value[0], 5.0f);
    EXPECT_EQ(ramp.time, 3.5f);

    ASSERT_NE(animations[1], nullptr);
    EXPECT_EQ(animations[1]->data->GetName(), "Tide");
    EXPECT_EQ(animations[1]->time, 0.5f);
    EXPECT_EQ(animations[1]->flags, 3u);

    ASSERT_NE(animations[2], nullptr);
    // An animation need not have a curve: it still loads, with data left null.
    EXPECT_EQ(animations[2]->data, nullptr);
    EXPECT_EQ(animations[2]->time, 1.0f);
    EXPECT_EQ(animations[2]->flags, CurveAnimation::kLooping);

    EXPECT_EQ(loader.GetArchive()->LoadCurveAnim(9, &LinearCurveAnimation::Make), nullptr);
    zubo::fx::QuorlineShaderMapLoader unopened;
    // An unopened loader leaves the vector as it was, so the four slots from before remain.
    zubo::fx::LoadQuorlineCurveAnims(unopened, &LinearCurveAnimation::Make, animations);
    EXPECT_EQ(animations.size(), 4u);
}

TEST(ShaderMapArchive, DamagedCurveAnimationsReadAsMissing) {
    const std::shared_ptr<ShaderMapArchive> archive = OpenFixture("damaged_anims.smp");
    ASSERT_NE(archive, nullptr);
    // Damaged entries still count, and they do not stop the one after them from loading.
    ASSERT_EQ(archive->GetCurveAnimCount(), 3u);
    // Flags cut off, then a name longer than its entry; the third is whole.
    EXPECT_EQ(archive->LoadCurveAnim(0, &LinearCurveAnimation::Make), nullptr);
    EXPECT_EQ(archive->LoadCurveAnim(1, &LinearCurveAnimation::Make), nullptr);
    const zubo::RefPtr<CurveAnimation> whole = archive->LoadCurveAnim(2, &LinearCurveAnimation::Make);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(whole->data, nullptr);
    EXPECT_EQ(whole->data->GetName(), "Tide");
    EXPECT_EQ(whole->flags, 3u);
}

TEST(ShaderMapArchive, ReadsStaticSwitchTables) {
    const std::shared_ptr<ShaderMapArchive> archive = OpenFixture("water.smp");
    ASSERT_NE(archive, nullptr);
    EXPECT_TRUE(archive->HasUnrollStaticSwitch("water"));
    // The switch table belongs to the plain path, even though the shader itself also exists in the
    // High folder.
    EXPECT_FALSE(archive->HasUnrollStaticSwitch("High/water"));
    const std::shared_ptr<UnrollStaticSwitchData> table = archive->LoadUnrollStaticSwitch("water");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->entries.size(), 3u);
    EXPECT_EQ(table->entries[0].firstName, Name("FOAM"));
    EXPECT_TRUE(table->entries[1].secondFlag);
    // Makes the switch answer to secondName: one case of the key test below turns on DEEP_ALT,
    // leaves DEEP at 0 and still gets this switch's bit.
    EXPECT_TRUE(table->entries[2].useSecondName);
    EXPECT_EQ(table->entries[2].secondName.Text(), "DEEP_ALT");
    // The first switch is bit 0 and the third is bit 2, so 5 = 1 + 4 means those two are on. Three
    // switches give 2 * 2 * 2 = 8 indices with one remap slot for each, and slot 5 holds 3.
    EXPECT_EQ(zubo::fx::UnrollStaticSwitchIndex(*table), 5);
    EXPECT_EQ(table->remap, (std::vector<uint32_t>{0, 0, 0, 0, 0, 3, 0, 0}));
    const std::shared_ptr<UnrollStaticSwitchData> plain = archive->LoadUnrollStaticSwitch("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->remap.empty());
}

// count goes into the header while written is the number of records that follow, so a table can
// claim more than it holds. tail is the remap part: its count, then its values.
std::vector<uint8_t> SwitchTable(uint32_t count, uint32_t written, std::vector<uint32_t> tail) {
    MemoryWriter writer;
    writer.SerializeInt(count);
    for (uint32_t i = 0; i < written; ++i) {
        Name name("S" + std::to_string(i));
        uint32_t flag = 1;
        writer.SerializeName(name);
        writer.SerializeInt(flag);
        writer.SerializeInt(flag);
        writer.SerializeName(name);
        writer.SerializeInt(flag);
    }
    for (uint32_t word : tail) {
        writer.SerializeInt(word);
    }
    return writer.Bytes();
}

TEST(UnrollStaticSwitchData, RefusesDamagedTables) {
    // A table with no remap part is valid; 31 switches are read and 32 refused, although the bytes
    // are complete. A remap count of 0x40000000 times four bytes is 2^32, which becomes 0 in
    // 32-bit arithmetic, so a size check must not multiply in 32 bits.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool read;
    } cases[] = {
        {"31 switches", SwitchTable(31, 31, {}), true},
        {"32 switches", SwitchTable(32, 32, {}), false},
        {"count beyond the bytes", SwitchTable(20, 1, {}), false},
        {"remap count beyond the bytes", SwitchTable(1, 1, {0x40000000, 0}), false},
        {"remap of two", SwitchTable(1, 1, {2, 0, 0}), true},
        {"truncated remap", SwitchTable(1, 1, {2, 0}), false},
    };
    for (const auto& c : cases) {
        MemoryReader reader(c.bytes.data(), c.bytes.size());
        UnrollStaticSwitchData table;
        EXPECT_EQ(table.Read(reader), c.read) << c.what;
    }
}

TEST(QuorlineShaderMapKeys, PicksQualityAndPermutation) {
    const std::shared_ptr<ShaderMapArchive> archive = OpenFixture("water.smp");
    ASSERT_NE(archive, nullptr);
    // Quality 2 selects High, where this path has no switch table and the index is 0. Quality 1
    // falls back to the plain path. FOAM alone gives index 1: the expression key uses it directly,
    // while the blob key goes through the remap, whose slot 1 holds 0. A macro value of 3 counts
    // as on, so the third case gets 1 + 4 = 5.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, uint32_t>> macros;
        std::string path;
        std::string dataKey;
        std::string expressionKey;
    } cases[] = {
        {"high quality folder", {{"SP_QUALITY_LEVEL", 2}}, "water", "High/water/0", "High/water/0"},
        {"no such quality folder", {{"SP_QUALITY_LEVEL", 1}, {"FOAM", 1}}, "water", "water/0", "water/1"},
        {"switches 1, 0, 1 remapped",
         {{"FOAM", 1}, {"RIPPLE", 0}, {"DEEP_ALT", 3}, {"DEEP", 0}},
         "water",
         "water/3",
         "water/5"},
        {"no switch table", {}, "lake", "lake/0", "lake/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zubo::fx::DefineMap defines;
        for (const auto& [name, value] : c.macros) {
            defines.Set(name, value, true);
        }
        const auto keys = zubo::fx::ChooseQuorlineShaderMapKeys(*archive, defines, c.path);
        ASSERT_TRUE(keys.has_value());
        EXPECT_EQ(keys->dataKey, c.dataKey);
        EXPECT_EQ(keys->expressionKey, c.expressionKey);
    }
    zubo::fx::DefineMap all;
    // These turn on bits 0, 1 and 2, so the index is 1 + 2 + 4 = 7.
    for (const char* name : {"FOAM", "RIPPLE", "DEEP_ALT"}) {
        all.Set(name, 1, true);
    }
    // Index 7 lies inside the eight-entry remap table; the plain table has no remap.
    EXPECT_EQ(zubo::fx::ChooseQuorlineShaderMapKeys(*archive, all, "water")->dataKey, "water/0");
    EXPECT_EQ(zubo::fx::ChooseQuorlineShaderMapKeys(*archive, all, "plain")->dataKey, "plain/1");
}

zubo::fx::DefineMap Defines(std::vector<std::pair<std::string, uint32_t>> macros) {
    zubo::fx::DefineMap defines;
    for (const auto& [name, value] : macros) {
        defines.Set(name, value, true);
    }
    return defines;
}

TEST(QuorlineShaderMap, LoadsBlobsAndExpressions) {
    const std::shared_ptr<ShaderMapArchive> archive = OpenFixture("water.smp");
    ASSERT_NE(archive, nullptr);
    const float expected[4] = {1, 2, 3, 4};
    // Index 5 leads to blob key water/3, which has no entry, and to expression key water/5, which
    // has one. Either part alone is enough for a result: the High load below has a blob and no
    // expressions.
    const auto remapped = zubo::fx::LoadQuorlineShaderMap(*archive, Defines({{"FOAM", 1}, {"DEEP_ALT", 1}}), "water");
    ASSERT_NE(remapped, nullptr);
    EXPECT_TRUE(remapped->blob.empty());
    ASSERT_EQ(remapped->expressions.scalars.size(), 1u);
    EXPECT_TRUE(remapped->expressions.scalars[0]->IsIdentical(*MakeConstant(expected, 1)));

    const auto high = zubo::fx::LoadQuorlineShaderMap(*archive, Defines({{"SP_QUALITY_LEVEL", 2}}), "water");
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(std::string(high->blob.begin(), high->blob.end()), "high shader");
    EXPECT_TRUE(high->expressions.scalars.empty());

    // Index 7 holds a damaged set; "lake" has no entries at all.
    EXPECT_EQ(
        zubo::fx::LoadQuorlineShaderMap(*archive, Defines({{"FOAM", 1}, {"RIPPLE", 1}, {"DEEP_ALT", 1}}), "water"),
        nullptr);
    // Index 7 takes its blob key from remap slot 7, giving water/0, which exists, so the failure
    // above comes from the expressions. For lake there is nothing under either key.
    EXPECT_EQ(zubo::fx::LoadQuorlineShaderMap(*archive, Defines({}), "lake"), nullptr);
}

TEST(QuorlineShaderMap, VersionTwoKeepsExpressionsWithTheBlob) {
    const std::shared_ptr<ShaderMapArchive> archive = OpenFixture("version2.smp");
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->GetVersion(), 2u);
    const auto data = zubo::fx::LoadQuorlineShaderMap(*archive, Defines({}), "water");
    ASSERT_NE(data, nullptr);
    // With expressions stored beside the blob, the text has to end before them: exactly these
    // three letters and nothing of the set.
    EXPECT_EQ(std::string(data->blob.begin(), data->blob.end()), "old");
    const float expected[4] = {0.5f, 0.25f, 0, -1};
    ASSERT_EQ(data->expressions.scalars.size(), 1u);
    EXPECT_TRUE(data->expressions.scalars[0]->IsIdentical(*MakeConstant(expected, 1)));
}

TEST(QuorlineShaderMapLoader, PicksTheStageByItsHint) {
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(kFixtures + "water.smp");
    zubo::fx::QuorlineShaderMapLoader loader;
    ASSERT_TRUE(zubo::fx::OpenQuorlineShaderMapArchive(loader, bytes.data(), static_cast<uint32_t>(bytes.size())));
    const struct {
        const char* hint;
        bool found;
        std::string text;
        size_t scalars;
    } cases[] = {{"ps_3_0", true, "sky pixels", 1}, {"vs_3_0", true, "sky vertices", 0}, {"gs_4_0", false, "", 0}};
    for (const auto& c : cases) {
        // Declared afresh for each hint, so the refused last one must leave both outputs empty.
        std::string text;
        UniformExpressionSet expressions;
        EXPECT_EQ(loader.Load("sky", text, expressions, Defines({}), c.hint), c.found) << c.hint;
        EXPECT_EQ(text, c.text) << c.hint;
        EXPECT_EQ(expressions.scalars.size(), c.scalars) << c.hint;
    }
}

TEST(QuorlineShaderMapLoader, ReportsBytesThatAreNoShaderMap) {
    zubo::fx::testing::CapturingLogSink log;
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(kFixtures + "wrong_tag.smp");
    zubo::fx::QuorlineShaderMapLoader loader;
    EXPECT_FALSE(zubo::fx::OpenQuorlineShaderMapArchive(loader, bytes.data(), static_cast<uint32_t>(bytes.size())));
    // The whole list is compared, so a second error would fail the test too. The sink is created
    // before the map is opened so that it sees the message.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Init Quorline Shader Map from binary failed!"});
}

}  // namespace
}  // namespace Vespra
