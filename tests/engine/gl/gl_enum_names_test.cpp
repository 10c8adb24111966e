/*
 * Checks the lookup from a GL value to its names. One value can have several names, returned as
 * one string joined with bars, so the tests split it into a set and look names up regardless of
 * order.
 */
#include "engine/gl/gl_enum_names.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "engine/gl/gl_constants.h"

namespace zubo::gl {
namespace {

// Splits the joined text at each bar. A value without a name gives a null pointer, which becomes
// an empty set here, so callers see a missing name and not a crash.
std::set<std::string> Names(uint32_t value) {
    std::set<std::string> names;
    const char* joined = GLEnumToString(value);
    if (joined == nullptr) {
        return names;
    }
    std::istringstream in(joined);
    std::string name;
    while (std::getline(in, name, '|')) {
        names.insert(name);
    }
    return names;
}

// Every name of these rows is one the registry gives the value.
TEST(GLEnumNames, HoldEveryNameOfTheSampleRows) {
    const struct {
        uint32_t value;
        std::set<std::string> names;
    } rows[] = {
        {0, {"GL_ZERO", "GL_FALSE", "GL_NONE", "GL_NO_ERROR"}},
        {1, {"GL_CURRENT_BIT", "GL_TRUE", "GL_ONE", "GL_CLIENT_PIXEL_STORE_BIT"}},
        {0x0500, {"GL_INVALID_ENUM"}},
        {0x1401, {"GL_UNSIGNED_BYTE"}},
        {0x83F0, {"GL_COMPRESSED_RGB_S3TC_DXT1_ANGLE", "GL_COMPRESSED_RGB_S3TC_DXT1_EXT"}},
        {0x8892, {"GL_ARRAY_BUFFER"}},
        {0x100000, {"GL_FONT_UNITS_PER_EM_BIT_NV", "GL_MAT_AMBIENT_BIT_PGI", "GL_STENCIL_BUFFER_BIT4_QCOM"}},
        {0xFFFFFFFF,
         {"GL_CLIENT_ALL_ATTRIB_BITS", "GL_QUERY_ALL_EVENT_BITS_AMD", "GL_ALL_SHADER_BITS", "GL_ALL_BARRIER_BITS"}},
    };
    for (const auto& row : rows) {
        const std::set<std::string> names = Names(row.value);
        for (const std::string& name : row.names) {
            // Only the listed names are required; a value may have further ones.
            EXPECT_EQ(names.count(name), 1u) << name << " missing from 0x" << std::hex << row.value;
        }
    }
}

TEST(GLEnumNames, ValueWithoutEnumIsNull) {
    EXPECT_EQ(GLEnumToString(0x9000), nullptr);
    // The variant for printing returns an empty string where the plain lookup returns null.
    EXPECT_STREQ(GLEnumNameOrEmpty(0x9000), "");
    EXPECT_STREQ(GLEnumNameOrEmpty(0x0500), GLEnumToString(0x0500));
}

// The layer's own constants carry the values the registry gives their names.
TEST(GLEnumNames, LayerConstantsMatchTheRegistry) {
// The # operator turns the constant's identifier into text, which must be among the names found
// for its value.
#define ZUBO_CHECK_CONSTANT(name, value) EXPECT_EQ(Names(value).count(#name), 1u) << #name;
    ZUBO_GL_CONSTANTS(ZUBO_CHECK_CONSTANT)
#undef ZUBO_CHECK_CONSTANT
}

}  // namespace
}  // namespace zubo::gl
