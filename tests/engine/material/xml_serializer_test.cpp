/*
 * Drives the XML serializer as writer and as reader. A new or opened document starts with the
 * cursor above the root, so the root has to be entered before its attributes can be reached; the
 * enter calls go down a level, LeaveChild goes up, and values are read and written on the element
 * the cursor stands on. The kind number passed with a value decides how its bytes become attribute
 * text and back. The same cursor calls are run over text, binary and saved documents, and the
 * factory is checked for the class it makes.
 */
#include "engine/material/xml_serializer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "engine/material/serializer_factory.h"
#include "engine/material/xml_zlib_serializer.h"
#include "engine/utils/bxml_writer.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/material/serializer_test_support.h"
#include "tests/engine/material/test_files.h"

namespace zubo::render {
namespace {

using material_test::Attribute;
using material_test::RecordingTexture;
using material_test::TempFolder;

// Opens the text and stands on its root element.
std::unique_ptr<XmlSerializer> OpenAtRoot(const std::string& text, const char* root) {
    auto serializer = std::make_unique<XmlSerializer>();
    // Google Test's ASSERT macros need a function that returns void, so these are EXPECTs: after a
    // failure the calling test still runs on, with the cursor wherever it ended.
    EXPECT_TRUE(serializer->Open(text.data(), static_cast<uint32_t>(text.size())));
    EXPECT_TRUE(serializer->EnterOrAddChild(root));
    return serializer;
}

// One case: the kind, the raw bytes SetValue reads the value from, and the attribute text they
// must give.
struct WrittenValue {
    int32_t kind;
    std::vector<uint8_t> bytes;
    std::string text;
};

// Google Test finds this overload by argument type and uses it to print the parameter of a case
// instead of dumping the struct's bytes.
void PrintTo(const WrittenValue& value, std::ostream* out) {
    *out << "kind " << value.kind << " \"" << value.text << '"';
}

// Copies the object's memory as it lies, so it suits plain values only. An array binds by
// reference and is taken whole: kThree gives 12 bytes, not the size of a pointer.
std::vector<uint8_t> BytesOf(const auto& value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    return {bytes, bytes + sizeof(value)};
}

class WriteValueTest : public ::testing::TestWithParam<WrittenValue> {};

TEST_P(WriteValueTest, EachKindWritesItsText) {
    XmlSerializer serializer;
    ASSERT_TRUE(serializer.NewDocument("Material"));
    ASSERT_TRUE(serializer.EnterOrAddChild("Material"));
    // SetValue receives a bare pointer and no size, so a case must supply as many bytes as its
    // kind reads: 16 for four floats, and a closing zero for text.
    serializer.SetValue(GetParam().kind, "v", GetParam().bytes.data());
    EXPECT_EQ(Attribute(serializer, "v"), GetParam().text);
}

// The same tiny middle value stands in both arrays to show where the kinds differ: three floats
// write it as 0.000000, four floats keep it as -0.000010.
constexpr float kThree[3] = {1.5f, -0.00001f, 2.0f};
constexpr float kFour[4] = {1.5f, -0.00001f, 2.0f, 3.25f};
constexpr float kTwo[2] = {0.00009f, -7.0f};

INSTANTIATE_TEST_SUITE_P(Kinds, WriteValueTest,
                         ::testing::Values(WrittenValue{kValueBool, BytesOf(int32_t{1}), "True"},
                                           WrittenValue{kValueBool, BytesOf(int32_t{0}), "False"},
                                           WrittenValue{kValueInt, BytesOf(int32_t{-42}), "-42"},
                                           WrittenValue{kValueUInt, BytesOf(uint32_t{4000000000u}), "4000000000"},
                                           WrittenValue{kValueColor, {10, 20, 30, 40}, "40,30,20,10"},
                                           WrittenValue{kValueFloat, BytesOf(1.25f), "1.250000"},
                                           WrittenValue{kValueFloat, BytesOf(-0.00005f), "0.000000"},
                                           WrittenValue{kValueFloat3, BytesOf(kThree), "1.500000,0.000000,2.000000"},
                                           WrittenValue{kValueFloat4, BytesOf(kFour),
                                                        "1.500000,-0.000010,2.000000,3.250000"},
                                           WrittenValue{kValueFloat2, BytesOf(kTwo), "0.000000,-7.000000"},
                                           WrittenValue{kValueText, {'a', 'b', ' ', 'c', 0}, "ab c"}));

TEST(XmlSerializerTest, MatricesWriteSixteenFloatTextsAndNamedObjectsTheirName) {
    XmlSerializer serializer;
    ASSERT_TRUE(serializer.NewDocument("Material"));
    serializer.EnterOrAddChild("Material");
    float matrix[16] = {};
    matrix[0] = matrix[5] = matrix[10] = matrix[15] = 1.0f;
    // Element 12 is tiny and is expected as 0.000000, so a matrix treats such values as the
    // three-float kind does and not as the four-float kind does.
    matrix[12] = 0.00001f;
    serializer.SetValue(kValueMatrix, "m", matrix);
    EXPECT_EQ(Attribute(serializer, "m"),
              "1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,"
              "0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000");
    RecordingTexture texture("tex\\a.dds");
    // A named object is passed as the address of a pointer to it, not as the object's own address.
    // That is why a pointer variable is needed, and why it can be null: the attribute is then
    // overwritten with empty text.
    ITexture* object = &texture;
    serializer.SetValue(kValueNamedObject, "t", &object);
    EXPECT_EQ(Attribute(serializer, "t"), "tex\\a.dds");
    object = nullptr;
    serializer.SetValue(kValueNamedObject, "t", &object);
    EXPECT_EQ(Attribute(serializer, "t"), "");
    // SetBasicValue takes the value as 32 raw bits: 0x3FC00000 is the IEEE pattern of 1.5.
    serializer.SetBasicValue(kValueFloat, "f", 0x3FC00000u);
    EXPECT_EQ(Attribute(serializer, "f"), "1.500000");
    // In little-endian memory these are the bytes 3, 1, 0, 0, and the colour kind writes them last
    // first.
    serializer.SetBasicValue(kValueColor, "c", 0x00000103u);
    EXPECT_EQ(Attribute(serializer, "c"), "0,0,1,3");
}

TEST(XmlSerializerTest, KindsWithoutATextFormWriteNothing) {
    XmlSerializer serializer;
    ASSERT_TRUE(serializer.NewDocument("Material"));
    serializer.EnterOrAddChild("Material");
    const float data[4] = {};
    serializer.SetValue(11, "a", data);
    serializer.SetValue(12, "b", data);
    // Text is written by SetValue but not by SetBasicValue, whose argument is a plain 32-bit
    // value. In all three cases the attribute is not even created.
    serializer.SetBasicValue(kValueText, "c", 0);
    EXPECT_FALSE(serializer.HasAttribute("a"));
    EXPECT_FALSE(serializer.HasAttribute("b"));
    EXPECT_FALSE(serializer.HasAttribute("c"));
}

TEST(XmlSerializerTest, BooleansReadWithoutRegardToCaseAndOtherTextsKeepTheValue) {
    auto serializer = OpenAtRoot("<R a='TRUE' b='true' c='True' d='false' e='yes'/>", "R");
    for (const char* name : {"a", "b", "c"}) {
        int32_t value = 0;
        serializer->GetBasicValue(kValueBool, name, &value);
        EXPECT_EQ(value, 1) << name;
    }
    // 7 is neither true nor false, so it shows whether a read stored anything: "false" replaces
    // it, while "yes" and a missing attribute leave it.
    int32_t value = 7;
    serializer->GetBasicValue(kValueBool, "d", &value);
    EXPECT_EQ(value, 0);
    value = 7;
    serializer->GetBasicValue(kValueBool, "e", &value);
    EXPECT_EQ(value, 7);
    serializer->GetBasicValue(kValueBool, "missing", &value);
    EXPECT_EQ(value, 7);
}

TEST(XmlSerializerTest, NumbersReadAsTheirFormatsAndMissingOnesAsEmptyText) {
    auto serializer = OpenAtRoot(
        "<R i='-12' u='4294967295' big='4294967296' c='40,30,20,10' f='2.5' v3='1,2,3' v4='1,2,3,4' v2='5,6' "
        "short='1,2' nocomma='5' x='abc'/>",
        "R");
    int32_t i = 0;
    serializer->GetBasicValue(kValueInt, "i", &i);
    EXPECT_EQ(i, -12);
    uint32_t u = 0;
    serializer->GetBasicValue(kValueUInt, "u", &u);
    EXPECT_EQ(u, 4294967295u);
    // Like "%d", a number past 32 bits keeps its low 32 bits.
    serializer->GetBasicValue(kValueInt, "big", &i);
    // 4294967296 is 2 to the power of 32, so its low 32 bits are all zero.
    EXPECT_EQ(i, 0);
    // For an integer, text without digits and a missing attribute both keep the old value. The
    // float kind differs: further down, a missing attribute replaces 2.5 with 0.
    i = 9;
    serializer->GetBasicValue(kValueInt, "x", &i);
    serializer->GetBasicValue(kValueInt, "missing", &i);
    EXPECT_EQ(i, 9);
    uint8_t color[4] = {};
    serializer->GetBasicValue(kValueColor, "c", color);
    // The text names the last byte first, so 10 returns to byte 0, the reverse of writing.
    EXPECT_EQ(std::vector<uint8_t>(color, color + 4), (std::vector<uint8_t>{10, 20, 30, 40}));
    float f = 9.0f;
    serializer->GetBasicValue(kValueFloat, "f", &f);
    EXPECT_EQ(f, 2.5f);
    serializer->GetBasicValue(kValueFloat, "missing", &f);
    EXPECT_EQ(f, 0.0f);

    // One array serves the reads in turn, so a read that stores too much shows up: three floats
    // leave the 9 in the last place, and two floats leave the 3 and 4 of the read before.
    float v[4] = {9, 9, 9, 9};
    serializer->GetValue(kValueFloat3, "v3", v);
    EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{1, 2, 3, 9}));
    serializer->GetValue(kValueFloat4, "v4", v);
    EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{1, 2, 3, 4}));
    serializer->GetValue(kValueFloat2, "v2", v);
    EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{5, 6, 3, 4}));
    // Fewer fields than the kind needs leave the value as it was.
    serializer->GetValue(kValueFloat3, "short", v);
    serializer->GetValue(kValueFloat2, "nocomma", v);
    serializer->GetValue(kValueFloat4, "missing", v);
    EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{5, 6, 3, 4}));
}

