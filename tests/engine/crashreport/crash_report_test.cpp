#include "engine/crashreport/crash_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/crashreport/i_kestrix_reporter.h"
#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"
#include "tests/support/recording_log.h"

namespace zubo {
namespace {

using crashreport::IKestrixReporter;

// Stands in for the reporter: keeps the parameters as the real one does ("unkown" for a
// missing key) and records every call in order.
class RecordingReporter : public IKestrixReporter {
public:
    struct Post {
        std::string operation;
        std::string fileName;
        std::string bytes;
        std::string errorType;  // at the time of the post
        std::string identify;   // at the time of the post
    };

    void setParam(const char* key, const char* value) override {
        calls.push_back(std::string("setParam ") + key + "=" + value);
        params[key] = value;
    }
    bool hasParam(const char* key) override { return params.count(key) != 0; }
    const char* getParam(const char* key) override {
        const auto found = params.find(key);
        result = found == params.end() ? "unkown" : found->second;
        return result.c_str();
    }
    void setDebugMode(bool on) override {
        calls.push_back("setDebugMode " + std::to_string(on));
        debugMode = on;
    }
    bool getDebugMode() override { return debugMode; }
    void setBranch(const char* text) override { calls.push_back(std::string("setBranch ") + text); }
    bool safelyBindCondition(const char* key, const char* value) override {
        calls.push_back(std::string("bind ") + key + "=" + value);
        return conditionAnswer;
    }
    bool safelyUnbindCondition(const char* key, const char* value) override {
        calls.push_back(std::string("unbind ") + key + "=" + value);
        return conditionAnswer;
    }
    void setAutoUpload(bool on) override {
        calls.push_back("setAutoUpload " + std::to_string(on));
        autoUpload = on;
    }
    bool getAutoUpload() override { return autoUpload; }
    void setFullDump(bool on) override {
        calls.push_back("setFullDump " + std::to_string(on));
        fullDump = on;
    }
    bool getFullDump() override { return fullDump; }
    void setUploadUrl(const char* url) override {
        calls.push_back(std::string("setUploadUrl ") + url);
        uploadUrl = url;
    }
    const char* getUploadUrl() override { return uploadUrl.c_str(); }
    const char* getDumpPath() override { return dumpPath.c_str(); }
    const char* getCrashDumpFolder() override { return dumpPath.c_str(); }
    void setUploadCallback(UploadCallback callback) override {
        calls.push_back("setUploadCallback");
        uploadCallback = callback;
    }
    void setCrashCallback(CrashCallback callback) override {
        calls.push_back("setCrashCallback");
        crashCallback = callback;
    }
    void startCrashHandle() override { calls.push_back("startCrashHandle"); }
    bool postOtherData(const void* data, int32_t length, const char* fileName) override {
        return Record("postOtherData", data, length, fileName);
    }
    bool postScriptErrorData(const void* data, int32_t length, const char* fileName) override {
        return Record("postScriptErrorData", data, length, fileName);
    }
    void postFiles(const char* const* paths, int32_t count) override {
        std::string call = "postFiles " + std::to_string(count) + " error_type=" + params["error_type"];
        for (int32_t i = 0; i < count; ++i) {
            call += std::string(" ") + paths[i];
        }
        calls.push_back(call);
    }

    std::vector<std::string> calls;
    std::map<std::string, std::string> params;
    std::vector<Post> posts;
    bool debugMode = false;
    bool autoUpload = true;
    bool fullDump = false;
    bool conditionAnswer = true;
    std::string uploadUrl = "https://localhost/upload";
    std::string dumpPath;
    UploadCallback uploadCallback = nullptr;
    CrashCallback crashCallback = nullptr;

private:
    bool Record(const char* operation, const void* data, int32_t length, const char* fileName) {
        posts.push_back(Post{operation, fileName, std::string(static_cast<const char*>(data), length),
                             params["error_type"], params["identify"]});
        return true;
    }

    std::string result;
};

constexpr const char* kAppKey = "0123456789abcdef0123456789abcdef";

std::vector<std::string> g_collected;

void CollectFiles(CrashFileList& files) {
    for (const std::string& path : g_collected) {
        files.Add(path.c_str());
    }
}

class CrashReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousLog = common::GetEngineLog();
        common::SetEngineLog(&log);
        CrashReport::SetReporter(&reporter);
        CrashReport::Init(MakeConfig("1.0.16"));
        CrashReport::SetGameVersion(nullptr);
        CrashReport::SetBranch(nullptr);
        reporter.calls.clear();
    }

