#include "engine/crashreport/kestrix_reporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/engine/crashreport/reporter_fixture.h"

namespace zubo::crashreport {
namespace {

std::string Repeat(const std::string& unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += unit;
    }
    return text;
}

TEST_F(KestrixReporterTest, ParametersAreKeptAndMissingOnesReadUnkown) {
    EXPECT_STREQ(reporter->getParam("uid"), "unkown");
    EXPECT_STREQ(reporter->getParam(nullptr), "unkown");
    reporter->setParam("uid", "");
    EXPECT_STREQ(reporter->getParam("uid"), "");
    reporter->setParam("uid", "1001");
    reporter->setParam("server_name", "east-1:a");
    EXPECT_STREQ(reporter->getParam("uid"), "1001");
    EXPECT_STREQ(reporter->getParam("server_name"), "east-1:a");
}

TEST_F(KestrixReporterTest, EmptyClientVersionIsRefusedWithItsMessage) {
    reporter->setDebugMode(true);
    reporter->setParam("client_v", "1.0.16");
    reporter->setParam("client_v", "");
    EXPECT_STREQ(reporter->getParam("client_v"), "1.0.16");
    EXPECT_NE(LogText().find("[Pluvex]setParam key = client_v  value = null string, set invalid!\n"),
              std::string::npos);
}

TEST_F(KestrixReporterTest, TheApplicationKeyNeverReachesTheLog) {
    ::testing::internal::CaptureStdout();
    reporter->setDebugMode(true);
    reporter->setParam("appkey", "0123456789abcdef0123456789abcdef");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_STREQ(reporter->getParam("appkey"), "0123456789abcdef0123456789abcdef");
    EXPECT_NE(printed.find("[Pluvex]setParam key = appkey  value = ***"), std::string::npos);
    EXPECT_EQ(printed.find("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(LogText().find("0123456789abcdef"), std::string::npos);
}

TEST_F(KestrixReporterTest, LogIsWrittenOnlyInDebugMode) {
    reporter->setParam("a", "1");
    reporter->setDebugMode(false);
    EXPECT_FALSE(fs::exists(LogFile()));
    reporter->setDebugMode(true);
    reporter->setParam("b", "2");
    const std::string text = LogText();
    EXPECT_NE(text.find("]  [Pluvex]setDebugMode = true\n\n"), std::string::npos);
    EXPECT_NE(text.find("[Pluvex]setParam key = b  value = 2\n"), std::string::npos);
    EXPECT_EQ(text.find("key = a"), std::string::npos);
    // A new reporter starts a new log.
    reporter = std::make_unique<KestrixReporter>(root.string());
    EXPECT_FALSE(fs::exists(LogFile()));
}

struct BranchCase {
    const char* label;
    std::string text;
    bool accepted;
};

TEST_F(KestrixReporterTest, BranchHoldsAtMostThirtyUtf16Units) {
    reporter->setDebugMode(true);
    const BranchCase cases[] = {
        {"30 ASCII", std::string(30, 'b'), true},
        {"31 ASCII", std::string(31, 'c'), false},
        {"30 Chinese characters in 90 bytes", Repeat("\xe5\x88\x86", 30), true},
        {"16 characters beyond the BMP count twice", Repeat("\xf0\x9f\x98\x80", 16), false},
        {"empty clears", "", true},
    };
    for (const BranchCase& c : cases) {
        SCOPED_TRACE(c.label);
        reporter->setBranch("before");
        reporter->setBranch(c.text.c_str());
        EXPECT_EQ(reporter->getBranch(), c.accepted ? c.text : "before");
    }
    reporter->setBranch("before");
    reporter->setBranch(nullptr);
    EXPECT_EQ(reporter->getBranch(), "before");
    const std::string text = LogText();
    EXPECT_NE(text.find("setBranch param string length > 30,set invalid!\n"), std::string::npos);
    EXPECT_NE(text.find("setBranch param is null pointer,set invalid!\n"), std::string::npos);
}

TEST_F(KestrixReporterTest, ConditionChecksRefuseBadTexts) {
    reporter->setDebugMode(true);
    const std::string thirty(30, 'k');
    const std::string thirtyOne(31, 'k');
    EXPECT_TRUE(reporter->safelyBindCondition(thirty.c_str(), "v"));
    EXPECT_FALSE(reporter->safelyBindCondition(thirtyOne.c_str(), "v"));
    EXPECT_FALSE(reporter->safelyBindCondition("k", thirtyOne.c_str()));
    EXPECT_FALSE(reporter->safelyBindCondition(nullptr, "v"));
    EXPECT_FALSE(reporter->safelyBindCondition("k", ""));
    EXPECT_FALSE(reporter->safelyUnbindCondition("", "v"));
    EXPECT_FALSE(reporter->safelyUnbindCondition("k", nullptr));
    EXPECT_FALSE(reporter->safelyUnbindCondition(thirtyOne.c_str(), "v"));
    EXPECT_EQ(reporter->conditionsToJson(), "{\"" + thirty + "\":[\"v\"]}");
    const std::string text = LogText();
    for (const char* message : {"safelyBindCondition param string length > 30, set invalid!\n",
                                "safelyBindCondition param is null pointer,bind invalid!\n",
                                "safelyBindCondition param is null string, bind invalid!\n",
                                "safelyUnbindCondition param is null string,bind invalid!\n",
                                "safelyUnbindCondition param is null pointer,bind invalid!\n",
                                "safelyUnbindCondition param string length > 30, set invalid!\n"}) {
        EXPECT_NE(text.find(message), std::string::npos) << message;
    }
}

TEST_F(KestrixReporterTest, ConditionSetsGrowAndShrink) {
    reporter->setDebugMode(true);
    EXPECT_EQ(reporter->conditionsToJson(), "");
    EXPECT_TRUE(reporter->safelyBindCondition("map", "forest"));
    EXPECT_TRUE(reporter->safelyBindCondition("map", "forest"));
    EXPECT_TRUE(reporter->safelyBindCondition("map", "cave"));
    EXPECT_TRUE(reporter->safelyBindCondition("mode", "pvp"));
    reporter->setBranch("main");
    EXPECT_EQ(reporter->conditionsToJson(), R"({"branch":["main"],"map":["cave","forest"],"mode":["pvp"]})");

    EXPECT_FALSE(reporter->safelyUnbindCondition("weather", "rain"));
    EXPECT_TRUE(reporter->safelyUnbindCondition("map", "desert"));
    EXPECT_TRUE(reporter->safelyUnbindCondition("map", "cave"));
    EXPECT_TRUE(reporter->safelyUnbindCondition("map", "forest"));
    EXPECT_TRUE(reporter->safelyUnbindCondition("mode", "pvp"));
    EXPECT_EQ(reporter->conditionsToJson(), R"({"branch":["main"]})");
    reporter->setBranch("");
    EXPECT_EQ(reporter->conditionsToJson(), "");

    const std::string text = LogText();
    for (const char* message : {"\"forest\" has already existed in current set, no need to bind repeatly\n",
                                "there is no key \"weather\"in current condition map, no need unbind!\n",
                                "\"desert\" not exist in current set, no need to unbind\n",
                                "safelyUnbindCondition key = map, value = forest\n",
                                "size of set with key \"map\" is 0, remove key \"map\"and set from condition map\n"}) {
        EXPECT_NE(text.find(message), std::string::npos) << message;
    }
}

TEST_F(KestrixReporterTest, ConditionTextsAreEscapedInJson) {
    EXPECT_TRUE(reporter->safelyBindCondition("q\"k", "back\\slash\ttab"));
    EXPECT_EQ(reporter->conditionsToJson(), R"({"q\"k":["back\\slash\ttab"]})");
}

TEST_F(KestrixReporterTest, FlagsAndUploadUrl) {
    EXPECT_TRUE(reporter->getAutoUpload());
    EXPECT_FALSE(reporter->getFullDump());
    EXPECT_FALSE(reporter->getDebugMode());
    reporter->setAutoUpload(false);
    reporter->setFullDump(true);
    EXPECT_FALSE(reporter->getAutoUpload());
    EXPECT_TRUE(reporter->getFullDump());

    EXPECT_STREQ(reporter->getUploadUrl(), kBuiltInUploadUrl);
    reporter->setUploadUrl("https://127.0.0.1:8443/upload");
    EXPECT_STREQ(reporter->getUploadUrl(), "https://127.0.0.1:8443/upload");
    reporter->setUploadUrl(nullptr);
    EXPECT_STREQ(reporter->getUploadUrl(), "https://127.0.0.1:8443/upload");
    reporter->setUploadUrl("");
    EXPECT_STREQ(reporter->getUploadUrl(), kBuiltInUploadUrl);
}

TEST_F(KestrixReporterTest, DumpFolderIsNamedAfterTheProject) {
    const struct {
        const char* project;  // null: never set
        const char* folder;
    } cases[] = {{nullptr, "unkown"}, {"", "unkown"}, {"unkown", "unkown"}, {"g99", "g99"}, {"..", "unkown"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        if (c.project != nullptr) {
            reporter->setParam("project", c.project);
        }
        const std::string path = std::string(reporter->getDumpPath());
        EXPECT_EQ(fs::path(path), DumpFolder(c.folder));
        EXPECT_TRUE(fs::is_directory(path));
    }
}

TEST_F(KestrixReporterTest, StartCrashHandlePreparesTheDumpFolder) {
    reporter->setDebugMode(true);
    reporter->setParam("project", "g99");
    reporter->setAutoUpload(false);
    reporter->startCrashHandle();
    EXPECT_TRUE(fs::is_directory(DumpFolder("g99")));
    const std::string text = LogText();
    EXPECT_NE(text.find("[Pluvex]startCrashHandle\n"), std::string::npos);
    EXPECT_NE(text.find("[Pluvex]_autoUpload is false, stop upload when start kestrix\n"), std::string::npos);
}

TEST_F(KestrixReporterTest, APathPastTheSystemsLimitIsRefusedWithALine) {
    KestrixReporter deep((root / std::string(250, 'd') / std::string(250, 'e')).string() + std::string(4000, 'f'));
    ::testing::internal::CaptureStdout();
    deep.setDebugMode(true);
    EXPECT_STREQ(deep.getDumpPath(), "");
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("[Pluvex]path is too long, refused: "), std::string::npos);
    reporter->setParam("project", "g99");
    EXPECT_EQ(reporter->getCrashDumpFilePath(std::string(5000, 'n')), "");
}

TEST_F(KestrixReporterTest, CallbacksAreKept) {
    const IKestrixReporter::UploadCallback upload = [](const char*, int) {};
    const IKestrixReporter::CrashCallback crash = [] {};
    reporter->setUploadCallback(upload);
    reporter->setCrashCallback(crash);
    EXPECT_EQ(reporter->getUploadCallback(), upload);
    EXPECT_EQ(reporter->getCrashCallback(), crash);
}

TEST(KestrixReporterInstanceTest, OneReporterPerProcess) {
    KestrixReporter* first = KestrixReporter::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(KestrixReporter::Instance(), first);
}

}  // namespace
}  // namespace zubo::crashreport
