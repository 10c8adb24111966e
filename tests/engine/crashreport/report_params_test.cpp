#include "engine/crashreport/report_params.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/crashreport/reporter_fixture.h"
#include "tests/support/command_run.h"

namespace zubo::crashreport {
namespace {

// A text as a Python bytes literal decoded from UTF-8, so that no escaping of ours stands between.
std::string PythonText(const std::string& text) {
    std::ostringstream literal;
    literal << "bytes([";
    for (const unsigned char c : text) {
        literal << static_cast<int>(c) << ",";
    }
    literal << "]).decode('utf-8')";
    return literal.str();
}

// Python's json.dumps of the same branch and sets, in the order the reporter keeps them.
std::string PythonConditionsJson(const std::string& branch, const ConditionTable& conditions) {
    std::ostringstream script;
    script << "import json, sys\nd = {}\n";
    if (!branch.empty()) {
        script << "d['branch'] = [" << PythonText(branch) << "]\n";
    }
    for (const auto& [key, values] : conditions) {
        script << "d[" << PythonText(key) << "] = [";
        for (const std::string& value : values) {
            script << PythonText(value) << ",";
        }
        script << "]\n";
    }
    script << "sys.stdout.buffer.write(json.dumps(d, separators=(',', ':'), ensure_ascii=False).encode('utf-8'))\n";
    return testing::RunCommand({"python3", "-c", script.str()}).out;
}

TEST(ReportParamsTest, ConditionsJsonIsWhatPythonPrints) {
    const struct {
        const char* label;
        std::string branch;
        ConditionTable conditions;
    } cases[] = {
        {"branch alone", "release_1", {}},
        {"sets in byte order", "", {{"map", {"forest", "cave", "Zeta"}}, {"mode", {"pvp"}}}},
        {"escapes", "q\"b", {{"back\\slash", {"tab\there", "line\nfeed", std::string("nul\x01", 4), "del\x7f"}}}},
        {"text outside ASCII", "\xe5\x88\x86\xe6\x94\xaf", {{"\xe5\x9c\xb0\xe5\x9b\xbe", {"\xf0\x9f\x98\x80", "/"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ConditionsToJson(c.branch, c.conditions), PythonConditionsJson(c.branch, c.conditions));
    }
    EXPECT_EQ(ConditionsToJson("", {}), "");
}

TEST(ReportParamsTest, ParametersAreJoinedUnchangedAndKeptWholeInJson) {
    const ParamTable params = {{"client_v", "1.0(2)"}, {"k", "1-2"}, {"time", "10:14:02"}, {"e", ""}};
    EXPECT_EQ(JoinParams(params), "client_v:1.0(2)-e:-k:1-2-time:10:14:02");
    EXPECT_EQ(JoinParams({}), "");
    const std::string script = "import json, sys\nd = json.loads(sys.stdin.read())\nprint(list(d.items()))";
    EXPECT_EQ(testing::RunCommand({"python3", "-c", script}, ParamsToJson(params)).out,
              "[('client_v', '1.0(2)'), ('e', ''), ('k', '1-2'), ('time', '10:14:02')]\n");
}

TEST(ReportParamsTest, ClientVersionsAreCompletedWithTheFileVersion) {
    const struct {
        const char* clientVersion;
        const char* completed;
    } cases[] = {{"1.2.3", "1.2.3(4.5.6.7)"}, {"(7)", "4.5.6.7(7)"}, {"1.2.3(7)", "1.2.3(7)"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CompleteClientVersion(c.clientVersion, "4.5.6.7"), c.completed) << c.clientVersion;
    }
}

TEST_F(KestrixReporterTest, TheVersionIsLoadedAtCreationAndCompletedBeforeEachPost) {
    EXPECT_EQ(std::string(reporter->getParam("client_v")),
              reporter->getFileVersion() + "(" + reporter->getFileVersion() + ")");
    EXPECT_EQ(reporter->getFileVersion(), KestrixReporter::BuildFileVersion());
    EXPECT_FALSE(reporter->getFileVersion().empty());

    KestrixReporter unversioned(root.string(), "");
    EXPECT_STREQ(unversioned.getParam("client_v"), "unknown(unknown)");
    unversioned.setParam("client_v", "1.2.3");
    EXPECT_EQ(unversioned.prepareParams().at("client_v"), "1.2.3(unknown)");
    EXPECT_EQ(unversioned.prepareParams().at("client_v"), "1.2.3(unknown)") << "completed once";

    KestrixReporter versioned(root.string(), "9.8.7.6");
    versioned.setParam("client_v", "(7)");
    EXPECT_EQ(versioned.paramsToText().find("client_v:9.8.7.6(7)"), 0u);
}

TEST_F(KestrixReporterTest, ConditionsStayInTheTableOnceTheSetsAreEmpty) {
    reporter->safelyBindCondition("map", "cave");
    reporter->setParam("z", "a-b:c");
    EXPECT_EQ(reporter->prepareParams().at("conditions"), R"({"map":["cave"]})");
    EXPECT_NE(reporter->paramsToText().find("-z:a-b:c"), std::string::npos) << "nothing escaped";
    reporter->safelyUnbindCondition("map", "cave");
    EXPECT_EQ(reporter->conditionsToJson(), "");
    EXPECT_EQ(reporter->prepareParams().at("conditions"), R"({"map":["cave"]})");
}

// What a crash would write, prepared before it: the filter's error type, the version completed, and
// no application key on disk.
TEST_F(KestrixReporterTest, TheCrashTextsFollowEveryChange) {
    reporter->setParam("project", "g99");
    reporter->setParam("appkey", "0123456789abcdef0123456789abcdef");
    reporter->setParam("error_type", "OTHER");
    reporter->setParam("k", "1-2");
    reporter->safelyBindCondition("map", "cave");
    const CrashTexts* texts = reporter->getCrashSnapshot().Current();
    ASSERT_NE(texts, nullptr);
    const std::string version = reporter->getFileVersion();
    EXPECT_EQ(texts->paramText,
              "client_v:" + version + "(" + version +
                  R"()-conditions:{"map":["cave"]}-error_type:WINDOWS_NATIVE_ERROR-k:1-2-project:g99)");
    EXPECT_EQ(texts->paramText.find("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(texts->paramJson.find("0123456789abcdef"), std::string::npos);
    EXPECT_NE(texts->paramJson.find(R"("k":"1-2")"), std::string::npos);
    EXPECT_EQ(fs::path(texts->crashDumpFolder), DumpFolder("g99"));
    EXPECT_EQ(fs::path(texts->fullDumpFolder), root / "Pluvex" / "FullCrashDump" / "g99");
    EXPECT_FALSE(texts->fullDump);
    reporter->setFullDump(true);
    EXPECT_TRUE(reporter->getCrashSnapshot().Current()->fullDump);
    EXPECT_STREQ(reporter->getParam("error_type"), "OTHER") << "the table keeps its own";
}

}  // namespace
}  // namespace zubo::crashreport
