/*
 * Checks how a set of shader macros becomes text and a hash. The text has one define line per
 * declared macro, with an attached value in place of the declared one, then the extra macros, then
 * the name of the material usage. One hash covers just the define lines and the other the whole
 * text, and both are compared with a reference Murmur hash. A change must show in the next hash,
 * while refused calls must leave it alone. The last test covers the pool that sets are created
 * from and released to.
 */
#include "engine/render/shader_macro.h"

#include <gtest/gtest.h>
#include <murmurhash.h>

#include <set>
#include <string>

#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

// Hashes the characters without the closing zero. The seed has to equal the one ShaderMacro uses,
// or no comparison in this file would hold.
uint32_t ReferenceHash(const std::string& text) {
    uint32_t out[1];
    lmmh_x86_32(text.data(), static_cast<unsigned>(text.size()), 0x9747b28c, out);
    return out[0];
}

TEST(ShaderMacro, DefineTextAndHashesMatchTheReferenceMurmur) {
    ShaderMacro macros;
    EXPECT_EQ(macros.GetHash(), 0U) << "a fresh set";
    macros.DeclareMacro("ALPHA_TEST_ENABLE", "FALSE");
    macros.DeclareMacro("USE_FOG", "TRUE");
    EXPECT_TRUE(macros.AttachMacro("ALPHA_TEST_ENABLE", "TRUE"));
    macros.SetExtraMacro("DEBUG_VIEW", "3");
    macros.SetUsage(7);
    // ALPHA_TEST_ENABLE shows its attached TRUE and not the declared FALSE, and the extra macro
    // follows the declared ones. The space before each line break is part of the hashed text.
    const std::string block =
        "\t\t#define ALPHA_TEST_ENABLE TRUE \r\n\t\t#define USE_FOG TRUE \r\n\t\t#define DEBUG_VIEW 3 \r\n";
    // Asked for before GetHash, so the define hash cannot rely on a full hash having been made
    // first.
    EXPECT_EQ(macros.GetDefineHash(), ReferenceHash(block)) << "computed afresh while changed";
    EXPECT_EQ(macros.GetHash(), ReferenceHash(block + "SpriteParticleZubo"));
    EXPECT_EQ(macros.GetText(), block + "SpriteParticleZubo");
    EXPECT_EQ(macros.GetDefineHash(), ReferenceHash(block));
}

// Values outside the named range, such as -1 and 13, fall back to StaticMesh.
TEST(ShaderMacro, UsageNames) {
    const struct {
        int32_t usage;
        const char* name;
    } cases[] = {{-1, "StaticMesh"},           {0, "StaticMesh"},     {1, "StaticMesh"},
                 {2, "StaticMeshInstance"},    {5, "GPUSkinnedMesh"}, {7, "SpriteParticleZubo"},
                 {11, "MeshParticleInstance"}, {12, "Terrain"},       {13, "StaticMesh"}};
    for (const auto& row : cases) {
        EXPECT_STREQ(MaterialUsageName(row.usage), row.name) << row.usage;
        ShaderMacro macros;
        macros.SetUsage(row.usage);
        // Rows that give StaticMesh must also yield the name's hash and not the 0 of a fresh set,
        // so SetUsage alone counts as a change.
        EXPECT_EQ(macros.GetHash(), ReferenceHash(row.name)) << row.usage;
    }
}

TEST(ShaderMacro, UndeclaredKeysChangeNothing) {
    zubo::testing::EngineWideLog log;
    ShaderMacro macros;
    macros.DeclareMacro("USE_FOG", "FALSE");
    const uint32_t hash = macros.GetHash();
    EXPECT_FALSE(macros.SetMacro("USE_RIM", "TRUE"));
    EXPECT_FALSE(macros.AttachMacro("USE_RIM", "TRUE"));
    // Both calls above fail, but just the attach writes this line, hence a count of one.
    EXPECT_EQ(log.Count("[shader] Attach macro that not declared in shader, key: USE_RIM value: TRUE"), 1U);
    EXPECT_EQ(macros.GetMacro("USE_RIM"), nullptr);
    EXPECT_EQ(macros.GetHash(), hash);
    EXPECT_TRUE(macros.SetMacro("USE_FOG", "FALSE")) << "the same value";
    EXPECT_EQ(macros.GetText(), "\t\t#define USE_FOG FALSE \r\nStaticMesh");
    // AddMacro declares new keys only. It leaves a declared one at its old value, where SetMacro
    // would change it.
    EXPECT_FALSE(macros.AddMacro("USE_FOG", "TRUE")) << "already declared";
    EXPECT_STREQ(macros.GetMacro("USE_FOG"), "FALSE");
    EXPECT_TRUE(macros.AddMacro("USE_RIM", "TRUE"));
    EXPECT_NE(macros.GetHash(), hash);
}