TEST(XmlSerializerTest, LongTextsAreCutToTheirFields) {
    const std::string longText(5000, 'x');
    // A matrix field before a comma holds 19 characters: "1.000000000000000000009" reads as 1.
    std::string matrix = "1.000000000000000000009";
    for (int i = 1; i < 16; ++i) {
        matrix += ",2";
    }
    auto serializer = OpenAtRoot("<R t='" + longText + "' m='" + matrix + "'/>", "R");
    // The 64 spare bytes are filled with '#' as a guard. The cut text and its closing zero take
    // indexes 0 to kSerializerTextSize - 1, so the '#' right after them must survive.
    std::vector<char> text(kSerializerTextSize + 64, '#');
    serializer->GetValue(kValueText, "t", text.data());
    EXPECT_EQ(std::strlen(text.data()), kSerializerTextSize - 1);
    EXPECT_EQ(text[kSerializerTextSize], '#');
    char small[8];
    serializer->GetString("t", small, sizeof(small));
    // Eight bytes hold seven characters and the closing zero.
    EXPECT_EQ(std::string(small), "xxxxxxx");
    float values[16] = {};
    serializer->GetValue(kValueMatrix, "m", values);
    EXPECT_EQ(values[0], 1.0f);
    // The last field has no comma after it and must be read all the same.
    EXPECT_EQ(values[15], 2.0f);

    XmlSerializer writer;
    ASSERT_TRUE(writer.NewDocument("R"));
    writer.EnterOrAddChild("R");
    writer.SetValue(kValueText, "t", longText.c_str());
    // Writing cuts at the same length as reading.
    EXPECT_EQ(Attribute(writer, "t").size(), kSerializerTextSize - 1);
}

