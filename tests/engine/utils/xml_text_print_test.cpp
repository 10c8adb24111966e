/*
 * Checks the text a document prints and saves: its exact bytes, that it parses back to the same
 * document, and that xmllint reads the same values from it. kSource goes in and kPrinted is the
 * one expected form, compared both in memory and through files in a ScratchFolder. Refused loads
 * are covered too, along with which of them reach the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/utils/default_engine_config.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/utils/xml_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::utils {
namespace {

// Single quotes, bare line feeds, two-space indents and a nested element on one line all differ
// from kPrinted, so a printer that merely echoed its input would fail.
constexpr const char* kSource =
    "<?xml version=\"1.0\"?>\n"
    "<root name='a &amp; b'>\n"
    "  <item k=\"1\">text</item>\n"
    "  <empty/>\n"
    "  <!-- note -->\n"
    "  <outer><inner q='&lt;x&gt;'/></outer>\n"
    "</root>\n";

// An element that holds just text stays on one line, while one that holds an element is broken
// over several.
constexpr const char* kPrinted =
    "<?xml version=\"1.0\" ?>\r\n"
    "<root name=\"a &amp; b\">\r\n"
    "\t<item k=\"1\">text</item>\r\n"
    "\t<empty />\r\n"
    "\t<!-- note -->\r\n"
    "\t<outer>\r\n"
    "\t\t<inner q=\"&lt;x&gt;\" />\r\n"
    "\t</outer>\r\n"
    "</root>\r\n";

TEST(XmlTextPrintTest, PrintsWithTabsAndCrLf) {
    XmlDocHandle doc;
    doc.CreateTextDoc();
    ASSERT_TRUE(doc->ParseText(kSource));
    EXPECT_STREQ(doc->ToText(), kPrinted);

    // The printed text reads back to the same document.
    XmlDocHandle again;
    again.CreateTextDoc();
    ASSERT_TRUE(again->ParseText(kPrinted));
    EXPECT_STREQ(again->ToText(), kPrinted);

    // A view prints the whole document.
    IXmlDoc* inner = doc->GetNode("outer/inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_STREQ(inner->ToText(), kPrinted);
    // The handle does not cover the view from GetNode, so it is released by hand.
    inner->Release();
}

TEST(XmlTextPrintTest, SaveFileWritesThePrintedTextAndLoadsBack) {
    xml_test::ScratchFolder folder;
    XmlDocHandle doc;
    doc.CreateTextDoc();
    ASSERT_TRUE(doc->ParseText(kSource));
    // Forward slashes and a trailing separator are normalised away.
    const std::string path = folder.File("saved.xml");
    ASSERT_TRUE(doc->SaveFile((path + "/").c_str()));
    EXPECT_EQ(xml_test::ReadText(path), kPrinted);

    XmlDocHandle loaded;
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    EXPECT_STREQ(loaded->ToText(), kPrinted);
    // Saving twice gives the same bytes: the printer starts afresh.
    ASSERT_TRUE(loaded->SaveFile(path.c_str()));
    EXPECT_EQ(xml_test::ReadText(path), kPrinted);

    EXPECT_FALSE(doc->SaveFile(folder.File("no/such/folder/x.xml").c_str()));
    XmlDocHandle nothing;
    nothing.CreateTextDoc();
    // The path already holds a good file. A document without content must be refused before that
    // file is truncated, or the old text would be lost.
    EXPECT_FALSE(nothing->SaveFile(path.c_str()));
    EXPECT_EQ(xml_test::ReadText(path), kPrinted);
}

TEST(XmlTextPrintTest, LoadFileRefusesMissingAndBrokenFiles) {
    xml_test::ScratchFolder folder;
    zubo::testing::EngineWideLog log;
    XmlDocHandle doc;
    doc.CreateTextDoc();
    EXPECT_FALSE(doc->LoadFile(folder.File("missing.xml").c_str()));
    EXPECT_FALSE(doc->LoadFile(nullptr));
    EXPECT_FALSE(doc->LoadFile(folder.Path().c_str()));
    // A missing file, a null path and a folder are refused without a log line; the malformed text
    // below is the case that logs one.
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_FALSE(doc->LoadFile(folder.Write("broken.xml", std::string("<a>\r\n<b>\r\n</a>")).c_str()));
    EXPECT_TRUE(log.Contains("TinyXml parse error : "));
}

// xmllint (libxml2) reads what the printer wrote: the text must be well-formed and every
// value must come back as it was set.
TEST(XmlTextPrintTest, XmllintReadsThePrintedText) {
    if (!xml_test::HaveXmllint()) {
        GTEST_SKIP() << "xmllint (Debian package libxml2-utils) is not installed";
    }
    XmlDocHandle doc;
    ASSERT_TRUE(doc.NewDocument("settings"));
    IXmlDoc* section = doc->AddChild("section");
    ASSERT_NE(section, nullptr);
    // Quotes, angle brackets and the ampersand need escaping. The tab does too: an XML reader
    // turns a raw tab inside an attribute into a space, so it comes back as a tab only from a
    // character reference.
    const char* tricky = "a<b>&c\"d'e\tf";
    ASSERT_TRUE(section->SetAttrString(nullptr, "value", tricky));
    const float half = 1.5f;
    ASSERT_TRUE(section->SetAttrFloat(nullptr, "scale", &half));
    section->Release();
    XmlDocHandle config;
    ASSERT_TRUE(config.LoadBuffer(kDefaultEngineConfig, kDefaultEngineConfigLength + 1));
    // The children of the config's root land directly under settings, which is why the paths below
    // read /settings/client and not a path through a second root.
    ASSERT_TRUE(doc->AppendChildrenFrom(config.Get()));

    xml_test::ScratchFolder folder;
    const std::string path = folder.File("lint.xml");
    ASSERT_TRUE(doc->SaveFile(path.c_str()));
    std::string output;
    // Sending stderr to the same stream puts xmllint's complaint into the failure message.
    EXPECT_EQ(xml_test::RunCommand("xmllint --noout '" + path + "' 2>&1", &output), 0) << output;

    const struct {
        const char* xpath;
        const char* expected;
    } reads[] = {
        {"string(/settings/section/@value)", "a<b>&c\"d'e\tf"},
        {"string(/settings/section/@scale)", "1.500000"},
        {"string(/settings/client/uis/pygame/@Passing)", "False"},
        {"count(/settings/filesystems/filesystem/loader)", "14"},
    };
    for (const auto& r : reads) {
        // RunCommand appends, so without this the second answer would still carry the first.
        output.clear();
        EXPECT_EQ(xml_test::RunCommand("xmllint --xpath \"" + std::string(r.xpath) + "\" '" + path + "'", &output), 0)
            << r.xpath;
        // xmllint ends its answer with a line break.
        EXPECT_EQ(output, std::string(r.expected) + "\n") << r.xpath;
    }
}

}  // namespace
}  // namespace zubo::utils
