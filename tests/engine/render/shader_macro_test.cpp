#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/shader_macro.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

TEST(ShaderMacro, KeyFollowsPairsAndLevelButNotTheirOrder) {
    ShaderMacro a;
    ShaderMacro b;
    a.SetMacro("USE_FOG", "TRUE");
    a.SetMacro("USE_RIM", "FALSE");
    b.SetMacro("USE_RIM", "FALSE");
    b.SetMacro("USE_FOG", "TRUE");
    EXPECT_EQ(a.GetKey(), b.GetKey());
    const uint32_t key = a.GetKey();
    a.SetMacro("USE_RIM", "TRUE");
    EXPECT_NE(a.GetKey(), key);
    a.SetMacro("USE_RIM", "FALSE");
    EXPECT_EQ(a.GetKey(), key);
    a.SetLevel(1);
    EXPECT_NE(a.GetKey(), key);
    const std::unique_ptr<ShaderMacro> copy(a.Clone());
    EXPECT_EQ(copy->GetKey(), a.GetKey());
    EXPECT_EQ(copy->GetLevel(), 1);
}

TEST(ShaderMacro, AddRefusesInvalidAndPresentNames) {
    zubo::testing::EngineWideLog log;
    ShaderMacro macros;
    EXPECT_TRUE(macros.AddMacro("A", "1"));
    EXPECT_FALSE(macros.AddMacro("A", "2"));
    EXPECT_FALSE(macros.AddMacro("", "2"));
    EXPECT_FALSE(macros.AddMacro("B", nullptr));
    EXPECT_FALSE(macros.SetMacro(nullptr, "1"));
    EXPECT_STREQ(macros.GetMacro("A"), "1");
    EXPECT_EQ(macros.GetMacro("B"), nullptr);
    EXPECT_EQ(log.Count("[shader] add macro that not valid, key: A value: 2"), 1U);
    EXPECT_EQ(log.Count("[shader] add macro that not valid"), 3U);
}

TEST(ShaderMacro, TakeOverSetsTheOtherValues) {
    ShaderMacro own;
    own.SetMacro("A", "1");
    own.SetMacro("B", "1");
    ShaderMacro other;
    other.SetMacro("B", "2");
    other.SetMacro("C", "3");
    own.TakeOver(other);
    EXPECT_EQ(own.GetPairs(), (ShaderMacro::Pairs{{"A", "1"}, {"B", "2"}, {"C", "3"}}));
}

}  // namespace
}  // namespace zubo::render
