#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/utils/bxml_writer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/utils/bxml_fixture.h"
#include "tests/engine/utils/xml_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::utils {
namespace {

using xml_test::HandMadeBinaryDocument;
using xml_test::HandMadeTree;

class BinaryXmlDocTest : public ::testing::Test {
protected:
    void SetUp() override {
        bytes = HandMadeBinaryDocument();
        handle.CreateBinaryDoc();
        ASSERT_TRUE(handle->Parse(bytes.data(), bytes.size()));
    }

    std::vector<uint8_t> bytes;
    XmlDocHandle handle;
};

TEST(BxmlWriterTest, WritesTheHandMadeBytes) {
    EXPECT_EQ(bxml::WriteDocument(HandMadeTree()), HandMadeBinaryDocument());
}

TEST(BxmlWriterTest, RefusesRepeatedAttributesAndZeroBytesInNames) {
    bxml::WriterElement repeated{"r", {{"a", bxml::WriterValue::Int(1)}, {"a", bxml::WriterValue::Int(2)}}, {}, {}};
    EXPECT_TRUE(bxml::WriteDocument(repeated).empty());
    bxml::WriterElement zero{std::string("r\0s", 3), {}, {}, {}};
    EXPECT_TRUE(bxml::WriteDocument(zero).empty());
}

TEST_F(BinaryXmlDocTest, NodesAreBreadthFirstWithConsecutiveChildren) {
    EXPECT_TRUE(handle->IsBinary());
    std::string name;
    EXPECT_EQ(handle->GetChildCount(""), 2);
    EXPECT_TRUE(handle->GetChildName(nullptr, 0, &name, "?"));
    EXPECT_EQ(name, "x");
    EXPECT_TRUE(handle->GetChildName(nullptr, 1, &name, "?"));
    EXPECT_EQ(name, "y");
    EXPECT_FALSE(handle->GetChildName(nullptr, 2, &name, "?"));
    EXPECT_EQ(name, "?");
    EXPECT_EQ(handle->GetChildCount("x"), 1);
    EXPECT_EQ(handle->GetChildCount("y"), 0);
    EXPECT_EQ(handle->GetChildCount("missing"), 0);

    IXmlDoc* grandchild = handle->GetNode("x/z");
    ASSERT_NE(grandchild, nullptr);
    char buffer[8];
    EXPECT_TRUE(grandchild->GetName(buffer, sizeof(buffer), "?"));
    EXPECT_STREQ(buffer, "z");
    grandchild->Release();
    // The root's own name is not part of a path.
    EXPECT_EQ(handle->GetNode("r/x"), nullptr);
    EXPECT_EQ(handle->GetNode("x/"), nullptr);
    EXPECT_EQ(handle->GetChild("x", 1), nullptr);
}

struct TextCase {
    const char* attribute;
    const char* expected;
};

TEST_F(BinaryXmlDocTest, EveryTypeReadsAsText) {
    const TextCase cases[] = {
        {"a", "hi"}, {"b", "-5"}, {"c", "TRUE"}, {"d", "4000000000"}, {"e", "1.500000"}, {"f", "1.000000,2.500000"},
    };
    for (const TextCase& c : cases) {
        std::string text;
        EXPECT_TRUE(handle->GetAttrString(nullptr, c.attribute, &text, "default")) << c.attribute;
        EXPECT_EQ(text, c.expected) << c.attribute;
    }
    std::string text;
    EXPECT_TRUE(handle->GetString(nullptr, &text, "default"));
    EXPECT_EQ(text, "root");
    EXPECT_TRUE(handle->GetChildString(nullptr, 0, nullptr, 0, "default") == false);
}

struct NumberCase {
    const char* attribute;
    bool intConverts;
    int32_t intValue;
    bool floatConverts;
    float floatValue;
    bool boolConverts;
    bool boolValue;
};

TEST_F(BinaryXmlDocTest, TypedConversions) {
    const NumberCase cases[] = {
        // Text is never parsed as a number; as a bool it is true only for "true" in any case.
        {"a", false, 99, false, 9.5f, true, false},
        {"b", true, -5, true, -5.0f, true, true},
        {"c", true, 1, false, 9.5f, true, true},
        {"d", true, static_cast<int32_t>(4000000000u), true, 4000000000.0f, true, true},
        {"e", true, 1, true, 1.5f, false, false},
        {"f", false, 99, false, 9.5f, false, false},
        {"missing", false, 99, false, 9.5f, false, false},
    };
    for (const NumberCase& c : cases) {
        int32_t i = 0;
        float f = 0;
        bool b = false;
        EXPECT_EQ(handle->GetAttrInt(nullptr, c.attribute, &i, 99), c.intConverts) << c.attribute;
        EXPECT_EQ(i, c.intConverts ? c.intValue : 99) << c.attribute;
        EXPECT_EQ(handle->GetAttrFloat(nullptr, c.attribute, &f, 9.5f), c.floatConverts) << c.attribute;
        EXPECT_EQ(f, c.floatConverts ? c.floatValue : 9.5f) << c.attribute;
        EXPECT_EQ(handle->GetAttrBool(nullptr, c.attribute, &b, false), c.boolConverts) << c.attribute;
        EXPECT_EQ(b, c.boolValue) << c.attribute;
    }
    uint32_t u = 0;
    EXPECT_TRUE(handle->GetAttrUInt(nullptr, "d", &u, 1));
    EXPECT_EQ(u, 4000000000u);
    EXPECT_TRUE(handle->GetAttrUInt(nullptr, "b", &u, 1));
    EXPECT_EQ(u, static_cast<uint32_t>(-5));
}

TEST_F(BinaryXmlDocTest, TextIsReadOnlyAsTextOrBool) {
    bxml::WriterElement root{"r",
                             {{"w", bxml::WriterValue::Text("yes")},
                              {"t", bxml::WriterValue::Text("TRUE")},
                              {"n", bxml::WriterValue::Text("12")},
                              {"z", bxml::WriterValue::Int(0)}},
                             {},
                             {}};
    const std::vector<uint8_t> file = bxml::WriteDocument(root);
    ASSERT_TRUE(handle->Parse(file.data(), file.size()));
    bool value = true;
    EXPECT_TRUE(handle->GetAttrBool(nullptr, "w", &value, true));
    EXPECT_FALSE(value);
    EXPECT_TRUE(handle->GetAttrBool(nullptr, "t", &value, false));
    EXPECT_TRUE(value);
    EXPECT_TRUE(handle->GetAttrBool(nullptr, "z", &value, true));
    EXPECT_FALSE(value);
    int32_t number = 0;
    uint32_t unsignedNumber = 0;
    float real = 0;
    EXPECT_FALSE(handle->GetAttrInt(nullptr, "n", &number, 5));
    EXPECT_EQ(number, 5);
    EXPECT_FALSE(handle->GetAttrUInt(nullptr, "n", &unsignedNumber, 6));
    EXPECT_EQ(unsignedNumber, 6u);
    EXPECT_FALSE(handle->GetAttrFloat(nullptr, "n", &real, 7.0f));
    EXPECT_EQ(real, 7.0f);
}

TEST_F(BinaryXmlDocTest, FloatsTruncateTowardZeroAndSaturate) {
    const struct {
        float value;
        int32_t asInt;
        uint32_t asUInt;
    } cases[] = {
        {2.9f, 2, 2u},
        {-2.9f, -2, 0u},
        {1e20f, 2147483647, 4294967295u},
        {-1e20f, -2147483647 - 1, 0u},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0u},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> file =
            bxml::WriteDocument({"r", {{"v", bxml::WriterValue::Float(c.value)}}, {}, {}});
        ASSERT_TRUE(handle->Parse(file.data(), file.size()));
        int32_t i = 1;
        uint32_t u = 1;
        EXPECT_TRUE(handle->GetAttrInt(nullptr, "v", &i, 0)) << c.value;
        EXPECT_EQ(i, c.asInt) << c.value;
        EXPECT_TRUE(handle->GetAttrUInt(nullptr, "v", &u, 0)) << c.value;
        EXPECT_EQ(u, c.asUInt) << c.value;
    }
}