TEST(XmlSerializerTest, EnteringAMissingChildFailsAndTheNextLeaveRestoresTheCursor) {
    auto serializer = OpenAtRoot("<R n='root'><A n='a'/><B n='b'/></R>", "R");
    EXPECT_EQ(serializer->GetChildCount(), 2u);
    EXPECT_FALSE(serializer->EnterChild(5));
    EXPECT_EQ(Attribute(*serializer, "n"), "root");
    // A failed enter still needs its own leave. If this call were not matched with the failed one,
    // it would climb from R to above the root, and the attribute "n" would no longer read "root".
    serializer->LeaveChild();
    EXPECT_EQ(Attribute(*serializer, "n"), "root");
    EXPECT_TRUE(serializer->EnterChild(1));
    EXPECT_EQ(Attribute(*serializer, "n"), "b");
    // The cursor is on B now. A is its sibling, not its child, so it is not found until the cursor
    // is back on R.
    EXPECT_FALSE(serializer->HasChild("A"));
    EXPECT_EQ(serializer->GetChildCount(), 0u);
    serializer->LeaveChild();
    EXPECT_TRUE(serializer->HasChild("A"));
    EXPECT_FALSE(serializer->HasChild("a"));
    // Room for one letter and the closing zero. An index past the last child overwrites the
    // earlier "B" with empty text.
    char name[2];
    serializer->GetChildName(1, name, sizeof(name));
    EXPECT_EQ(std::string(name), "B");
    serializer->GetChildName(9, name, sizeof(name));
    EXPECT_EQ(std::string(name), "");
    // Leaving more often than entering stays above the root.
    serializer->LeaveChild();
    serializer->LeaveChild();
    // Above the root the only child is the root element itself, hence the count of 1.
    EXPECT_TRUE(serializer->HasChild("R"));
    EXPECT_EQ(serializer->GetChildCount(), 1u);
}

