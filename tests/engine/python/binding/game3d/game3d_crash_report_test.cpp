/*
 * Runs the crash-report calls of game3d from script and checks what arrives at a recording
 * reporter. The fixture installs that reporter and initialises CrashReport with a known project,
 * key and version before the host starts. Each test then executes script text and compares the
 * parameters, posts, branch and conditions that the reporter noted, or the answers the script gets
 * back. CrashReport is reached through static calls, so the fixture sets its state anew for each
 * test and detaches the reporter at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crashreport/crash_report.h"
#include "tests/engine/python/binding/game3d/game3d_fixture.h"
#include "tests/engine/python/binding/game3d/recording_reporter.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

class Game3dCrashReportTest : public Game3dFixture {
protected:
    void PublishMore() override {
        CrashReport::SetReporter(&reporter);
        CrashReportConfig config;
        config.project = "demo";
        config.appKey = "key-1";
        config.clientVersion = "1.2";
        CrashReport::Init(config);
        // A game version or branch set by an earlier test could still be held, as CrashReport is
        // not a member of the fixture. With the nulls, a script reads the game version as
        // 'unknown' until it sets one.
        CrashReport::SetGameVersion(static_cast<const char*>(nullptr));
        CrashReport::SetBranch(static_cast<const char*>(nullptr));
    }
    void TearDown() override {
        // The host stops while the reporter is still installed, so a report made during shutdown
        // has a live target. The pointer is cleared afterwards because the reporter is a member
        // and dies with the fixture.
        Game3dFixture::TearDown();
        CrashReport::SetReporter(nullptr);
    }

    RecordingReporter reporter;
};

TEST_F(Game3dCrashReportTest, ParametersReachTheReporter) {
    ASSERT_TRUE(
        Exec("game3d.set_dump_game('g1')\n"
             "game3d.set_dump_info('k', 'v')\n"
             "game3d.kestrix_set_param('k2', 'v2')\n"
             "game3d.set_dump_basicinfo('a:1,b:2')\n"
             "game3d.set_dump_userdesc('c:3,nocolon,d:4')\n"
             "game3d.post_user_info('u1', 'name1', 'srv1')\n"));
    // The game name lands under "project", and 'a:1,b:2' becomes two parameters. post_user_info
    // takes no urs, so that entry is expected to be empty.
    const std::map<std::string, std::string> expected = {
        {"project", "g1"},
        {"k", "v"},
        {"k2", "v2"},
        {"a", "1"},
        {"b", "2"},
        {"c", "3"},
        {"uid", "u1"},
        {"username", "name1"},
        {"server_name", "srv1"},
        {"urs", ""},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(reporter.params[key], value) << key;
    }
    // In 'c:3,nocolon,d:4' the piece without a colon ends the reading: c arrives and d does not.
    // The test uses count because operator[] would insert an empty entry and hide the difference
    // between missing and empty.
    EXPECT_EQ(reporter.params.count("d"), 0u);
    ASSERT_TRUE(Exec("game3d.kestrix_post_user_info('u2', 'urs2', 'name2', 'srv2')"));
    EXPECT_EQ(reporter.params["urs"], "urs2");
    EXPECT_EQ(reporter.params["username"], "name2");
}

TEST_F(Game3dCrashReportTest, ParamsTellUnsetFromTheReportersOwnText) {
    EXPECT_EQ(Eval("game3d.kestrix_get_param('never')"), "None");
    // 'unkown', spelled this way, is the reporter's own text for a parameter that was never set. A
    // script that stores this very text must get it back, while a name never set gives None.
    ASSERT_TRUE(Exec("game3d.kestrix_set_param('odd', 'unkown')\ngame3d.kestrix_set_param('k', 'v')"));
    EXPECT_EQ(Eval("(game3d.kestrix_get_param('odd'), game3d.kestrix_get_param('k'))"), "('unkown', 'v')");
}

TEST_F(Game3dCrashReportTest, VersionsProjectKeyAndBranch) {
    EXPECT_EQ(Eval("game3d.kestrix_get_game_version()"), "'unknown'");
    ASSERT_TRUE(Exec("game3d.kestrix_set_game_version('7')"));
    // The game version is added in brackets to the client version from the config: "1.2" and '7'
    // give "1.2(7)". An empty version removes the brackets again and reads back as 'unknown'.
    EXPECT_EQ(reporter.params["client_v"], "1.2(7)");
    ASSERT_TRUE(Exec("game3d.set_dump_game_version('')"));
    EXPECT_EQ(reporter.params["client_v"], "1.2");
    EXPECT_EQ(Eval("game3d.kestrix_get_game_version()"), "'unknown'");
    ASSERT_TRUE(Exec("game3d.kestrix_set_branch('trunk')"));
    EXPECT_EQ(Eval("(game3d.kestrix_get_engine_version(), game3d.kestrix_get_project(), game3d.kestrix_get_key(), "
                   "game3d.kestrix_get_branch())"),
              "('1.2', 'demo', 'key-1', 'trunk')");
    EXPECT_EQ(reporter.branch, "trunk");
}

TEST_F(Game3dCrashReportTest, PostsCarryTheirTypeAndLeaveIdentifyAsItWas) {
    ASSERT_TRUE(
        Exec("game3d.kestrix_set_param('identify', 'before')\n"
             "game3d.post_script_error('boom', 'trace')\n"
             "game3d.kestrix_post_script_error('boom2', 't2')\n"
             "game3d.post_kestrix_message('note', 'text')\n"
             "game3d.kestrix_post_other_error('note2', 'x')\n"
             "game3d.kestrix_post_data('blob', 'a\\x00b')\n"));
    // Each entry shows the kind of post, the name with its suffix, the `identify` value in force
    // during the post, the title and the content. Text posts carry a closing NUL, written here as
    // \0. The data post carries exactly its three bytes, with the NUL in the middle and none
    // added.
    EXPECT_EQ(reporter.posts, (std::vector<std::string>{
                                  "script boom.script SCRIPT_ERROR boom trace\\0",
                                  "script boom2.script SCRIPT_ERROR boom2 t2\\0",
                                  "other note.other OTHER note text\\0",
                                  "other note2.other OTHER note2 x\\0",
                                  "other blob.data OTHER blob a\\0b",
                              }));
    // Each post puts its own type into `identify`, so the value the script had set must be back
    // once the posts are done.
    EXPECT_EQ(reporter.params["identify"], "before");
    ASSERT_TRUE(Exec("game3d.post_script_error('i' * 2000, 'c')"));
    // A title of 2000 characters is cut to 511 before ".script" is added, so the suffix survives.
    // Finding the text at position 0 means the post begins with it.
    EXPECT_EQ(reporter.posts.back().find("script " + std::string(511, 'i') + ".script "), 0u);
}

TEST_F(Game3dCrashReportTest, FilesAreOneStringOrANonEmptyListOfStrings) {
    ASSERT_TRUE(Exec("game3d.kestrix_post_files('/a.log')\ngame3d.kestrix_post_files(['/b', '/c'])"));
    EXPECT_EQ(reporter.posts, (std::vector<std::string>{"files OTHER /a.log", "files OTHER /b /c"}));
    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"game3d.kestrix_post_files([])", "<error: exceptions.ValueError: empty list error.>"},
        {"game3d.kestrix_post_files(['/a', 3])",
         "<error: exceptions.ValueError: every element in list must be of str type.>"},
        {"game3d.kestrix_post_files(5)", "<error: exceptions.TypeError: files must be a str or a list of str.>"},
        {"game3d.get_kestrix_device_info(1)", "<error: exceptions.RuntimeError: GetKestrixDeviceInfo error!>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.call), c.error) << c.call;
    }
    // The count is still the two from the valid calls, so a refused call posts nothing. That
    // includes ['/a', 3], whose first element alone would have been valid.
    EXPECT_EQ(reporter.posts.size(), 2u);
}

TEST_F(Game3dCrashReportTest, ReporterSwitchesAndAnswers) {
    // The switch goes by Python truth and not by type: a non-empty list turns it on and 0 turns it
    // off.
    ASSERT_TRUE(Exec("game3d.kestrix_enable_debug_mode([1])"));
    EXPECT_EQ(Eval("game3d.kestrix_is_debug_mode_enabled()"), "True");
    ASSERT_TRUE(Exec("game3d.kestrix_enable_debug_mode(0)"));
    EXPECT_EQ(Eval("game3d.kestrix_is_debug_mode_enabled()"), "False");
    EXPECT_EQ(Eval("game3d.kestrix_get_dump_type()"), "1");
    ASSERT_TRUE(Exec("game3d.kestrix_set_dump_type(2)"));
    EXPECT_EQ(Eval("game3d.kestrix_get_dump_type()"), "2");
    EXPECT_EQ(Eval("(game3d.kestrix_is_auto_upload_enabled(), game3d.kestrix_get_dump_dir(), "
                   "game3d.kestrix_get_upload_url(), game3d.get_kestrix_device_info('cpu'))"),
              "(True, '/tmp/dumps', 'http://127.0.0.1/upload', '')");
    // These calls return to the script; kestrix_java_crash gives None here and does not end the
    // process.
    EXPECT_EQ(Eval("(game3d.kestrix_safely_bind_condition('a', 'b'), game3d.kestrix_safely_unbind_condition('a', "
                   "'b'), game3d.kestrix_java_crash(), game3d.set_dump_enable(True))"),
              "(True, False, None, None)");
    EXPECT_EQ(reporter.conditions, (std::vector<std::string>{"bind a=b", "unbind a=b"}));
}

using Game3dCrashDeathTest = Game3dCrashReportTest;

// gtest runs suites whose names end in DeathTest before the others, which is why the fixture has a
// second name. Each call crashes a child process, and the empty pattern accepts whatever it
// prints.
TEST_F(Game3dCrashDeathTest, CrashEndsTheProcessThroughTheFaultPath) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Exec("game3d.kestrix_crash()"), "");
    EXPECT_DEATH(Exec("game3d.crash()"), "");
}

}  // namespace
}  // namespace zubo::python::testing