TEST_F(BinaryXmlDocTest, ValuesWithoutTypeGiveDefaults) {
    std::string text;
    int32_t number = 0;
    EXPECT_FALSE(handle->GetString("x/z", &text, "none"));
    EXPECT_EQ(text, "none");
    EXPECT_FALSE(handle->GetInt("x/z", &number, 42));
    EXPECT_EQ(number, 42);
    EXPECT_FALSE(handle->GetInt("y", &number, 43));
    EXPECT_EQ(number, 43);
    EXPECT_TRUE(handle->GetInt("x", &number, 0));
    EXPECT_EQ(number, 7);
    EXPECT_TRUE(handle->GetChildInt(nullptr, 0, &number, 0));
    EXPECT_EQ(number, 7);
    bool flag = false;
    EXPECT_TRUE(handle->GetChildAttrBool("x", 0, "a", &flag, false));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(handle->HasChildAttribute("x", 0, "a"));
    EXPECT_FALSE(handle->HasChildAttribute("x", 0, "b"));
    EXPECT_TRUE(handle->HasAttribute(nullptr, "f"));
    EXPECT_FALSE(handle->HasAttribute("x", "f"));
}

TEST_F(BinaryXmlDocTest, FloatArraysCopyOnlyWhenTheyFit) {
    float out[3] = {-1, -1, -1};
    uint32_t count = 99;
    EXPECT_TRUE(handle->GetAttrFloatArray(nullptr, "f", out, 3, &count));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 2.5f);
    EXPECT_EQ(out[2], -1.0f);

    float small[1] = {-1};
    count = 99;
    EXPECT_FALSE(handle->GetAttrFloatArray(nullptr, "f", small, 1, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(small[0], -1.0f);

    count = 99;
    EXPECT_FALSE(handle->GetAttrFloatArray(nullptr, "e", out, 3, &count));
    EXPECT_EQ(count, 0u);
    count = 99;
    EXPECT_FALSE(handle->GetFloatArray(nullptr, out, 3, &count));
    EXPECT_EQ(count, 0u);
}

TEST_F(BinaryXmlDocTest, TextCopiesAreBounded) {
    char buffer[6];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_TRUE(handle->GetAttrString(nullptr, "f", buffer, 5, "default"));
    EXPECT_STREQ(buffer, "1.00");
    EXPECT_EQ(buffer[5], 'x');
    EXPECT_FALSE(handle->GetAttrString(nullptr, "missing", buffer, 3, "default"));
    EXPECT_STREQ(buffer, "de");
}

TEST_F(BinaryXmlDocTest, AttributeIndicesWalkTheDocumentsNameTable) {
    IXmlDoc* z = handle->GetNode("x/z");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->GetAttrCount(), 6);
    char buffer[16];
    EXPECT_TRUE(z->GetAttrByIndex(0, buffer, sizeof(buffer), "-"));
    EXPECT_STREQ(buffer, "TRUE");
    EXPECT_FALSE(z->GetAttrByIndex(1, buffer, sizeof(buffer), "-"));
    EXPECT_STREQ(buffer, "-");
    EXPECT_FALSE(z->GetAttrByIndex(6, buffer, sizeof(buffer), "-"));
    EXPECT_FALSE(z->GetAttrByIndex(-1, buffer, sizeof(buffer), "-"));
    // The names of the same table, for the attributes this node carries.
    std::string name;
    EXPECT_TRUE(z->GetAttrNameByIndex(0, &name, "-"));
    EXPECT_EQ(name, "a");
    EXPECT_FALSE(z->GetAttrNameByIndex(1, &name, "-"));
    EXPECT_EQ(name, "-");
    EXPECT_FALSE(z->GetAttrNameByIndex(6, &name, "-"));
    z->Release();
    EXPECT_TRUE(handle->GetAttrNameByIndex(5, &name, "-"));
    EXPECT_EQ(name, "f");
    EXPECT_TRUE(handle->GetAttrByIndex(3, buffer, sizeof(buffer), "-"));
    EXPECT_STREQ(buffer, "4000000000");
}

