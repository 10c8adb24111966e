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
#include "tests/support/https_test_server.h"

namespace {

namespace fs = std::filesystem;
using zubo::testing::ReadTextFile;

// The sample's start, followed by the given script lines.
void WrapSampleStart(const fs::path& sample, const std::string& lines) {
    // The rename happens only the first time. A test that wraps twice, as the one that crashes and
    // then restarts does, would otherwise move the first wrapper over sample_init.py, and that
    // module would then import itself instead of the sample.
    if (!fs::exists(sample / "script" / "sample_init.py")) {
        fs::rename(sample / "script" / "init.py", sample / "script" / "sample_init.py");
    }
    // The given lines land inside start(), so they need its four-space indent and a closing
    // newline, and they run after the three reporter calls. The stream is a temporary that closes
    // at the end of the statement, so the script is complete on disk before a launch.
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

// Each test gets its own scratch folder with a fresh copy of the sample, so neither scripts nor
// crash files carry over from one test to the next. Within one test they stay, which lets a second
// launch find what the first one left.
class CrashReportProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_DISPLAY();
        ASSERT_FALSE(scratch.Path().empty());
        ASSERT_TRUE(elsewhere.Holds());
        sample = zubo::testing::CopySample(scratch);
    }

    pid_t Launch(const std::vector<std::string>& environment = {}) {
        // The client's data folder is moved into the scratch folder, which is where Pluvex() and
        // Dumps() look.
        std::vector<std::string> all = {"XDG_DATA_HOME=" + scratch.Path().string()};
        all.insert(all.end(), environment.begin(), environment.end());
        return zubo::testing::LaunchSample(sample, scratch, all);
    }

    // A failed ASSERT in here returns from this helper only, not from the test that called it.
    void CrashTheClient() {
        WrapSampleStart(sample, "    game3d.kestrix_crash()\n");
        const pid_t program = Launch();
        ASSERT_GT(program, 0);
        const int status = zubo::testing::WaitForProgram(program);
        // The client has to die of a signal. An ordinary exit, even with an error code, fails
        // here, and WTERMSIG has a meaning only once WIFSIGNALED holds.
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGILL);
    }

    fs::path Pluvex() const { return scratch.Path() / "Pluvex"; }
    fs::path Dumps() const { return Pluvex() / "CrashDump" / "t62"; }

    const zubo::testing::ScratchFolder scratch{"zubo-crash-program"};
    const zubo::testing::ClientRunningElsewhere elsewhere;
    fs::path sample;
};

TEST_F(CrashReportProgramTest, TheScriptsReachTheReportersLogAndFolder) {
    // The print comes after the reporter calls in start(), so once its line is in the log those
    // calls have returned.
    WrapSampleStart(sample, "    print 'crash-test: reported'\n");
    const pid_t program = Launch();
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (sample / "log" / "log.txt").string();
    // A missing line is noted without leaving the test, so the close request below still goes out
    // and the client can end.
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "crash-test: reported")) << ReadTextFile(logFile);
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string log = ReadTextFile((Pluvex() / "kestrixLog.txt").string());
    // Each text includes its CR LF line end, so a value with anything after it, such as
    // "crash-run2", does not match.
    for (const char* line : {"[Pluvex]setDebugMode = true\r\n", "[Pluvex]setParam key = stage  value = crash-run\r\n",
                             "[Pluvex]safelyBindCondition key = map, value = forest\r\n"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << log;
    }
    // The dump folder is there after a run that ended normally, not only after a crash.
    EXPECT_TRUE(fs::is_directory(Dumps()));
}

TEST_F(CrashReportProgramTest, ACrashOfTheClientLeavesItsDumpAndReport) {
    CrashTheClient();

    for (const char* file : {"mymaindump.dmp", "kestrixParam.txt", "kestrixParam.json", "mymaindump.di",
                             "log.txt.other", "pytrace.log.other"}) {
        EXPECT_TRUE(fs::exists(Dumps() / file)) << file;
    }
    // The script that crashed the client, innermost frame first.
    const std::string trace = ReadTextFile((Dumps() / "pytrace.log.other").string());
    // The slash before init.py keeps a frame of sample_init.py from matching. The text between "("
    // and "): start" is left unchecked, so the wrapper script can gain or lose lines freely.
    EXPECT_NE(trace.find("/script/init.py("), std::string::npos) << trace;
    EXPECT_NE(trace.find("): start\n"), std::string::npos) << trace;
    const std::string params = ReadTextFile((Dumps() / "kestrixParam.txt").string());
    EXPECT_NE(params.find("error_type:WINDOWS_NATIVE_ERROR"), std::string::npos) << params;
    EXPECT_NE(params.find("-stage:crash-run"), std::string::npos) << params;
    // The bound value comes out as a list under its key: binding 'map' to 'forest' gives
    // {"map":["forest"]}.
    EXPECT_NE(params.find(R"(conditions:{"map":["forest"]})"), std::string::npos) << params;
    EXPECT_NE(ReadTextFile((Dumps() / "log.txt.other").string()).find("Call script init.start()."), std::string::npos);

    // The dump's backtrace runs from the engine's crash function up through the interpreter.
    const zubo::testing::CommandRun lldb =
        zubo::testing::RunCommand({"lldb", "--batch", "--no-lldbinit", "--core", (Dumps() / "mymaindump.dmp").string(),
                                   ZUBO_PROGRAM, "-o", "bt"});
    EXPECT_NE(lldb.out.find("PyEval_EvalFrameEx"), std::string::npos) << lldb.out << lldb.err;
}

