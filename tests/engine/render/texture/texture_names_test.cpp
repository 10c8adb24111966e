/*
 * Pins down three rules about texture name strings: which kind number a name maps to, which text
 * identifies a texture in a given format and size, and which file variant is chosen. The tests are
 * table-driven and touch no disk, since file presence comes from a callback that looks in a set.
 */
#include "engine/render/texture/texture_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zubo::render {
namespace {

TEST(TextureNames, KindsByName) {
    // A bar decides before the extension does, so tex\a|b.png is 4 and not 1. A dot in a directory
    // name is enough for kind 1, while a name with no dot gives 0.
    const struct {
        const char* name;
        uint32_t kind;
    } cases[] = {
        {"tex\\a.png", 1},        {"tex\\a.DDS", 1}, {"sky\\b.cube", 2},      {"sky\\b.CUBE", 2},  {"fx\\c.spr", 3},
        {"group\\g.tg|frame", 4}, {"fog\\d.vol", 5}, {"tex\\noextension", 0}, {"dir.v2\\file", 1}, {"tex\\a|b.png", 4},
    };
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(TextureKindFromName(name), kind) << name;
    }
}

TEST(TextureNames, KeyTexts) {
    EXPECT_EQ(TextureKeyText("tex\\a.png", image::PixelFormat(), 0, 0), "tex\\a.png");
    // The text carries the low 16 bits of the format: 0x12345678 leaves 0x5678, which is 22136.
    EXPECT_EQ(TextureKeyText("tex\\a.png", image::PixelFormat(0x12345678), 0, 0), "tex\\a.png fmt:22136");
    EXPECT_EQ(TextureKeyText("tex\\a.png", image::PixelFormat(), 64, 32), "tex\\a.png sz:<64 32>");
    EXPECT_EQ(TextureKeyText("a.png", image::PixelFormat(0x10002), 8, 8), "a.png fmt:2 sz:<8 8>");
}

struct ResolveCase {
    const char* suffix;
    const char* appendix;
    bool astc;
    std::set<std::string> present;
    const char* expected;
};

TEST(TextureNames, ResolvesSuffixAppendixAndAstc) {
    const ResolveCase cases[] = {
        {".dds", "", false, {"a.png", "a.dds"}, "a.dds"},
        {".dds", "", false, {"a.png"}, "a.png"},
        {".dds", "", false, {}, "a.png"},
        {"", "", false, {"a.dds"}, "a.png"},
        {".dds", "_low", false, {"a.png", "a.dds", "a_low.png", "a_low.dds"}, "a_low.dds"},
        {".dds", "_low", false, {"a.png", "a.dds", "a_low.png"}, "a_low.png"},
        {".dds", "_low", false, {"a.png", "a.dds"}, "a.dds"},
        {".dds", "_low", false, {"a.png"}, "a.png"},
        {".dds", "_low", false, {"a_low.astc", "a.png"}, "a.png"},
        {".dds", "_low", true, {"a_low.astc", "a_low.dds"}, "a_low.astc"},
        {".dds", "", true, {"a.astc", "a.dds"}, "a.astc"},
        {".dds", "", false, {"a.astc"}, "a.png"},
    };
    for (const ResolveCase& c : cases) {
        // The appendix outranks the suffix: a_low.png wins over a.dds. The unchanged name is the
        // last resort and is returned even when nothing is present.
        const std::string resolved = ResolveTextureName(
            "a.png", c.suffix, c.appendix, c.astc, [&](const std::string& name) { return c.present.count(name) > 0; });
        EXPECT_EQ(resolved, c.expected) << c.suffix << " " << c.appendix << " " << c.astc;
    }
    // With no extension to replace, the name comes back unchanged although the callback accepts
    // everything.
    EXPECT_EQ(ResolveTextureName("noextension", ".dds", "_low", true, [](const std::string&) { return true; }),
              "noextension");
}

}  // namespace
}  // namespace zubo::render
