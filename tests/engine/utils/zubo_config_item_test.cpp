/*
 * Checks how a ZuboConfigItem takes its value from an attribute of a configuration document. An
 * option is in the shared registry while it lives; the fixture parses a text and has the registry
 * load its options from it, after which the tests look at value and found. The two behave
 * differently: found tells about the latest load, while value outlasts a load that does not find
 * the key. The later tests cover the registry's order and the texts an option gives to describe
 * itself.
 */
#include "engine/utils/zubo_config_item.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "tests/engine/utils/config_test_support.h"

namespace zubo::utils {
namespace {

using namespace config_test;

// A document whose section "test" carries the one attribute "Value" with the given text.
std::string DocumentWithValue(const std::string& text) { return "<config><test Value='" + text + "'/></config>"; }

// Loading goes through the one shared registry, so a test declares its options first and then
// loads; an option declared afterwards would miss the document.
class ZuboConfigItemTest : public ::testing::Test {
protected:
    // Loads the document into every registered option, as start-up does.
    void LoadAll(const std::string& text) {
        XmlDocHandle handle;
        // A failed ASSERT returns from this helper alone: the calling test carries on with its
        // options not loaded.
        ASSERT_TRUE(LoadDocument(handle, text));
        ZuboConfigItemRegistry::Instance().LoadAll(handle);
    }