TEST(XmlSerializerTest, ChildNamesAreComparedWhole) {
    const std::string longName = "Material_0123456789_long";
    auto serializer = OpenAtRoot("<R><" + longName + " n='x'/></R>", "R");
    // The name asked for equals the first 15 characters of the child's name, which must not count
    // as a match.
    EXPECT_FALSE(serializer->HasChild("Material_012345"));
    EXPECT_TRUE(serializer->EnterOrAddChild(longName.c_str()));
    EXPECT_EQ(Attribute(*serializer, "n"), "x");
    serializer->LeaveChild();
    // The count is still 1, so EnterOrAddChild found the existing child; had it missed, it would
    // have added a second one.
    EXPECT_EQ(serializer->GetChildCount(), 1u);
}

TEST(XmlSerializerTest, AWriterBuildsNodesAndTheRootItNames) {
    XmlSerializer serializer;
    // With an empty name the document starts without a root, and the first EnterOrAddChild makes
    // it.
    ASSERT_TRUE(serializer.NewDocument(""));
    EXPECT_EQ(serializer.GetChildCount(), 0u);
    ASSERT_TRUE(serializer.EnterOrAddChild("Material"));
    ASSERT_TRUE(serializer.EnterOrAddChild("ParamTable"));
    serializer.SetBasicValue(kValueInt, "Count", 3);
    serializer.LeaveChild();
    // The second call enters the ParamTable made before, so the text below holds a single one that
    // still has its Count.
    ASSERT_TRUE(serializer.EnterOrAddChild("ParamTable"));
    serializer.LeaveChild();
    serializer.LeaveChild();
    // A second root cannot be added.
    EXPECT_FALSE(serializer.EnterOrAddChild("Other"));
    serializer.LeaveChild();
    const std::string text(static_cast<const char*>(serializer.GetData()), serializer.GetDataSize());
    // Saved text has one tab per level and CR LF after each line, the last one included.
    EXPECT_EQ(text, "<Material>\r\n\t<ParamTable Count=\"3\" />\r\n</Material>\r\n");
}

