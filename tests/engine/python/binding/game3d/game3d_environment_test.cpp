/*
 * Checks the game3d calls that tell scripts about their surroundings: platform, paths, log, string
 * hashes, resource roots, config, settings files and plugins. The fixture publishes a log, a
 * client, two file systems and a config document before the host starts, and fills in the paths of
 * the recording game. A test then sets state on one side and looks at it from the other: a script
 * call changes the C++ object, or the object is prepared and the script reads it. Expected values
 * are the text Python prints for a result. Each test has a temporary folder of its own, deleted
 * when it ends.
 */
#include <gtest/gtest.h>
#include <murmurhash.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/filesystem/zb_file_loader.h"
#include "engine/filesystem/zb_file_system.h"
#include "tests/engine/python/binding/game3d/game3d_fixture.h"
#include "tests/engine/python/binding/game3d/forwarding_log.h"
#include "tests/engine/python/binding/game3d/stub_client.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

// Only the two answers that the tests compare are overridden; the rest stay as StubClient gives
// them.
class ArgumentsClient final : public StubClient {
public:
    std::vector<std::string> GetAppArgs() override { return {"--play", "fast"}; }
    const char* GetAppName() override { return "zubo"; }
};

class Game3dEnvironmentTest : public Game3dFixture {
protected:
    void PublishMore() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/game3d_envXXXXXX";
        folder = mkdtemp(pattern);
        // Each object is cast to its interface before it is published, so the address handed over
        // is that of the interface part and not of the whole object.
        harness.Publish("ILog_1.6", static_cast<common::ILog*>(&log));
        harness.Publish("IClient_1.26", static_cast<client::IClient*>(&client));
        harness.Publish("IResFileSystem_1.3", static_cast<game::IResFileSystem*>(&resources));
        harness.Publish("IFileSystem_1.8", static_cast<game::IFileSystem*>(&files));
        harness.Publish("Config", &config);
        // The paths use backslashes, as the engine keeps them. get_doc_dir is the one path call
        // below that is expected to answer with forward slashes.
        game.workDir = "\\work\\game";
        game.appDir = "\\work\\bin";
        game.scriptRoot = "script";
    }
    void TearDown() override {
        // The host stops first, so whatever it still writes on the way out is deleted with the
        // folder.
        Game3dFixture::TearDown();
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    std::string Read(const std::string& path) {
        // A file that does not exist reads as empty text, so a test that looks for content in it
        // fails instead of crashing.
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string folder;
    // It wraps the harness's log, so lines logged through it still show up there.
    ForwardingLog log{harness.log};
    ArgumentsClient client;
    game::FileSystem files;
    // It is built on `files`, so it has to be declared after it; members are constructed in the
    // order of their declaration.
    game::ResFileSystem resources{files};
    utils::XmlDocHandle config;
};

// Several calls accept arguments that leave the answer as it is, as get_platform(1, 'x') shows.
// Tag names are matched by case, so 'MapView' is unknown although 'mapview' is known. A backslash
// is doubled once by Python's printed form and once more by C++, so four in the source stand for
// one in the path.
TEST_F(Game3dEnvironmentTest, FixedAnswersOfThisPlatform) {
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"game3d.get_engine_version()", "'1.0.16'"},
        {"game3d.get_engine_svn_version()", "1"},
        {"game3d.get_platform()", "1"},
        {"game3d.get_platform(1, 'x')", "1"},
        {"game3d.get_arch()", "'unknown'"},
        {"game3d.is_release_version(3)", "True"},
        {"game3d.get_launch_reason()", "[0, '', '']"},
        {"game3d.get_internal_data_dir()", "''"},
        {"game3d.is_tag_avalible('mapview')", "True"},
        {"game3d.is_tag_avalible('support_get_idfv')", "True"},
        {"game3d.is_tag_avalible('MapView')", "False"},
        {"game3d.get_app_args()", "('--play', 'fast')"},
        {"game3d.get_app_name()", "'zubo'"},
        {"game3d.get_exe_path()", "'\\\\work\\\\bin'"},
        {"game3d.get_root_dir()", "'\\\\work\\\\game'"},
        {"game3d.get_doc_dir()", "'/work/game/Documents'"},
        {"game3d.get_script_path(False)", "'script'"},
        {"game3d.get_script_path()", "'\\\\work\\\\game\\\\script'"},
        {"game3d.game_version(3)", "None"},
        {"game3d.set_cycle_detect(1)", "None"},
        {"game3d.profiler(True)", "None"},
        {"game3d.set_dump_enable(True)", "None"},
        {"game3d.set_dump_log_enable(False)", "None"},
        {"game3d.prevent_python_anr(1, 2)", "None"},
        {"game3d.mark_trepn_app_state('a')", "None"},
        {"game3d.set_record_config_file('a', 'b')", "None"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
    }
    EXPECT_EQ(Eval("game3d.set_player_info('lv 30')"), "None");
    EXPECT_EQ(game.playerInfo, "lv 30");
}

