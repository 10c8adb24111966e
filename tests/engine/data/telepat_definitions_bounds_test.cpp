// Crafted telepat definitions: kinds nested too deeply, or tuples that make values without bytes, are
// refused when loaded instead of costing the stack or exponential time when a message is decoded.
#include <Python.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/data/telepat_definitions.h"

namespace telepat {
namespace {

// Instance names in build order.
std::string NameOf(const char* prefix, int index) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%05d", prefix, index);
    return name;
}

// Each list holds the one before it.
std::string ChainedLists(int count) {
    std::string text =
        "{\"" + NameOf("L", 0) + "\": {\"meta_type\": \"List\", \"element\": {\"param_type\": \"UInt32\"}}";
    for (int i = 1; i < count; ++i) {
        text += ", \"" + NameOf("L", i) +
                "\": {\"meta_type\": \"List\", \"element\": {\"param_type\": \"List\", \"param_type_inst\": \"" +
                NameOf("L", i - 1) + "\"}}";
    }
    return text + "}";
}

// Each tuple holds the one before it twice.
std::string DoublingTuples(int count, const char* first) {
    std::string text = "{\"" + NameOf("T", 0) + "\": {\"meta_type\": \"Tuple\", \"elements\": [" + first + "]}";
    for (int i = 1; i < count; ++i) {
        const std::string previous = "\"" + NameOf("T", i - 1) + "\"";
        text += ", \"" + NameOf("T", i) + "\": {\"meta_type\": \"Tuple\", \"elements\": [" + previous + ", " +
                previous + "]}";
    }
    return text + "}";
}

// The built-in kinds hold script objects: the interpreter runs.
class TelepatDefinitionBounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Py_InitializeEx(0); }
};

TEST_F(TelepatDefinitionBounds, KindsNestedTooDeeplyAreRefusedWhenLoaded) {
    std::string error;
    EXPECT_NE(LoadDefinitions(ChainedLists(99), "{}", error), nullptr) << error;
    EXPECT_EQ(LoadDefinitions(ChainedLists(2000), "{}", error), nullptr);
    EXPECT_EQ(error, "Prase types error: Type nesting deeper than 100 levels name=L00099");
}

TEST_F(TelepatDefinitionBounds, TuplesThatMakeValuesWithoutBytesAreRefusedWhenLoaded) {
    std::string error;
    // Tuples of empty tuples make 2^n values from no bytes at all.
    EXPECT_EQ(LoadDefinitions(DoublingTuples(60, ""), "{}", error), nullptr);
    EXPECT_EQ(error, "Prase types error: Tuple init error =T00016");
    EXPECT_EQ(LoadDefinitions(DoublingTuples(60, "\"UInt32\""), "{}", error), nullptr);
    EXPECT_EQ(error, "Prase types error: Tuple init error =T00015");
    // Below the bound, shared elements are sized once, whatever the number of paths to them.
    EXPECT_NE(LoadDefinitions(DoublingTuples(15, "\"UInt32\""), "{}", error), nullptr) << error;
}

}  // namespace
}  // namespace telepat
