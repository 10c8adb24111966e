/*
 * Checks how a file name becomes a full path, mostly without touching a real disk. ImaginedDisk
 * replaces the existence check with a fixed set of paths and notes each question, so a test can
 * compare both the answer and the exact order of the search. The lookups pass through a name
 * dictionary, a cache of hits, the search paths and a node-relative fallback, and each test
 * isolates one of these. CaselessDisk builds on ImaginedDisk to answer with a file's own spelling.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirel2d {
namespace {

// File utilities over an imagined disk: records every path it is asked about.
class ImaginedDisk : public FileUtils {
public:
    // A disk built directly does not go through getInstance(), so it sets its root and calls
    // init() itself. The expected paths below all rest on this /res/ root.
    explicit ImaginedDisk(std::set<std::string> files = {}) : files(std::move(files)) {
        setDefaultResourceRootPath("/res/");
        init();
    }
    std::string getWritablePath() const override { return "/w/"; }
    // Names are matched exactly, case included. The method is const but has to record the
    // question, which is why asked is mutable.
    bool isFileExistAtPath(const std::string& path) const override {
        asked.push_back(path);
        return files.count(path) != 0;
    }
    std::set<std::string> files;
    mutable std::vector<std::string> asked;
};

// Search paths are the outer loop, resolutions the inner one.
TEST(FileLookupTest, SearchOrder) {
    ImaginedDisk disk;
    disk.setSearchPaths({"a/", "b"});
    disk.setSearchResolutionsOrder({"hd/", ""});
    zubo::testing::CapturedMirelLog log;
    // Nothing exists, so the search runs to its end: three paths times two resolutions make six
    // questions. The path "b" gains its slash, relative paths are put under the root, and the root
    // itself comes last although it was not given.
    EXPECT_EQ(disk.fullPathForFilename("x.png"), "");
    const std::vector<std::string> order = {"/res/a/hd/x.png", "/res/a/x.png",  "/res/b/hd/x.png",
                                            "/res/b/x.png",    "/res/hd/x.png", "/res/x.png"};
    EXPECT_EQ(disk.asked, order);
}

// After the normal search the node-relative folder and its parents are tried with the requested
// name; backslashes count as separators.
TEST(FileLookupTest, NodeRelativeFallback) {
    ImaginedDisk disk({"/res/ui/icon.png"});
    disk.setNodeRelativePath("ui\\panel\\");
    // The name is lowered before the disk is asked. The search stops at the first hit, so the
    // third question is the last.
    EXPECT_EQ(disk.fullPathForFilename("Icon.png"), "/res/ui/icon.png");
    EXPECT_EQ(disk.asked, (std::vector<std::string>{"/res/icon.png", "/res/ui/panel/icon.png", "/res/ui/icon.png"}));
}

// A root moved away from the one the search paths were made with is tried first, ahead of the
// lookup cache, and gives the old root back when restored.
TEST(FileLookupTest, AMovedRootIsTriedFirst) {
    ImaginedDisk disk({"/res/ui/sub/img/x.png", "/res/img/x.png"});
    EXPECT_EQ(disk.fullPathForFilename("img/x.png"), "/res/img/x.png");
    EXPECT_EQ(disk.getDefaultResourceRootPath(), "/res/");
    // The first lookup has already cached /res/img/x.png under this name, so the next answer shows
    // that the moved root comes before the cache. The last check shows that its hit did not
    // replace the cached one.
    disk.setDefaultResourceRootPath("/res/ui/sub/");
    EXPECT_EQ(disk.fullPathForFilename("img/x.png"), "/res/ui/sub/img/x.png");
    EXPECT_EQ(disk.fullPathForFilename("img/y.png"), "");
    disk.setDefaultResourceRootPath("/res/");
    EXPECT_EQ(disk.fullPathForFilename("img/x.png"), "/res/img/x.png");
}

// One list handed to both setters, with what each makes of it. Given "hd", both add a slash and
// append their default, "/res/" or "". In the third case the empty entry already stands for that
// default, so it keeps its first place and nothing is appended.
struct ListCase {
    std::vector<std::string> given;
    std::vector<std::string> searchPaths;
    std::vector<std::string> resolutions;
};

TEST(FileLookupTest, SettingTheLists) {
    const ListCase cases[] = {
        {{}, {"/res/"}, {""}},
        {{"hd"}, {"/res/hd/", "/res/"}, {"hd/", ""}},
        {{"", "/abs"}, {"/res/", "/abs/"}, {"", "/abs/"}},
    };
    for (const ListCase& sample : cases) {
        ImaginedDisk disk;
        disk.setSearchPaths(sample.given);
        disk.setSearchResolutionsOrder(sample.given);
        EXPECT_EQ(disk.getSearchPaths(), sample.searchPaths);
        EXPECT_EQ(disk.getSearchResolutionsOrder(), sample.resolutions);
    }
}

// Hits are cached under the requested name and survive a change of search path; misses are not
// cached and are reported each time.
TEST(FileLookupTest, CacheKeepsHitsOnly) {
    ImaginedDisk disk({"/res/a.png"});
    zubo::testing::CapturedMirelLog log;
    EXPECT_EQ(disk.fullPathForFilename("A.png"), "/res/a.png");
    disk.addSearchPath("other", true);
    // Forgetting the earlier questions lets the empty list below prove that the hit came from the
    // cache.
    disk.asked.clear();
    EXPECT_EQ(disk.fullPathForFilename("A.png"), "/res/a.png");
    EXPECT_TRUE(disk.asked.empty());
    EXPECT_EQ(disk.fullPathForFilename("gone.png"), "");
    EXPECT_EQ(disk.fullPathForFilename("gone.png"), "");
    EXPECT_EQ(log.Count("mirel2d: fullPathForFilename: No file found at gone.png. Possible missing file."), 2u);
    // With notification off a miss is still a miss but is not logged, so the count stays at 2.
    disk.setPopupNotify(false);
    EXPECT_EQ(disk.fullPathForFilename("gone.png"), "");
    disk.setPopupNotify(true);
    EXPECT_EQ(log.Count("No file found"), 2u);
    disk.purgeCachedEntries();
    disk.asked.clear();
    disk.fullPathForFilename("A.png");
    EXPECT_FALSE(disk.asked.empty());
}

TEST(FileLookupTest, LookupDictionary) {
    ImaginedDisk disk({"/res/new.png"});
    ValueMap names;
    names["old.png"] = Value("new.png");
    disk.setFilenameLookupDictionary(names);
    EXPECT_EQ(disk.fullPathForFilename("old.png"), "/res/new.png");
    // The mapped name is joined to the folder of the second argument without asking whether the
    // file exists: this disk has no /maps/new.png. In the next check "level.tmx" has no folder, so
    // the name comes back alone.
    EXPECT_EQ(disk.fullPathFromRelativeFile("old.png", "/maps/level.tmx"), "/maps/new.png");
    EXPECT_EQ(disk.fullPathFromRelativeFile("x.png", "level.tmx"), "x.png");
}

// Dictionary files from plistlib: version 1 installs its names, any other version is refused.
TEST(FileLookupTest, LookupDictionaryFileVersions) {
    struct Case {
        const char* file;
        bool installed;
        const char* message;
    };
    const Case cases[] = {
        {"lookup_v1.plist", true, nullptr},
        {"lookup_v2.plist", false, "Invalid filenameLookup dictionary version: 2. Filename: "},
        {"lookup_bare.plist", false, "Invalid filenameLookup dictionary version: 0. Filename: "},
    };
    for (const Case& sample : cases) {
        FileUtils& files = *FileUtils::getInstance();
        zubo::testing::CapturedMirelLog log;
        std::string path = std::string(ZUBO_PLIST_FIXTURE_DIR) + sample.file;
        files.loadFilenameLookupDictionaryFromFile(path);
        EXPECT_EQ(files.fullPathFromRelativeFile("old.png", "/x/"), sample.installed ? "/x/new.png" : "/x/old.png")
            << sample.file;
        if (sample.message != nullptr) {
            EXPECT_TRUE(log.Contains(std::string(sample.message) + path)) << sample.file;
        } else {
            EXPECT_FALSE(log.Contains("Invalid filenameLookup"));
        }
        // Each case needs an instance of its own; otherwise the names installed by the first file
        // could still answer for the refused ones.
        FileUtils::destroyInstance();
    }
}

TEST(FileLookupTest, HashIsFnv1a) {
    ImaginedDisk disk;
    // An empty name leaves the 32-bit FNV offset basis as it is, since there is no byte to mix in.
    EXPECT_EQ(disk.hashFileName(""), 2166136261u);
    EXPECT_EQ(disk.hashFileName("a"), 0xe40c292cu);
    EXPECT_EQ(disk.hashFileName("foobar"), 0xbf9cf968u);
}

// A disk that matches names ignoring case and answers the file's own name, as the host's does.
class CaselessDisk : public ImaginedDisk {
public:
    using ImaginedDisk::ImaginedDisk;
    // Gives the stored spelling of the first match in set order, or an empty string for none. It
    // does not add to asked.
    std::string joinExistingPath(const std::string& directory, const std::string& filename) override {
        const std::string wanted = lowerCase(directory + filename);
        for (const std::string& file : files) {
            if (lowerCase(file) == wanted) {
                return file;
            }
        }
        return {};
    }
    static std::string lowerCase(std::string text) {
        for (char& c : text) {
            // The cast to unsigned char is needed because tolower is undefined for negative values
            // other than EOF.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    }
};

// A font file named with capitals is found under its own name.
TEST(FileLookupTest, FontPathsKeepTheFilesCase) {
    CaselessDisk disk({"/res/fonts/Main.TTF", "/abs/Title Font.ttf"});
    const struct {
        const char* name;
        bool found;
        const char* path;
    } cases[] = {
        {"fonts/Main.TTF", true, "/res/fonts/Main.TTF"},
        {"FONTS/main.ttf", true, "/res/fonts/Main.TTF"},
        {"/abs/Title Font.ttf", true, "/abs/Title Font.ttf"},
        {"/abs/missing.ttf", false, ""},
        {"fonts/absent.ttf", false, ""},
        {"Main", false, ""},
    };
    for (const auto& c : cases) {
        std::string path;
        EXPECT_EQ(disk.getFontPathByName(c.name, path), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(path, c.path) << c.name;
        }
    }
}

TEST(FileLookupTest, TextureCacheQuestion) {
    ImaginedDisk disk({"/res/t.png"});
    std::vector<std::string> asked;
    // The query is static and refers to a local list, so it has to be taken back before the test
    // ends.
    FileUtils::setTextureCacheQuery([&](const std::string& path) {
        asked.push_back(path);
        return true;
    });
    // The query is asked only about a relative name whose full path is already known. An empty
    // name gives false and an absolute one true without a question, and "t.png" gives false until
    // the lookup below has found it, so asked ends with a single entry.
    EXPECT_FALSE(disk.isTextureFileCacheExist(""));
    EXPECT_TRUE(disk.isTextureFileCacheExist("/abs.png"));
    EXPECT_FALSE(disk.isTextureFileCacheExist("t.png"));
    disk.fullPathForFilename("t.png");
    EXPECT_TRUE(disk.isTextureFileCacheExist("t.png"));
    EXPECT_EQ(asked, std::vector<std::string>{"/res/t.png"});
    FileUtils::setTextureCacheQuery(nullptr);
    EXPECT_FALSE(disk.isTextureFileCacheExist("t.png"));
}

}  // namespace
}  // namespace mirel2d