TEST_F(Game3dEnvironmentTest, LogLevelBoundsAndLatestLines) {
    EXPECT_EQ(Eval("game3d.set_log_level(100)"), "None");
    // Both ends of the range, -100 and 100, are allowed. A value one step outside raises and
    // leaves the level as it was, which the last check on -100 confirms.
    EXPECT_EQ(log.MinLevel(), 100);
    EXPECT_EQ(Eval("game3d.set_log_level(-100)"), "None");
    EXPECT_EQ(log.MinLevel(), -100);
    EXPECT_EQ(Eval("game3d.set_log_level(101)"), "<error: exceptions.ValueError: Invalid log level>");
    EXPECT_EQ(Eval("game3d.set_log_level(-101)"), "<error: exceptions.ValueError: Invalid log level>");
    EXPECT_EQ(log.MinLevel(), -100);
    log.recent = {"one", "two", "three"};
    EXPECT_EQ(Eval("game3d.get_latest_logs()"), "['one', 'two', 'three']");
    // Without an argument the script asks for 40 lines. An explicit 0 is passed on as 0 and gives
    // an empty list, so it is not taken for the default.
    EXPECT_EQ(log.askedLines, 40);
    EXPECT_EQ(Eval("game3d.get_latest_logs(0)"), "[]");
    EXPECT_EQ(log.askedLines, 0);
    EXPECT_EQ(Eval("game3d.get_latest_logs(2)"), "['two', 'three']");
}

TEST_F(Game3dEnvironmentTest, StringHashesAreDebiansMurmurHash3) {
    const std::string texts[] = {"", "a", "abc", "IGame_1.31", "中文", std::string("a\0b", 3)};
    for (const std::string& text : texts) {
        uint32_t expected = 0;
        lmmh_x86_32(text.data(), static_cast<unsigned>(text.size()), 0x9747b28c, &expected);
        std::string literal;
        // Every byte is written as a hex escape, so 'a' becomes \x61. Bytes above 127, quotes and
        // the embedded NUL thus reach the interpreter unchanged inside a plain literal.
        for (unsigned char c : text) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02x", c);
            literal += escaped;
        }
        // The two calls print the same 32 bits differently: string_id as a signed int,
        // calc_string_hash as an unsigned Python long with its L. A hash with all bits set would
        // read -1 from the first and 4294967295L from the second.
        EXPECT_EQ(Eval("game3d.string_id('" + literal + "')"), std::to_string(static_cast<int32_t>(expected)));
        // The text with a NUL inside is put to string_id only.
        if (text.find('\0') == std::string::npos) {
            EXPECT_EQ(Eval("game3d.calc_string_hash('" + literal + "')"), std::to_string(expected) + "L");
        }
    }
}

TEST_F(Game3dEnvironmentTest, HashLengthCountsOnlyBytesOfTheString) {
    uint32_t two = 0;
    lmmh_x86_32("ab", 2, 0x9747b28c, &two);
    uint32_t whole = 0;
    lmmh_x86_32("abc", 3, 0x9747b28c, &whole);
    // A length within the string hashes just that many bytes, so 2 gives the hash of "ab". Zero, a
    // negative length and one beyond the end all mean the whole string, so the call never reads
    // past it.
    const struct {
        const char* call;
        uint32_t expected;
    } cases[] = {
        {"game3d.calc_string_hash('abc', 2)", two},
        {"game3d.calc_string_hash('abc', 0)", whole},
        {"game3d.calc_string_hash('abc', -5)", whole},
        {"game3d.calc_string_hash('abc', 1000)", whole},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.call), std::to_string(c.expected) + "L") << c.call;
    }
}

