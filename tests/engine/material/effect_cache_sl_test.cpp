/*
 * Checks how cache entries are named, saved, loaded and cleared, and how folder markers are
 * resolved. Names are built from the source path and a 64-bit key; saving goes to the writable
 * folder given to the constructor, while shipped entries are loaded from the resource folder. Much
 * of the work is on refusals: names that climb out, folders that cannot be made, and folders too
 * important to delete. Tests that depend on the working folder or HOME change state of the whole
 * process, so one runs in a child process and another puts the state back.
 */
#include "engine/material/effect_cache_sl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/utils/paths.h"
#include "tests/engine/material/res_folder.h"
#include "tests/engine/material/test_files.h"
#include "tests/support/recording_log.h"
#include "tests/support/working_folder.h"

namespace zubo::render {
namespace {

using material_test::ResFolder;
using material_test::TempFolder;

TEST(EffectCacheSL, EntryNamesCarryTheKeyInSixteenDigits) {
    EffectCacheSL gl("cache", "_gl");
    EffectCacheSL d3d("cache", "");
    // The key is written as lower-case hex, padded with zeros: 0x1234 becomes 0000000000001234.
    // Effect entries leave out the _gl suffix, while shader and pipeline entries carry it.
    EXPECT_EQ(gl.GetEffectPath("fx\\lit.zfx", 0x1234), "fx\\lit.zfx\\0000000000001234.zfxo");
    // The last argument picks the extension: 1 gives .ps and 0 gives .vs.
    EXPECT_EQ(gl.GetShaderPath("fx\\lit.zfx", 0x1234, 0, 1, 1), "fx\\lit.zfx\\0000000000001234_0_1_gl.ps");
    EXPECT_EQ(gl.GetShaderPath("fx\\lit.zfx", 0xABCDEF0123456789, 2, 3, 0), "fx\\lit.zfx\\abcdef0123456789_2_3_gl.vs");
    EXPECT_EQ(d3d.GetShaderPath("a.zfx", 1, 0, 1, 1), "a.zfx\\0000000000000001_0_1.ps");
    EXPECT_EQ(gl.GetPipelinePath("a.zfx", 1, 4, 5), "a.zfx\\0000000000000001_4_5_gl.pipe");
    EXPECT_EQ(d3d.GetPipelinePath("a.zfx", 1, 4, 5), "a.zfx\\0000000000000001_4_5.pipe");
}

TEST(EffectCacheSL, SourcesOutsideTheFolderGetNoEntryName) {
    EffectCacheSL cache("cache", "");
    // a/../b.zfx would end up inside the folder again but is refused as well, so a parent step
    // anywhere is enough. Both slash styles, drive letters and the empty name are covered.
    for (const char* source :
         {"..\\up.zfx", "a\\..\\..\\up.zfx", "a/../b.zfx", "\\root.zfx", "/root.zfx", "C:\\drive.zfx", ""}) {
        SCOPED_TRACE(source);
        EXPECT_EQ(cache.GetEffectPath(source, 1), "");
        EXPECT_EQ(cache.GetShaderPath(source, 1, 0, 0, 0), "");
        EXPECT_EQ(cache.GetPipelinePath(source, 1, 0, 0), "");
    }
    // Two dots inside a longer name are not a parent step, so this name must be accepted.
    EXPECT_TRUE(EffectCacheSL::IsInsideName("a..b\\c.zfx"));
}

TEST(EffectCacheSL, SavedEntriesLandUnderTheWritableFolderWithSlashes) {
    TempFolder folder;
    EffectCacheSL cache(common::MakeBackslashPath(folder.path + "/out"), "");
    // The length is given because the third byte is zero, which would otherwise end the string;
    // Save must likewise go by the size it is passed.
    const std::string bytes("\x01\x02\x00\x03", 4);
    cache.Save("fx\\lit.zfx\\0000000000001234.zfxo", bytes.data(), bytes.size());
    EXPECT_EQ(folder.Read("out/fx/lit.zfx/0000000000001234.zfxo"), bytes);
}

TEST(EffectCacheSL, ShippedEntriesAreReadFromTheResourceFolder) {
    ResFolder res;
    // Load looks under effect_cache in the resource folder; the "unused" folder given to the
    // constructor has no part in this path.
    res.folder.Write("effect_cache/fx/lit.zfx/0000000000001234.zfxo", "entry");
    EffectCacheSL cache("unused", "");
    const fx::CacheBytes entry = cache.Load("fx\\lit.zfx\\0000000000001234.zfxo");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(entry->begin(), entry->end()), "entry");
    EXPECT_EQ(cache.Load("fx\\lit.zfx\\0000000000009999.zfxo"), nullptr);
    EXPECT_EQ(cache.Load(""), nullptr);
}

TEST(EffectCacheSL, AFolderThatCannotBeMadeLogsAndWritesNothing) {
    testing::EngineWideLog log;
    TempFolder folder;
    // A regular file stands where a folder is needed, so making the folder below it fails with the
    // system's "Not a directory" text.
    folder.Write("plain", "a regular file");
    EffectCacheSL cache(common::MakeBackslashPath(folder.path + "/plain/cache"), "");
    cache.Save("a.zfx\\0000000000000001.zfxo", "x", 1);
    EXPECT_EQ(log.Count("Create directory"), 1U);
    EXPECT_EQ(log.Count("failed, reason Not a directory"), 1U);
    EXPECT_EQ(folder.Read("plain"), "a regular file");
}

TEST(EffectCacheSL, NamesThatClimbOutAreNotWritten) {
    testing::EngineWideLog log;
    TempFolder folder;
    // The cache sits two levels down so that an escape would still land in the scratch folder and
    // be noticed: from cache/inner, both climbing names lead to cache/escaped.zfxo.
    EffectCacheSL cache(common::MakeBackslashPath(folder.path + "/cache/inner"), "");
    for (const char* name : {"..\\escaped.zfxo", "a\\..\\..\\escaped.zfxo", "/tmp/escaped.zfxo", "C:\\x.zfxo"}) {
        cache.Save(name, "x", 1);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("cache/escaped.zfxo")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("escaped.zfxo")));
    EXPECT_EQ(log.Count("is outside the cache folder"), 4U);
}