// The file part of a posted form, written out by Python's email parser.
void SaveFormFile(const zubo::testing::ServedRequest& request, const fs::path& path) {
    const std::string script =
        "import email, email.policy, sys\n"
        "head, body = sys.stdin.buffer.read().split(b'\\n\\n\\n', 1)\n"
        "ctype = [l for l in head.split(b'\\n') if l.lower().startswith(b'content-type:')][0]\n"
        "message = email.message_from_bytes(ctype + b'\\r\\n\\r\\n' + body, policy=email.policy.HTTP)\n"
        "for part in message.iter_parts():\n"
        "    if part.get_filename():\n"
        "        open(sys.argv[1], 'wb').write(part.get_payload(decode=True))\n";
    zubo::testing::RunCommand({"python3", "-c", script, path.string()}, request.head + "\n\n\n" + request.body);
}

// The next start posts what the crash left, and a script error goes up at once.
TEST_F(CrashReportProgramTest, TheNextStartPostsTheCrashAndScriptErrorsGoUpAtOnce) {
    CrashTheClient();
    ASSERT_TRUE(fs::exists(Dumps() / "mymaindump.dmp"));

    zubo::testing::TestCertificates certificates;
    ASSERT_TRUE(zubo::testing::MakeTestCertificates(scratch.Path() / "tls", certificates));
    zubo::testing::HttpsTestServer server;
    ASSERT_TRUE(
        server.Start(certificates.serverCertificate, certificates.serverKey, scratch.Path() / "served", "answer"));
    std::string config = ReadTextFile((sample / "zubo.xml").string());
    // The closing tag is 8 characters long and is put back after the new element. If the tag were
    // not found, replace would throw.
    config.replace(config.find("</lmq3d>"), 8, "\t<crashreport UploadUrl='" + server.Url() + "'/>\n</lmq3d>");
    std::ofstream(sample / "zubo.xml") << config;
    // This overwrites the crashing start, so the second run stays up and can be closed normally.
    WrapSampleStart(sample,
                    "    game3d.post_script_error('e-1', 'Traceback: the sample failed')\n"
                    "    print 'crash-test: posted'\n");
    // With the old log gone, what is read below comes from the second run.
    fs::remove_all(sample / "log");
    // The client is pointed at the test's own authority, which vouches for the server's
    // certificate.
    const pid_t program = Launch({"SSL_CERT_FILE=" + certificates.authority});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (sample / "log" / "log.txt").string();
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "crash-test: posted")) << ReadTextFile(logFile);
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status)) << status;

    const std::vector<zubo::testing::ServedRequest> served = server.Requests();
    // The order matters as well as the count: the crash left from the first run arrives before the
    // new script error.
    ASSERT_EQ(served.size(), 2u);
    EXPECT_NE(served[0].body.find("filename=\"WINDOWS_NATIVE_ERROR_"), std::string::npos);
    // The blank line before the value and the line end after it pin the whole form field, not just
    // a part of it.
    EXPECT_NE(served[0].body.find("name=\"error_type\"\r\n\r\nWINDOWS_NATIVE_ERROR\r\n"), std::string::npos);
    EXPECT_NE(served[1].body.find("filename=\"SCRIPT_ERROR_"), std::string::npos);
    EXPECT_NE(served[1].body.find("name=\"identify\"\r\n\r\ne-1\r\n"), std::string::npos);
    // The folder itself must still exist, since is_empty throws on a missing path.
    EXPECT_TRUE(fs::is_empty(Dumps())) << "both answered 200";

    // The posted archive's dump reads as the crash.
    const fs::path unpacked = scratch.Path() / "unpacked";
    fs::create_directories(unpacked);
    SaveFormFile(served[0], unpacked / "native.zip");
    // SaveFormFile reports no failure of its own; a missing or damaged archive shows up here as a
    // nonzero status.
    EXPECT_EQ(
        zubo::testing::RunCommand({"unzip", "-o", "-q", (unpacked / "native.zip").string(), "-d", unpacked.string()})
            .status,
        0);
    const zubo::testing::CommandRun lldb =
        zubo::testing::RunCommand({"lldb", "--batch", "--no-lldbinit", "--core", (unpacked / "mymaindump.dmp").string(),
                                   ZUBO_PROGRAM, "-o", "bt"});
    EXPECT_NE(lldb.out.find("Crash"), std::string::npos) << lldb.out << lldb.err;
    EXPECT_TRUE(fs::exists(unpacked / "log.txt.other"));
}

}  // namespace