    // Built before the test body runs and destroyed after it, so it outlives the options a test
    // declares as locals.
    ConfigRegistrySnapshot snapshot_;
};

TEST_F(ZuboConfigItemTest, StartsAtTheDefaultAndNotFound) {
    ZuboConfigItem<int> option("client", "WindowLimitcount", -1, "doc");
    EXPECT_FALSE(option.found);
    EXPECT_EQ(option.value, -1);
    EXPECT_EQ(option.section, "client");
    EXPECT_EQ(option.key, "WindowLimitcount");
    EXPECT_EQ(option.doc, "doc");
}

// The default belongs to the case because unrecognised text leaves it standing: "1" is listed with
// both defaults and expects false, then true.
struct ConfigBoolCase {
    const char* text;
    bool defaultValue;
    bool expected;
};

TEST_F(ZuboConfigItemTest, BoolAcceptsTrueAndFalseInAnyCaseOnly) {
    // The rows for true and false start from the opposite default, so a load that did nothing
    // would fail them. A leading space is enough to make " true" unrecognised, though the
    // attribute still counts as found.
    const ConfigBoolCase cases[] = {
        {"true", false, true},  {"TRUE", false, true},  {"True", false, true},  {"tRuE", false, true},
        {"false", true, false}, {"FALSE", true, false}, {"False", true, false}, {"fAlSe", true, false},
        {"1", false, false},    {"1", true, true},      {"0", true, true},      {"yes", false, false},
        {"no", true, true},     {"", false, false},     {"", true, true},       {" true", false, false},
    };
    for (const ConfigBoolCase& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        // A new option for each row, since a value kept from the row before would hide whether the
        // default was used.
        ZuboConfigItem<bool> option("test", "Value", c.defaultValue, "");
        LoadAll(DocumentWithValue(c.text));
        EXPECT_TRUE(option.found);
        EXPECT_EQ(option.value, c.expected);
    }
}

struct IntCase {
    const char* text;
    int expected;
};

TEST_F(ZuboConfigItemTest, IntParsesLeadingDecimalDigits) {
    // Reading skips leading spaces and stops at the first character that is no digit, so "42abc"
    // gives 42 and "0x1F" gives 0. Numbers out of range stop at the nearest limit. Unlike a bool,
    // text without digits stores 0 and does not keep the default, which is 7 here and matches no
    // row.
    const IntCase cases[] = {
        {"42", 42},
        {"   42", 42},
        {"42abc", 42},
        {"-17", -17},
        {"+17", 17},
        {"abc", 0},
        {"", 0},
        {"0x1F", 0},
        {"99999999999", INT_MAX},
        {"2147483648", INT_MAX},
        {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        ZuboConfigItem<int> option("test", "Value", 7, "");
        LoadAll(DocumentWithValue(c.text));
        EXPECT_TRUE(option.found);
        EXPECT_EQ(option.value, c.expected);
    }
}

struct FloatCase {
    const char* text;
    float expected;
};

TEST_F(ZuboConfigItemTest, FloatParsesDecimalAndExponentNotation) {
    // As with integers, trailing text is ignored ("7px" gives 7) and text without a number stores
    // 0 in place of the default 9.
    const FloatCase cases[] = {
        {"1.5", 1.5f}, {"0.01", 0.01f}, {"-2.25", -2.25f}, {"2.5e1", 25.0f}, {"  3", 3.0f},
        {"7px", 7.0f}, {"abc", 0.0f},   {"", 0.0f},        {"1e-7", 1e-7f},  {"60", 60.0f},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        ZuboConfigItem<float> option("test", "Value", 9.0f, "");
        LoadAll(DocumentWithValue(c.text));
        EXPECT_TRUE(option.found);
        // The comparison allows a few units in the last place, not a fixed distance, so 1e-7 is
        // held as tightly as 60 and a result of 0 would fail.
        EXPECT_FLOAT_EQ(option.value, c.expected);
    }
}

TEST_F(ZuboConfigItemTest, StringTakesAnyTextButTheEmptyOne) {
    ZuboConfigItem<std::string> span("log", "DeviceSyncSpan", "1000", "");
    LoadAll("<config><log DeviceSyncSpan=''/></config>");
    // An empty attribute is found all the same; it just does not replace the value.
    EXPECT_TRUE(span.found);
    EXPECT_EQ(span.value, "1000");

    // The percent signs, backslash and space come through as written: loading expands nothing.
    LoadAll("<config><log DeviceSyncSpan='%WORK_DIR%\\res 2'/></config>");
    EXPECT_TRUE(span.found);
    EXPECT_EQ(span.value, "%WORK_DIR%\\res 2");
}

TEST_F(ZuboConfigItemTest, StringKeepsLongTextWhole) {
    // Long enough to show up a read through a small fixed buffer, which would cut the text.
    const std::string longText(5000, 'x');
    ZuboConfigItem<std::string> option("test", "Value", "short", "");
    LoadAll(DocumentWithValue(longText));
    EXPECT_TRUE(option.found);
    EXPECT_EQ(option.value, longText);
}

TEST_F(ZuboConfigItemTest, MissingSectionOrKeyKeepsTheCurrentValue) {
    ZuboConfigItem<int> limit("client", "WindowLimitcount", -1, "");
    ZuboConfigItem<bool> windowed("client", "Windowed", true, "");
    ZuboConfigItem<float> ratio("client", "WindowClientMaxRatio", 2.2f, "");
    ZuboConfigItem<std::string> title("client", "Title", "", "");

    // This first load moves all four values away from their defaults, so the checks below can tell
    // a kept value from a reset one: limit must stay at 3, not go back to -1.
    LoadAll(
        "<config><client WindowLimitcount='3' Windowed='false' WindowClientMaxRatio='1.6' "
        "Title='Zubo'/></config>");
    EXPECT_EQ(limit.value, 3);
    EXPECT_FALSE(windowed.value);
    EXPECT_FLOAT_EQ(ratio.value, 1.6f);
    EXPECT_EQ(title.value, "Zubo");

    // In turn: no section, the key in another section, the section without the key, and a child
    // element named like the key, which does not stand in for an attribute.
    const char* const withoutTheKeys[] = {
        "<config/>",
        "<config><render WindowLimitcount='9'/></config>",
        "<config><client/></config>",
        "<config><client><WindowLimitcount/></client></config>",
    };
    for (const char* text : withoutTheKeys) {
        SCOPED_TRACE(text);
        LoadAll(text);
        EXPECT_FALSE(limit.found);
        EXPECT_FALSE(windowed.found);
        EXPECT_FALSE(ratio.found);
        EXPECT_FALSE(title.found);
        EXPECT_EQ(limit.value, 3);
        EXPECT_FALSE(windowed.value);
        EXPECT_FLOAT_EQ(ratio.value, 1.6f);
        EXPECT_EQ(title.value, "Zubo");
    }
}

TEST_F(ZuboConfigItemTest, SectionMayBeAnElementPath) {
    // Each slash in the section steps down one element, starting from the root's children.
    ZuboConfigItem<bool> passing("client/uis/mirelui", "Passing", false, "");
    LoadAll("<lmq3d><client><uis><mirelui Passing='True'/></uis></client></lmq3d>");
    EXPECT_TRUE(passing.found);
    EXPECT_TRUE(passing.value);
}

TEST_F(ZuboConfigItemTest, RootNameIsNoPartOfTheSection) {
    // The path starts below the root, so this looks for an lmq3d element inside the root lmq3d,
    // finds none and leaves the depth at 16.
    ZuboConfigItem<int> depth("lmq3d/render", "Depth", 16, "");
    LoadAll("<lmq3d><render Depth='32'/></lmq3d>");
    EXPECT_FALSE(depth.found);
    EXPECT_EQ(depth.value, 16);
}

TEST_F(ZuboConfigItemTest, HandleWithoutDocumentFindsNothing) {
    ZuboConfigItem<int> option("client", "FrameRate", 60, "");
    // Set by hand so that the load has something to clear; a new option already has false here and
    // would prove nothing.
    option.found = true;
    XmlDocHandle empty;
    option.Load(empty);
    EXPECT_FALSE(option.found);
    EXPECT_EQ(option.value, 60);
}

TEST_F(ZuboConfigItemTest, LoadingTwiceEqualsLoadingOnce) {
    ZuboConfigItem<int> width("client", "WindowClientWidth", 800, "");
    ZuboConfigItem<bool> resize("client", "EnableResize", false, "");
    ZuboConfigItem<int> level("log", "Level", 0, "");
    // One option for each outcome: the width is stored, resize is found but keeps its default
    // because "yes" is no bool, and the log level has no section at all.
    const std::string text = "<config><client WindowClientWidth='1334' EnableResize='yes'/></config>";

    LoadAll(text);
    const int widthOnce = width.value;
    const bool resizeOnce = resize.value;
    const int levelOnce = level.value;
    LoadAll(text);
    EXPECT_EQ(width.value, widthOnce);
    EXPECT_EQ(resize.value, resizeOnce);
    EXPECT_EQ(level.value, levelOnce);
    EXPECT_EQ(width.value, 1334);
    EXPECT_TRUE(width.found);
    EXPECT_TRUE(resize.found);
    EXPECT_FALSE(level.found);
}

TEST_F(ZuboConfigItemTest, KeyDeclaredTwiceReadsOneAttribute) {
    // Two options may share a section and key, each with its own default and value. Without the
    // attribute they differ, true against false; once it is there both take what it says.
    ZuboConfigItem<bool> worldShadowMap("render", "EnableShadowMap", true, "");
    ZuboConfigItem<bool> rendererShadowMap("render", "EnableShadowMap", false, "");

    LoadAll("<config><render/></config>");
    EXPECT_TRUE(worldShadowMap.value);
    EXPECT_FALSE(rendererShadowMap.value);

    LoadAll("<config><render EnableShadowMap='False'/></config>");
    EXPECT_FALSE(worldShadowMap.value);
    EXPECT_FALSE(rendererShadowMap.value);

    LoadAll("<config><render EnableShadowMap='true'/></config>");
    EXPECT_TRUE(worldShadowMap.value);
    EXPECT_TRUE(rendererShadowMap.value);
}

TEST_F(ZuboConfigItemTest, RegistryKeepsDeclarationOrderAndForgetsDestroyedOptions) {
    // Counted first and compared as a difference, so that options of this name registered
    // elsewhere would not upset the test.
    const size_t before = FindOptions("order", "First").size();
    {
        ZuboConfigItem<int> first("order", "First", 1, "");
        ZuboConfigItem<std::string> second("order", "Second", "2", "");
        ZuboConfigItem<int> again("order", "First", 3, "");

        std::vector<ZuboConfigItemBase*> listed;
        const ZuboConfigItemRegistry& registry = ZuboConfigItemRegistry::Instance();
        for (auto it = registry.Begin(); it != registry.End(); ++it) {
            // Picking out the test's own three keeps the order check independent of whatever else
            // is registered between them.
            if (*it == &first || *it == &second || *it == &again) {
                listed.push_back(*it);
            }
        }
        const std::vector<ZuboConfigItemBase*> expected = {&first, &second, &again};
        EXPECT_EQ(listed, expected);
        // Two more, not three: first and again share the key, while second has another.
        EXPECT_EQ(FindOptions("order", "First").size(), before + 2);
    }
    // The options went out of scope above and must have left the registry, or the next load would
    // write through dangling pointers.
    EXPECT_EQ(FindOptions("order", "First").size(), before);
    EXPECT_TRUE(FindOptions("order", "Second").empty());
}

TEST_F(ZuboConfigItemTest, DescribeGivesSectionKeyValueAndDocumentation) {
    ZuboConfigItem<float> sensitivity("client", "Sensitivity", 0.01f, "P");
    ZuboConfigItem<float> frameRate("world", "FixedUpdateRate", 60.0f, "");
    ZuboConfigItem<float> tiny("test", "Tiny", 1e-7f, "small");
    ZuboConfigItem<float> ratio("client", "WindowClientMaxRatio", 2.2f, "ratio");
    ZuboConfigItem<bool> on("client", "Windowed", true, "w");
    ZuboConfigItem<bool> off("client", "CopyXml", false, "c");
    ZuboConfigItem<int> limit("client", "WindowLimitcount", -1, "l");
    ZuboConfigItem<std::string> path("client", "ZpkRelativePath", "\\Documents", "");

    struct Row {
        ZuboConfigItemBase* option;
        std::vector<std::string> expected;
    };
    // Floats come out in short form: 60 without a point, 2.2 without the float's stray digits,
    // 1e-7 with a two-digit exponent. Bools are given as 1 and 0, which are not texts that loading
    // accepts for a bool.
    const Row rows[] = {
        {&sensitivity, {"client", "Sensitivity", "0.01", "P"}},
        {&frameRate, {"world", "FixedUpdateRate", "60", ""}},
        {&tiny, {"test", "Tiny", "1e-07", "small"}},
        {&ratio, {"client", "WindowClientMaxRatio", "2.2", "ratio"}},
        {&on, {"client", "Windowed", "1", "w"}},
        {&off, {"client", "CopyXml", "0", "c"}},
        {&limit, {"client", "WindowLimitcount", "-1", "l"}},
        {&path, {"client", "ZpkRelativePath", "\\Documents", ""}},
    };
    for (const Row& row : rows) {
        // The entry already there shows that Describe appends its four texts and leaves the
        // caller's own in place.
        std::vector<std::string> out = {"kept"};
        row.option->Describe(out);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), row.expected.begin(), row.expected.end());
        EXPECT_EQ(out, expected);
    }
}

TEST_F(ZuboConfigItemTest, DescribeShowsTheLoadedValue) {
    ZuboConfigItem<int> rate("client", "FrameRate", 60, "P");
    LoadAll("<config><client FrameRate='30'/></config>");
    std::vector<std::string> out;
    rate.Describe(out);
    // The text is made from the value at the time of the call: 30 as loaded, not the default 60.
    EXPECT_EQ(out, (std::vector<std::string>{"client", "FrameRate", "30", "P"}));
}

TEST_F(ZuboConfigItemTest, NullTextsBecomeEmpty) {
    // Null texts have to be caught on the way in, because constructing a std::string from a null
    // pointer is undefined.
    ZuboConfigItem<int> option(nullptr, nullptr, 5, nullptr);
    EXPECT_EQ(option.section, "");
    EXPECT_EQ(option.key, "");
    EXPECT_EQ(option.doc, "");
}

}  // namespace
}  // namespace zubo::utils
