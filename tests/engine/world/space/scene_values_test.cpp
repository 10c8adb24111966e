/*
 * Checks the conversions between scene values and their texts, the XML readers and writers built
 * on them, and a perspective matrix. The parsing tests fill the output with a marker first,
 * because a failed parse has to leave it unchanged. The XML tests then show the other side of that
 * rule: a reader replaces a missing or bad value with the caller's default. Formatting is compared
 * with fixed texts and, for a whole matrix, with what Python prints for the same float bits.
 */
#include "engine/world/space/scene_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/utils/bxml_writer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/support/command_output.h"

namespace zubo::world {
namespace {

TEST(SceneValues, ParseVector2KeepsOutputWithoutEveryPart) {
    // The sevens are markers that differ from the parsed values, so a write by a failing call can
    // be seen.
    float out[2] = {7, 7};
    EXPECT_TRUE(ParseVector2(out, "1,2"));
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 2.0f);
    out[0] = out[1] = 7;
    EXPECT_FALSE(ParseVector2(out, "1"));
    EXPECT_EQ(out[0], 7.0f);
    // A first part of 20 characters overflows its work buffer.
    EXPECT_FALSE(ParseVector2(out, "1.000000000000000000,2"));
    // One zero fewer makes 19 characters, the longest first part that is still accepted.
    EXPECT_TRUE(ParseVector2(out, "1.00000000000000000,2"));
}

TEST(SceneValues, FloatFormsByPartCountAndLimit) {
    struct Case {
        std::string text;
        int count;
        bool parses;
    };
    // The limit on a part's length depends on the form: a three-part text takes 63 characters and
    // refuses 64, while 20 are already too many for the last of four parts.
    const std::string long20(20, '1');
    const std::string long63(63, '1');
    const std::string long64(64, '1');
    const std::vector<Case> cases = {
        {"1.5,2.5,3.5", 3, true},
        {"1.5,2.5", 3, false},
        {long63 + ",2,3", 3, true},
        {long64 + ",2,3", 3, false},
        {"1,2,3,4", 4, true},
        {"1,2,3", 4, false},
        {"1,2,3," + long20, 4, false},
        {"1,0,0,0,1,0,0,0,1", 9, true},
        {"1,0,0,0,1,0,0,0", 9, false},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", 16, true},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15", 16, false},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        float out[16];
        // The marker is a value that none of the texts contains.
        std::fill(std::begin(out), std::end(out), -9.0f);
        bool parsed = false;
        // The part count picks the parser, with 16 as the default case. A row with another count
        // would need a case of its own.
        switch (c.count) {
            case 3:
                parsed = ParseVector3(out, text.c_str());
                break;
            case 4:
                parsed = ParseVector4(out, text.c_str());
                break;
            case 9:
                parsed = ParseMatrix3(out, text.c_str());
                break;
            default:
                parsed = ParseMatrix(out, text.c_str());
                break;
        }
        // Just success is compared here. The 63 ones are about 1.1e62, beyond the range of a
        // float, so that row tests the length of the text and not its value.
        EXPECT_EQ(parsed, c.parses) << text;
        if (!c.parses) {
            EXPECT_EQ(out[0], -9.0f) << text;
        }
    }
    float v[3];
    // The table does not look at parsed values, so these two texts check the last element, which
    // is right only if each part before it was read in its place.
    ASSERT_TRUE(ParseVector3(v, "1.5,2.5,3.5"));
    EXPECT_EQ(v[2], 3.5f);
    float m[16];
    ASSERT_TRUE(ParseMatrix(m, "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"));
    EXPECT_EQ(m[15], 16.0f);
}

TEST(SceneValues, IntegerTextsBeyond32BitsFailLikeMalformedParts) {
    struct Case {
        const char* text;
        bool parses;
        int32_t first;
    };
    // The lowest 32-bit value is written as -2147483647 - 1 because 2147483648 does not fit an int
    // before the minus is applied. One row overflows in its third part, which shows that the first
    // part is not stored until all three are valid.
    const std::vector<Case> cases = {
        {"1,2,3", true, 1},           {"-2147483648,0,0", true, -2147483647 - 1},
        {"2147483648,0,0", false, 0}, {"1,2,99999999999999999999", false, 0},
        {"x,2,3", false, 0},          {"1,2", false, 0},
    };
    for (const Case& c : cases) {
        int32_t out[3] = {5, 5, 5};
        EXPECT_EQ(ParseInt3(out, c.text), c.parses) << c.text;
        EXPECT_EQ(out[0], c.parses ? c.first : 5) << c.text;
    }
}

