#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/crashreport/crash_path_state.h"
#include "engine/crashreport/i_crash_filter.h"
#include "engine/crashreport/i_report_archiver.h"
#include "engine/crashreport/i_report_poster.h"
#include "tests/engine/crashreport/reporter_fixture.h"

namespace zubo::crashreport {
namespace {

// Stand-ins for the crash hook and the packer that write down what they are asked in the poster's
// list, so that the calls of all three stand in order.
struct Recorder : ICrashFilter, IReportArchiver {
    bool install() override {
        calls.push_back("install");
        return replaces;
    }

    bool zipTo(const std::string& archivePath, const std::vector<std::string>& files) override {
        std::string call = "zip " + fs::path(archivePath).filename().string();
        for (const std::string& file : files) {
            call += " " + fs::path(file).filename().string();
            fs::remove(file);
        }
        calls.push_back(call);
        std::ofstream(archivePath) << "archive";
        return true;
    }

    bool replaces = false;
    std::vector<std::string> calls;
    RecordingPoster poster{calls};
};

std::vector<std::string> g_uploads;

void RecordUpload(const char* fileName, int status) {
    g_uploads.push_back(fs::path(fileName).filename().string() + " " + std::to_string(status));
}

class ReporterStartTest : public KestrixReporterTest {
protected:
    void SetUp() override {
        KestrixReporterTest::SetUp();
        reporter->setServices({&recorder, &recorder, &recorder.poster});
        reporter->setParam("project", "g99");
        reporter->setUploadUrl("https://127.0.0.1:9/upload");
        reporter->setUploadCallback(&RecordUpload);
        g_uploads.clear();
        folder = DumpFolder("g99");
        fs::create_directories(folder / "sub");
    }

    void Put(const fs::path& relative, const std::string& content) { std::ofstream(folder / relative) << content; }

    Recorder recorder;
    fs::path folder;
};

// The kernel's inaccessible private mappings of 80 MiB, by their start.
std::vector<std::string> ReservesInMaps() {
    std::vector<std::string> reserves;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        unsigned long begin = 0;
        unsigned long end = 0;
        char permissions[8] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %7s", &begin, &end, permissions) == 3 &&
            end - begin == kReservedCrashMemoryBytes && std::string(permissions) == "---p") {
            reserves.push_back(line.substr(0, line.find('-')));
        }
    }
    return reserves;
}

TEST_F(ReporterStartTest, LeftoversArePackedAndEveryArchiveIsPostedInOrder) {
    reporter->setDebugMode(true);
    recorder.replaces = true;
    recorder.poster.answers = {200, 500};
    Put("mymaindump.dmp", "dump");
    Put("sub/pytrace.log", "trace");
    Put("OLD_1_crash.zip", "old");
    reporter->safelyBindCondition("map", "cave");
    reporter->startCrashHandle();

    ASSERT_EQ(recorder.calls.size(), 4u);
    EXPECT_EQ(recorder.calls[0], "install");
    EXPECT_EQ(recorder.calls[1].rfind("zip WINDOWS_NATIVE_ERROR_", 0), 0u) << recorder.calls[1];
    EXPECT_NE(recorder.calls[1].find("_crash.zip "), std::string::npos);
    for (const char* file : {" mymaindump.dmp", " pytrace.log"}) {
        EXPECT_NE(recorder.calls[1].find(file), std::string::npos) << file;
    }
    EXPECT_EQ(recorder.calls[1].find("OLD_1"), std::string::npos) << "archives are no leftovers";
    // Both archives go up, the one just made among them, in the folder's listing order.
    std::vector<std::string> posted = {recorder.calls[2], recorder.calls[3]};
    std::sort(posted.begin(), posted.end());
    EXPECT_EQ(posted[0], "post OLD_1_crash.zip old");
    EXPECT_EQ(posted[1].rfind("post WINDOWS_NATIVE_ERROR_", 0), 0u);
    EXPECT_EQ(recorder.poster.postedUrl, "https://127.0.0.1:9/upload");
    EXPECT_EQ(recorder.poster.postedParams.at("conditions"), R"({"map":["cave"]})");

    // The first answer (200) deletes its archive, the second (500) keeps it; the user hears of both.
    const std::string first = recorder.calls[2].substr(5, recorder.calls[2].find(' ', 5) - 5);
    const std::string second = recorder.calls[3].substr(5, recorder.calls[3].find(' ', 5) - 5);
    EXPECT_FALSE(fs::exists(folder / first));
    EXPECT_TRUE(fs::exists(folder / second));
    EXPECT_EQ(g_uploads, (std::vector<std::string>{first + " 200", second + " 500"}));

    const std::string text = LogText();
    for (const char* line :
         {"[Pluvex]startCrashHandle\n", "[Pluvex]Previous exception filter exists.\n",
          "[Pluvex]add file to file list, file path= ", "[Pluvex]zipFileName = ",
          "[Pluvex]insidePostCallBack  code = 500 filename = ", "[Pluvex]call user external postCallBack\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_NE(text.find("[Pluvex]dumpPath = " + folder.string() + "\n"), std::string::npos);
}

TEST_F(ReporterStartTest, LeftoversWithoutADumpMakeAScriptErrorArchive) {
    Put("abc.script", "Traceback");
    Put("mymaindump.di", "facts");
    reporter->startCrashHandle();
    ASSERT_GE(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[1].rfind("zip SCRIPT_ERROR_", 0), 0u) << recorder.calls[1];
}

TEST_F(ReporterStartTest, WithoutAutoUploadOnlyTheHookIsInstalled) {
    reporter->setDebugMode(true);
    reporter->setAutoUpload(false);
    Put("mymaindump.dmp", "dump");
    Put("OLD_1_crash.zip", "old");
    reporter->startCrashHandle();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"install"}));
    EXPECT_EQ(ReadReportFile(folder / "mymaindump.dmp"), "dump");
    EXPECT_EQ(ReadReportFile(folder / "OLD_1_crash.zip"), "old");
    EXPECT_NE(LogText().find("[Pluvex]No Previous exception filter.\n"), std::string::npos);
    EXPECT_NE(LogText().find("[Pluvex]_autoUpload is false, stop upload when start kestrix\n"), std::string::npos);
}

TEST_F(ReporterStartTest, TheStartReservesEightyMebibytesWithoutAccess) {
    releaseReservedMemory();
    const std::vector<std::string> before = ReservesInMaps();
    reporter->startCrashHandle();
    EXPECT_EQ(ReservesInMaps().size(), before.size() + 1);
    releaseReservedMemory();
    EXPECT_EQ(ReservesInMaps(), before) << "the crash path hands it back";
}

TEST_F(ReporterStartTest, APostWithoutUserCallbackSaysSo) {
    reporter->setDebugMode(true);
    reporter->setUploadCallback(nullptr);
    Put("OLD_1_crash.zip", "old");
    reporter->startCrashHandle();
    EXPECT_NE(LogText().find("[Pluvex]user external postCallBack is null\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "OLD_1_crash.zip"));
}

}  // namespace
}  // namespace zubo::crashreport