// What the markers resolve to, each mismatch on a line of its own.
std::string MarkerMismatches(const TempFolder& work) {
    // Differences are gathered as text because this runs in a child process, where a failed
    // expectation would not reach the parent's results.
    std::ostringstream mismatches;
    const auto expect = [&](const std::string& actual, const std::string& expected) {
        if (actual != expected) {
            mismatches << "\"" << actual << "\" is not \"" << expected << "\"\n";
        }
    };
    const std::string working = common::GetWorkingDirectory();
    // The system reports the working folder with symbolic links resolved, so the scratch path is
    // resolved too before comparing.
    expect(common::ToSystemPath(working), std::filesystem::canonical(work.path).string());
    expect(EffectCacheSL::ResolveFolder("%DOC_DIR%\\effect_cache"), working + "\\Documents\\effect_cache");
    // Nothing here creates Documents, so it can exist only because the marker was resolved above.
    if (!std::filesystem::is_directory(work.File("Documents"))) {
        mismatches << "no Documents folder was made\n";
    }
    expect(EffectCacheSL::ResolveFolder("%WORK_DIR%\\res\\effect_cache"), working + "\\res\\effect_cache");
    expect(EffectCacheSL::ResolveFolder("%APP_DIR%\\c"), common::GetProgramDirectory() + "\\c");
    expect(EffectCacheSL::ResolveFolder("plain\\folder"), "plain\\folder");
    return mismatches.str();
}

// The working folder is the one at the first ask in a process: a fresh copy of the program asks.
TEST(EffectCacheSL, DocumentsMarkerResolvesUnderTheWorkingFolderAndIsMade) {
    // This style starts the program anew for the child instead of only forking, so no earlier test
    // has already fixed the working folder.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The inner block ends before _Exit, which runs no destructors; otherwise the scratch folder
    // would be left behind. The mismatches go to stderr so that a non-zero exit can be explained.
    EXPECT_EXIT(
        {
            std::string mismatches;
            {
                TempFolder work;
                zubo::testing::WorkingFolderScope scope(work.path);
                mismatches = MarkerMismatches(work);
            }
            std::fputs(mismatches.c_str(), stderr);
            std::_Exit(mismatches.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(EffectCacheSL, ClearAllRemovesTheWritableFolder) {
    testing::EngineWideLog log;
    TempFolder folder;
    folder.Write("cache/a.zfx/1.zfxo", "x");
    EffectCacheSL(common::MakeBackslashPath(folder.path + "/cache"), "").Clear();
    EXPECT_FALSE(std::filesystem::exists(folder.File("cache")));
    EXPECT_EQ(log.Count("Delete all effect cache"), 1U);
}

TEST(EffectCacheSL, ClearAllRefusesRootsAndFoldersThatHoldTheProgramOrTheUser) {
    testing::EngineWideLog log;
    TempFolder folder;
    folder.Write("kept", "x");
    zubo::testing::WorkingFolderScope scope(folder.path);
    const char* home = std::getenv("HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string previousHome = home != nullptr ? home : "";
    ASSERT_EQ(setenv("HOME", folder.path.c_str(), 1), 0);
    // The same places appear in several spellings: "/." at the end still means the scratch folder,
    // which is now both the working folder and HOME, and its parent holds both. The empty name
    // must be refused as well.
    const std::string protectedFolders[] = {
        "/",
        "\\",
        common::GetWorkingDirectory(),
        common::MakeBackslashPath(std::filesystem::path(folder.path).parent_path().string()),
        common::GetProgramDirectory(),
        folder.path + "/.",
        "",
    };
    for (const std::string& target : protectedFolders) {
        SCOPED_TRACE(target);
        EffectCacheSL(target, "").Clear();
    }
    EXPECT_EQ(folder.Read("kept"), "x");
    EXPECT_TRUE(std::filesystem::exists(common::ToSystemPath(common::GetProgramFilePath())));
    // One refusal is expected for each of the seven targets, so none may be passed over silently.
    EXPECT_EQ(log.Count("not deleted"), std::size(protectedFolders));
    EXPECT_EQ(log.Count("Delete all effect cache"), 0U);
    // An unset HOME differs from an empty one, so it is removed again if it was not there before.
    if (home != nullptr) {
        setenv("HOME", previousHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

}  // namespace
}  // namespace zubo::render
