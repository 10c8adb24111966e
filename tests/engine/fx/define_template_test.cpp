/*
 * Feeds small JSON texts to DefineTemplate::FromText and checks the items that come out: the width
 * and position of their bit fields, the mapping between values and codes, the defaults and the
 * logged errors. A template packs its items' codes into one integer from the lowest bit up, and
 * Decode turns such an integer back into a DefineMap, which starts with TRUE and FALSE already
 * set. Tests that compare messages construct a CapturingLogSink before parsing so that it receives
 * them. The remaining tests pin the check code, the overwrite rules of DefineMap and the path from
 * which a template is loaded.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/fx/define_map.h"
#include "engine/fx/define_template.h"
#include "engine/fx/define_template_item.h"
#include "engine/fx/include_opener.h"
#include "tests/engine/fx/capturing_log_sink.h"

namespace zubo::fx {
namespace {

// One item's JSON and what it should become. Rows with added false leave the remaining fields at
// zero or empty, since the loop skips them.
struct ItemCase {
    const char* json;
    bool added;
    uint32_t bits;
    uint64_t defaultCode;
    // 64 bits wide because a const over the whole int32_t range has 0x100000000 values, one more
    // than uint32_t can hold.
    uint64_t valueCount;
    // (value, code) pairs that encode and decode; a code of -1 marks a value that does not encode.
    std::vector<std::pair<int32_t, int64_t>> encodings;
    // Codes that do not decode.
    std::vector<uint64_t> badCodes;
};

TEST(DefineTemplate, ItemsPackTheirValuesIntoFields) {
    // A const's code is its value minus min: with -3..3, the value 3 has code 6. An enum's code is
    // the option's index, and a repeated option encodes to its first place, so in [3,3,8,1,2] the
    // value 3 gives 0 and 2 gives 4. The width is what the highest code needs: six values take 3
    // bits, which leaves codes 6 and 7 without a value. Items with a single possible value are
    // refused.
    const ItemCase cases[] = {
        {R"({"type":"const","min":0,"max":5,"default":2})", true, 3, 2, 6, {{0, 0}, {5, 5}, {6, -1}, {-1, -1}}, {6, 7}},
        {R"({"type":"const","min":-3,"max":3,"default":-3})", true, 3, 0, 7, {{-3, 0}, {3, 6}, {4, -1}}, {7}},
        {R"({"type":"const","min":-2147483648,"max":2147483647,"default":0})",
         true,
         32,
         0x80000000u,
         0x100000000u,
         {{-2147483647 - 1, 0}, {2147483647, 0xFFFFFFFF}},
         {0x100000000u}},
        {R"({"type":"const","min":4,"max":4,"default":4})", false, 0, 0, 0, {}, {}},
        {R"({"type":"const","min":0,"max":5,"default":9})", false, 0, 0, 0, {}, {}},
        {R"({"type":"const","min":5,"max":0,"default":3})", false, 0, 0, 0, {}, {}},
        {R"({"type":"enum","options":[1,4,9],"default":4})", true, 2, 1, 3, {{1, 0}, {9, 2}, {5, -1}}, {3}},
        {R"({"type":"enum","options":[3,3,8,1,2],"default":3})", true, 3, 0, 5, {{3, 0}, {2, 4}}, {5, 7}},
        {R"({"type":"enum","options":[7],"default":7})", false, 0, 0, 0, {}, {}},
        {R"({"type":"enum","options":[1,4,9],"default":5})", false, 0, 0, 0, {}, {}},
        {R"({"type":"eitheror","default":1})", true, 1, 1, 2, {{0, 0}, {1, 1}, {2, -1}, {-1, -1}}, {2}},
        {R"({"type":"eitheror","default":0})", true, 1, 0, 2, {{1, 1}}, {}},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.json);
        testing::CapturingLogSink log;
        const auto result = DefineTemplate::FromText(std::string(R"({"M":)") + c.json + "}");
        ASSERT_NE(result, nullptr);
        // A refused item does not fail the parse: the template still exists, without the item and
        // with one error logged.
        ASSERT_EQ(result->GetItems().size(), c.added ? 1u : 0u);
        if (!c.added) {
            EXPECT_EQ(log.Errors().size(), 1u);
            continue;
        }
        const DefineTemplateItem& item = *result->GetItems()[0];
        EXPECT_EQ(item.GetBitCount(), c.bits);
        EXPECT_EQ(result->GetTotalBits(), c.bits);
        EXPECT_EQ(item.GetDefaultCode(), c.defaultCode);
        EXPECT_EQ(result->DefaultCode(), c.defaultCode);
        EXPECT_EQ(item.GetValueCount(), c.valueCount);
        for (const auto& [value, code] : c.encodings) {
            uint64_t encoded = 0;
            // The expected code is an int64_t, so the marker -1 stays distinct from the valid code
            // 0xFFFFFFFF.
            EXPECT_EQ(item.Encode(value, &encoded), code >= 0) << value;
            if (code >= 0) {
                EXPECT_EQ(encoded, static_cast<uint64_t>(code));
                int32_t decoded = 0;
                EXPECT_TRUE(item.Decode(encoded, &decoded));
                EXPECT_EQ(decoded, value);
            }
        }
        for (const uint64_t code : c.badCodes) {
            int32_t decoded = 0;
            EXPECT_FALSE(item.Decode(code, &decoded)) << code;
        }
        // Failed Encode and Decode calls on an item log nothing; the message about a bad code
        // comes from the template's Decode.
        EXPECT_TRUE(log.Errors().empty());
    }
}

TEST(DefineTemplate, FromTextReportsEachBadItemAndKeepsTheRest) {
    struct Case {
        const char* text;
        std::vector<std::string> errors;
        std::vector<std::string> names;
    };
    // Type counts only as an item's first member: with default ahead of it, the item is reported
    // as having no type, just like a number, an array or an empty object. Items are judged one at
    // a time, so B survives a bad A. In the last row two 32-bit fields use up all 64 bits, and
    // both later items are refused.
    const Case cases[] = {
        {R"({"A":{"type":"eitheror","default":1} "B":2})", {R"(Error before: ["B":2}])"}, {}},
        {R"({"A":)", {R"(Error before: [])"}, {}},
        {"[1, 2]", {"DefineTemplate::FromText Error: the top level is not an object!"}, {}},
        {R"({"A":{"default":1,"type":"eitheror"},"B":{"type":"eitheror","default":0}})",
         {"DefineTemplate::FromText Error: item without type!"},
         {"B"}},
        {R"({"A":3,"B":[{"type":"eitheror"}],"C":{}})",
         {"DefineTemplate::FromText Error: item without type!", "DefineTemplate::FromText Error: item without type!",
          "DefineTemplate::FromText Error: item without type!"},
         {}},
        {R"({"A":{"type":"bool","default":1},"B":{"type":7}})",
         {"DefineTemplate::FromText Error: unknown item type bool!",
          "DefineTemplate::FromText Error: unknown item type !"},
         {}},
        {R"({"A":{"type":"eitheror","cache":true}})",
         {"DefineTemplate::FromText Error: eitheror item A without default value!"},
         {}},
        {R"({"A":{"type":"const","min":0,"default":1},"B":{"type":"const","min":0,"max":1}})",
         {"DefineTemplate::FromText Error: const item A without default/min/max value!",
          "DefineTemplate::FromText Error: const item B without default/min/max value!"},
         {}},
        {R"({"A":{"type":"const","min":4,"max":4,"default":4}})",
         {"DefineTemplate::FromText Error: Failed to add const item A!"},
         {}},
        {R"({"A":{"type":"enum","default":1},"B":{"type":"enum","options":7,"default":7},"C":{"type":"enum","options":[1,2]}})",
         {"DefineTemplate::FromText Error: enum item A without default/options!",
          "DefineTemplate::FromText Error: enum item B without default/options!",
          "DefineTemplate::FromText Error: enum item C without default/options!"},
         {}},
        {R"({"A":{"type":"enum","options":[7],"default":7}})",
         {"DefineTemplate::FromText Error: Failed to add enum item A!"},
         {}},
        // Two 32-bit fields fill the code; nothing more fits, not even one bit.
        {R"({"W":{"type":"const","min":-2147483648,"max":2147483647,"default":0},)"
         R"("X":{"type":"const","min":-2147483648,"max":2147483647,"default":0},)"
         R"("Y":{"type":"eitheror","default":1},"Z":{"type":"enum","options":[1,2],"default":1}})",
         {"DefineTemplate::FromText Error: Failed to add eitheror item Y!",
          "DefineTemplate::FromText Error: Failed to add enum item Z!"},
         {"W", "X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing::CapturingLogSink log;
        const auto result = DefineTemplate::FromText(c.text);
        // Compares the whole list, so an extra message or a different order fails as well.
        EXPECT_EQ(log.Errors(), c.errors);
        // Rows that expect no names accept either a null template or one without items.
        if (result == nullptr) {
            EXPECT_TRUE(c.names.empty());
            continue;
        }
        std::vector<std::string> names;
        for (const auto& item : result->GetItems()) {
            names.push_back(item->GetName());
        }
        EXPECT_EQ(names, c.names);
    }
}

// Pins how repeated and reordered members are treated, which differs between the item types.
// Adding a lookup by name for all of them would change these results.
TEST(DefineTemplate, MembersAreReadAsEachKindReadsThem) {
    testing::CapturingLogSink log;
    const auto result = DefineTemplate::FromText(R"({
        "E": {"type": "eitheror", "default": 1, "cache": true},
        "F": {"type": "eitheror", "cache": true, "default": 0, "default": 1},
        "C": {"type": "const", "min": 9, "max": 1, "cache": true, "min": 0, "max": 3, "default": 3},
        "N": {"type": "enum", "options": [5, 6], "options": "seven", "default": 6, "cache": false}
    })");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetItems().size(), 4u);
    const auto& items = result->GetItems();
    // An eitheror item is read up to its first default: E's cache comes after it and is ignored,
    // while F's comes before it and counts, and F's second default is ignored.
    EXPECT_FALSE(items[0]->GetCache());
    EXPECT_EQ(items[0]->GetDefaultCode(), 1u);
    EXPECT_TRUE(items[1]->GetCache());
    EXPECT_EQ(items[1]->GetDefaultCode(), 0u);
    // A const item is read to its end and later members win: min 0 and max 3 replace 9 and 1,
    // giving four values and code 3 for the default.
    EXPECT_TRUE(items[2]->GetCache());
    EXPECT_EQ(items[2]->GetValueCount(), 4u);
    EXPECT_EQ(items[2]->GetDefaultCode(), 3u);
    // A repeated options member that is not an array leaves the earlier [5, 6] in place, so the
    // default 6 has code 1.
    EXPECT_EQ(items[3]->GetValueCount(), 2u);
    EXPECT_EQ(items[3]->GetDefaultCode(), 1u);
    EXPECT_TRUE(log.Errors().empty());
}

TEST(DefineTemplate, FieldsFollowEachOtherFromTheLowestBit) {
    testing::CapturingLogSink log;
    const auto result = DefineTemplate::FromText(R"({
        "A": {"type": "const", "min": 0, "max": 3, "default": 1},
        "B": {"type": "eitheror", "default": 0},
        "C": {"type": "enum", "options": [10, 20, 30], "default": 20}
    })");
    ASSERT_NE(result, nullptr);
    std::vector<uint32_t> offsets;
    for (const auto& item : result->GetItems()) {
        offsets.push_back(item->GetBitOffset());
    }
    // A has four values and takes 2 bits, B takes 1, and C's three options take 2, so the fields
    // start at 0, 2 and 3. The extra parentheses keep the macro from splitting the list at its
    // commas.
    EXPECT_EQ(offsets, (std::vector<uint32_t>{0, 2, 3}));
    EXPECT_EQ(result->GetTotalBits(), 5u);
    // From the top: C's default 20 is option 1, B is 0, A is 1.
    EXPECT_EQ(result->DefaultCode(), 0b01'0'01u);
    // Reads as 10, 1, 10: C is option 2 (30), B is 1 and A is 2.
    const auto decoded = result->Decode(0b10110);
    std::map<std::string, uint32_t> expected{{"TRUE", 1}, {"FALSE", 0}, {"A", 2}, {"B", 1}, {"C", 30}};
    EXPECT_EQ(decoded->GetValues(), expected);

    // C's field 3 names no option: it is left out, with a message.
    const auto partial = result->Decode(0b11'1'11);
    expected = {{"TRUE", 1}, {"FALSE", 0}, {"A", 3}, {"B", 1}};
    EXPECT_EQ(partial->GetValues(), expected);
    // One undecodable field does not stop the rest; the map still comes back with A and B in it.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Decode #define C failed"});
}

TEST(DefineTemplate, DecodedMapsKeepTheirPresetsAndEarlierItems) {
    const auto result = DefineTemplate::FromText(R"({
        "TRUE": {"type": "const", "min": 0, "max": 7, "default": 5},
        "D": {"type": "eitheror", "default": 0},
        "D": {"type": "eitheror", "default": 1}
    })");
    ASSERT_NE(result, nullptr);
    // The low three bits give the item TRUE the value 5, which does not replace the preset 1. Bit
    // 3 is the first D with 0 and bit 4 the second D with 1; the first one stays.
    const auto decoded = result->Decode(0b10'101);
    const std::map<std::string, uint32_t> expected{{"TRUE", 1}, {"FALSE", 0}, {"D", 0}};
    EXPECT_EQ(decoded->GetValues(), expected);
}

TEST(DefineTemplate, CheckCodeDigitsAreReadPairwise) {
    struct Case {
        const char* digits;
        std::vector<uint8_t> leading;
    };
    // Two digits make one byte, the high half first, so a lone C becomes 0xC0. Letter case
    // matters: 3F and 3f give different bytes.
    const Case cases[] = {
        {"3F00112233445566778899AABBCCDDEE", {0x3F, 0x00, 0x11, 0x22}},
        {"3f00112233445566778899AABBCCDDEE", {0x5F, 0x00, 0x11, 0x22}},
        // Missing digits count 0.
        {"ABC", {0xAB, 0xC0, 0x00, 0x00}},
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        const auto result = DefineTemplate::FromText(std::string(R"({"__check_code__":")") + c.digits + "\"}");
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(result->checkCode.begin(), result->checkCode.begin() + 4), c.leading);
        // The check code is an ordinary member of the JSON object but does not become an item.
        EXPECT_TRUE(result->GetItems().empty());
    }
    const auto full = DefineTemplate::FromText(R"({"__check_code__":"3F00112233445566778899AABBCCDDEE"})");
    EXPECT_EQ(full->checkCode[15], 0xEE);
    // A value that is not a string leaves all sixteen bytes zero.
    EXPECT_EQ(DefineTemplate::FromText(R"({"__check_code__":5})")->checkCode, (std::array<uint8_t, 16>{}));
}

// The last argument of Set and Merge decides whether an existing entry is overwritten; a missing
// one is added either way, as FOG shows.
TEST(DefineMap, PresetsStayUnlessOverwritten) {
    DefineMap defines;
    uint32_t value = 9;
    EXPECT_TRUE(defines.Get("TRUE", &value));
    EXPECT_EQ(value, 1u);
    EXPECT_TRUE(defines.Contains("FALSE"));
    DefineMap other;
    other.Set("TRUE", 5, true);
    other.Set("FOG", 2, false);
    defines.Merge(other, false);
    EXPECT_EQ(*defines.Find("TRUE"), 1u);
    EXPECT_EQ(*defines.Find("FOG"), 2u);
    other.Merge(defines, false);
    EXPECT_EQ(*other.Find("TRUE"), 5u);
    defines.Merge(other, true);
    EXPECT_EQ(*defines.Find("TRUE"), 5u);
    EXPECT_EQ(defines.Erase("FOG"), 1u);
    EXPECT_EQ(defines.Erase("FOG"), 0u);
    EXPECT_FALSE(defines.Get("FOG", &value));
    // A failed Get leaves the output alone: this is still the 1 read from TRUE at the top.
    EXPECT_EQ(value, 1u);
}

// Stands in for the file system: records the paths it is asked to open and reports success or
// failure as the test chooses. It fills in the text even when it reports failure, so Load has to
// go by the return value.
class PathRecordingOpener final : public IncludeOpener {
public:
    bool Locate(const std::string&, const std::string&, std::string*) override { return false; }
    bool Open(const std::string& path, std::string* text) override {
        opened.push_back(path);
        *text = R"({"A":{"type":"eitheror","default":1}})";
        return found;
    }
    std::vector<std::string> opened;
    bool found = true;
};

TEST(DefineTemplate, TemplatesLieBesideTheirSources) {
    // The path is split at the last backslash. Without one, the whole source serves as both
    // directory and file name, and a forward slash does not separate anything.
    const std::pair<const char*, const char*> cases[] = {
        {"shader\\scene\\water.zfx", "shader\\scene\\define_template\\water.zfx.json"},
        {"water.zfx", "water.zfx\\define_template\\water.zfx.json"},
        {"shader/water.zfx", "shader/water.zfx\\define_template\\shader/water.zfx.json"},
    };
    for (const auto& [source, path] : cases) {
        EXPECT_EQ(DefineTemplate::GetTemplatePath(source), path);
    }
    PathRecordingOpener opener;
    EXPECT_EQ(DefineTemplate::Load("D\\F.zfx", opener)->GetItems().size(), 1u);
    // Exactly one path is tried, with no second location as a fallback.
    EXPECT_EQ(opener.opened, std::vector<std::string>{"D\\define_template\\F.zfx.json"});
    opener.found = false;
    EXPECT_EQ(DefineTemplate::Load("D\\F.zfx", opener), nullptr);
}

}  // namespace
}  // namespace zubo::fx