    void TearDown() override {
        CrashReport::SetReporter(nullptr);
        common::SetEngineLog(previousLog);
    }

    static CrashReportConfig MakeConfig(const char* clientVersion) {
        CrashReportConfig config;
        config.project = "g99";
        config.appKey = kAppKey;
        config.clientVersion = clientVersion;
        config.uploadUrl = nullptr;
        config.autoUpload = true;
        config.fileCollector = &CollectFiles;
        return config;
    }

    RecordingReporter reporter;
    zubo::testing::RecordingLog log;
    common::ILog* previousLog = nullptr;
};

TEST_F(CrashReportTest, InitStartsTheReporterWithTheGamesIdentity) {
    CrashReportConfig config = MakeConfig("1.0.16");
    config.uploadUrl = "https://127.0.0.1/upload";
    config.autoUpload = false;
    CrashReport::Init(config);
    const std::vector<std::string> expected = {
        "setUploadCallback",
        "setCrashCallback",
        "setParam os_type=windesktop",
        "setParam project=g99",
        std::string("setParam appkey=") + kAppKey,
        "setParam error_type=WINDOWS_NATIVE_ERROR",
        "setParam client_v=1.0.16",
        "setAutoUpload 0",
        "setUploadUrl https://127.0.0.1/upload",
        "startCrashHandle",
    };
    EXPECT_EQ(reporter.calls, expected);
    EXPECT_EQ(CrashReport::GetProject(), "g99");
    EXPECT_EQ(CrashReport::GetAppKey(), kAppKey);
    EXPECT_EQ(CrashReport::GetClientVersion(), "1.0.16");
    EXPECT_NE(reporter.crashCallback, nullptr);
    EXPECT_NE(reporter.uploadCallback, nullptr);
}

TEST_F(CrashReportTest, InitWithoutUploadUrlKeepsTheReportersEndpoint) {
    CrashReport::Init(MakeConfig("1.0.16"));
    for (const std::string& call : reporter.calls) {
        EXPECT_EQ(call.find("setUploadUrl"), std::string::npos);
    }
    EXPECT_EQ(CrashReport::GetUploadUrl(), "https://localhost/upload");
}

TEST_F(CrashReportTest, MissingClientVersionBecomesZeros) {
    for (const char* version : {static_cast<const char*>(nullptr), ""}) {
        CrashReport::Init(MakeConfig(version));
        EXPECT_EQ(reporter.params["client_v"], "0.0.0.0");
        EXPECT_EQ(CrashReport::GetClientVersion(), "0.0.0.0");
    }
}

TEST_F(CrashReportTest, GameVersionJoinsTheClientVersionInParentheses) {
    CrashReport::SetGameVersion("2.3");
    EXPECT_EQ(reporter.params["client_v"], "1.0.16(2.3)");
    EXPECT_EQ(CrashReport::GetGameVersion(), "2.3");
    CrashReport::SetGameVersion(nullptr);
    EXPECT_EQ(reporter.params["client_v"], "1.0.16");
    EXPECT_EQ(CrashReport::GetGameVersion(), "");
    CrashReport::SetGameVersion(std::string("4.5"));
    EXPECT_EQ(reporter.params["client_v"], "1.0.16(4.5)");
}

struct PostCase {
    const char* label;
    void (*post)();
    const char* operation;
    const char* fileName;
    std::string bytes;
    const char* errorType;
};

TEST_F(CrashReportTest, PostsNameTheFileAndRestoreIdentify) {
    const PostCase cases[] = {
        {"other error", [] { CrashReport::PostOtherError("abc", "hello"); }, "postOtherData", "abc.other",
         std::string("hello", 6), "OTHER"},
        {"script error", [] { CrashReport::PostScriptError(std::string("abc"), std::string("Trace")); },
         "postScriptErrorData", "abc.script", std::string("Trace", 6), "SCRIPT_ERROR"},
        {"data", [] { CrashReport::PostData("abc", "\x01\x00\x02", 3); }, "postOtherData", "abc.data",
         std::string("\x01\x00\x02", 3), "OTHER"},
    };
    for (const PostCase& c : cases) {
        SCOPED_TRACE(c.label);
        for (const bool identifySet : {false, true}) {
            reporter.posts.clear();
            reporter.params.erase("identify");
            if (identifySet) {
                reporter.params["identify"] = "before";
            }
            c.post();
            ASSERT_EQ(reporter.posts.size(), 1u);
            const RecordingReporter::Post& post = reporter.posts[0];
            EXPECT_EQ(post.operation, c.operation);
            EXPECT_EQ(post.fileName, c.fileName);
            EXPECT_EQ(post.bytes, c.bytes);
            EXPECT_EQ(post.errorType, c.errorType);
            EXPECT_EQ(post.identify, "abc");
            // The reporter's answer for a missing key is what comes back.
            EXPECT_EQ(reporter.params["identify"], identifySet ? "before" : "unkown");
            EXPECT_EQ(reporter.params["error_type"], c.errorType);
        }
    }
}

