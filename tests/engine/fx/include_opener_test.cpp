/*
 * Checks the default opener's two steps: building a path from the including file and the requested
 * name, then reading the whole file at a path, byte for byte. Both tests go through the shared
 * instance and prefill the output string, so a call that reports success without writing, or that
 * writes before failing, is noticed. The read test creates its own folder under the test temp
 * directory and removes it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/fx/include_opener.h"

namespace zubo::fx {
namespace {

TEST(DefaultIncludeOpener, LocateJoinsTheBaseFolderWithTheName) {
    // The base is kept as written up to its last separator of either kind, while backslashes in
    // the name become slashes: D\sub/x.zfx with a\b\c.h gives D\sub/a/b/c.h.
    const struct {
        const char* base;
        const char* name;
        const char* path;
    } cases[] = {
        {"shader/water.zfx", "lib\\common.zfxh", "shader/lib/common.zfxh"},
        {"shader\\water.zfx", "lib\\common.zfxh", "shader\\lib/common.zfxh"},
        {"D\\sub/x.zfx", "a\\b\\c.h", "D\\sub/a/b/c.h"},
        {"water.zfx", "lib\\common.zfxh", "lib/common.zfxh"},
        {"shader/", "c.h", "shader/c.h"},
        {"", "c.h", "c.h"},
    };
    for (const auto& c : cases) {
        std::string path = "unchanged";
        EXPECT_TRUE(DefaultIncludeOpener::Instance()->Locate(c.base, c.name, &path));
        EXPECT_EQ(path, c.path) << c.base;
    }
    EXPECT_EQ(DefaultIncludeOpener::Instance(), DefaultIncludeOpener::Instance());
}

TEST(DefaultIncludeOpener, OpenReadsWholeFilesAndLeavesTheTextOnFailure) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "include_opener";
    std::filesystem::create_directories(folder / "lib");
    // The length is passed because the text holds zero bytes; without it the string would end
    // after the first letter.
    const std::string binary("a\0b\r\n\xFF\x00z", 8);
    std::ofstream(folder / "lib" / "binary.bin", std::ios::binary) << binary;
    std::ofstream(folder / "lib" / "empty.zfxh", std::ios::binary);
    const std::string base = folder.string() + "\\lib";

    const struct {
        std::string path;
        bool opens;
        std::string text;
    } cases[] = {
        {(folder / "lib" / "binary.bin").string(), true, binary},
        {folder.string() + "\\lib\\binary.bin", true, binary},
        {(folder / "lib" / "empty.zfxh").string(), true, ""},
        {(folder / "lib" / "missing.zfxh").string(), false, "before"},
        {(folder / "lib").string(), false, "before"},
    };
    for (const auto& c : cases) {
        std::string text = "before";
        EXPECT_EQ(DefaultIncludeOpener::Instance()->Open(c.path, &text), c.opens) << c.path;
        EXPECT_EQ(text, c.text) << c.path;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zubo::fx
