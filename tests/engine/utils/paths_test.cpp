/*
 * Covers the path helpers, which work on text with backslash separators, and the few that touch
 * the disk through ToSystemPath's slash form. The string tests are tables of inputs and expected
 * results, most of them edge cases such as drive names, doubled separators and server names. The
 * disk tests work in a temporary folder made anew for each of them. The last tests compare the
 * working directory and the program path with what the system itself reports.
 */
#include "engine/utils/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

namespace zubo::common {
namespace {

struct PathCase {
    const char* input;
    const char* expected;
};

TEST(PathsTest, MakeBackslashPathFromCString) {
    // Slashes become backslashes and a single trailing separator is dropped, so two at the end
    // leave one. A path that is only a separator keeps it.
    const PathCase cases[] = {
        {"a/b/", "a\\b"}, {"/", "\\"}, {"\\", "\\"}, {"a\\", "a"}, {"a//", "a\\"}, {"", ""}, {"a/b", "a\\b"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(MakeBackslashPath(c.input), c.expected) << c.input;
    }
    // The cast picks the C string overload; null gives an empty path.
    EXPECT_EQ(MakeBackslashPath(static_cast<const char*>(nullptr)), "");
}

TEST(PathsTest, MakeBackslashPathFromString) {
    const PathCase cases[] = {
        {"a\\", "a"}, {"a/b/", "a\\b"}, {"/", "\\"}, {"", ""}, {"C:/", "C:"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(MakeBackslashPath(std::string(c.input)), c.expected) << c.input;
    }
}

TEST(PathsTest, AssignBackslashPathDropsNothing) {
    std::string path = "old";
    AssignBackslashPath(path, "a/b/");
    // Unlike MakeBackslashPath, the assignment keeps the trailing separator.
    EXPECT_EQ(path, "a\\b\\");
}

TEST(PathsTest, JoinPath) {
    struct Case {
        const char* base;
        const char* rel;
        const char* expected;
    };
    // An empty side returns the other unchanged, slashes included. Otherwise one separator goes
    // between the two, unless one is there already. A second part that starts with a dot is added
    // directly, so that an extension can be appended: a and .zpk give a.zpk. The dot gets a
    // separator when it stands alone or is followed by one.
    const Case cases[] = {
        {"a", "b", "a\\b"},       {"a", ".zpk", "a.zpk"}, {"a", "\\b", "a\\b"},         {"", "b/c", "b/c"},
        {"a/x", "", "a/x"},       {"\\", "b", "\\b"},     {"a", "\\", "a\\"},           {"a", "..\\b", "a..\\b"},
        {"a", ".\\b", "a\\.\\b"}, {"a", ".", "a\\."},     {"a/b", "c/d", "a\\b\\c\\d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinPath(c.base, c.rel), c.expected) << c.base << " + " << c.rel;
        // AppendPath changes its argument in place and has to agree with JoinPath on the whole
        // table.
        std::string path = c.base;
        AppendPath(path, c.rel);
        EXPECT_EQ(path, c.expected) << c.base << " + " << c.rel;
    }
}

TEST(PathsTest, GetFileName) {
    // A path ending in a separator gives that separator, not an empty name. A drive prefix is not
    // part of the name, so C: alone gives nothing, while a bare server name comes back whole.
    const PathCase cases[] = {
        {"C:\\x\\y.txt", "y.txt"},
        {"y.txt", "y.txt"},
        {"\\x", "x"},
        {"a\\", "\\"},
        {"\\\\", "\\\\"},
        {"C:", ""},
        {"C:y", "y"},
        {"\\\\server", "\\\\server"},
        {"", ""},
        {"a\\b\\c", "c"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(GetFileName(c.input), c.expected) << c.input;
    }
}

TEST(PathsTest, GetParentPath) {
    // The separators before the last part go too, even when doubled, so the parent of C:\x is C:
    // without its backslash. Only a path directly under the root keeps the separator. A trailing
    // separator counts as an empty last part, and a bare server name has no parent.
    const PathCase cases[] = {
        {"C:\\x\\y.txt", "C:\\x"},
        {"C:\\x", "C:"},
        {"\\x", "\\"},
        {"x", ""},
        {"a\\b", "a"},
        {"a\\\\b", "a"},
        {"a\\b\\", "a\\b"},
        {"\\\\server", ""},
        {"\\\\server\\share", "\\\\server"},
        {"", ""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(GetParentPath(c.input), c.expected) << c.input;
    }
}

TEST(PathsTest, RootNameAndRootDirectory) {
    struct Case {
        const char* path;
        const char* rootName;
        const char* rootDirectory;
        bool absolute;
    };
    // Root name and root directory are separate: C:x has a drive but no root directory, so it is
    // not absolute. A bare server name is absolute without having a root directory, and so are
    // paths that start with a slash.
    const Case cases[] = {
        {"C:\\x", "C:", "\\", true},
        {"C:\\", "C:", "\\", true},
        {"C:x", "C:", "", false},
        {"\\x", "", "\\", true},
        {"x", "", "", false},
        {"", "", "", false},
        {"\\\\", "", "", true},
        {"\\\\server\\share", "", "\\", true},
        {"\\\\server", "", "", true},
        // this platform's own absolute form
        {"/tmp", "", "", true},
        {"/", "", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetRootName(c.path), c.rootName) << c.path;
        EXPECT_EQ(GetRootDirectory(c.path), c.rootDirectory) << c.path;
        // HasRootDirectory has no column of its own, as it must be true exactly when
        // GetRootDirectory returns something.
        EXPECT_EQ(HasRootDirectory(c.path), c.rootDirectory[0] != '\0') << c.path;
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
    }
}

TEST(PathsTest, IsRelativePath) {
    struct Case {
        const char* path;
        bool relative;
    };
    // This is not the opposite of IsAbsolutePath: C:x is neither relative nor absolute. Null
    // counts as relative, like the empty path.
    const Case cases[] = {
        {"x", true},    {"x\\y", true}, {"", true},     {nullptr, true},
        {"\\x", false}, {"/x", false},  {"C:x", false}, {"C:\\x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsRelativePath(c.path), c.relative) << (c.path ? c.path : "(null)");
    }
}

TEST(PathsTest, ToSystemPathTurnsBackslashesIntoSlashes) {
    EXPECT_EQ(ToSystemPath("\\tmp\\a\\b"), "/tmp/a/b");
    EXPECT_EQ(ToSystemPath("a/b\\c"), "a/b/c");
    EXPECT_EQ(ToSystemPath(""), "");
}

class TempDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zubo_paths_XXXXXX").string();
        // mkdtemp writes the final name over the six X characters, so it needs the string's own
        // buffer, and the name is read from there afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        rootEngine = pattern;
        for (char& c : rootEngine) {
            c = c == '/' ? '\\' : c;
        }
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    std::string rootEngine;  // the same folder with '\' separators
};

TEST_F(TempDirectoryTest, PathExistsTakesEnginePaths) {
    EXPECT_TRUE(PathExists(rootEngine));
    EXPECT_TRUE(PathExists(root.string()));
    EXPECT_FALSE(PathExists(rootEngine + "\\missing"));
    EXPECT_FALSE(PathExists(""));
}

TEST_F(TempDirectoryTest, CreateDirectoriesBuildsEveryMissingLevel) {
    const std::string target = rootEngine + "\\a\\b\\c";
    EXPECT_TRUE(CreateDirectories(target));
    EXPECT_TRUE(std::filesystem::is_directory(root / "a" / "b" / "c"));
    // already there
    EXPECT_TRUE(CreateDirectories(target));
    // doubled and trailing separators, slashes mixed in
    EXPECT_TRUE(CreateDirectories(rootEngine + "\\d\\\\e/f\\"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "d" / "e" / "f"));
}

TEST_F(TempDirectoryTest, CreateDirectoriesFailsWhenAFileIsInTheWay) {
    std::ofstream(root / "file") << "x";
    // An existing folder counts as success, but an existing file does not, whether it is the last
    // level or one on the way.
    EXPECT_FALSE(CreateDirectories(rootEngine + "\\file"));
    EXPECT_FALSE(CreateDirectories(rootEngine + "\\file\\below"));
}

TEST_F(TempDirectoryTest, CreateDirectoriesOnRelativePathsNeedsAnExistingStart) {
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    // The working directory belongs to the whole process. The results are therefore stored first
    // and checked only after the old folder is restored.
    ASSERT_EQ(chdir(root.c_str()), 0);
    std::filesystem::create_directory("abc");
    const bool tooShort = CreateDirectories("ab");
    // A relative path has to begin with a folder that exists: xyz is missing, so this fails, while
    // abc is there and gets the two levels below it.
    const bool missingStart = CreateDirectories("xyz\\q");
    const bool existingStart = CreateDirectories("abc\\q\\r");
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_FALSE(tooShort);
    EXPECT_FALSE(missingStart);
    EXPECT_TRUE(existingStart);
    EXPECT_TRUE(std::filesystem::is_directory(root / "abc" / "q" / "r"));
}

TEST(PathsTest, WorkingDirectoryIsTheCurrentFolderWithBackslashes) {
    char current[PATH_MAX];
    ASSERT_NE(getcwd(current, sizeof(current)), nullptr);
    const char* working = GetWorkingDirectory();
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(ToSystemPath(working), current);
    EXPECT_EQ(std::string(working).find('/'), std::string::npos);
    // Both sides are plain pointers, so this compares addresses: repeated calls return the same
    // buffer, which the caller must not free.
    EXPECT_EQ(GetWorkingDirectory(), working);
}

TEST(PathsTest, ProgramFileAndDirectory) {
    const std::string program = GetProgramFilePath();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(GetFileName(program), std::filesystem::read_symlink("/proc/self/exe").filename().string());
    EXPECT_EQ(program.find('/'), std::string::npos);
    EXPECT_TRUE(PathExists(program));
    EXPECT_EQ(GetProgramDirectory(), GetParentPath(program));
    // This compares the files themselves and not their names, so a link somewhere in the path does
    // no harm.
    EXPECT_TRUE(std::filesystem::equivalent(ToSystemPath(program), "/proc/self/exe"));
}

}  // namespace
}  // namespace zubo::common
