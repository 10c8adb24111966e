/*
 * Checks how XML child elements become typed variables and how the value buffers beneath them hold
 * bytes. The fixture loads one document and reads it into a list for each test, so the indices
 * used below are positions in that document and shift if an element is inserted. The count and the
 * first name are compared with xmllint's reading of the same file; values, curves, clones and
 * sharing are compared with literals. The buffer tests at the end use no document and follow
 * pooled slots through the live count of their capacity.
 */
#include "engine/world/sfx/typed_variable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/support/command_output.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

const std::string kFixture = std::string(ZUBO_SFX_FIXTURES) + "/typed_variables.xml";

class TypedVariableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test indexes a list
        // that was never filled.
        ASSERT_TRUE(document.LoadFile(kFixture.c_str()));
        ReadVariables(document.Get(), list);
    }

    // at() throws on a bad index, so a fixture with too few elements fails the test instead of
    // reading past the list.
    const TypedVariable& At(size_t index) const { return *list.at(index); }
    // Copies the stored bytes into a T, which avoids assuming that the buffer is aligned for T. T
    // must be trivially copyable and exactly as large as the stored value.
    template <typename T>
    T Raw(size_t index) const {
        T out{};
        EXPECT_EQ(At(index).GetValue().GetSize(), sizeof(T));
        std::memcpy(&out, At(index).GetValue().GetData(), sizeof(T));
        return out;
    }

    // Declared before the list, so the variables are destroyed before the document they were read
    // from.
    utils::XmlDocHandle document;
    TypedVariableList list;
};

TEST_F(TypedVariableTest, EveryChildOfVariablesIsAppendedInDocumentOrder) {
    // xmllint counts the same document's variables.
    const std::string count =
        zubo::testing::CommandOutput(std::string(ZUBO_XMLLINT) + " --xpath 'count(//Variables/*)' " + kFixture);
    // The command's output keeps its closing newline, so the expected text gets one too.
    EXPECT_EQ(std::to_string(list.size()) + "\n", count);
    const std::string first = zubo::testing::CommandOutput(std::string(ZUBO_XMLLINT) +
                                                           " --xpath 'string(//Variables/*[1]/@Name)' " + kFixture);
    EXPECT_EQ(At(0).GetName() + "\n", first);
    EXPECT_EQ(At(0).GetNameHash(), common::HashString("Texture"));
}