TEST(SceneValues, ColourTexts) {
    struct Case {
        const char* text;
        bool parses;
        uint32_t argb;
    };
    // The parts are alpha, red, green, blue: "255,0,128,255" gives FF, 00, 80, FF. In the 256 row
    // just the low byte is kept, so alpha becomes 0 and the result is 0x00010203.
    const std::vector<Case> cases = {
        {"255,0,128,255", true, 0xFF0080FFu},    {"1,2,3", false, 0},
        {"255,255,0,0", true, 0xFFFF0000u},      {"256,1,2,3", true, 0x00010203u},  // each part taken as a byte
        {"a,1,2,3", true, 0x00010203u},                                             // atoi of a text without a number
        {"4294967296,1,2,3", false, 0},                                             // beyond 32 bits
        {"11111111111111111111,1,2,3", false, 0}                                    // a first part of 20 characters
    };
    for (const Case& c : cases) {
        uint32_t out = 0x12345678u;
        EXPECT_EQ(ParseColor(&out, c.text), c.parses) << c.text;
        EXPECT_EQ(out, c.parses ? c.argb : 0x12345678u) << c.text;
    }
    // Formatting uses the same order of parts, so this text is the one the first row parses.
    EXPECT_EQ(FormatColor(0xFF0080FFu), "255,0,128,255");
}

TEST(SceneValues, FormatsOfTheTable) {
    // The 3 x 3 matrix is written with three decimals, so 1.23456 rounds to 1.235. The vectors
    // below are written with six.
    const float m3[9] = {1, 0, 0, 0, 1.23456f, 0, 0, 0, -1};
    EXPECT_EQ(FormatMatrix3(m3), "1.000,0.000,0.000,0.000,1.235,0.000,0.000,0.000,-1.000");
    const float v4[4] = {1, 0.5f, 0, 2};
    EXPECT_EQ(FormatVector4(v4), "1.000000,0.500000,0.000000,2.000000");
    // Plain "%f" would print 0.000050 here. Values this close to zero are written as zero instead.
    const float v2[2] = {0.00005f, 3};
    EXPECT_EQ(FormatVector2(v2), "0.000000,3.000000");
    float tiny[16];
    std::fill(std::begin(tiny), std::end(tiny), 0.00005f);
    const std::string zeros = FormatMatrix(tiny);
    // Checks for the characters of a zero instead of one long text. A minus sign or any other
    // digit would be found and fail the test.
    EXPECT_EQ(zeros.find_first_not_of("0.,"), std::string::npos) << zeros;
}

// Python prints "%f" of the float32 value, reads it back as float32 and prints it again.
TEST(SceneValues, FormatMatrixAgreesWithPythonPercentF) {
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(97);
    std::uniform_real_distribution<float> spread(-100000.0f, 100000.0f);
    std::uniform_real_distribution<float> small(-0.001f, 0.001f);
    float m[16];
    std::ostringstream bits;
    for (int i = 0; i < 16; ++i) {
        // Every third element lies within 0.001 of zero, the range that holds the 0.0001 limit
        // below which a value becomes zero. The others are large, where a float has few decimals
        // left.
        m[i] = i % 3 == 0 ? small(random) : spread(random);
        uint32_t word;
        // The raw bits go to Python as integers, so both sides start from exactly the same float;
        // a decimal text could already have been rounded.
        std::memcpy(&word, &m[i], sizeof(word));
        bits << (i ? "," : "") << word;
    }
    const std::string script =
        "import struct\n"
        "f=lambda v: struct.unpack('<f',struct.pack('<f',v))[0]\n"
        "def t(v):\n"
        "  v=0.0 if -0.0001<v<0.0001 else v\n"
        "  return '%f'%f(float('%f'%v))\n"
        "ws=[" +
        bits.str() +
        "]\n"
        "print(','.join(t(struct.unpack('<f',struct.pack('<I',w))[0]) for w in ws))\n";
    // The script sits inside double quotes on a shell command line, so it has to do without double
    // quotes, dollar signs and backticks of its own. Python's print ends with a newline, which is
    // added to the other side below.
    const std::string expected = zubo::testing::CommandOutput("python3 -c \"" + script + "\"");
    EXPECT_EQ(FormatMatrix(m) + "\n", expected);
    float back[16];
    ASSERT_TRUE(ParseMatrix(back, FormatMatrix(m).c_str()));
    for (int i = 0; i < 16; ++i) {
        // The fixed 0.0001 covers values that were written as zero. The relative part covers the
        // rounding of large ones: at 100000 the tolerance is about 0.1001.
        EXPECT_NEAR(back[i], m[i], 0.0001f + std::abs(m[i]) * 1e-6f);
    }
}