struct ParamsCase {
    const char* list;
    std::vector<std::string> expectedCalls;
};

TEST_F(CrashReportTest, SetParamsParsesPairsUntilTheFirstMalformedPart) {
    const ParamsCase cases[] = {
        {"a:1, b:2", {"setParam a=1", "setParam b=2"}},
        {"solo:value", {"setParam solo=value"}},
        {" key :  spaced value\t", {"setParam key=spaced value"}},
        {"a:1,b", {"setParam a=1"}},
        {"a:1,", {"setParam a=1"}},
        {",a:1", {}},
        {"a,b:1", {}},
        {"url:http://x:80,n:1", {"setParam url=http://x:80", "setParam n=1"}},
        {"a:,b:2", {"setParam a=", "setParam b=2"}},
        {"", {}},
    };
    for (const ParamsCase& c : cases) {
        SCOPED_TRACE(c.list);
        reporter.calls.clear();
        CrashReport::SetParams(c.list);
        EXPECT_EQ(reporter.calls, c.expectedCalls);
    }
    reporter.calls.clear();
    CrashReport::SetParams(std::string("s:1"));
    EXPECT_EQ(reporter.calls, std::vector<std::string>{"setParam s=1"});
}

TEST_F(CrashReportTest, DumpTypeTwoMeansFullDumps) {
    const std::pair<int, int> cases[] = {{2, 2}, {1, 1}, {0, 1}, {3, 1}, {-2, 1}};
    for (const auto& [type, expected] : cases) {
        CrashReport::SetDumpType(type);
        EXPECT_EQ(reporter.fullDump, type == 2);
        EXPECT_EQ(CrashReport::GetDumpType(), expected) << "type " << type;
    }
}

TEST_F(CrashReportTest, UserInfoTurnsNullsIntoEmptyValues) {
    CrashReport::SetUserInfo("u1", nullptr, "name", nullptr);
    EXPECT_EQ(reporter.params["uid"], "u1");
    EXPECT_EQ(reporter.params["urs"], "");
    EXPECT_EQ(reporter.params["username"], "name");
    EXPECT_EQ(reporter.params["server_name"], "");
    CrashReport::SetUserInfo(nullptr, "urs", nullptr, "server");
    EXPECT_EQ(reporter.params["uid"], "");
    EXPECT_EQ(reporter.params["urs"], "urs");
    EXPECT_EQ(reporter.params["username"], "");
    EXPECT_EQ(reporter.params["server_name"], "server");
}

TEST_F(CrashReportTest, UserInfoStringFormTakesUsernameAndServerBeforeUrs) {
    CrashReport::SetUserInfo(std::string("u2"), std::string("player"), std::string("s1"), std::string("mail"));
    EXPECT_EQ(reporter.params["uid"], "u2");
    EXPECT_EQ(reporter.params["username"], "player");
    EXPECT_EQ(reporter.params["server_name"], "s1");
    EXPECT_EQ(reporter.params["urs"], "mail");
}

TEST_F(CrashReportTest, BranchIsPassedOnAndKept) {
    CrashReport::SetBranch("release");
    EXPECT_EQ(CrashReport::GetBranch(), "release");
    CrashReport::SetBranch(nullptr);
    EXPECT_EQ(CrashReport::GetBranch(), "");
    EXPECT_EQ(reporter.calls, (std::vector<std::string>{"setBranch release", "setBranch "}));
}

TEST_F(CrashReportTest, ConditionResultsAreTheReportersAnswers) {
    for (const bool answer : {true, false}) {
        reporter.conditionAnswer = answer;
        EXPECT_EQ(CrashReport::BindCondition("map", "forest"), answer);
        EXPECT_EQ(CrashReport::UnbindCondition(std::string("map"), std::string("forest")), answer);
    }
    EXPECT_EQ(reporter.calls[0], "bind map=forest");
    EXPECT_EQ(reporter.calls[1], "unbind map=forest");
}

