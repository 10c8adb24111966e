/*
 * Runs the patch cleaner over real files in a temporary tree and checks which of them it deletes.
 * An entry of the configuration acts when its lock file exists or when its version file differs
 * from the application's version, and then its listed files are removed. Paths are resolved
 * against the work and program folders, and one that leads elsewhere is refused with a log line,
 * which the tests count. The fixture builds a new tree for each test, so deletions do not carry
 * over.
 */
#include "engine/client/patch_cleaner.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/client/client_stand_ins.h"

namespace zubo::client {
namespace {

namespace fs = std::filesystem;
using testing::Journal;
using testing::JournalLog;

// Returns the contents unchanged, line breaks included, so a comparison also notices a trailing
// one. A file that cannot be opened reads as empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A game folder, a program folder and a folder outside both, with files in each.
class PatchCleanerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so the pattern has to be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/zubo_patch_XXXXXX";
        root = mkdtemp(pattern);
        work = root / "work";
        program = root / "program";
        outside = root / "outside";
        for (const fs::path& folder : {work / "sub", program, outside}) {
            fs::create_directories(folder);
        }
        for (const fs::path& file : {work / "a.txt", work / "sub" / "b.txt", program / "c.txt", outside / "d.txt"}) {
            std::ofstream(file) << "patch";
        }
        // The link lies in the work folder but its target lies outside, so its own path alone does
        // not show where it leads.
        fs::create_symlink(outside / "d.txt", work / "link.txt");
        common::SetEngineLog(&log);
    }
    void TearDown() override {
        common::SetEngineLog(nullptr);
        // remove_all deletes the link itself and does not follow it.
        fs::remove_all(root);
    }

    // Runs the cleaner over a patch_cleaner section with the given entries.
    void Run(const std::string& entries, bool enabled = true) {
        const std::string text = std::string("<lmq3d><patch_cleaner Enable='") + (enabled ? "True" : "False") + "'>" +
                                 entries + "</patch_cleaner></lmq3d>";
        utils::XmlDocHandle config;
        ASSERT_TRUE(config.LoadBuffer(text.data(), text.size()));
        // Stands in for the application's version lookup and notes the keys asked for. A key
        // missing from the map yields empty text, the same as a version that cannot be told.
        const PatchCleaner cleaner({work.string(), program.string()}, [this](const char* key) {
            asked.push_back(key);
            return versions[key];
        });
        cleaner.Run(config.Get());
    }

    // Counts over the whole test, so refusals from several runs add up.
    size_t Refusals() const { return log.Count("is not inside the game's folders"); }

    Journal journal;
    JournalLog log{&journal};
    fs::path root;
    fs::path work;
    fs::path program;
    fs::path outside;
    std::map<std::string, std::string> versions{{"CFBundleVersion", "1.0.16"}};
    std::vector<std::string> asked;
};

TEST_F(PatchCleanerTest, AnExistingLockClearsTheListedFilesAndTheLock) {
    // The lock is empty: its existence is what triggers the entry, not its contents.
    std::ofstream(work / "patch.lock") << "";
    Run("<entry platform='WIN32' lock='patch.lock'>"
        "<file0 path='a.txt'/><file1 path='sub\\b.txt'/><file2 path='" +
        (program / "c.txt").string() +
        "'/>"
        "</entry>");
    EXPECT_FALSE(fs::exists(work / "a.txt"));
    EXPECT_FALSE(fs::exists(work / "sub" / "b.txt")) << "backslashes are the engine's separators";
    EXPECT_FALSE(fs::exists(program / "c.txt")) << "the program folder is the game's too";
    EXPECT_FALSE(fs::exists(work / "patch.lock"));
    EXPECT_EQ(Refusals(), 0u);
}

TEST_F(PatchCleanerTest, NothingIsTouchedWithoutALockOrAStaleVersion) {
    const struct {
        const char* name;
        std::string entry;
        bool enabled;
    } kCases[] = {
        {"no lock", "<entry platform='WIN32' lock='patch.lock'><file0 path='a.txt'/></entry>", true},
        {"no lock named", "<entry platform='WIN32'><file0 path='a.txt'/></entry>", true},
        {"other platform", "<entry platform='ANDROID' lock='here.lock'><file0 path='a.txt'/></entry>", true},
        {"switched off", "<entry platform='WIN32' lock='here.lock'><file0 path='a.txt'/></entry>", false},
    };
    // This lock exists, so in the last two cases the platform or the switch is what prevents the
    // deletion. The first two cases have no lock that could trigger them.
    std::ofstream(work / "here.lock") << "";
    for (const auto& c : kCases) {
        Run(c.entry, c.enabled);
        EXPECT_TRUE(fs::exists(work / "a.txt")) << c.name;
    }
    EXPECT_TRUE(fs::exists(work / "here.lock"));
}

