#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"

#include <gtest/gtest.h>

#include <string>

namespace mirelstudio {
namespace {

class JsonValueHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(JsonValueHelper::parse(document, R"({"n": null, "one": 1, "yes": true, "s": "abc",
            "f": 2.5, "big": 1e20, "dup": 1, "dup": 2, "list": [3, "x", null, true, 4.5], "obj": {"k": 5}})"));
    }
    void TearDown() override { JsonValueHelper::destroyInstance(); }

    rapidjson::Document document;
    JsonValueHelper& json = *JsonValueHelper::getInstance();
};

TEST_F(JsonValueHelperTest, TypedGettersTakeTheDefaultForEveryOtherType) {
    const rapidjson::Value& root = document;
    EXPECT_TRUE(json.checkObjectExist_json(root, "n"));
    EXPECT_FALSE(json.checkObjectExist_json(root, "missing"));
    EXPECT_FALSE(json.checkObjectExist_json(rapidjson::Value(), "n"));
    EXPECT_FALSE(json.checkObjectExist_json(json.getSubDictionary_json(root, "list"), "n"));

    struct IntCase {
        const char* key;
        int expected;
    } ints[] = {{"n", -1}, {"one", 1}, {"s", -1}, {"f", 2}, {"big", -1}, {"dup", 1}, {"missing", -1}, {"obj", -1}};
    for (const IntCase& c : ints) {
        EXPECT_EQ(json.getIntValue_json(root, c.key, -1), c.expected) << c.key;
    }
    EXPECT_FALSE(json.getBooleanValue_json(root, "one", false));
    EXPECT_TRUE(json.getBooleanValue_json(root, "n", true));
    EXPECT_TRUE(json.getBooleanValue_json(root, "yes"));
    EXPECT_FALSE(json.getBooleanValue_json(root, "s", false));
    EXPECT_STREQ(json.getStringValue_json(root, "s"), "abc");
    EXPECT_STREQ(json.getStringValue_json(root, "one", "d"), "d");
    EXPECT_EQ(json.getFloatValue_json(root, "s", 7.0f), 7.0f);
    EXPECT_EQ(json.getFloatValue_json(root, "one"), 1.0f);
    EXPECT_EQ(json.getArrayCount_json(root, "list"), 5);
    EXPECT_EQ(json.getArrayCount_json(root, "s", -1), -1);
    EXPECT_EQ(json.getIntValue_json(json.getSubDictionary_json(root, "obj"), "k"), 5);
    EXPECT_TRUE(json.getSubDictionary_json(root, "missing").IsNull());
}

TEST_F(JsonValueHelperTest, ArrayElementsAndTheirEnd) {
    const rapidjson::Value& root = document;
    EXPECT_EQ(json.getIntValueFromArray_json(root, "list", 0, -1), 3);
    EXPECT_EQ(json.getIntValueFromArray_json(root, "list", 1, -1), -1);
    EXPECT_STREQ(json.getStringValueFromArray_json(root, "list", 1), "x");
    EXPECT_EQ(json.getIntValueFromArray_json(root, "list", 2, -1), -1);
    EXPECT_TRUE(json.getBoolValueFromArray_json(root, "list", 3));
    EXPECT_EQ(json.getFloatValueFromArray_json(root, "list", 4), 4.5f);
    for (int index : {-1, 5, 1 << 30}) {
        EXPECT_EQ(json.getIntValueFromArray_json(root, "list", index, -1), -1) << index;
        EXPECT_TRUE(json.getSubDictionary_json(root, "list", index).IsNull()) << index;
    }
    const rapidjson::Value& list = json.getSubDictionary_json(root, "list");
    EXPECT_TRUE(json.checkObjectExist_json(list, 4));
    EXPECT_FALSE(json.checkObjectExist_json(list, 5));
    EXPECT_EQ(json.getElementFromArray_json(list, 0).GetInt(), 3);
    EXPECT_TRUE(json.getElementFromArray_json(list, 5).IsNull());
    EXPECT_TRUE(json.getElementFromArray_json(root, 0).IsNull());
}

// Nesting far deeper than a recursive parser's stack allows parses, and bad text fails.
TEST_F(JsonValueHelperTest, ParsingIsIterative) {
    rapidjson::Document deep;
    EXPECT_TRUE(JsonValueHelper::parse(deep, std::string(200000, '[') + std::string(200000, ']')));
    EXPECT_FALSE(JsonValueHelper::parse(deep, "{\"a\":"));
}

}  // namespace
}  // namespace mirelstudio