TEST_F(Game3dEnvironmentTest, ResourceRootsAndCaches) {
    std::vector<filesystem::ZBFileLoaderDesc> loaders(1);
    loaders[0].loaderTag = "discrete";
    loaders[0].openerTag = "os";
    loaders[0].root = folder;
    ASSERT_TRUE(files.Renew()->Init("", loaders));
    // The root is read back from the loader and not taken from `folder`, as the loader may keep
    // the path in another form. Its backslashes are then doubled to match the way Python prints a
    // string.
    std::string root = files.Get()->GetLoaders()[0]->GetRoot();
    std::string quoted;
    for (char c : root) {
        quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    EXPECT_EQ(Eval("game3d.get_resource_root()"), "'" + quoted + "'");
    // Just one loader was set up, so 7 is out of range and must raise instead of giving an empty
    // root.
    EXPECT_EQ(Eval("game3d.get_resource_root(7)"),
              "<error: exceptions.ValueError: no resource loader has the index 7>");
    EXPECT_EQ(Eval("game3d.set_resource_root('/data/game/./res')"), "None");
    // The path is normalised when it is stored: slashes become backslashes and the "." step is
    // dropped.
    EXPECT_STREQ(resources.GetResourceRoot(), "\\data\\game\\res");
    const char* calls[] = {"game3d.set_resource_cache(True)", "game3d.clear_resource_cache()",
                           "game3d.rearrange_cache()", "game3d.rearrange_cache(10, 20)",
                           "game3d.set_resource_cache(False)"};
    for (const char* call : calls) {
        EXPECT_EQ(Eval(call), "None") << call;
    }
}

TEST_F(Game3dEnvironmentTest, ConfigAttributesAndDeclaredOptions) {
    // 34 is the length of this text in bytes and has to change along with it.
    ASSERT_TRUE(config.LoadBuffer("<lmq3d><client Title='x'/></lmq3d>", 34));
    EXPECT_EQ(Eval("game3d.get_config_attribute('client', 'Title')"), "'x'");
    // A missing attribute gives an empty string, whereas a missing setting, in the settings test
    // below, gives None.
    EXPECT_EQ(Eval("game3d.get_config_attribute('client', 'Missing')"), "''");
    // The loaded document has only a Title, so this entry comes from the declared options. It
    // holds the section, the name, the default and a description, whose bytes Python prints as hex
    // escapes.
    EXPECT_EQ(Eval("[o for o in game3d.get_all_config_include_default() if o[1] == 'ZpkRelativePath']"),
              "[['client', 'ZpkRelativePath', '\\\\Documents', '" +
                  std::string("\\xe5\\xb0\\x9a\\xe6\\x9c\\xaa\\xe8"
                              "\\xa1\\xa5\\xe5\\x85\\x85\\xe6\\x96\\x87"
                              "\\xe6\\xa1\\xa3") +
                  "']]");
    // Registering null takes the config away while the host runs. The call must look the config up
    // each time to notice this; with a remembered pointer it would still answer 'x'.
    harness.registry.RegisterInterface("Config", nullptr);
    EXPECT_EQ(Eval("game3d.get_config_attribute('client', 'Title')"),
              "<error: exceptions.RuntimeError: Config is released!>");
}

TEST_F(Game3dEnvironmentTest, SettingsKeepOneDocumentPerFile) {
    const std::string first = folder + "/first.xml";
    const std::string second = folder + "/second.xml";
    // Reading from a file that does not exist yet creates it with a <setting element and answers
    // None. The read also leaves a SettingConfig in the registry.
    EXPECT_EQ(Eval("game3d.get_setting_config_attribute('" + first + "', 'audio', 'volume')"), "None");
    EXPECT_NE(Read(first).find("<setting"), std::string::npos) << Read(first);
    EXPECT_EQ(harness.registry.GetInterface("SettingConfig") != nullptr, true);
    EXPECT_EQ(Eval("game3d.set_setting_config_attribute('" + first + "', 'audio', 'volume', '7', True)"), "None");
    EXPECT_EQ(Eval("game3d.set_setting_config_attribute('" + second + "', 'video', 'size', 'big', True)"), "None");
    // The second file has been used in between, so this read shows that going to another file does
    // not lose or replace the first document.
    EXPECT_EQ(Eval("game3d.get_setting_config_attribute('" + first + "', 'audio', 'volume')"), "'7'");
    EXPECT_EQ(Eval("game3d.get_setting_config_attribute('" + second + "', 'video', 'size')"), "'big'");
    // With True as the last argument, the value is in the file as soon as the call returns.
    // Neither file may contain the other's attribute, which would happen if both shared one
    // document.
    EXPECT_EQ(Read(second).find("volume"), std::string::npos) << Read(second);
    EXPECT_NE(Read(first).find("volume=\"7\""), std::string::npos) << Read(first);
    EXPECT_EQ(Read(first).find("size"), std::string::npos) << Read(first);
    // A value longer than the 127 characters a value may hold comes back cut.
    ASSERT_TRUE(Exec("game3d.set_setting_config_attribute('" + first + "', 'a', 'long', 'v' * 300, False)"));
    EXPECT_EQ(Eval("len(game3d.get_setting_config_attribute('" + first + "', 'a', 'long'))"), "127");
}

TEST_F(Game3dEnvironmentTest, PluginLoadFailureNamesThePluginCutTo255) {
    EXPECT_EQ(Eval("game3d.load_plugin('missing.dll')"),
              "<error: exceptions.ValueError: Load plugin failed: missing.dll>");
    // Eval takes only expressions, so the try block runs through Exec and keeps the message in a
    // global. The prefix has 20 characters and the name 400; the 420 together are cut to 255.
    ASSERT_TRUE(Exec("try:\n    game3d.load_plugin('p' * 400)\nexcept ValueError as e:\n    message = str(e)\n"));
    EXPECT_EQ(Eval("len(message)"), "255");
}

}  // namespace
}  // namespace zubo::python::testing
