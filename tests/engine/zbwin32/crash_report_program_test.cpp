// The crash reporter in the real program: the sample game's scripts drive it, and a crash of the
// client leaves its dump and report files in the local data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_run.h"

namespace {

namespace fs = std::filesystem;
using zubo::testing::ReadTextFile;

// The sample's start, followed by the given script lines.
void WrapSampleStart(const fs::path& sample, const std::string& lines) {
    fs::rename(sample / "script" / "init.py", sample / "script" / "sample_init.py");
    std::ofstream(sample / "script" / "init.py") << "import game3d\n"
                                                    "import sample_init\n"
                                                    "from sample_init import init\n"
                                                    "\n"
                                                    "def start():\n"
                                                    "    sample_init.start()\n"
                                                    "    game3d.kestrix_enable_debug_mode(True)\n"
                                                    "    game3d.kestrix_set_param('stage', 'crash-run')\n"
                                                    "    game3d.kestrix_safely_bind_condition('map', 'forest')\n"
                                                 << lines;
}

class CrashReportProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_DISPLAY();
        ASSERT_FALSE(scratch.Path().empty());
        ASSERT_TRUE(elsewhere.Holds());
        sample = zubo::testing::CopySample(scratch);
    }

    pid_t Launch() {
        return zubo::testing::LaunchSample(sample, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    }

    fs::path Pluvex() const { return scratch.Path() / "Pluvex"; }
    fs::path Dumps() const { return Pluvex() / "CrashDump" / "t62"; }

    const zubo::testing::ScratchFolder scratch{"zubo-crash-program"};
    const zubo::testing::ClientRunningElsewhere elsewhere;
    fs::path sample;
};

TEST_F(CrashReportProgramTest, TheScriptsReachTheReportersLogAndFolder) {
    WrapSampleStart(sample, "    print 'crash-test: reported'\n");
    const pid_t program = Launch();
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (sample / "log" / "log.txt").string();
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "crash-test: reported")) << ReadTextFile(logFile);
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string log = ReadTextFile((Pluvex() / "kestrixLog.txt").string());
    for (const char* line : {"[Pluvex]setDebugMode = true\r\n", "[Pluvex]setParam key = stage  value = crash-run\r\n",
                             "[Pluvex]safelyBindCondition key = map, value = forest\r\n"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << log;
    }
    EXPECT_TRUE(fs::is_directory(Dumps()));
}

TEST_F(CrashReportProgramTest, ACrashOfTheClientLeavesItsDumpAndReport) {
    WrapSampleStart(sample, "    game3d.kestrix_crash()\n");
    const pid_t program = Launch();
    ASSERT_GT(program, 0);
    const int status = zubo::testing::WaitForProgram(program);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGILL);

    for (const char* file :
         {"mymaindump.dmp", "kestrixParam.txt", "kestrixParam.json", "mymaindump.di", "log.txt.other"}) {
        EXPECT_TRUE(fs::exists(Dumps() / file)) << file;
    }
    const std::string params = ReadTextFile((Dumps() / "kestrixParam.txt").string());
    EXPECT_NE(params.find("error_type:WINDOWS_NATIVE_ERROR"), std::string::npos) << params;
    EXPECT_NE(params.find("-stage:crash-run"), std::string::npos) << params;
    EXPECT_NE(params.find(R"(conditions:{"map":["forest"]})"), std::string::npos) << params;
    EXPECT_NE(ReadTextFile((Dumps() / "log.txt.other").string()).find("Call script init.start()."), std::string::npos);

    // The dump's backtrace runs from the engine's crash function up through the interpreter.
    const zubo::testing::CommandRun lldb =
        zubo::testing::RunCommand({"lldb", "--batch", "--no-lldbinit", "--core", (Dumps() / "mymaindump.dmp").string(),
                                   ZUBO_PROGRAM, "-o", "bt"});
    EXPECT_NE(lldb.out.find("PyEval_EvalFrameEx"), std::string::npos) << lldb.out << lldb.err;
}

}  // namespace
