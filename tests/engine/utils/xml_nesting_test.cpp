// Text documents nested past the parser's depth are refused before TinyXML recurses into them
// (40,000 levels would overflow its stack, and its time grows with the square of the depth), so are
// elements of more attributes than any document needs (each new one is compared with all before
// it: 40,000 cost seconds), and path pieces among many siblings find theirs without walking the
// list each time.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/xml_nesting.h"
#include "tests/support/recording_log.h"

namespace zubo::utils {
namespace {

// `depth` elements each inside the last, with `around` between the tags.
std::string Nested(uint32_t depth, const std::string& around = "") {
    std::string text;
    for (uint32_t level = 0; level < depth; ++level) {
        text += "<e" + std::to_string(level % 10) + around + ">";
    }
    for (uint32_t level = depth; level-- > 0;) {
        text += "</e" + std::to_string(level % 10) + ">";
    }
    return text;
}

TEST(XmlNestingTest, CountsOnlyElementsThatHoldOthers) {
    const struct {
        const char* text;
        uint32_t limit;
        bool found;
    } cases[] = {
        {"<a><b><c/></b></a>", 2, false},
        {"<a><b><c></c></b></a>", 2, true},
        {"<a><b/><b/><b/></a>", 1, false},
        {"<?xml version='1.0'?><!DOCTYPE a><a><!-- <b><c> --></a>", 1, false},
        {"<a><![CDATA[<b><c>]]></a>", 1, false},
        {"<a x='>' y=\"<b>\"><b/></a>", 1, false},
        // A '<' that starts no element is an unknown item up to its '>', as the parser reads it.
        {"<a>text < 3 and <b>more</b></a>", 1, false},
        {"<a>text <<!-- <b> --><c></c></a>", 1, true},
        {"<a b=x\"y><c></c></a>", 1, false},
        {"<?xml foo='>'?><a><b></b></a>", 1, true},
        {"<a></a><b></b><c></c>", 1, false},
        {"</a></a></a><b><c></c></b>", 1, true},
        {"<a x='1'/><b></b>", 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindXmlNestingExcess(c.text, c.limit).found, c.found) << c.text;
    }
    const XmlNestingExcess excess = FindXmlNestingExcess("<a>\n <b>\n  <c>", 2);
    ASSERT_TRUE(excess.found);
    EXPECT_EQ(excess.row, 3);
    EXPECT_EQ(excess.column, 3);
}

// One element of `count` attributes a0 .. a<count - 1>, each holding its number.
std::string Crowded(uint32_t count, const char* close = "/>") {
    std::string text = "<doc>\n  <e";
    for (uint32_t i = 0; i < count; ++i) {
        text += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    }
    return text + close + "</doc>";
}

TEST(XmlNestingTest, CountsTheAttributesOfEachElementAlone) {
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {"<a x='1' y='2'/>", false},
        {"<a x='1' y='2' z='3'/>", true},
        {"<a x='1' y='2' z='3'></a>", true},
        {"<a x='1' y='2'><b x='1' y='2'/></a><c x='1' y='2'/>", false},
        // Quoted values and comments hold no attributes; nor does a declaration.
        {"<a x=\"y='1' z='2'\" y='2'/>", false},
        {"<!-- <a x='1' y='2' z='3'/> --><a/>", false},
        {"<?xml version='1.0' encoding='UTF-8' standalone='yes'?><a x='1'/>", false},
        {"<a x=1 y=2 z=3/>", true},
    };
    for (const auto& c : cases) {
        const XmlNestingExcess excess = FindXmlNestingExcess(c.text, kMaxXmlNesting, 2);
        EXPECT_EQ(excess.found, c.found) << c.text;
        EXPECT_EQ(excess.kind, c.found ? XmlNestingExcess::Kind::kAttributes : XmlNestingExcess::Kind::kNone) << c.text;
    }
    EXPECT_EQ(FindXmlAttributeExcessLine(Crowded(kMaxXmlAttributes)), "");
    EXPECT_EQ(FindXmlAttributeExcessLine(Crowded(kMaxXmlAttributes + 1)),
              "An element holds more attributes than the documents may row 2 col 3");
    // The tinyxml2 readers keep their own nesting bound.
    EXPECT_EQ(FindXmlAttributeExcessLine(Nested(1000)), "");
}

// Each entry (the text, a buffer, a file) refuses the text with its line.
void ExpectRefusedAtEveryEntry(const std::string& text, const std::string& line) {
    const std::string path = (std::filesystem::temp_directory_path() / "zubo_refused_document.xml").string();
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    zubo::testing::EngineWideLog log;
    XmlDocHandle parsed;
    parsed.CreateTextDoc();
    EXPECT_FALSE(parsed->ParseText(text.c_str()));
    EXPECT_FALSE(parsed->Parse(text.data(), text.size()));
    XmlDocHandle buffered;
    EXPECT_FALSE(buffered.LoadBuffer(text.data(), text.size()));
    XmlDocHandle loaded;
    EXPECT_FALSE(loaded.LoadFile(path.c_str()));
    std::remove(path.c_str());
    EXPECT_EQ(log.Count(line), 4u);
    EXPECT_EQ(parsed->GetNode(nullptr), nullptr);
}

TEST(XmlNestingTest, CrowdedElementsAreRefusedAtEveryEntry) {
    const std::string crowded = Crowded(40000, ">");
    ASSERT_GT(crowded.size(), 400000u);
    ExpectRefusedAtEveryEntry(
        crowded, "TinyXml parse error : An element holds more attributes than the documents may row 2 col 3");

    // At the limit the element reads whole, its last attribute too.
    XmlDocHandle full;
    full.CreateTextDoc();
    ASSERT_TRUE(full->ParseText(Crowded(kMaxXmlAttributes).c_str()));
    int32_t last = -1;
    full->GetAttrInt("e", ("a" + std::to_string(kMaxXmlAttributes - 1)).c_str(), &last, -1);
    EXPECT_EQ(last, static_cast<int32_t>(kMaxXmlAttributes - 1));
}

TEST(XmlNestingTest, DeepDocumentsAreRefusedAtEveryEntry) {
    const std::string deep = Nested(40000, " k='v'");
    ASSERT_GT(deep.size(), 280000u);
    ExpectRefusedAtEveryEntry(deep, "TinyXml parse error : Elements nest deeper than the documents may row 1 col");
}

TEST(XmlNestingTest, DocumentsAtTheLimitLoadWhole) {
    XmlDocHandle doc;
    doc.CreateTextDoc();
    ASSERT_TRUE(doc->ParseText(Nested(kMaxXmlNesting).c_str()));
    std::string path;
    for (uint32_t level = 1; level < kMaxXmlNesting; ++level) {
        path += (level > 1 ? "/e" : "e") + std::to_string(level % 10);
    }
    IXmlDoc* deepest = doc->GetNode(path.c_str());
    ASSERT_NE(deepest, nullptr);
    char name[8] = {};
    deepest->GetName(name, sizeof(name), "");
    EXPECT_EQ(name, "e" + std::to_string((kMaxXmlNesting - 1) % 10));
    deepest->Release();
    EXPECT_FALSE(doc->ParseText(Nested(kMaxXmlNesting + 1).c_str()));
}

// 20,000 siblings, every name twice: each piece finds the first of its name, and edits through any
// view (removal, renaming, a new child) change what it finds.
TEST(XmlNestingTest, PiecesAmongManySiblingsFindTheFirstOfTheirName) {
    constexpr int kNames = 10000;
    std::string text = "<r>";
    for (int copy = 0; copy < 2; ++copy) {
        for (int name = 0; name < kNames; ++name) {
            text += "<n" + std::to_string(name) + " copy='" + std::to_string(copy) + "'/>";
        }
    }
    text += "</r>";
    XmlDocHandle doc;
    doc.CreateTextDoc();
    ASSERT_TRUE(doc->ParseText(text.c_str()));
    const auto copyOf = [&](const std::string& name) {
        int32_t copy = -1;
        doc->GetAttrInt(name.c_str(), "copy", &copy, -1);
        return copy;
    };
    for (int name = 0; name < kNames; ++name) {
        ASSERT_EQ(copyOf("n" + std::to_string(name)), 0) << name;
    }
    EXPECT_EQ(copyOf("absent"), -1);
    EXPECT_TRUE(doc->RemoveNode("n9000"));
    EXPECT_EQ(copyOf("n9000"), 1);
    // With n9000 gone, child 9500 is the first n9501.
    EXPECT_TRUE(doc->SetChildName(nullptr, 9500, "renamed"));
    EXPECT_EQ(copyOf("renamed"), 0);
    EXPECT_EQ(copyOf("n9501"), 1);
    IXmlDoc* added = doc->AddChild("late");
    ASSERT_NE(added, nullptr);
    added->Release();
    IXmlDoc* late = doc->GetNode("late");
    EXPECT_NE(late, nullptr);
    if (late != nullptr) {
        late->Release();
    }
}

}  // namespace
}  // namespace zubo::utils