TEST(SceneValues, TextReadersTakeTheDefaultForMissingOrBadTexts) {
    utils::XmlDocHandle handle;
    handle.CreateTextDoc();
    utils::IXmlDoc& doc = *handle.Get();
    ASSERT_TRUE(doc.ParseText(R"(<r v="1,2,3" bad="1,2" c="255,0,128,255" m="1,2,3,4,5,6,7,8,9"/>)"));
    const float def[4] = {9, 9, 9, 9};
    float v[4];
    // The null element stands for the root here: the attributes being read are those of <r>.
    XmlReadVector3(doc, nullptr, "v", v, def);
    EXPECT_EQ(v[2], 3.0f);
    XmlReadVector3(doc, nullptr, "bad", v, def);
    // Two good parts out of three are not used; the default replaces the whole vector.
    EXPECT_EQ(v[0], 9.0f);
    XmlReadVector4(doc, nullptr, "missing", v, def);
    EXPECT_EQ(v[3], 9.0f);
    uint32_t color = 0;
    XmlReadColor(doc, nullptr, "c", &color, 0xFFFFFFFFu);
    EXPECT_EQ(color, 0xFF0080FFu);
    XmlReadColor(doc, nullptr, "bad", &color, 0xFFFFFFFFu);
    EXPECT_EQ(color, 0xFFFFFFFFu);
    float m3[9];
    const float id3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    XmlReadMatrix3(doc, nullptr, "m", m3, id3);
    EXPECT_EQ(m3[8], 9.0f);
}

TEST(SceneValues, BinaryReadersWantTheFloatArrayOfTheValuesSize) {
    using bxml::WriterValue;
    // The vectors are stored as typed float arrays and the other two values as texts, so the
    // readers can be tried against both kinds.
    bxml::WriterElement root{"r",
                             {{"v3", WriterValue::FloatArray({1, 2, 3})},
                              {"v4", WriterValue::FloatArray({1, 2, 3, 4})},
                              {"t", WriterValue::Text("1,2,3")},
                              {"c", WriterValue::Text("255,0,128,255")}},
                             WriterValue::Typeless(0),
                             {}};
    utils::XmlDocHandle handle;
    const std::vector<uint8_t> bytes = bxml::WriteDocument(root);
    ASSERT_TRUE(handle.LoadBuffer(bytes.data(), bytes.size()));
    ASSERT_TRUE(handle->IsBinary());
    const float def[4] = {9, 9, 9, 9};
    float v[4];
    XmlReadVector3(*handle.Get(), nullptr, "v3", v, def);
    EXPECT_EQ(v[2], 3.0f);
    // Four floats are refused for a three-part vector instead of the first three being taken.
    XmlReadVector3(*handle.Get(), nullptr, "v4", v, def);
    EXPECT_EQ(v[0], 9.0f);
    XmlReadVector4(*handle.Get(), nullptr, "v3", v, def);
    EXPECT_EQ(v[0], 9.0f);
    XmlReadVector3(*handle.Get(), nullptr, "t", v, def);  // a text is not the typed value
    EXPECT_EQ(v[0], 9.0f);
    uint32_t color = 0;
    // Colours differ from vectors here: in a binary document too they are read from a text.
    XmlReadColor(*handle.Get(), nullptr, "c", &color, 0);
    EXPECT_EQ(color, 0xFF0080FFu);
}

TEST(SceneValues, WritersSetTheTexts) {
    utils::XmlDocHandle handle;
    handle.CreateTextDoc();
    utils::IXmlDoc& doc = *handle.Get();
    // The writers below pass a null element, so the document needs its root before they run.
    ASSERT_TRUE(doc.NewDocument("r"));
    const float v4[4] = {1, 2, 3, 4};
    const float m3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_TRUE(XmlWriteColor(doc, nullptr, "c", 0xFF102030u));
    ASSERT_TRUE(XmlWriteVector4(doc, nullptr, "v", v4));
    ASSERT_TRUE(XmlWriteMatrix3(doc, nullptr, "m", m3));
    std::string text;
    doc.GetAttrString(nullptr, "c", &text, "");
    // The bytes FF, 10, 20 and 30 come out as decimal 255, 16, 32 and 48, alpha first.
    EXPECT_EQ(text, "255,16,32,48");
    doc.GetAttrString(nullptr, "v", &text, "");
    EXPECT_EQ(text, "1.000000,2.000000,3.000000,4.000000");
    doc.GetAttrString(nullptr, "m", &text, "");
    EXPECT_EQ(text, "1.000,0.000,0.000,0.000,1.000,0.000,0.000,0.000,1.000");
}

TEST(SceneValues, MakePerspectiveMapsNearAndFarDepths) {
    // The angle is a quarter turn, and the cotangent of its half is 1, which is m[5]. Dividing by
    // the aspect ratio of 2 gives 0.5 for m[0].
    const auto m = MakePerspective(1.5707964f, 2.0f, 1.0f, 3.0f);
    EXPECT_NEAR(m[5], 1.0f, 1e-6f);
    EXPECT_NEAR(m[0], 0.5f, 1e-6f);
    // z' / w at z = n and z = f: (z m22 + m32) / z.
    EXPECT_NEAR((1.0f * m[10] + m[14]) / 1.0f, -1.0f, 1e-6f);
    // With near 1 and far 3, the two depth checks together fix m[10] at 2 and m[14] at -3: (2 - 3)
    // / 1 = -1 and (6 - 3) / 3 = 1.
    EXPECT_NEAR((3.0f * m[10] + m[14]) / 3.0f, 1.0f, 1e-6f);
    // This element copies z into w, which is why the checks above divide by z.
    EXPECT_EQ(m[11], 1.0f);
}

}  // namespace
}  // namespace zubo::world