TEST_F(PatchCleanerTest, AVersionFileActsOnlyWhenItsWholeFirstLineDiffers) {
    const struct {
        const char* content;  // null: no version file
        const char* current;
        bool stale;
    } kCases[] = {
        {"1.0.16", "1.0.16", false},
        {"1.0.16\n", "1.0.16", false},
        {"1.0.16\r\nmore lines\n", "1.0.16", false},
        {"1.0.16", "1.0.1", true},  // not a match over the shorter version's length
        {"1.0.1", "1.0.16", true},
        {"1.0.15\n", "1.0.16", true},
        {"", "1.0.16", true},
        {nullptr, "1.0.16", true},
        // the application cannot tell its version: nothing is judged stale
        {"1.0.16", "", false},
        {nullptr, "", false},
    };
    for (const auto& c : kCases) {
        // A stale case deletes this file and rewrites the version file, so both are set up afresh
        // before each case.
        std::ofstream(work / "a.txt") << "patch";
        fs::remove(work / "version.txt");
        if (c.content != nullptr) {
            std::ofstream(work / "version.txt") << c.content;
        }
        versions["CFBundleVersion"] = c.current;
        // The platform attribute may list several names separated by a bar, and one match is
        // enough.
        Run("<entry platform='WIN32|MAC' VersionKey='CFBundleVersion' VersionFile='version.txt'>"
            "<file0 path='a.txt'/></entry>");
        const std::string label = std::string(c.content != nullptr ? c.content : "(none)") + " / " + c.current;
        // With "1.0.16" in the file and "1.0.1" current, a comparison over five characters would
        // find them equal. The whole line differs, so the file has to go.
        EXPECT_EQ(fs::exists(work / "a.txt"), !c.stale) << label;
        if (c.stale) {
            // After the rewrite the file matches the current version, so the same entry would not
            // act again on the next run.
            EXPECT_EQ(ReadFile(work / "version.txt"), c.current) << "rewritten without a line break: " << label;
        }
    }
    EXPECT_EQ(asked.back(), "CFBundleVersion");
}

TEST_F(PatchCleanerTest, PathsOutsideTheGamesFoldersAreRefusedAndLogged) {
    std::ofstream(work / "patch.lock") << "";
    Run("<entry platform='WIN32' lock='patch.lock'>"
        "<file0 path='..\\outside\\d.txt'/>"
        "<file1 path='" +
        (outside / "d.txt").string() +
        "'/>"
        "<file2 path='link.txt'/>"
        "<file3 path='sub/../../outside/d.txt'/>"
        "<file4 path='sub'/>"
        "<file5 path='a.txt'/>"
        "<file7 path='sub\\b.txt'/>"
        "</entry>");
    EXPECT_TRUE(fs::exists(outside / "d.txt"));
    EXPECT_TRUE(fs::is_symlink(work / "link.txt")) << "a link that leads outside stays";
    // The refused entries are file0 and file3, which climb with "..", file1, an absolute path
    // outside, and file2, the link. The folder "sub" lies inside, so it is left alone without a
    // refusal.
    EXPECT_EQ(Refusals(), 4u);
    EXPECT_TRUE(fs::is_directory(work / "sub")) << "only files are deleted";
    EXPECT_FALSE(fs::exists(work / "a.txt"));
    // There is no file6, so file7 is not reached even though its path would be accepted.
    EXPECT_TRUE(fs::exists(work / "sub" / "b.txt")) << "the list ends at the first missing file entry";
}

TEST_F(PatchCleanerTest, ALockOrVersionFileOutsideIsNeitherTrustedNorTouched) {
    std::ofstream(outside / "patch.lock") << "";
    // The text differs from the current version, so this entry would count as stale if the file
    // were accepted.
    std::ofstream(outside / "version.txt") << "old";
    Run("<entry platform='WIN32' lock='" + (outside / "patch.lock").string() +
        "'><file0 path='a.txt'/></entry>"
        "<entry platform='WIN32' VersionKey='CFBundleVersion' VersionFile='../outside/version.txt'>"
        "<file0 path='a.txt'/></entry>");
    EXPECT_TRUE(fs::exists(work / "a.txt"));
    EXPECT_TRUE(fs::exists(outside / "patch.lock"));
    EXPECT_EQ(ReadFile(outside / "version.txt"), "old");
    // One refusal for the lock and one for the version file. Neither entry then goes on to its
    // file list, so a.txt stays.
    EXPECT_EQ(Refusals(), 2u);
}

TEST_F(PatchCleanerTest, ResolvesOnlyPlacesInsideTheFolders) {
    // Resolving a path asks for no version, so the lookup can be null here.
    const PatchCleaner cleaner({work.string(), program.string()}, nullptr);
    EXPECT_EQ(cleaner.Resolve("a.txt"), fs::canonical(work / "a.txt"));
    // The expected path is built by hand because canonical fails for a file that does not exist.
    EXPECT_EQ(cleaner.Resolve("new\\file.txt"), work / "new" / "file.txt") << "a file yet to come";
    EXPECT_EQ(cleaner.Resolve((program / "c.txt").string()), fs::canonical(program / "c.txt"));
    EXPECT_FALSE(cleaner.Resolve(work.string()).has_value()) << "the folder itself";
    EXPECT_FALSE(cleaner.Resolve("").has_value());
    EXPECT_FALSE(cleaner.Resolve("/etc/passwd").has_value());
    EXPECT_FALSE(cleaner.Resolve("link.txt").has_value());
    // This would lead to a.txt inside the work folder, yet it is refused for containing ".." and
    // not for where it ends.
    EXPECT_FALSE(cleaner.Resolve("sub/../a.txt").has_value()) << "no \"..\" at all";
}

}  // namespace
}  // namespace zubo::client
