/*
 * Checks the parser of a rectangle written as text against a table of inputs, comparing the four
 * fields one by one.
 */
#include "engine/python_game/keyboard_rectangle.h"

#include <gtest/gtest.h>

namespace zubo::pyclient {
namespace {

TEST(KeyboardRectangleTest, FourNumbersWithSpacesOrCommasGiveTheRectangleAnythingElseZeros) {
    struct Case {
        const char* text;
        KeyboardRectangle expected;
    };
    // Empty braces expect the default rectangle: a bad or extra item rejects the whole text, not
    // just the rest of it. The C library's float parsing accepts "nan" and "inf", so those rows
    // need a refusal of their own.
    const Case cases[] = {
        {"10 20 300 400", {10, 20, 300, 400}},
        {"10,20,300,400", {10, 20, 300, 400}},
        {" 0, 412.5 ,1080  ,  507.25 ", {0, 412.5f, 1080, 507.25f}},
        {"-1 -2 3e2 4", {-1, -2, 300, 4}},
        {"", {}},
        {"1 2 3", {}},
        {"1 2 3 4 5", {}},
        {"1 2 three 4", {}},
        {"1 2 3 4px", {}},
        {"1;2;3;4", {}},
        {"1 2 nan 4", {}},
        {"1 2 inf 4", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KeyboardRectangle got = ParseKeyboardRectangle(c.text);
        EXPECT_FLOAT_EQ(got.left, c.expected.left);
        EXPECT_FLOAT_EQ(got.top, c.expected.top);
        EXPECT_FLOAT_EQ(got.width, c.expected.width);
        EXPECT_FLOAT_EQ(got.height, c.expected.height);
    }
}

}  // namespace
}  // namespace zubo::pyclient