TEST_F(TypedVariableTest, EachTypeConvertsItsValueText) {
    struct Case {
        size_t index;
        uint32_t type;
    };
    // Pairs of list index and expected type number. Index 18 expects 14, the number of kNone, and
    // so does index 15, whose value is checked below to have size 0.
    const Case types[] = {{0, 0},  {1, 1},   {2, 2},   {3, 2},   {4, 3},   {5, 5},   {6, 5},   {7, 5},  {8, 7},  {9, 8},
                          {10, 9}, {11, 10}, {12, 11}, {13, 12}, {14, 13}, {15, 14}, {16, 10}, {17, 0}, {18, 14}};
    for (const Case& c : types)
        EXPECT_EQ(At(c.index).GetType(), c.type) << At(c.index).GetName();

    std::string text;
    EXPECT_TRUE(At(0).GetString(text));
    EXPECT_EQ(text, "fx/tex/spark.dds");
    Vector3 vector{0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(At(1).GetVector(vector));
    EXPECT_EQ(vector, (Vector3{1.5f, -2.0f, 3.25f}));
    EXPECT_EQ(Raw<uint32_t>(2), 0xFF102040u);
    EXPECT_EQ(Raw<uint32_t>(3), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(Raw<float>(4), 0.75f);
    const bool bools[] = {true, true, false};
    for (size_t i = 0; i < 3; ++i) {
        // Starts as the opposite of the expected value, so a getter that returned true without
        // writing would be caught.
        bool value = !bools[i];
        EXPECT_TRUE(At(5 + i).GetBool(value));
        EXPECT_EQ(value, bools[i]) << At(5 + i).GetName();
        EXPECT_EQ(At(5 + i).GetValue().GetSize(), 1u);
    }
    const auto rotation = Raw<std::array<float, 4>>(8);
    // Two components of 0.7071068 have squares that sum to 1, which leaves nothing for the other
    // two in a unit quaternion.
    EXPECT_FLOAT_EQ(rotation[1], 0.7071068f);
    EXPECT_FLOAT_EQ(rotation[3], 0.7071068f);
    EXPECT_EQ(Raw<int32_t>(9), -42);
    EXPECT_EQ(Raw<int32_t>(13), 3);
    EXPECT_EQ((Raw<std::array<float, 4>>(14)), (std::array<float, 4>{0.0f, 0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(At(15).GetValue().GetSize(), 0u);
}

TEST_F(TypedVariableTest, CurvesComeFromTheElementNamedByTheValue) {
    uint32_t color = 0;
    EXPECT_TRUE(At(10).GetColorAt(0.5f, color));
    EXPECT_EQ(color, 0xFF7F4000u);
    float alpha = 0.0f;
    EXPECT_TRUE(At(11).GetFloatAt(0.25f, alpha));
    // 2.5 at 0.25 here and 7.5 at 0.75 in the clone test both lie on a line that rises by 10 per
    // unit of time.
    EXPECT_FLOAT_EQ(alpha, 2.5f);
    bool blink = false;
    EXPECT_TRUE(At(12).GetBoolAt(0.0f, blink));
    EXPECT_TRUE(blink);
    EXPECT_TRUE(At(10).IsAnimated());
    // Having keys and being animated are separate answers: index 12 has keys and yields true at
    // time 0, yet does not count as animated.
    EXPECT_FALSE(At(12).IsAnimated());
    EXPECT_TRUE(At(12).HasKeys());
    // A curve element that is not there gives an empty curve.
    EXPECT_FALSE(At(16).HasKeys());
    // An empty curve still makes the getter succeed. The variable held 2.5 from the check above,
    // so reading 0 shows that the getter wrote it.
    EXPECT_TRUE(At(16).GetFloatAt(0.5f, alpha));
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    EXPECT_FALSE(At(4).HasKeys());
}

TEST_F(TypedVariableTest, GettersOfAnotherTypeLeaveTheirOutputs) {
    // Each output starts at a value that a reset to zero or empty would change, so the comparisons
    // at the end detect any write by a refused getter.
    bool flag = true;
    std::string text = "kept";
    Vector3 vector{7.0f, 8.0f, 9.0f};
    float value = 5.0f;
    uint32_t color = 6;
    EXPECT_FALSE(At(4).GetBool(flag));
    EXPECT_FALSE(At(5).GetString(text));
    EXPECT_FALSE(At(0).GetVector(vector));
    // Curve getters must also match the kind of curve: a float curve is asked for a bool, a bool
    // curve for a colour and a colour curve for a float.
    EXPECT_FALSE(At(11).GetBoolAt(0.0f, flag));
    EXPECT_FALSE(At(12).GetColorAt(0.0f, color));
    EXPECT_FALSE(At(10).GetFloatAt(0.0f, value));
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(vector, (Vector3{7.0f, 8.0f, 9.0f}));
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(color, 6u);
}

TEST_F(TypedVariableTest, OverLongTextsAreCutAtTheirFields) {
    // 63 and 255 characters are what 64 and 256 bytes hold beside a terminating zero.
    EXPECT_EQ(At(17).GetName(), std::string(63, 'N'));
    std::string text;
    ASSERT_TRUE(At(17).GetString(text));
    EXPECT_EQ(text, std::string(255, 'S'));
    // A type text that is too long matches no type and gives kNone, while the name of the same
    // element is still read.
    EXPECT_EQ(At(18).GetType(), static_cast<uint32_t>(TypedVariable::kNone));
    EXPECT_EQ(At(18).GetName(), "LongType");
}

TEST_F(TypedVariableTest, ClonesCopyTextsAndCurvesDeeply) {
    // The indices cover a text (0), plain values (4 and 9), the three kinds of curve (10 to 12)
    // and an empty value (15).
    for (size_t index : {0, 4, 9, 10, 11, 12, 15}) {
        SCOPED_TRACE(At(index).GetName());
        std::unique_ptr<TypedVariable> copy = At(index).Clone();
        EXPECT_EQ(copy->GetType(), At(index).GetType());
        EXPECT_EQ(copy->GetNameHash(), At(index).GetNameHash());
        EXPECT_EQ(copy->GetName(), At(index).GetName());
        EXPECT_EQ(copy->GetValue().GetSize(), At(index).GetValue().GetSize());
        // Text and curve variables must differ from their clones in the raw buffer, as equal bytes
        // would mean that both refer to one held object. Plain values must match byte for byte.
        // Index 11 is owned, so same has to be false; index 4 is not, so it has to be true. A size
        // of 0 counts as the same without calling memcmp.
        const bool owned = index == 0 || (index >= 10 && index <= 12);
        const bool same =
            copy->GetValue().GetSize() == 0 ||
            std::memcmp(copy->GetValue().GetData(), At(index).GetValue().GetData(), copy->GetValue().GetSize()) == 0;
        EXPECT_EQ(same, !owned);
    }
    std::unique_ptr<TypedVariable> text = At(0).Clone();
    std::unique_ptr<TypedVariable> curve = At(11).Clone();
    // The originals go first, so the reads below succeed only if the clones own their text and
    // curve.
    ClearVariables(list);
    EXPECT_TRUE(list.empty());
    std::string value;
    EXPECT_TRUE(text->GetString(value));
    EXPECT_EQ(value, "fx/tex/spark.dds");
    float alpha = 0.0f;
    EXPECT_TRUE(curve->GetFloatAt(0.75f, alpha));
    EXPECT_FLOAT_EQ(alpha, 7.5f);
}

// Many variables on one curve element cost that curve once, not once each.
TEST(TypedVariableSharingTest, VariablesNamingOneCurveElementShareIt) {
    const std::string text =
        "<Effect><Variables>"
        "<Var Type=\"FloatKeyFrame\" Name=\"A\" Value=\"Ramp\"/>"
        "<Var Type=\"FloatKeyFrame\" Name=\"B\" Value=\"Ramp\"/>"
        "<Var Type=\"ColorKeyFrame\" Name=\"C\" Value=\"Ramp\"/>"
        "<Var Type=\"FloatKeyFrame\" Name=\"D\" Value=\"Ramp\"/>"
        "</Variables><Ramp><Key Time=\"0\" Value=\"0\"/><Key Time=\"1\" Value=\"10\"/></Ramp></Effect>";
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.LoadBuffer(text.data(), text.size()));
    TypedVariableList list;
    ReadVariables(document.Get(), list);
    ASSERT_EQ(list.size(), 4u);
    // Reads the address that a curve variable keeps in its value buffer, so two variables can be
    // compared by the curve they hold. The variable must still exist and hold at least a pointer's
    // worth of bytes.
    const auto pointer = [&list](size_t index) {
        const void* held = nullptr;
        std::memcpy(&held, list[index]->GetValue().GetData(), sizeof(held));
        return held;
    };
    EXPECT_EQ(pointer(0), pointer(1));
    EXPECT_EQ(pointer(0), pointer(3));
    // Sharing goes by element and curve kind together: the colour variable names the same Ramp
    // element but gets a curve of its own.
    EXPECT_NE(pointer(0), pointer(2));
    // Two holders let go in different ways, one by Destroy and one by deletion. The curve must
    // survive both, because D still uses it: halfway from 0 to 10 is 5.
    list[0]->Destroy();
    list[1].reset();
    float value = 0.0f;
    EXPECT_TRUE(list[3]->GetFloatAt(0.5f, value));
    EXPECT_FLOAT_EQ(value, 5.0f);
    const std::unique_ptr<TypedVariable> copy = list[3]->Clone();
    EXPECT_NE(copy->GetValue().GetData(), nullptr);
    // Drops the last variables of the list. The clone must still answer, with a quarter of 10,
    // which is 2.5.
    list.clear();
    EXPECT_TRUE(copy->GetFloatAt(0.25f, value));
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TypedVariableTest, AVariableIsReadOnceAndSizedByItsName) {
    // This variable was already filled in SetUp, so the read below is a second one, from a
    // different element, and must leave the name as it was.
    TypedVariable& real = *list.at(4);
    utils::IXmlDoc* child = document->GetChild("Variables", 9);
    real.ReadVariable(child, document.Get());
    // The element from GetChild is released by its caller, after the read that uses it.
    child->Release();
    EXPECT_EQ(real.GetName(), "Scale");
    // The name counts by its capacity, not its length, so the five letters of Scale may add more
    // than 5.
    EXPECT_EQ(real.GetMemSize(), 60u + 28u + real.GetName().capacity());
    real.Destroy();
    EXPECT_EQ(real.GetType(), static_cast<uint32_t>(TypedVariable::kNone));
    EXPECT_EQ(real.GetValue().GetSize(), 0u);
}

TEST(ValueBufferTest, LargeValuesComeFromThePoolOfTheirCapacity) {
    struct Case {
        uint32_t size;
        uint32_t capacity;
    };
    // A capacity of 0 means that no pool serves the size: 16 bytes or fewer stay inline, and more
    // than 1024 are refused by Set. Sizes between go to a pool that is large enough, as 40 goes to
    // 48 and 113 to 128.
    const Case cases[] = {{1, 0}, {16, 0}, {17, 32}, {40, 48}, {113, 128}, {200, 256}, {1024, 1024}, {1025, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ValueBuffer::PoolCapacityFor(c.size), c.capacity) << c.size;

    unsigned char bytes[1025];
    for (size_t i = 0; i < sizeof(bytes); ++i)
        bytes[i] = static_cast<unsigned char>(i);
    // Live counts are shared by the whole process, so the checks compare with a starting count
    // instead of zero.
    const size_t live48 = ValueBuffer::GetPooledLiveCount(48);
    {
        ValueBuffer buffer;
        ASSERT_TRUE(buffer.Set(bytes, 40));
        EXPECT_TRUE(buffer.IsPooled());
        EXPECT_EQ(std::memcmp(buffer.GetData(), bytes, 40), 0);
        EXPECT_EQ(ValueBuffer::GetPooledLiveCount(48), live48 + 1);
        // Another size gives the slot back and the value lives inline.
        ASSERT_TRUE(buffer.Set(bytes, 12));
        EXPECT_FALSE(buffer.IsPooled());
        EXPECT_EQ(ValueBuffer::GetPooledLiveCount(48), live48);
        // Takes a pooled slot again, so that this time the destructor has to give it back at the
        // end of the scope.
        ASSERT_TRUE(buffer.Set(bytes, 40));
    }
    EXPECT_EQ(ValueBuffer::GetPooledLiveCount(48), live48);

    zubo::testing::RecordingLog log;
    common::SetEngineLog(&log);
    ValueBuffer tooLarge;
    EXPECT_FALSE(tooLarge.Set(bytes, 1025));
    EXPECT_EQ(tooLarge.GetSize(), 0u);
    // The log is a local object, so the engine must let go of it before the test returns.
    common::SetEngineLog(nullptr);
}

TEST(ValueBufferTest, ADamagedGuardIsReportedAndTheSlotIsKept) {
    zubo::testing::RecordingLog log;
    common::SetEngineLog(&log);
    const size_t live = ValueBuffer::GetPooledLiveCount(64);
    {
        unsigned char bytes[64] = {};
        ValueBuffer buffer;
        ASSERT_TRUE(buffer.Set(bytes, 64));
        // The slot's guard words follow its 64 bytes.
        std::memset(static_cast<unsigned char*>(buffer.GetData()) + 64, 0, 4);
    }
    EXPECT_EQ(log.Count("Fatal Error! invalid memory!"), 1u);
    // The damaged slot is not returned to its pool and stays in the live count after the buffer is
    // gone. Later checks of the 64-byte pool must therefore be relative to a starting count.
    EXPECT_EQ(ValueBuffer::GetPooledLiveCount(64), live + 1);
    common::SetEngineLog(nullptr);
}

}  // namespace
}  // namespace zubo::world
