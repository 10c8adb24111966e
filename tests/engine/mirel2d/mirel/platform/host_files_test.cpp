/*
 * Runs the file utilities against real files in a temporary folder: lookups that ignore case,
 * reads, folders, renames, zip entries, fonts and the writable path. Each fixture test takes the
 * shared instance, points it at files it has just written, and destroys it afterwards, so search
 * paths and caches do not carry over. Several tests change the disk between two lookups to tell a
 * remembered answer from a new search. The last test covers how the shared instance itself is made
 * and replaced.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "tests/engine/mirel2d/mirel/platform/test_files.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/temp_path.h"

namespace mirel2d {
namespace {

using filetest::ReadWholeFile;
using filetest::RunCommand;

namespace fs = std::filesystem;

// Makes missing parent folders and replaces an existing file. The stream is a temporary that
// closes at the end of the statement, so the file is complete on return, zero bytes included.
void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The files reference is bound when the fixture is built and dangles once TearDown has destroyed
// the instance. This works because gtest builds a new fixture for each test. The root ends in "/",
// so names can simply be appended to it.
class HostFilesTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(root); }
    void TearDown() override { FileUtils::destroyInstance(); }
    std::string root = zubo::testing::TempPath("host") + "/";
    FileUtils& files = *FileUtils::getInstance();
};

// Names are lowered before the search; files on the case-sensitive disk are found whatever their
// case, and the answer is the path as it is on disk.
TEST_F(HostFilesTest, MixedCaseFilesOnACaseSensitiveDisk) {
    WriteFile(root + "UI/Panel/Icon.PNG", "icon");
    WriteFile(root + "lower.png", "lower");
    files.setSearchPaths({root});
    EXPECT_EQ(files.fullPathForFilename("ui/panel/icon.png"), root + "UI/Panel/Icon.PNG");
    EXPECT_EQ(files.fullPathForFilename("Lower.PNG"), root + "lower.png");
    EXPECT_EQ(files.getStringFromFile("UI/PANEL/ICON.png"), "icon");
    EXPECT_TRUE(files.isFileExist("ui/panel/icon.png"));
    zubo::testing::CapturedMirelLog log;
    EXPECT_FALSE(files.isFileExist("ui/icon.png"));
    // An existing folder does not count as a file.
    EXPECT_FALSE(files.isFileExist("ui/panel"));
}

// Folder listings are kept for lookups ignoring case; a file made, renamed or removed later is
// seen, whether the folder's last change is old or fresh, and a purge forgets what the disk hid.
TEST_F(HostFilesTest, KeptListingsSeeLaterFiles) {
    const std::string folder = root + "Sounds";
    fs::create_directories(folder);
    files.setSearchPaths({root});
    zubo::testing::CapturedMirelLog log;
    // An hour before the folder's present time, used to make a folder look long unchanged.
    const auto aged = fs::last_write_time(folder) - std::chrono::hours(1);
    for (bool old : {true, false}) {
        SCOPED_TRACE(old ? "an old folder" : "a fresh folder");
        files.purgeCachedEntries();
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (old) {
            fs::last_write_time(folder, aged);
        }
        // The misses come before the file is written, so the lookup after it has to notice a
        // change in a folder that was already searched.
        EXPECT_EQ(files.fullPathForFilename("sounds/hit.wav"), "");
        EXPECT_EQ(files.fullPathForFilename("sounds/hit.wav"), "");
        WriteFile(folder + "/HIT.wav", "hit");
        EXPECT_EQ(files.fullPathForFilename("sounds/hit.wav"), folder + "/HIT.wav");
        fs::rename(folder + "/HIT.wav", folder + "/Miss.WAV");
        EXPECT_EQ(files.fullPathForFilename("sounds/miss.wav"), folder + "/Miss.WAV");
        fs::remove(folder + "/Miss.WAV");
        files.purgeCachedEntries();  // found paths are remembered apart from the listings
        EXPECT_FALSE(files.isFileExist("sounds/miss.wav"));
    }
    fs::last_write_time(folder, aged);
    EXPECT_FALSE(files.isFileExist("sounds/late.wav"));
    WriteFile(folder + "/Late.wav", "late");
    // Putting the old time back hides the new file: kept listings are checked against the folder's
    // modification time, so the lookup goes on missing it until a purge.
    fs::last_write_time(folder, aged);
    EXPECT_FALSE(files.isFileExist("sounds/late.wav")) << "the folder's time hides the change";
    files.purgeCachedEntries();
    EXPECT_EQ(files.fullPathForFilename("sounds/late.wav"), folder + "/Late.wav");
}

// A miss is answered again without a search while the folders it asked about stand as they
// stood; whatever would change its answer is seen. Folders are aged so that their times vouch.
TEST_F(HostFilesTest, KeptMissesSeeWhatWouldFindTheFile) {
    // change runs between the repeated misses and the final lookup, and found is the path expected
    // then, relative to the root.
    struct Case {
        const char* what;
        const char* asked;
        std::function<void(const std::string&)> change;
        const char* found;
    };
    const Case cases[] = {
        {"a file in the folder", "sounds/hit.wav", [](const std::string& r) { WriteFile(r + "Sounds/Hit.WAV", "h"); },
         "Sounds/Hit.WAV"},
        {"a folder made later", "music/theme.ogg", [](const std::string& r) { WriteFile(r + "Music/Theme.ogg", "t"); },
         "Music/Theme.ogg"},
        {"a link's target made later", "sounds/link.wav",
         [](const std::string& r) { WriteFile(r + "target.wav", "t"); }, "Sounds/Link.wav"},
        {"a search path added", "extra.png", [this](const std::string& r) { files.addSearchPath(r + "more/", true); },
         "more/extra.png"},
    };
    zubo::testing::CapturedMirelLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        fs::create_directories(root + "Sounds");
        // The link points at nothing until its case writes the target. That write changes the root
        // folder and not Sounds, where the link was looked for, so watching only the link's folder
        // would miss it.
        fs::create_symlink(root + "target.wav", root + "Sounds/Link.wav");
        WriteFile(root + "more/extra.png", "e");
        const auto aged = fs::file_time_type::clock::now() - std::chrono::hours(1);
        // Aging comes after all the setup, because making an entry in a folder renews that
        // folder's time. The empty name stands for the root itself.
        for (const char* folder : {"", "Sounds", "more"}) {
            fs::last_write_time(root + folder, aged);
        }
        files.setSearchPaths({root});
        files.purgeCachedEntries();
        EXPECT_EQ(files.fullPathForFilename(c.asked), "");
        // The second miss can be answered from what the first one left, which is the state each
        // change has to break.
        EXPECT_EQ(files.fullPathForFilename(c.asked), "");
        c.change(root);
        EXPECT_EQ(files.fullPathForFilename(c.asked), root + c.found);
    }
}

TEST_F(HostFilesTest, ReadsWholeFiles) {
    // The length is given because a plain literal would end at the zero byte: 6 + 1 + 5 = 12
    // bytes. Read as a string the file stops after "before", while Data and the raw read keep all
    // 12.
    WriteFile(root + "text.txt", std::string("before\0after", 12));
    WriteFile(root + "empty.txt", "");
    files.setSearchPaths({root});
    EXPECT_EQ(files.getStringFromFile("text.txt"), "before");
    Data data = files.readFileData("text.txt");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.getBytes()), data.getSize()), std::string("before\0after", 12));
    size_t size = 0;
    unsigned char* bytes = files.readFileBytes("text.txt", "rb", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 12u);
    // The caller owns the buffer and releases it with free, not delete.
    std::free(bytes);
    EXPECT_EQ(files.getFileSize("text.txt"), 12);

    zubo::testing::CapturedMirelLog log;
    // An empty file gives null data just as a failed read does; only the logged error code of 0
    // tells them apart from a missing file's ENOENT.
    EXPECT_TRUE(files.readFileData("empty.txt").isNull());
    EXPECT_EQ(log.Count("Get data from file(empty.txt) failed, error code is 0"), 1u);
    EXPECT_TRUE(files.readFileData("").isNull());
    // A failed read also sets size to 0, replacing the 12 left from the read above.
    EXPECT_EQ(files.readFileBytes("missing.txt", "rb", &size), nullptr);
    EXPECT_TRUE(log.Contains("Get data from file(missing.txt) failed, error code is " + std::to_string(ENOENT)));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(files.getFileSize("missing.txt"), 0);
    // A folder opens on this host but is no file to read.
    EXPECT_TRUE(files.readFileData(root).isNull());
    EXPECT_EQ(files.getStringFromFile(root), "");
    EXPECT_EQ(files.readFileBytes(root, "rb", &size), nullptr);
}

TEST_F(HostFilesTest, Directories) {
    std::string deep = root + "a/b\\c/";
    EXPECT_TRUE(files.createDirectory(deep));
    EXPECT_TRUE(files.isDirectoryExist(deep));
    EXPECT_TRUE(files.createDirectory(deep));
    WriteFile(root + "file", "x");
    EXPECT_TRUE(files.createDirectory(root + "file"));

    WriteFile(root + "tmp/keep.txt", "k");
    zubo::testing::CapturedMirelLog log;
    // A path without its closing "/" is refused and logged, and the folder stays. With the slash,
    // further down, the folder goes together with its contents.
    EXPECT_FALSE(files.removeDirectory(root + "tmp"));
    EXPECT_TRUE(log.Contains("Fail to remove directory, path must termniate with '/': " + root + "tmp"));
    bool levelForty = false;
    for (const auto& entry : log.Entries()) {
        levelForty = levelForty || entry.level == 40;
    }
    EXPECT_TRUE(levelForty);
    EXPECT_FALSE(files.removeDirectory(""));
    EXPECT_TRUE(fs::exists(root + "tmp/keep.txt"));
    // An empty path must not be taken for the working directory.
    EXPECT_TRUE(fs::exists("."));
    EXPECT_TRUE(files.removeDirectory(root + "tmp/"));
    EXPECT_FALSE(fs::exists(root + "tmp"));
    EXPECT_TRUE(files.removeFile(root + "file"));
    EXPECT_FALSE(files.removeFile(root + "file"));
}

// A rename replaces the target in one step; a rename that cannot happen leaves the target.
TEST_F(HostFilesTest, RenamesKeepTheTargetOnFailure) {
    WriteFile(root + "new.dat", "fresh");
    WriteFile(root + "old.dat", "stale");
    EXPECT_TRUE(files.renameFile(root, "new.dat", "old.dat"));
    EXPECT_EQ(ReadWholeFile(root + "old.dat"), "fresh");
    EXPECT_FALSE(fs::exists(root + "new.dat"));
    // The source has already been moved, so this fails and the target has to keep its new
    // contents.
    EXPECT_FALSE(files.renameFile(root, "new.dat", "old.dat"));
    EXPECT_EQ(ReadWholeFile(root + "old.dat"), "fresh");
    fs::create_directories(root + "dir/inside");
    // A file cannot replace a folder, and the source must survive the failed attempt as well.
    EXPECT_FALSE(files.renameFile(root, "old.dat", "dir"));
    EXPECT_EQ(ReadWholeFile(root + "old.dat"), "fresh");
}

// Archives made by Info-ZIP give what unzip -p gives, entry names compared exactly.
TEST_F(HostFilesTest, ZipEntries) {
    std::string payload;
    // The numbers repeat after 1000 steps, so the text compresses well. One round takes 2890
    // digits and 1000 commas, and 20 rounds make 77800 bytes.
    for (int i = 0; i < 20000; ++i) {
        payload += std::to_string(i * 7919 % 1000) + ",";
    }
    WriteFile(root + "src/Data/Mixed.TXT", payload);
    WriteFile(root + "src/small.txt", "s");
    // Level 0 stores the entry as it is and level 9 deflates it, so both ways of reading are
    // covered.
    for (const char* level : {"-0", "-9"}) {
        std::string zip = root + "pack" + level + ".zip";
        // Zipping from inside src makes the entry names relative to it, and keeps the archive out
        // of the folder it packs.
        ASSERT_TRUE(RunCommand("cd " + root + "src && zip -q " + level + " -r " + zip + " ."));
        ASSERT_TRUE(RunCommand("unzip -p " + zip + " Data/Mixed.TXT > " + zip + ".out"));
        size_t size = 0;
        unsigned char* bytes = files.readFileBytesFromZip(zip, "Data/Mixed.TXT", &size);
        ASSERT_NE(bytes, nullptr) << level;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), ReadWholeFile(zip + ".out")) << level;
        std::free(bytes);
        // Unlike lookups on the disk, entry names are not matched ignoring case.
        EXPECT_EQ(files.readFileBytesFromZip(zip, "data/mixed.txt", &size), nullptr);
        EXPECT_EQ(size, 0u);
    }
    size_t size = 0;
    EXPECT_EQ(files.readFileBytesFromZip("", "small.txt", &size), nullptr);
    EXPECT_EQ(files.readFileBytesFromZip(root + "none.zip", "small.txt", &size), nullptr);
}

// An entry whose recorded size is far beyond the archive is refused, not allocated.
TEST_F(HostFilesTest, CraftedZipSizeIsRefused) {
    WriteFile(root + "src/a.txt", "hello hello hello");
    std::string zip = root + "crafted.zip";
    ASSERT_TRUE(RunCommand("cd " + root + "src && zip -q -0 " + zip + " a.txt"));
    std::string bytes = ReadWholeFile(zip);
    // The uncompressed size of the local header and of the central directory entry.
    const std::string huge = "\xff\xff\xff\x7f";
    bytes.replace(22, 4, huge);
    size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    bytes.replace(central + 24, 4, huge);
    WriteFile(zip, bytes);
    zubo::testing::CapturedMirelLog log;
    size_t size = 0;
    EXPECT_EQ(files.readFileBytesFromZip(zip, "a.txt", &size), nullptr);
    EXPECT_EQ(size, 0u);
}

// Font names over a fontconfig set of the test's own fonts: a name with a "." is a file name
// already; a family goes to its upright regular file, the Chinese desktop font to the set's CJK
// family, and every answer is remembered.
TEST_F(HostFilesTest, FontPathsComeFromFontconfigsList) {
    const std::string fonts = root + "fonts/";
    fs::create_directories(fonts);
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf"}) {
        // Needs these fonts installed on the machine, since copy_file throws when its source is
        // missing.
        fs::copy_file(std::string("/usr/share/fonts/truetype/dejavu/") + file, fonts + file);
    }
    fs::copy_file("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", fonts + "wqy-microhei.ttc");
    std::ofstream(root + "fonts.conf") << "<?xml version='1.0'?><fontconfig><dir>" << fonts << "</dir><cachedir>"
                                       << root << "cache</cachedir></fontconfig>";
    // Read when fontconfig first starts in this process.
    setenv("FONTCONFIG_FILE", (root + "fonts.conf").c_str(), 1);

    std::string path;
    // No such file exists: a name with a dot is handed back without a look at the disk.
    EXPECT_TRUE(files.getFontPathByName("fonts/main.ttf", path));
    EXPECT_EQ(path, "fonts/main.ttf");
    EXPECT_TRUE(files.getFontPathByName("dejavu SANS", path)) << "ignoring case";
    EXPECT_EQ(path, fonts + "DejaVuSans.ttf");
    EXPECT_TRUE(files.getFontPathByName("微软雅黑", path));
    EXPECT_EQ(path, fonts + "wqy-microhei.ttc");
    // Filled beforehand to show that a failed search clears the path.
    path = "kept";
    EXPECT_FALSE(files.getFontPathByName("Arial", path));
    EXPECT_EQ(path, "");
    EXPECT_FALSE(files.getFontPathByName("DejaVu Serif", path)) << "installed on the machine, not in the set";

    // With the file gone, the same answer can only come from memory.
    fs::remove(fonts + "DejaVuSans.ttf");
    EXPECT_TRUE(files.getFontPathByName("dejavu SANS", path)) << "answered from what was found";
    EXPECT_EQ(path, fonts + "DejaVuSans.ttf");
}

TEST_F(HostFilesTest, DriveLetterAndRootPathsAreAbsolute) {
    // A path is absolute if it starts with "/" or with a letter, a colon and a slash of either
    // kind. So "c:" fails for want of the slash and "1:/a" for want of the letter.
    const struct {
        const char* path;
        bool absolute;
    } cases[] = {{"c:", false},  {"c:/a", true}, {"Z:\\a", true}, {"1:/a", false},
                 {"/a/b", true}, {"a/b", false}, {"", false},     {":/a", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(files.isAbsolutePath(c.path), c.absolute) << c.path;
    }
}

TEST_F(HostFilesTest, LocalPathsAreFilesOnTheDisk) {
    WriteFile(root + "font.ttf", "font");
    EXPECT_EQ(files.getLocalPath(root + "font.ttf"), root + "font.ttf");
    EXPECT_EQ(files.getLocalPath(root + "none.ttf"), "");
    EXPECT_EQ(files.getLocalPath(""), "");
}

TEST_F(HostFilesTest, WritablePath) {
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    std::string writable = files.getWritablePath();
    ASSERT_FALSE(writable.empty());
    EXPECT_EQ(writable.back(), '/');
    // The root already ends in "/", so a double slash is expected here: the variable's value is
    // used as it stands. The check after it shows that the folder exists by the time the call
    // returns.
    EXPECT_EQ(writable, root + "/engine_mirel2d_platform_tests/");
    EXPECT_TRUE(fs::is_directory(writable));
    files.setWritablePath(root);
    EXPECT_EQ(files.getWritablePath(), root);
}

// The engine's kind of utilities, as its maker gives them.
class MadeFiles final : public FileUtils {
public:
    // Marks instances that came from the maker.
    std::string getWritablePath() const override { return "/made/"; }

protected:
    bool isFileExistAtPath(const std::string&) const override { return false; }
};

// A destroyed instance comes back as the maker's kind; without a maker, the host's; a maker that
// fails leaves none.
TEST(FileUtilsMakerTest, ADestroyedInstanceIsMadeAgainByTheMaker) {
    int made = 0;
    FileUtils::setInstanceMaker([&made]() -> FileUtils* {
        ++made;
        return new MadeFiles();
    });
    // The maker is consulted only when an instance is needed and none exists, so one left from
    // earlier has to go first.
    FileUtils::destroyInstance();
    FileUtils* first = FileUtils::getInstance();
    EXPECT_NE(dynamic_cast<MadeFiles*>(first), nullptr);
    EXPECT_EQ(FileUtils::getInstance(), first);
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), "/made/");
    // Two instances were needed, one before and one after the second destruction; the repeated
    // getInstance() above did not call the maker.
    EXPECT_EQ(made, 2);
    FileUtils::setInstanceMaker([]() -> FileUtils* { return nullptr; });
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance(), nullptr);
    // Without a maker the host's kind is used again. No destruction is needed first, because the
    // failing maker left no instance.
    FileUtils::setInstanceMaker(nullptr);
    EXPECT_EQ(dynamic_cast<MadeFiles*>(FileUtils::getInstance()), nullptr);
    EXPECT_NE(FileUtils::getInstance(), nullptr);
    FileUtils::destroyInstance();
}

}  // namespace
}  // namespace mirel2d
