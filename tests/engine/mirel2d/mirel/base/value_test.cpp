/*
 * Pins down how a Value converts to other types, how it is assigned, copied and moved, and how it
 * prints itself, then how float colours become bytes. The table tests read one Value through
 * several conversions and compare each result with its row. The assignment tests work mostly on
 * Values that hold other Values, because there the source may be a part of the target.
 */
#include "engine/mirel2d/mirel/base/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/base/color.h"
#include "mirel_expectations.inc"

namespace {

using mirel2d::Value;
using mirel2d::ValueMap;
using mirel2d::ValueMapIntKey;
using mirel2d::ValueVector;

TEST(MirelValueTest, ConversionsBySourceType) {
    struct Case {
        const char* name;
        Value value;
        // The low eight bits of the integer result: 300 gives 300 - 256 = 44, -1 gives 255, and
        // -2.5 is first cut to -2 and then gives 254.
        unsigned char asByte;
        int asInt;
        float asFloat;
        double asDouble;
        // Numbers are true unless zero. Texts are true unless they are exactly "0" or "false", so
        // "False", "00", " 0", "no" and even the empty text are true. None and the containers are
        // false.
        bool asBool;
        // Floats print with seven decimals and doubles with sixteen, which is why 257.9 shows its
        // binary rounding. A byte becomes one character, not a number: 65 is "A", and 0 is a
        // string of length one holding a zero, which differs from "". Containers give an empty
        // text.
        std::string asString;
    };
    const Case cases[] = {
        {"none", Value(), 0, 0, 0.0f, 0.0, false, ""},
        {"byte 65", Value(static_cast<unsigned char>(65)), 65, 65, 65.0f, 65.0, true, "A"},
        {"byte 0", Value(static_cast<unsigned char>(0)), 0, 0, 0.0f, 0.0, false, std::string(1, '\0')},
        {"integer 300", Value(300), 44, 300, 300.0f, 300.0, true, "300"},
        {"integer -1", Value(-1), 255, -1, -1.0f, -1.0, true, "-1"},
        {"integer 0", Value(0), 0, 0, 0.0f, 0.0, false, "0"},
        {"float 2.5", Value(2.5f), 2, 2, 2.5f, 2.5, true, "2.5000000"},
        {"float -2.5", Value(-2.5f), 254, -2, -2.5f, -2.5, true, "-2.5000000"},
        {"float 0", Value(0.0f), 0, 0, 0.0f, 0.0, false, "0.0000000"},
        {"double 1.5", Value(1.5), 1, 1, 1.5f, 1.5, true, "1.5000000000000000"},
        {"double 257.9", Value(257.9), 1, 257, 257.9f, 257.9, true, "257.8999999999999773"},
        {"true", Value(true), 1, 1, 1.0f, 1.0, true, "true"},
        {"false", Value(false), 0, 0, 0.0f, 0.0, false, "false"},
        {"text 0", Value("0"), 0, 0, 0.0f, 0.0, false, "0"},
        {"text false", Value("false"), 0, 0, 0.0f, 0.0, false, "false"},
        {"text False", Value("False"), 0, 0, 0.0f, 0.0, true, "False"},
        {"text 00", Value("00"), 0, 0, 0.0f, 0.0, true, "00"},
        {"text space 0", Value(" 0"), 0, 0, 0.0f, 0.0, true, " 0"},
        {"empty text", Value(""), 0, 0, 0.0f, 0.0, true, ""},
        {"null text", Value(static_cast<const char*>(nullptr)), 0, 0, 0.0f, 0.0, true, ""},
        {"text 258.123456789", Value("258.123456789"), 2, 258, 258.1234567f, 258.1234567, true, "258.123456789"},
        {"text no", Value("no"), 0, 0, 0.0f, 0.0, true, "no"},
        {"vector", Value(ValueVector{Value(1)}), 0, 0, 0.0f, 0.0, false, ""},
        {"map", Value(ValueMap{{"a", Value(1)}}), 0, 0, 0.0f, 0.0, false, ""},
        {"int-key map", Value(ValueMapIntKey{{3, Value(1)}}), 0, 0, 0.0f, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asByte(), c.asByte);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asFloat(), c.asFloat);
        EXPECT_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(MirelValueTest, RealsAsTextMatchPythonsFormatting) {
    for (const RealTextCase& c : kRealTextCases) {
        SCOPED_TRACE(c.text);
        // The same number prints differently by type, so the row says whether to store it as a
        // float or a double.
        const Value value = c.single ? Value(static_cast<float>(c.value)) : Value(c.value);
        EXPECT_EQ(value.asString(), c.text);
    }
}

TEST(MirelValueTest, RealsPastTheIntegerRangeCutAsTheProcessorDoes) {
    // The smallest int32, 0x80000000, is what the x86 conversion instruction yields for NaN and
    // for results that do not fit. Its low byte is 0, hence the zeros for asByte.
    constexpr int32_t kIndefinite = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* name;
        Value value;
        int asInt;
        unsigned char asByte;
    };
    // The fraction is cut before the range matters: 2147483647.9 still fits as 2147483647, with
    // low byte 255. -2147483648.7 cuts to the smallest int32, which is the same number as the
    // indefinite one. 1000.7 gives 1000, and 1000 - 3 * 256 = 232.
    const Case cases[] = {
        {"float NaN", Value(std::nanf("")), kIndefinite, 0},
        {"float 3e9", Value(3e9f), kIndefinite, 0},
        {"float -3e9", Value(-3e9f), kIndefinite, 0},
        {"float infinity", Value(std::numeric_limits<float>::infinity()), kIndefinite, 0},
        {"double 2^31", Value(2147483648.0), kIndefinite, 0},
        {"double just inside", Value(2147483647.9), 2147483647, 255},
        {"double lowest", Value(-2147483648.7), kIndefinite, 0},
        {"double 1e300", Value(1e300), kIndefinite, 0},
        {"float 1000.7", Value(1000.7f), 1000, 232},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asByte(), c.asByte);
    }
}