TEST(XmlSerializerTest, BinaryDocumentsAreReadThroughTheSameCursor) {
    using bxml::WriterElement;
    using bxml::WriterValue;
    WriterElement child{"Material_0", {{"Type", WriterValue::Int(0)}, {"Id", WriterValue::Text("X")}}, {}, {}};
    WriterElement root{"MaterialGroup", {{"MaterialCount", WriterValue::Int(1)}}, {}, {child}};
    const std::vector<uint8_t> bytes = bxml::WriteDocument(root);
    XmlSerializer serializer;
    ASSERT_TRUE(serializer.Open(bytes.data(), static_cast<uint32_t>(bytes.size())));
    ASSERT_TRUE(serializer.EnterOrAddChild("MaterialGroup"));
    int32_t count = 0;
    serializer.GetBasicValue(kValueInt, "MaterialCount", &count);
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(serializer.EnterChild(0));
    EXPECT_EQ(Attribute(serializer, "Id"), "X");
    // Binary documents are read only.
    EXPECT_FALSE(serializer.EnterOrAddChild("New"));
    // This leave belongs to the refused EnterOrAddChild, so the cursor is back on Material_0 and
    // not on MaterialGroup, which has no Type to read.
    serializer.LeaveChild();
    serializer.SetBasicValue(kValueInt, "Type", 5);
    // A missing integer would leave the -1, so reading 0 proves the value comes from the document
    // and that the write of 5 was dropped without an error.
    int32_t type = -1;
    serializer.GetBasicValue(kValueInt, "Type", &type);
    EXPECT_EQ(type, 0);
}

TEST(XmlSerializerTest, SavedDocumentsOpenAgainWithEitherSeparator) {
    TempFolder folder;
    XmlSerializer writer;
    ASSERT_TRUE(writer.NewDocument("Material"));
    writer.EnterOrAddChild("Material");
    writer.SetValue(kValueText, "Name", "stone");
    // Saved with a backslash and opened with a slash below: the open works only if both paths lead
    // to the same file.
    EXPECT_EQ(writer.Save((folder.path + "\\a.xml").c_str()), 0);
    XmlSerializer reader;
    ASSERT_TRUE(reader.OpenFile((folder.path + "/a.xml").c_str()));
    reader.EnterOrAddChild("Material");
    EXPECT_EQ(Attribute(reader, "Name"), "stone");
    // Save does not create missing folders; it reports -1 where success is 0.
    EXPECT_EQ(writer.Save((folder.path + "/missing/b.xml").c_str()), -1);
    EXPECT_FALSE(reader.OpenFile((folder.path + "/nothing.xml").c_str()));
    const char broken[] = "<a><b></a>";
    // The size leaves out the array's closing zero. The element b is not closed, so parsing fails,
    // and the reader then shows no children rather than the root of the document it had opened
    // before.
    EXPECT_FALSE(reader.Open(broken, sizeof(broken) - 1));
    EXPECT_EQ(reader.GetChildCount(), 0u);
}

TEST(SerializerFactoryTest, KindsOneAndTwoMakeTheTwoSerializers) {
    // The factory returns a plain pointer that the caller must delete.
    std::unique_ptr<ISerializer> plain(CreateSerializer(1));
    std::unique_ptr<ISerializer> packed(CreateSerializer(2));
    EXPECT_NE(dynamic_cast<XmlSerializer*>(plain.get()), nullptr);
    // The cast above would also succeed for a class derived from XmlSerializer, so this one rules
    // out the packed class.
    EXPECT_EQ(dynamic_cast<XmlZLibSerializer*>(plain.get()), nullptr);
    EXPECT_NE(dynamic_cast<XmlZLibSerializer*>(packed.get()), nullptr);
    // Kinds other than 1 and 2, tried here on either side of the range, give null, so a caller has
    // to check the result.
    EXPECT_EQ(CreateSerializer(0), nullptr);
    EXPECT_EQ(CreateSerializer(3), nullptr);
}

}  // namespace
}  // namespace zubo::render
