/*
 * Feeds small XML texts to the curve loader and checks the curve it returns, or the null pointer
 * it returns on failure. The helpers assemble a document from curve and key elements, and Load
 * passes it on with its byte count. The tests cover picking a curve by name, turning
 * comma-separated lists into four-component vectors, ordering keys by time and mapping mode names
 * to numbers. Missing attributes are fatal on a curve but read as empty on a key. The last tests
 * cover malformed, deeply nested and unterminated input.
 */
#include "engine/math3d/curve_loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zubo::curve {
namespace {

// A null name is passed through and asks for the first curve in the document.
std::shared_ptr<Vector4Curve> Load(const std::string& text, const char* name) {
    return LoadCurves(text.data(), static_cast<uint32_t>(text.size()), name);
}

std::string CurveFile(const std::string& curves) { return "<?xml version=\"1.0\"?>\n<curves>" + curves + "</curves>"; }

// The attributes go in as raw text, so a test can leave some out or give values the loader has to
// cope with.
std::string Key(const char* attributes) { return std::string("<key ") + attributes + "/>"; }

C_Vector4 V(float x, float y, float z, float w) { return {x, y, z, w}; }

TEST(CurveLoaderTest, LoadsTheNamedCurveWithItsKeys) {
    const std::string file =
        CurveFile("<curve name=\"other\" dim=\"1\">" + Key("time=\"9\" value=\"9\" lh=\"\" rh=\"\" mode=\"linear\"") +
                  "</curve>"
                  "<curve name=\"uv\" dim=\"2\">" +
                  Key("time=\"0.5\" value=\"1,2\" lh=\"0,1,0,2,0,3,0,4\" rh=\"5,6,7,8\" mode=\"inQuad\"") +
                  Key("time=\"0\" value=\"1,2,3,4\" lh=\"\" rh=\"\" mode=\"outInBounce\"") + "</curve>");
    // The keys stand in the file in falling time order, so index 0 below is the second one
    // written. The tangent lists hold pairs of which the second number is kept: "5,6,7,8" gives 6
    // and 8, and the missing pairs stay 0. The first key's four values all survive although dim is
    // 2, so dim does not cut the lists.
    const auto curve = Load(file, "uv");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->kind, 1u);
    EXPECT_EQ(curve->name, "uv");
    ASSERT_EQ(curve->keys.size(), 2u);
    EXPECT_EQ(curve->keys[0].time, 0.0f);
    EXPECT_EQ(curve->keys[0].value, V(1, 2, 3, 4));
    EXPECT_EQ(curve->keys[0].mode, 40);
    EXPECT_EQ(curve->keys[1].time, 0.5f);
    EXPECT_EQ(curve->keys[1].value, V(1, 2, 0, 0));
    EXPECT_EQ(curve->keys[1].tangentIn, V(1, 2, 3, 4));
    EXPECT_EQ(curve->keys[1].tangentOut, V(6, 8, 0, 0));
    EXPECT_EQ(curve->keys[1].mode, 1);

    // No name: the first curve.
    const auto first = Load(file, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "other");
    EXPECT_EQ(Load(file, "missing"), nullptr);
}

TEST(CurveLoaderTest, NumberLists) {
    struct Case {
        const char* value;
        C_Vector4 expected;
    };
    // A comma holds a place even when nothing stands before it, so "1,,3" puts 3 into z and ",5"
    // puts 5 into y. Text that is no number, such as "x1", reads as 0 without spoiling its
    // neighbours, and numbers past the fourth are dropped.
    const Case cases[] = {
        {"1,2,3,4", V(1, 2, 3, 4)},         {"1,2", V(1, 2, 0, 0)},
        {"1,2,3,4,", V(1, 2, 3, 4)},        {"1,,3", V(1, 0, 3, 0)},
        {"1,2,3,4,5,6", V(1, 2, 3, 4)},     {"", V(0, 0, 0, 0)},
        {" 7 , x1 ,-2e1", V(7, 0, -20, 0)}, {",5", V(0, 5, 0, 0)},
    };
    for (const Case& c : cases) {
        const std::string file = CurveFile("<curve name=\"c\" dim=\"4\"><key time=\"0\" value=\"" +
                                           std::string(c.value) + "\" lh=\"\" rh=\"\" mode=\"linear\"/></curve>");
        const auto curve = Load(file, "c");
        ASSERT_NE(curve, nullptr) << c.value;
        ASSERT_EQ(curve->keys.size(), 1u);
        EXPECT_EQ(curve->keys[0].value, c.expected) << c.value;
    }
}

TEST(CurveLoaderTest, KeysAreSortedAndModesLookedUp) {
    const std::string file =
        CurveFile("<curve name=\"c\" dim=\"1\">" + Key("time=\"3\" value=\"30\" lh=\"\" rh=\"\" mode=\"InQuad\"") +
                  Key("time=\"1\" value=\"10\" lh=\"\" rh=\"\" mode=\"outInBounce\"") +
                  Key("time=\"nan\" value=\"99\" lh=\"\" rh=\"\" mode=\"linear\"") +
                  Key("time=\"2\" value=\"20\" lh=\"\" rh=\"\" mode=\"linear\"") + "</curve>");
    const auto curve = Load(file, "c");
    ASSERT_NE(curve, nullptr);
    // The key with time "nan" is kept, not dropped. NaN compares false with everything, so a plain
    // less-than on the times would break the ordering std::sort relies on; the loader has to place
    // such keys explicitly. The key is recognised by its value, as NaN does not equal itself.
    ASSERT_EQ(curve->keys.size(), 4u);
    EXPECT_EQ(curve->keys[0].time, 1.0f);
    EXPECT_EQ(curve->keys[1].time, 2.0f);
    EXPECT_EQ(curve->keys[2].time, 3.0f);
    EXPECT_EQ(curve->keys[3].value.x, 99.0f);  // a time that is no number sorts last
    EXPECT_EQ(curve->keys[0].mode, 40);
    // Mode names are case-sensitive: "InQuad" is unknown and gives -1, yet the key itself still
    // loads.
    EXPECT_EQ(curve->keys[2].mode, -1);
}