TEST(ShaderMacro, AttachedValuesWinUntilDetached) {
    ShaderMacro macros;
    macros.DeclareMacro("ALPHA_TEST_ENABLE", "FALSE");
    macros.AttachMacro("ALPHA_TEST_ENABLE", "TRUE");
    EXPECT_STREQ(macros.GetMacro("ALPHA_TEST_ENABLE"), "TRUE");
    EXPECT_STREQ(macros.GetAttachedMacro("ALPHA_TEST_ENABLE"), "TRUE");
    // The result is dropped. The set is hashed before its text is read, an order that the other
    // GetText checks here keep too.
    macros.GetHash();
    EXPECT_EQ(macros.GetText(), "\t\t#define ALPHA_TEST_ENABLE TRUE \r\nStaticMesh") << "one line for the macro";
    ShaderMacro::Pairs pairs;
    macros.GetMacroPairs(pairs);
    // The pair list also carries MATERIAL_USAGE_SPECIAL, which has no define line in the text.
    EXPECT_EQ(pairs, (ShaderMacro::Pairs{{"ALPHA_TEST_ENABLE", "TRUE"}, {"MATERIAL_USAGE_SPECIAL", "1"}}));
    // Attaching only covers the declared value, so detaching brings FALSE back.
    macros.DetachMacro("ALPHA_TEST_ENABLE");
    EXPECT_EQ(macros.GetAttachedMacro("ALPHA_TEST_ENABLE"), nullptr);
    EXPECT_STREQ(macros.GetMacro("ALPHA_TEST_ENABLE"), "FALSE");
    EXPECT_EQ(macros.GetHash(), ReferenceHash("\t\t#define ALPHA_TEST_ENABLE FALSE \r\nStaticMesh"));
    macros.SetExtraMacro("X", "1");
    // An extra macro that is set and then removed must leave no trace, so the hash equals the one
    // before it.
    macros.RemoveExtraMacro("X");
    EXPECT_EQ(macros.GetHash(), ReferenceHash("\t\t#define ALPHA_TEST_ENABLE FALSE \r\nStaticMesh"));
}

TEST(ShaderMacro, CloneKeepsDeclaredAndAttachedOnly) {
    ShaderMacro macros;
    macros.DeclareMacro("A", "1");
    macros.AttachMacro("A", "2");
    macros.SetExtraMacro("E", "3");
    macros.SetUsage(12);
    const ShaderMacroPtr copy(macros.Clone());
    // The clone does not take over usage 12 but reports 1, so its text ends in StaticMesh. The
    // extra macro E is missing from it too.
    EXPECT_EQ(copy->GetUsage(), 1);
    EXPECT_EQ(copy->GetHash(), ReferenceHash("\t\t#define A 2 \r\nStaticMesh"));
}

TEST(ShaderMacro, CopyFromTakesDeclaredValuesAndMarksTheSetChanged) {
    ShaderMacro own;
    own.DeclareMacro("A", "1");
    own.DeclareMacro("B", "1");
    // Hashing before the copy gives the set a stored result that CopyFrom has to make invalid.
    const uint32_t before = own.GetHash();
    ShaderMacro other;
    other.DeclareMacro("B", "2");
    other.DeclareMacro("C", "3");
    other.AttachMacro("B", "4");
    other.SetExtraMacro("E", "5");
    own.CopyFrom(other);
    EXPECT_EQ(own.GetMacro("C"), nullptr) << "no new declared keys";
    EXPECT_STREQ(own.GetAttachedMacro("B"), "4");
    const uint32_t after = own.GetHash();
    EXPECT_NE(after, before) << "no stale hash after a copy";
    // A keeps its own value because the other set lacks it, B shows the attached 4 over any
    // declared value, and E arrives as an extra macro. C is left out, as this set never declared
    // it.
    EXPECT_EQ(after, ReferenceHash("\t\t#define A 1 \r\n\t\t#define B 4 \r\n\t\t#define E 5 \r\nStaticMesh"));
}

TEST(ShaderMacro, PooledSetsRefuseASecondRelease) {
    zubo::testing::EngineWideLog log;
    ShaderMacro* macros = ShaderMacro::Create();
    ASSERT_NE(macros, nullptr);
    EXPECT_EQ(macros->GetUsage(), 1);
    EXPECT_EQ(macros->GetHash(), 0U);
    macros->DeclareMacro("A", "1");
    macros->Release();
    EXPECT_EQ(log.Count("Fatal Error! invalid memory!"), 0U);
    macros->Release();
    EXPECT_EQ(log.Count("Fatal Error! invalid memory!"), 1U);

    // The pool still hands out each slot once.
    std::set<ShaderMacro*> live;
    // The eight sets are held at the same time, so a slot that the double release had put back
    // twice would come up as a duplicate and fail the insert.
    for (int index = 0; index < 8; ++index) {
        ShaderMacro* next = ShaderMacro::Create();
        EXPECT_TRUE(live.insert(next).second);
        EXPECT_EQ(next->GetMacro("A"), nullptr) << "a fresh set";
    }
    for (ShaderMacro* next : live) {
        next->Release();
    }
    EXPECT_EQ(log.Count("Fatal Error! invalid memory!"), 1U);
}

}  // namespace
}  // namespace zubo::render