TEST_F(CrashReportTest, PostFilesSetsOtherFirst) {
    reporter.params["error_type"] = "SCRIPT_ERROR";
    CrashReport::PostFiles(std::vector<std::string>{"/tmp/a.txt", "/tmp/b.txt"});
    ASSERT_FALSE(reporter.calls.empty());
    EXPECT_EQ(reporter.calls.back(), "postFiles 2 error_type=OTHER /tmp/a.txt /tmp/b.txt");
}

TEST_F(CrashReportTest, QueriesReadTheReportersSettings) {
    CrashReport::EnableDebugMode(true);
    EXPECT_TRUE(CrashReport::IsDebugMode());
    CrashReport::EnableDebugMode(false);
    EXPECT_FALSE(CrashReport::IsDebugMode());
    reporter.autoUpload = false;
    EXPECT_FALSE(CrashReport::IsAutoUpload());
    reporter.dumpPath = "/tmp/dumps";
    EXPECT_EQ(CrashReport::GetDumpPath(), "/tmp/dumps");
    reporter.params["custom"] = "v";
    EXPECT_EQ(CrashReport::GetParam("custom"), "v");
    EXPECT_EQ(CrashReport::GetParam(std::string("never")), "unkown");
    CrashReport::SetParam(std::string("k"), std::string("v2"));
    EXPECT_EQ(reporter.params["k"], "v2");
}

TEST_F(CrashReportTest, UploadCallbackWarnsOnlyForFailures) {
    ASSERT_NE(reporter.uploadCallback, nullptr);
    reporter.uploadCallback("OTHER_1_crash.zip", 200);
    EXPECT_TRUE(log.Texts().empty());
    reporter.uploadCallback("OTHER_1_crash.zip", 500);
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_NE(log.Texts()[0].find("Kestrix post callback OTHER_1_crash.zip, 500"), std::string::npos);
}

TEST_F(CrashReportTest, TheApplicationKeyIsNeverLogged) {
    CrashReport::EnableDebugMode(true);
    CrashReport::Init(MakeConfig("1.0.16"));
    CrashReport::PostOtherError("abc", "text");
    for (const std::string& line : log.Texts()) {
        EXPECT_EQ(line.find(kAppKey), std::string::npos) << line;
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class CrashCallbackTest : public CrashReportTest {
protected:
    void SetUp() override {
        CrashReportTest::SetUp();
        char pattern[] = "/tmp/zubo_crash_callback_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "dump");
        std::filesystem::create_directories(root / "logs");
        reporter.dumpPath = (root / "dump").string();
    }

    void TearDown() override {
        g_collected.clear();
        std::filesystem::remove_all(root);
        CrashReportTest::TearDown();
    }

    std::filesystem::path root;
};

TEST_F(CrashCallbackTest, CollectedFilesAreCopiedIntoTheDumpFolder) {
    WriteFile(root / "logs" / "log.txt", "line one\nline two\n");
    const std::string big(100000, 'z');
    WriteFile(root / "logs" / "stack.txt", big);
    WriteFile(root / "dump" / "log.txt.other", "stale copy that is longer than the new one ...........");
    // An engine path with backslashes names the same file.
    std::string enginePath = (root / "logs" / "stack.txt").string();
    for (char& c : enginePath) {
        if (c == '/') {
            c = '\\';
        }
    }
    g_collected = {(root / "logs" / "log.txt").string(), enginePath, (root / "logs" / "missing.txt").string(), ""};
    ASSERT_NE(reporter.crashCallback, nullptr);
    reporter.crashCallback();
    EXPECT_EQ(ReadFile(root / "dump" / "log.txt.other"), "line one\nline two\n");
    EXPECT_EQ(ReadFile(root / "dump" / "stack.txt.other"), big);
    EXPECT_FALSE(std::filesystem::exists(root / "dump" / "missing.txt.other"));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root / "dump")) {
        ++files;
    }
    EXPECT_EQ(files, 2u);
}

TEST_F(CrashCallbackTest, NoCollectorOrNoFilesCopiesNothing) {
    WriteFile(root / "logs" / "log.txt", "text");
    g_collected = {};
    reporter.crashCallback();
    EXPECT_TRUE(std::filesystem::is_empty(root / "dump"));

    CrashReportConfig config = MakeConfig("1.0.16");
    config.fileCollector = nullptr;
    CrashReport::Init(config);
    g_collected = {(root / "logs" / "log.txt").string()};
    reporter.crashCallback();
    EXPECT_TRUE(std::filesystem::is_empty(root / "dump"));
}

}  // namespace
}  // namespace zubo