TEST(MirelValueTest, AssignmentsCopyDeeplyAndMovesEmptyTheSource) {
    Value text("abc");
    const Value& alias = text;
    // Source and target are one object here, so an assignment that dropped the old content first
    // would lose the text.
    text = alias;
    EXPECT_EQ(text.asString(), "abc");
    // Moving a Value onto itself must keep its content, unlike a move into another Value, which
    // leaves the source as NONE.
    text = std::move(text);
    EXPECT_EQ(text.asString(), "abc");
    text = std::string("longer text that needs its own buffer");
    EXPECT_EQ(text.getType(), Value::Type::STRING);
    // The target changes from text to integer, so the new type has to replace the old one along
    // with its content.
    text = 5;
    EXPECT_EQ(text.getType(), Value::Type::INTEGER);
    EXPECT_EQ(text.asInt(), 5);

    Value list(ValueVector{Value(1), Value("two"), Value(ValueMap{{"k", Value(3.5)}})});
    Value copy(list);
    // Changes an element of the copy only; the original still holding "two" shows that nested
    // Values are not shared.
    copy.asValueVector()[1] = "changed";
    EXPECT_EQ(list.asValueVector()[1].asString(), "two");
    Value moved(std::move(copy));
    EXPECT_EQ(copy.getType(), Value::Type::NONE);
    EXPECT_EQ(copy.asString(), "");
    EXPECT_EQ(moved.asValueVector()[1].asString(), "changed");
    ValueVector storage{Value(7)};
    const Value taken(std::move(storage));
    // The constructor takes over the vector's elements, and the caller's vector is left empty.
    EXPECT_TRUE(storage.empty());
    EXPECT_EQ(taken.asValueVector()[0].asInt(), 7);
}

TEST(MirelValueTest, AssigningAnElementOfItsOwnContainer) {
    Value list(ValueVector{Value(ValueVector{Value(1), Value(2)}), Value(9)});
    // The source lies inside the target, so it must be taken out before the old content is
    // destroyed. The list becomes its own first element, [1, 2], and the next assignment makes it
    // the plain 2.
    list = list.asValueVector()[0];
    ASSERT_EQ(list.getType(), Value::Type::VECTOR);
    ASSERT_EQ(list.asValueVector().size(), 2u);
    EXPECT_EQ(list.asValueVector()[1].asInt(), 2);
    list = list.asValueVector()[1];
    EXPECT_EQ(list.asInt(), 2);

    Value nested(ValueVector{Value(ValueVector{Value(4)}), Value("text")});
    // The same overlap through the assignment from a bare vector, and further down from a bare
    // string.
    nested = nested.asValueVector()[0].asValueVector();
    EXPECT_EQ(nested.asValueVector()[0].asInt(), 4);
    nested = ValueVector{Value("inside")};
    nested = nested.asValueVector()[0].asString();
    EXPECT_EQ(nested.asString(), "inside");

    Value map(ValueMap{{"inner", Value(ValueMap{{"x", Value("deep")}})}});
    // Here the source is moved, not copied, out of the map that the assignment replaces.
    map = std::move(map.asValueMap()["inner"]);
    EXPECT_EQ(map.asValueMap()["x"].asString(), "deep");
}

TEST(MirelValueTest, DescriptionListsNestedContents) {
    // Each level of nesting adds a tab, vector elements are listed by index, and a nested
    // container starts on a line of its own after its key. A Value without content leaves just the
    // two outer line breaks.
    EXPECT_EQ(Value(ValueMap{{"a", Value(1)}}).getDescription(), "\n{\n\ta: 1\n}\n");
    EXPECT_EQ(Value(ValueVector{Value(true), Value(ValueVector{Value("x")})}).getDescription(),
              "\n[\n\t0: true\n\t1: \n\t[\n\t\t0: x\n\t]\n]\n");
    EXPECT_EQ(Value(ValueMapIntKey{{7, Value(2.5f)}}).getDescription(), "\n{\n\t7: 2.5000000\n}\n");
    EXPECT_EQ(Value().getDescription(), "\n\n");
}

TEST(MirelColorTest, FloatColoursCutToBytes) {
    struct Case {
        mirel2d::Color4F from;
        mirel2d::Color4B to;
    };
    // Each channel is multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and so 127, and
    // 0.999 gives 254.7 and so 254.
    const Case cases[] = {
        {{1.0f, 0.5f, 0.0f, 1.0f}, {255, 127, 0, 255}},
        {{0.999f, 0.1f, 0.2f, 0.3f}, {254, 25, 51, 76}},
        // Past 0 to 1: the low byte of the processor's cut (510, -255, indefinite, indefinite).
        {{2.0f, -1.0f, std::nanf(""), 1e10f}, {254, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mirel2d::Color4B(c.from), c.to);
    }
    // A colour without alpha becomes fully opaque, while a default Color4F has alpha 0.
    EXPECT_EQ(mirel2d::Color4B(mirel2d::Color3B(1, 2, 3)), mirel2d::Color4B(1, 2, 3, 255));
    EXPECT_NE(mirel2d::Color3B(1, 2, 3), mirel2d::Color3B(1, 2, 4));
    EXPECT_EQ(mirel2d::Color4F(), mirel2d::Color4F(0, 0, 0, 0));
}

}  // namespace
