/*
 * Feeds texts to SAXParser and checks which callbacks reach its delegator, in which order, and
 * what is logged. RecordingDelegator turns each callback into a line of text, so a whole parse
 * compares as a list of strings. The refusal tests expect no callback at all, even when the text
 * begins with valid elements.
 */
#include "engine/mirel2d/mirel/platform/sax_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirel2d {
namespace {

// Writes every callback as one line.
class RecordingDelegator : public SAXDelegator {
public:
    void startElement(void* context, const char* name, const char** attributes) override {
        std::string line = std::string("start ") + name;
        // Attributes come as one flat array of names and values in turn, ended by a null pointer,
        // so x="1" y="&lt;" is recorded as " x 1 y <". The array itself must not be null, even for
        // an element without attributes.
        for (const char** attribute = attributes; *attribute != nullptr; ++attribute) {
            line += std::string(" ") + *attribute;
        }
        contexts.push_back(context);
        calls.push_back(line);
    }
    void endElement(void* context, const char* name) override {
        contexts.push_back(context);
        calls.push_back(std::string("end ") + name);
    }
    void textHandler(void* context, const char* text, int length) override {
        contexts.push_back(context);
        // The text is taken by its length, without relying on a zero byte at its end.
        calls.push_back("text " + std::string(text, static_cast<size_t>(length)));
    }
    std::vector<std::string> calls;
    std::vector<void*> contexts;
};

struct SaxCase {
    const char* document;
    bool parsed;
    std::vector<std::string> calls;
};

TEST(SaxParserTest, ReplaysDocumentsInOrder) {
    // A comment splits the text around it into two callbacks, and entities arrive resolved. The
    // unclosed <b> gives no calls although two start tags come before the error, so a document has
    // to be accepted as a whole before anything is replayed.
    const SaxCase cases[] = {
        {"<a/>", true, {"start a", "end a"}},
        {"<a x=\"1\" y=\"&lt;\"><b/></a>", true, {"start a x 1 y <", "start b", "end b", "end a"}},
        {"<a>one<!-- c -->two</a>", true, {"start a", "text one", "text two", "end a"}},
        {"<?xml version=\"1.0\"?><!DOCTYPE a><a> &amp; </a>", true, {"start a", "text  & ", "end a"}},
        {"<a><b></a>", false, {}},
        {"", false, {}},
    };
    for (const SaxCase& sample : cases) {
        RecordingDelegator delegator;
        SAXParser parser;
        parser.setDelegator(&delegator);
        zubo::testing::CapturedMirelLog log;
        std::string text = sample.document;
        EXPECT_EQ(parser.parse(text.data(), text.size()), sample.parsed) << text;
        EXPECT_EQ(delegator.calls, sample.calls) << text;
        // A line from the parser is expected for the refused documents and must be absent for the
        // others.
        EXPECT_EQ(log.Contains("SAXParser"), !sample.parsed) << text;
        for (void* context : delegator.contexts) {
            // The context handed to each callback is the parser itself.
            EXPECT_EQ(context, &parser);
        }
    }
}

// Parses a text that must be refused, calling back nothing; answers the lines logged, each ending
// in a line end.
std::string Refused(const std::string& text) {
    RecordingDelegator delegator;
    SAXParser parser;
    parser.setDelegator(&delegator);
    zubo::testing::CapturedMirelLog log;
    EXPECT_FALSE(parser.parse(text.data(), text.size()));
    EXPECT_TRUE(delegator.calls.empty());
    std::string lines;
    for (const std::string& line : log.Texts()) {
        lines += line + "\n";
    }
    return lines;
}

// Nesting far past any real document stops at the parser's depth limit instead of the stack.
TEST(SaxParserTest, DeepNestingIsRefused) {
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += "<a>";
    }
    // Only the refusal and the absence of callbacks are checked, not the logged message.
    Refused(text);
}

// An element of 40,000 attributes is refused before the parser compares each with all before it.
TEST(SaxParserTest, CrowdedElementIsRefused) {
    // The line end after <map> puts the crowded element at row 2, column 1, the position the
    // message must give.
    std::string text = "<map>\n<e";
    for (int i = 0; i < 40000; ++i) {
        // Each name differs, a0 to a39999, so the element cannot be refused for a repeated
        // attribute.
        text += " a" + std::to_string(i) + "='1'";
    }
    text += "/></map>";
    EXPECT_NE(Refused(text).find("SAXParser: An element holds more attributes than the documents may row 2 col 1"),
              std::string::npos);
}

TEST(SaxParserTest, UnreadableFileGivesFalse) {
    RecordingDelegator delegator;
    SAXParser parser;
    parser.setDelegator(&delegator);
    zubo::testing::CapturedMirelLog log;
    // The std::string argument selects the overload that takes a path; the other tests pass a
    // pointer and a length.
    EXPECT_FALSE(parser.parse(std::string("/nonexistent/map.tmx")));
    EXPECT_TRUE(delegator.calls.empty());
    FileUtils::destroyInstance();
}

}  // namespace
}  // namespace mirel2d
