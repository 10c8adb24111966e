#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/utils/bxml_writer.h"
#include "engine/utils/default_engine_config.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/xml_nesting.h"
#include "tests/engine/utils/bxml_fixture.h"
#include "tests/engine/utils/xml_test_support.h"
#include "tests/support/mutation_run.h"
#include "tests/support/recording_log.h"
#include "tests/support/text_mutation.h"

// Damaged documents must be refused or read without touching memory outside them; the
// sanitizers watch every case.
namespace zubo::utils {
namespace {

constexpr int kFlipRounds = 4000;

// Reads everything a view offers, down the whole tree.
void ReadEverything(IXmlDoc* view, int depth) {
    char small[4];
    std::string text;
    float floats[4];
    uint32_t count = 0;
    int32_t i = 0;
    uint32_t u = 0;
    float f = 0;
    bool b = false;
    view->GetName(small, sizeof(small), "");
    view->GetString(nullptr, &text, "");
    view->GetString(nullptr, small, sizeof(small), "");
    view->GetInt(nullptr, &i, 0);
    view->GetFloat(nullptr, &f, 0);
    view->GetBool(nullptr, &b, false);
    view->GetFloatArray(nullptr, floats, 4, &count);
    EXPECT_LE(count, 4u);
    const int attributes = view->GetAttrCount();
    for (int a = 0; a < attributes && a < 64; ++a) {
        view->GetAttrByIndex(a, small, sizeof(small), "");
    }
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        view->GetAttrString(nullptr, name, &text, "");
        view->GetAttrInt(nullptr, name, &i, 0);
        view->GetAttrUInt(nullptr, name, &u, 0);
        view->GetAttrFloatArray(nullptr, name, floats, 4, &count);
        EXPECT_LE(count, 4u);
    }
    const int children = view->GetChildCount(nullptr);
    for (int c = 0; c < children && depth < 16; ++c) {
        view->GetChildName(nullptr, c, &text, "");
        if (IXmlDoc* child = view->GetChild(nullptr, c)) {
            ReadEverything(child, depth + 1);
            child->Release();
        }
    }
}

// The deepest chain of elements below a view, the view's own counted.
uint32_t Depth(IXmlDoc* view) {
    uint32_t deepest = 0;
    const int children = view->GetChildCount(nullptr);
    for (int c = 0; c < children; ++c) {
        if (IXmlDoc* child = view->GetChild(nullptr, c)) {
            deepest = std::max(deepest, Depth(child));
            child->Release();
        }
    }
    return deepest + 1;
}

void TryBytes(const std::vector<uint8_t>& bytes) {
    XmlDocHandle handle;
    static const uint8_t kNoBytes = 0;
    if (handle.LoadBuffer(bytes.empty() ? &kNoBytes : bytes.data(), bytes.size())) {
        ReadEverything(handle.Get(), 0);
    }
}

std::vector<uint8_t> WithTotalSize(std::vector<uint8_t> bytes) {
    const uint64_t total = bytes.size();
    for (int i = 0; i < 8 && 4 + i < static_cast<int>(bytes.size()); ++i) {
        bytes[4 + i] = static_cast<uint8_t>(total >> (8 * i));
    }
    return bytes;
}

class XmlFuzzTest : public ::testing::Test {
protected:
    zubo::testing::EngineWideLog log;  // keeps the refusals out of the test output
};

TEST_F(XmlFuzzTest, EveryTruncationOfABinaryDocumentIsRefused) {
    const std::vector<uint8_t> whole = xml_test::HandMadeBinaryDocument();
    for (size_t length = 0; length < whole.size(); ++length) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        XmlDocHandle handle;
        if (length >= 4) {
            EXPECT_FALSE(handle.LoadBuffer(cut.data(), cut.size())) << length;
            // The same cut with a total size that agrees, so the decoder meets the short streams.
            EXPECT_FALSE(handle.LoadBuffer(WithTotalSize(cut).data(), cut.size())) << length;
        } else {
            TryBytes(cut);
        }
    }
}

TEST_F(XmlFuzzTest, RandomByteFlipsOfABinaryDocument) {
    const std::vector<uint8_t> whole = xml_test::HandMadeBinaryDocument();
    std::mt19937 random(20240611);
    int accepted = 0;
    for (int round = 0; round < kFlipRounds; ++round) {
        std::vector<uint8_t> bytes = whole;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int f = 0; f < flips; ++f) {
            // The header stays, so the damage reaches the decoder.
            const size_t at = 12 + random() % (bytes.size() - 12);
            bytes[at] = static_cast<uint8_t>(random());
        }
        XmlDocHandle handle;
        if (handle.LoadBuffer(bytes.data(), bytes.size())) {
            ++accepted;
            ReadEverything(handle.Get(), 0);
        }
    }
    // Value bytes may change freely, so some damaged documents still decode.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, kFlipRounds);
}