TEST(CurveLoaderTest, KeyWithMissingAttributesReadsThemAsEmpty) {
    const auto curve = Load(CurveFile("<curve name=\"c\" dim=\"1\"><key value=\"5\"/></curve>"), "c");
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->keys.size(), 1u);
    EXPECT_EQ(curve->keys[0].time, 0.0f);
    EXPECT_EQ(curve->keys[0].value, V(5, 0, 0, 0));
    EXPECT_EQ(curve->keys[0].tangentIn, V(0, 0, 0, 0));
    EXPECT_EQ(curve->keys[0].mode, -1);
    // A curve without keys is a curve.
    const auto empty = Load(CurveFile("<curve name=\"c\" dim=\"3\"/>"), "c");
    // An empty key list is a valid result, so code using a curve has to allow for zero keys and
    // cannot take a non-null pointer as a sign that there are some.
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->keys.empty());
}

TEST(CurveLoaderTest, Failures) {
    // The dim attribute is required and must read as 1 to 4. "two" gives no number and the
    // twenty-digit value does not fit an int, and both are refused like 0 and 5.
    const std::string failures[] = {
        "",
        "<curves><curve name=\"c\" dim=\"1\">",          // parse error
        "<other><curve name=\"c\" dim=\"1\"/></other>",  // no curves element
        "<curves></curves>",                             // no curve
        CurveFile("<curve dim=\"1\"/>"),                 // no name
        CurveFile("<curve name=\"c\"/>"),                // no dim
        CurveFile("<curve name=\"c\" dim=\"0\"/>"), CurveFile("<curve name=\"c\" dim=\"5\"/>"),
        CurveFile("<curve name=\"c\" dim=\"two\"/>"), CurveFile("<curve name=\"c\" dim=\"99999999999999999999\"/>"),
        // The first curve of the name fails, and a later one of that name is not looked at.
        CurveFile("<curve name=\"c\" dim=\"5\"/><curve name=\"c\" dim=\"1\"/>"),
        CurveFile("<curve name=\"C\" dim=\"1\"/>"),  // names compare byte-wise
    };
    for (const std::string& text : failures) {
        EXPECT_EQ(Load(text, "c"), nullptr) << text;
    }
    // Null data is refused whatever size comes with it, so the size of 10 must not lead to a read.
    EXPECT_EQ(LoadCurves(nullptr, 0, "c"), nullptr);
    EXPECT_EQ(LoadCurves(nullptr, 10, "c"), nullptr);
    // A curve holding 40,000 nested elements is refused before the parser recurses into them; one
    // holding 200 loads.
    const auto nestedIn = [](int depth) {
        std::string inner;
        for (int level = 0; level < depth; ++level) {
            inner += "<x>";
        }
        for (int level = 0; level < depth; ++level) {
            inner += "</x>";
        }
        return CurveFile("<curve name=\"c\" dim=\"1\">" + inner + "</curve>");
    };
    // Both documents are well formed and differ only in nesting, so a null result here comes from
    // the depth. The check has to precede parsing because a recursive parser would use up the
    // stack.
    EXPECT_EQ(Load(nestedIn(40000), "c"), nullptr);
    EXPECT_NE(Load(nestedIn(200), "c"), nullptr);
    // Elements before "curves" are passed over; dim reads like "%d".
    const auto ok = Load("<a/><curves><curve name=\"c\" dim=\" 4xyz\"/></curves>", "c");
    EXPECT_NE(ok, nullptr);
}

TEST(CurveLoaderTest, ReadsNoFurtherThanTheGivenBytes) {
    const std::string file = CurveFile("<curve name=\"c\" dim=\"1\"/>");
    // Exactly the file's bytes on the heap, with no terminator after them.
    std::vector<char> bytes(file.begin(), file.end());
    // A read past the last byte would leave the heap block, where a tool such as AddressSanitizer
    // can report it; a std::string would hide it behind its terminator.
    const auto curve = LoadCurves(bytes.data(), static_cast<uint32_t>(bytes.size()), "c");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->name, "c");
    // A size that cuts the text short leaves a broken document.
    EXPECT_EQ(LoadCurves(bytes.data(), static_cast<uint32_t>(bytes.size() - 3), "c"), nullptr);
    // A terminator inside the bytes ends the text there.
    std::vector<char> withNul(bytes);
    // The '<' after the terminator would be a broken tag if it were read, so success shows that
    // reading stopped at the terminator.
    withNul.push_back('\0');
    withNul.push_back('<');
    EXPECT_NE(LoadCurves(withNul.data(), static_cast<uint32_t>(withNul.size()), "c"), nullptr);
}

}  // namespace
}  // namespace zubo::curve