TEST_F(BinaryXmlDocTest, TypedSettersPatchOnlyTheSameType) {
    const float newFloat = 2.0f;
    const int32_t newInt = 1234;
    const bool newBool = false;
    const uint32_t newUInt = 5;
    EXPECT_FALSE(handle->SetAttrFloat(nullptr, "b", &newFloat));
    EXPECT_FALSE(handle->SetAttrFloat(nullptr, "missing", &newFloat));
    EXPECT_FALSE(handle->SetAttrInt(nullptr, "d", &newInt));
    EXPECT_TRUE(handle->SetAttrFloat(nullptr, "e", &newFloat));
    EXPECT_TRUE(handle->SetAttrInt(nullptr, "b", &newInt));
    EXPECT_TRUE(handle->SetAttrBool(nullptr, "c", &newBool));
    EXPECT_TRUE(handle->SetAttrUInt(nullptr, "d", &newUInt));
    EXPECT_TRUE(handle->SetChildInt(nullptr, 0, &newInt));
    EXPECT_FALSE(handle->SetChildFloat(nullptr, 0, &newFloat));
    EXPECT_FALSE(handle->SetInt("x/z", &newInt));
    EXPECT_FALSE(handle->SetAttrInt(nullptr, "b", nullptr));

    float f = 0;
    EXPECT_TRUE(handle->GetAttrFloat(nullptr, "e", &f, 0));
    EXPECT_EQ(f, 2.0f);
    int32_t i = 0;
    EXPECT_TRUE(handle->GetInt("x", &i, 0));
    EXPECT_EQ(i, 1234);

    // SaveFile writes the patched bytes and nothing else changes.
    xml_test::ScratchFolder folder;
    const std::string path = folder.File("patched.bxml");
    ASSERT_TRUE(handle->SaveFile(path.c_str()));
    std::vector<uint8_t> expected = bytes;
    const auto patch = [&](size_t offset, std::vector<uint8_t> data) {
        std::copy(data.begin(), data.end(), expected.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    patch(59, {0xD2, 0x04, 0x00, 0x00});   // b = 1234
    patch(65, {0x00});                     // c = false
    patch(68, {0x05, 0x00, 0x00, 0x00});   // d = 5
    patch(74, {0x00, 0x00, 0x00, 0x40});   // e = 2.0
    patch(100, {0xD2, 0x04, 0x00, 0x00});  // x = 1234
    EXPECT_EQ(xml_test::ReadBytes(path), expected);
}

TEST_F(BinaryXmlDocTest, SaveFileWritesTheWritersBytesBack) {
    bxml::WriterElement root = HandMadeTree();
    root.children[1].children.push_back({"deep", {{"k", bxml::WriterValue::FloatArray({})}}, {}, {}});
    const std::vector<uint8_t> file = bxml::WriteDocument(root);
    ASSERT_TRUE(handle->Parse(file.data(), file.size()));
    xml_test::ScratchFolder folder;
    const std::string path = folder.File("copy.bxml");
    ASSERT_TRUE(handle->SaveFile(path.c_str()));
    EXPECT_EQ(xml_test::ReadBytes(path), file);

    XmlDocHandle again;
    ASSERT_TRUE(again.LoadFile(path.c_str()));
    ASSERT_TRUE(again->IsBinary());
    EXPECT_EQ(again->GetChildCount("y"), 1);
}

TEST_F(BinaryXmlDocTest, LoadFileReadsAndRefuses) {
    xml_test::ScratchFolder folder;
    const std::string good = folder.Write("good.bxml", bytes);
    XmlDocHandle doc;
    doc.CreateBinaryDoc();
    EXPECT_TRUE(doc->LoadFile(good.c_str()));
    EXPECT_EQ(doc->GetChildCount(nullptr), 2);

    std::vector<uint8_t> shortFile(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(doc->LoadFile(folder.Write("short.bxml", shortFile).c_str()));
    EXPECT_EQ(doc->GetChildCount(nullptr), 0);
    EXPECT_FALSE(doc->LoadFile(folder.File("missing.bxml").c_str()));
    EXPECT_FALSE(doc->LoadFile(folder.Write("text.xml", std::string("<a/>")).c_str()));
}

TEST_F(BinaryXmlDocTest, SavingAnEmptyDocumentLeavesTheFileAlone) {
    xml_test::ScratchFolder folder;
    const std::string path = folder.Write("keep.bxml", std::string("keep"));
    handle->Clear();
    EXPECT_FALSE(handle->SaveFile(path.c_str()));
    EXPECT_EQ(xml_test::ReadText(path), "keep");
    EXPECT_EQ(handle->GetChildCount(nullptr), 0);
}

TEST_F(BinaryXmlDocTest, ViewsShareTheDocument) {
    IXmlDoc* x = handle->GetNode("x");
    ASSERT_NE(x, nullptr);
    const int32_t value = 55;
    ASSERT_TRUE(x->SetInt(nullptr, &value));
    int32_t read = 0;
    EXPECT_TRUE(handle->GetInt("x", &read, 0));
    EXPECT_EQ(read, 55);
    // The view keeps the decoded document when the owner lets go of it.
    handle->Clear();
    EXPECT_TRUE(x->GetInt(nullptr, &read, 0));
    EXPECT_EQ(read, 55);
    x->Release();
}

TEST_F(BinaryXmlDocTest, TextOnlyOperationsDoNothing) {
    EXPECT_FALSE(handle->ParseText("<a/>"));
    EXPECT_FALSE(handle->NewDocument("a"));
    EXPECT_EQ(handle->ToText(), nullptr);
    EXPECT_EQ(handle->AddChild("a"), nullptr);
    EXPECT_FALSE(handle->SetName("a"));
    EXPECT_FALSE(handle->SetString("x", "a"));
    EXPECT_FALSE(handle->SetAttrString(nullptr, "a", "b"));
    EXPECT_FALSE(handle->SetChildName(nullptr, 0, "a"));
    EXPECT_FALSE(handle->SetChildString(nullptr, 0, "a"));
    EXPECT_FALSE(handle->SetChildAttrString(nullptr, 0, "a", "b"));
    EXPECT_FALSE(handle->RemoveNode("x"));
    EXPECT_FALSE(handle->CopyChildrenFrom(handle.Get()));
    EXPECT_FALSE(handle->AppendChildrenFrom(handle.Get()));
    EXPECT_FALSE(handle->AttributesDiffer(handle.Get()));
    EXPECT_EQ(handle->GetChildCount(nullptr), 2);
}

struct RefusedCase {
    const char* what;
    std::vector<uint8_t> payload;
};

std::vector<uint8_t> WithHeader(const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> file = {0xC1, 0x59, 0x41, 0x0D};
    const uint64_t total = payload.size() + 12;
    for (int i = 0; i < 8; ++i) {
        file.push_back(static_cast<uint8_t>(total >> (8 * i)));
    }
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

// A payload from its name tables, structure stream and value stream, with the offset between.
std::vector<uint8_t> Payload(const std::vector<uint8_t>& tables, const std::vector<uint8_t>& structure,
                             const std::vector<uint8_t>& values) {
    std::vector<uint8_t> payload = tables;
    const uint64_t offset = tables.size() + 8 + structure.size();
    for (int i = 0; i < 8; ++i) {
        payload.push_back(static_cast<uint8_t>(offset >> (8 * i)));
    }
    payload.insert(payload.end(), structure.begin(), structure.end());
    payload.insert(payload.end(), values.begin(), values.end());
    return payload;
}

// Element names "r", no attribute names.
const std::vector<uint8_t> kOneName = {1, 'r', 0, 0};

TEST(BinaryXmlRefusalTest, InvalidDataIsRefused) {
    const RefusedCase cases[] = {
        {"empty payload", {}},
        {"unterminated name", {1, 'r'}},
        {"name count beyond the data", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'r', 0}},
        {"eleven-byte varint", {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}},
        {"varint beyond 64 bits", {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x02}},
        {"no nodes", Payload(kOneName, {0}, {})},
        {"name index outside the table", Payload(kOneName, {1, 1, 0}, {0, 0})},
        {"more children than nodes", Payload(kOneName, {1, 0, 1}, {0, 0})},
        {"attribute name outside the table", Payload(kOneName, {1, 0, 0}, {1, 0, 0, 0})},
        {"value offset past the payload", {1, 'r', 0, 0, 99, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"value offset inside the structure", {1, 'r', 0, 0, 13, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"value stream cut short", Payload(kOneName, {1, 0, 0}, {0})},
        {"unterminated text", Payload(kOneName, {1, 0, 0}, {0, 1, 'a'})},
        {"float array longer than the data", Payload(kOneName, {1, 0, 0}, {0, 6, 2, 0, 0, 0, 0, 0, 0, 0})},
        {"huge float array count", Payload(kOneName, {1, 0, 0}, {0, 6, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"attribute count beyond the data", Payload(kOneName, {1, 0, 0}, {0xFF, 0xFF, 0x03, 0})},
        {"node count beyond the data", Payload(kOneName, {0xFF, 0xFF, 0x03, 0, 0}, {0, 0})},
        {"node that is its own child", Payload(kOneName, {2, 0, 0, 0, 1}, {0, 0, 0, 0})},
        {"node without a parent", Payload(kOneName, {2, 0, 0, 0, 0}, {0, 0, 0, 0})},
        {"attributes out of order", Payload({1, 'r', 0, 2, 'b', 0, 'a', 0}, {1, 0, 0}, {2, 0, 0, 1, 0, 0})},
        {"repeated attribute", Payload({1, 'r', 0, 1, 'a', 0}, {1, 0, 0}, {2, 0, 0, 0, 0, 0})},
    };
    zubo::testing::EngineWideLog log;
    for (const RefusedCase& c : cases) {
        const std::vector<uint8_t> file = WithHeader(c.payload);
        XmlDocHandle handle;
        handle.CreateBinaryDoc();
        EXPECT_FALSE(handle->Parse(file.data(), file.size())) << c.what;
        EXPECT_EQ(handle->GetChildCount(nullptr), 0) << c.what;
        EXPECT_EQ(handle->GetNode(nullptr), nullptr) << c.what;
    }
    EXPECT_TRUE(log.Contains("BinaryXml: invalid document data"));
}

TEST(BinaryXmlRefusalTest, SmallValidDocumentsAreAccepted) {
    const std::vector<uint8_t> payloads[] = {
        Payload(kOneName, {1, 0, 0}, {0, 0}),
        // The valid twins of the refused cases above.
        Payload({1, 'r', 0, 2, 'b', 0, 'a', 0}, {1, 0, 0}, {2, 1, 0, 0, 0, 0}),
        Payload(kOneName, {2, 0, 1, 0, 0}, {0, 0, 0, 0}),
        Payload(kOneName, {1, 0, 0}, {0, 6, 0, 0, 0, 0}),
    };
    for (const std::vector<uint8_t>& payload : payloads) {
        const std::vector<uint8_t> file = WithHeader(payload);
        XmlDocHandle handle;
        handle.CreateBinaryDoc();
        ASSERT_TRUE(handle->Parse(file.data(), file.size()));
        char name[4];
        EXPECT_TRUE(handle->GetName(name, sizeof(name), "?"));
        EXPECT_STREQ(name, "r");
    }
}

TEST(BinaryXmlRefusalTest, HeaderChecks) {
    XmlDocHandle handle;
    handle.CreateBinaryDoc();
    // Exactly 12 bytes with total size 12: an empty payload has no name tables.
    const std::vector<uint8_t> headerOnly = WithHeader({});
    EXPECT_EQ(headerOnly.size(), 12u);
    EXPECT_FALSE(handle->Parse(headerOnly.data(), headerOnly.size()));

    std::vector<uint8_t> wrongMagic = HandMadeBinaryDocument();
    wrongMagic[3] = 0x0E;
    EXPECT_FALSE(handle->Parse(wrongMagic.data(), wrongMagic.size()));

    std::vector<uint8_t> smallTotal = HandMadeBinaryDocument();
    smallTotal[4] = 11;
    EXPECT_FALSE(handle->Parse(smallTotal.data(), smallTotal.size()));

    std::vector<uint8_t> hugeTotal = HandMadeBinaryDocument();
    hugeTotal[11] = 0xFF;
    EXPECT_FALSE(handle->Parse(hugeTotal.data(), hugeTotal.size()));

    EXPECT_FALSE(handle->Parse(nullptr, 100));

    // Bytes after the declared size are not part of the document.
    std::vector<uint8_t> longer = HandMadeBinaryDocument();
    longer.push_back(0xAB);
    EXPECT_TRUE(handle->Parse(longer.data(), longer.size()));
}

}  // namespace
}  // namespace zubo::utils
