// Script errors, messages and files posted at once: written into the dump folder, packed by the real
// archive code and handed to a recording poster.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/crashreport/crash_archive.h"
#include "tests/engine/crashreport/reporter_fixture.h"
#include "tests/support/command_run.h"

namespace zubo::crashreport {
namespace {

// Python's zipfile lists the archive: "name size" per entry.
std::string ZipListing(const std::string& archive) {
    return testing::RunCommand({"python3", "-c",
                                "import sys, zipfile\n"
                                "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                                "    print(i.filename, i.file_size)",
                                archive})
        .out;
}

class ScriptReportsTest : public KestrixReporterTest {
protected:
    void SetUp() override {
        KestrixReporterTest::SetUp();
        archive.emplace(reporter->getLog());
        reporter->setServices({nullptr, &*archive, &poster});
        reporter->setParam("project", "g99");
        reporter->setDebugMode(true);
        poster.answers = {500, 500, 500};
    }

    // The archives left in the dump folder.
    std::vector<fs::path> Archives() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(DumpFolder("g99"))) {
            if (entry.path().filename().string().find("_crash.zip") != std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    std::vector<std::string> calls;
    RecordingPoster poster{calls};
    std::optional<CrashArchive> archive;
};

TEST_F(ScriptReportsTest, AScriptErrorIsPackedPostedAndGoneOnceAccepted) {
    poster.answers = {200};
    const char text[] = "Traceback (most recent call last)";
    EXPECT_TRUE(reporter->postScriptErrorData(text, sizeof(text), "e1.script"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("post SCRIPT_ERROR_", 0), 0u) << calls[0];
    EXPECT_EQ(poster.postedParams.at("error_type"), "SCRIPT_ERROR");
    EXPECT_FALSE(fs::exists(DumpFolder("g99") / "e1.script"));
    EXPECT_FALSE(fs::exists(DumpFolder("g99") / "mymaindump.di"));
    EXPECT_TRUE(Archives().empty()) << "a 200 deletes the archive";
    // The archive the poster was handed holds both files, the error text with its zero byte.
    const fs::path copy = root / "posted.zip";
    std::ofstream(copy, std::ios::binary) << poster.postedData;
    const std::string listing = ZipListing(copy.string());
    EXPECT_NE(listing.find("e1.script " + std::to_string(sizeof(text))), std::string::npos) << listing;
    EXPECT_NE(listing.find("mymaindump.di "), std::string::npos) << listing;
}

TEST_F(ScriptReportsTest, ARefusedPostKeepsTheArchiveAndTwoInOneMillisecondDoNotShareIt) {
    EXPECT_TRUE(reporter->postOtherData("one", 3, "a.other"));
    EXPECT_TRUE(reporter->postOtherData("two", 3, "b.other"));
    const std::vector<fs::path> archives = Archives();
    ASSERT_EQ(archives.size(), 2u);
    for (const fs::path& path : archives) {
        EXPECT_EQ(path.filename().string().rfind("OTHER_", 0), 0u) << path;
    }
    EXPECT_NE(ZipListing(archives[0].string()), ZipListing(archives[1].string()));
    EXPECT_NE(LogText().find("[Pluvex]insidePostCallBack  code = 500 filename = "), std::string::npos);
}

TEST_F(ScriptReportsTest, MissingDataIsRefusedBeforeAnythingChanges) {
    reporter->setParam("error_type", "WINDOWS_NATIVE_ERROR");
    EXPECT_FALSE(reporter->postScriptErrorData("x", 0, "empty.script"));
    EXPECT_FALSE(reporter->postOtherData(nullptr, 4, "null.other"));
    EXPECT_STREQ(reporter->getParam("error_type"), "WINDOWS_NATIVE_ERROR");
    EXPECT_TRUE(calls.empty());
}

TEST_F(ScriptReportsTest, ANameInAMissingFolderPostsTheDeviceFileAndAnEmptyEntry) {
    EXPECT_TRUE(reporter->postOtherData("x", 1, "nofolder/a.other"));
    ASSERT_EQ(Archives().size(), 1u);
    const std::string listing = ZipListing(Archives()[0].string());
    EXPECT_NE(listing.find("a.other 0\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("mymaindump.di "), std::string::npos) << listing;
}

TEST_F(ScriptReportsTest, NamesThatLeadOutOfTheFolderWriteAndPostNothing) {
    for (const char* name : {"../escape.other", "..\\escape.other", "/tmp/escape.other", "a/../../escape.other"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(reporter->postOtherData("x", 1, name));
    }
    EXPECT_TRUE(reporter->postOtherData("x", 1, nullptr));
    EXPECT_FALSE(fs::exists(root / "Pluvex" / "CrashDump" / "escape.other"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(ScriptReportsTest, PostFilesNeedsTwoPathsAndAReportKind) {
    reporter->setParam("error_type", "OTHER");
    reporter->postFiles(nullptr, 2);
    const char* none[] = {nullptr};
    reporter->postFiles(none, 0);
    const char* holes[] = {nullptr, ""};
    reporter->postFiles(holes, 2);
    const std::string one = (root / "one.txt").string();
    const std::string two = (root / "two.txt").string();
    std::ofstream(one) << "first";
    std::ofstream(two) << "second";
    const char* single[] = {one.c_str()};
    reporter->postFiles(single, 1);
    EXPECT_TRUE(calls.empty());
    const std::string text = LogText();
    for (const char* message :
         {"filePathUtf8List必须非空\n", "fileCnt必须大于等于1\n", "filePathUtf8List中存在空指针\n",
          "filePathUtf8List中存在空字符串\n", "fileList length = 0 , fileList error , upload error\n",
          "fileList length = 1 , fileList error , upload error\n"}) {
        EXPECT_NE(text.find(message), std::string::npos) << message;
    }

    const char* both[] = {one.c_str(), two.c_str()};
    reporter->setParam("error_type", "WINDOWS_NATIVE_ERROR");
    reporter->postFiles(both, 2);
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(LogText().find("错误类型必须为SCRIPT_ERROR，SCRIPT_WARN，OTHER中的任意一种\n"), std::string::npos);

    reporter->setParam("error_type", "SCRIPT_WARN");
    reporter->postFiles(both, 2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("post SCRIPT_WARN_", 0), 0u);
    EXPECT_FALSE(fs::exists(one)) << "packed files go";
    EXPECT_FALSE(fs::exists(two));
}

TEST_F(KestrixReporterTest, WithoutLocalDataNothingIsWrittenOrPosted) {
    std::vector<std::string> calls;
    RecordingPoster poster(calls);
    KestrixReporter homeless("");
    CrashArchive archive(homeless.getLog());
    homeless.setServices({nullptr, &archive, &poster});
    EXPECT_STREQ(homeless.getDumpPath(), "");
    EXPECT_TRUE(homeless.postScriptErrorData("x", 1, "e.script"));
    homeless.startCrashHandle();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace zubo::crashreport