TEST_F(XmlFuzzTest, TruncatedAndDamagedTextDocuments) {
    const std::string whole(kDefaultEngineConfig, kDefaultEngineConfigLength);
    const size_t rootEnd = whole.rfind("</lmq3d>") + std::strlen("</lmq3d>");
    for (size_t length = 0; length < rootEnd; length += 7) {
        XmlDocHandle handle;
        handle.CreateTextDoc();
        EXPECT_FALSE(handle->Parse(whole.data(), length)) << length;
    }
    std::mt19937 random(7);
    for (int round = 0; round < kFlipRounds / 4; ++round) {
        std::vector<uint8_t> bytes(whole.begin(), whole.end());
        for (int f = 0; f < 3; ++f) {
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random() % 128);
        }
        TryBytes(bytes);
    }
}

// Pieces a mutation of a text document inserts: tags that open and close levels, and the items
// the nesting count passes over.
const char* const kTextPieces[] = {"<e>", "</e>",   "<e/>",      "<e a='>'>", "<!--", "-->", "<![CDATA[<e>",
                                   "]]>", "<?x ?>", "<!D>",      "\"",        "'",    "<",   ">",
                                   "/",   "&amp;",  "<e><e><e>", " a='1'",    " b=2"};

// Repeated spans deepen what they open; replaced bytes stay within ASCII.
std::string MutateDocument(const std::string& text, std::mt19937& random) {
    static const std::string kAscii = [] {
        std::string ascii(128, '\0');
        for (int c = 0; c < 128; ++c) {
            ascii[c] = static_cast<char>(c);
        }
        return ascii;
    }();
    return zubo::testing::MutateText(text, random,
                                     {.pieces = kTextPieces,
                                      .longestSpan = 4096,
                                      .mostCopies = 8,
                                      .replacements = kAscii,
                                      .largest = size_t{4} << 20});
}

// One element of `count` attributes, near the limit on them.
std::string CrowdedText(uint32_t count) {
    std::string text = "<r><e";
    for (uint32_t i = 0; i < count; ++i) {
        text += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    }
    return text + "/></r>";
}

std::string NestedText(uint32_t depth) {
    std::string text = "<?xml version='1.0'?>\n<!-- nested -->";
    for (uint32_t level = 0; level < depth; ++level) {
        text += level % 3 == 0 ? "<n a='1' b=\"<x>\">" : level % 3 == 1 ? "<m><![CDATA[<y>]]>" : "<k><k2/>";
    }
    for (uint32_t level = depth; level-- > 0;) {
        text += level % 3 == 0 ? "</n>" : level % 3 == 1 ? "</m>" : "</k>";
    }
    return text;
}

// Text documents nested near, at and far past the parser's depth, elements at and past the attribute
// limit, and the built-in configuration, mutated with a fixed seed: each parses or is refused, and
// what parses is read, looked up by paths and printed. ZUBO_XML_MUTATIONS sets the count; a run of its own prints the
// slowest case.
TEST_F(XmlFuzzTest, SeededMutationsOfNestedTextDocuments) {
    const std::vector<std::string> seeds = {NestedText(10),
                                            NestedText(255),
                                            NestedText(256),
                                            NestedText(257),
                                            NestedText(40000),
                                            CrowdedText(kMaxXmlAttributes),
                                            CrowdedText(kMaxXmlAttributes + 1),
                                            std::string(kDefaultEngineConfig, kDefaultEngineConfigLength)};
    const int count = zubo::testing::MutationCount("ZUBO_XML_MUTATIONS", 300);
    std::mt19937 random(20260152);
    zubo::testing::SlowestCase slowest;
    int parsed = 0;
    for (int i = 0; i < count; ++i) {
        const std::string text = MutateDocument(seeds[random() % seeds.size()], random);
        slowest.Start();
        XmlDocHandle handle;
        if (handle.LoadBuffer(text.data(), text.size())) {
            ++parsed;
            // The nesting the parser built is the one the check counted.
            EXPECT_LE(Depth(handle.Get()), kMaxXmlNesting);
            ReadEverything(handle.Get(), 0);
            for (const char* path : {"n", "n/m/k", "client/uis", "m/k/n/m"}) {
                if (IXmlDoc* found = handle->GetNode(path)) {
                    found->Release();
                }
            }
            EXPECT_NE(handle->ToText(), nullptr);
        }
        slowest.Stop(text.size());
        if (i % 1000 == 999) {
            log.Clear();
        }
    }
    std::printf("%d mutated text documents from %zu seeds: %d parsed; slowest %.3f s (%zu bytes)\n", count,
                seeds.size(), parsed, slowest.seconds, slowest.size);
    EXPECT_GT(parsed, 0);
}

}  // namespace
}  // namespace zubo::utils
