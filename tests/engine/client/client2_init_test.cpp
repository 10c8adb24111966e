/*
 * Starts the client through the harness under different settings and checks what the start leaves
 * behind. The evidence is the harness's journal of steps, the values that the game, the crash
 * reporter and the window were given, and the lines in the engine log. Settings and files have to
 * be in place before Start, because the checks concern what the start made of them. The engine log
 * and the start-up cache are reached through global functions, and a failed start is also read
 * back from log.txt in the work directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/client/client2.h"
#include "engine/client/win32_window.h"
#include "engine/log/log_cache.h"
#include "engine/utils/i_log.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/image_log.h"
#include "tests/engine/client/client_harness.h"

namespace zubo::client::testing {
namespace {

// A file that can't be opened gives an empty text, so a search in it fails as an ordinary
// expectation.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The entries of the journal that are among the wanted ones, in their order.
std::vector<std::string> Only(const Journal& journal, const std::vector<std::string>& wanted) {
    // Entries in between are dropped but repeats are kept, so comparing the result with the wanted
    // list checks the order and also that no step ran twice.
    std::vector<std::string> kept;
    for (const std::string& entry : journal) {
        if (std::find(wanted.begin(), wanted.end(), entry) != wanted.end()) {
            kept.push_back(entry);
        }
    }
    return kept;
}

// The lambda captures nothing and gets the vector back through the context pointer, which must
// stay valid until the replay returns.
std::vector<std::string> CachedLines() {
    std::vector<std::string> lines;
    common::GetStartupLogCache()->ReplayCache(
        100, [](const char* line, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(line); },
        &lines);
    return lines;
}

bool AnyContains(const std::vector<std::string>& lines, const std::string& fragment) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

TEST(Client2InitTest, RunsItsStepsInOrderAndHandsTheLogOver) {
    ClientHarness harness;
    // Set before the start, because LogPath is expected to answer with this path afterwards.
    harness.log.file.path = harness.WorkPath("log.txt");
    ASSERT_TRUE(harness.Start());

    const std::vector<std::string> expected = {
        "Init utils.dll",
        "game init --play fast",
        "game render mode 1280x720",
        "Init log.dll",
        "file option FileName=log/client.txt",
        "file option OldFileName=log/client_old.txt",
        "log min level 0",
        "log add file",
        "file open",
        "crash reporter started",
        "log thread tag 0",
        "log channel 15 CLIENT",
    };
    // Filtering by the expected list lets other entries stand between these steps. On a mismatch
    // the whole journal is printed, since the filtered list wouldn't show what took a step's
    // place.
    EXPECT_EQ(Only(harness.journal, expected), expected) << ::testing::PrintToString(harness.journal);

    const RecordingGame& game = *harness.game;
    EXPECT_TRUE(game.clientPublished) << "\"IClient_1.26\" comes first";
    EXPECT_TRUE(game.configPublished);
    EXPECT_EQ(harness.registry.GetInterface("IClient_1.26"), static_cast<IClient*>(harness.client.get()));
    EXPECT_EQ(harness.registry.GetInterface("Config"), &harness.client->Config());
    EXPECT_NE(harness.registry.GetInterface("DriverService_Root"), nullptr);
    EXPECT_NE(game.received.window, nullptr);
    EXPECT_EQ(game.received.config, &harness.client->Config());
    EXPECT_NE(game.received.loader, nullptr);
    // The game receives no frame loop, yet the client and the game must answer the same non-null
    // one after the start, as checked below.
    EXPECT_EQ(game.received.frameLoop, nullptr);
    EXPECT_EQ(game.received.recorder, nullptr);
    EXPECT_NE(game.received.onQuitRequest, nullptr);
    EXPECT_NE(game.received.onModeCheck, nullptr);
    EXPECT_NE(game.received.onSizeChanged, nullptr);
    EXPECT_EQ(harness.client->GetFrameLoop(), harness.game->GetFrameLoop());
    EXPECT_NE(harness.client->GetFrameLoop(), nullptr);

    // After a successful start with the log file enabled, the harness's log has taken the place of
    // the start-up cache.
    EXPECT_EQ(common::GetEngineLog(), &harness.log);
    EXPECT_EQ(harness.client->LogPath(), harness.WorkPath("log.txt"));
    EXPECT_TRUE(AnyContains(harness.log.RawTexts(), "15 131072 ")) << "the cache is replayed raw on channel 15";
    EXPECT_TRUE(AnyContains(harness.log.RawTexts(), "Initializing client...."));

    const toolkit::WindowDesc& desc = harness.client->GetWindow()->Desc();
    EXPECT_STREQ(desc.title, "Zubo Engine");
    EXPECT_EQ(desc.width, 1280);
    EXPECT_EQ(desc.height, 720);
    // The window is centred on a desktop of 1920 by 1080: (1920 - 1280) / 2 is 320 and (1080 -
    // 720) / 2 is 180.
    EXPECT_EQ(desc.x, 320);
    EXPECT_EQ(desc.y, 180);
    // These are the bits 0x01 and 0x40, the flags without any window option configured.
    EXPECT_EQ(desc.flags, 0x41u);
    EXPECT_EQ(desc.clientLimit, -1);
    EXPECT_EQ(desc.minHeight, 500);
    EXPECT_FLOAT_EQ(desc.minAspect, 1.2f);
    EXPECT_FLOAT_EQ(desc.maxAspect, 2.2f);
    EXPECT_FLOAT_EQ(desc.axisStep, 0.01f);
    EXPECT_FALSE(harness.client->IsQuitting());
}

// Each option is set alone and adds its bits to the default 0x41. EnableResize adds 0x04 and 0x20
// and so gives 0x65, which includes the one bit that EnableMaxSize adds by itself.
TEST(Client2InitTest, TheWindowFlagsFollowTheOptions) {
    const struct {
        const char* key;
        uint32_t flags;
    } kCases[] = {
        {"EnableResize", 0x01 | 0x40 | 0x04 | 0x20},
        {"SimAccelerometer", 0x01 | 0x40 | 0x80},
        {"EnableMaxSize", 0x01 | 0x40 | 0x20},
    };
    for (const auto& c : kCases) {
        ConfigFile settings;
        settings.client[c.key] = "True";
        ClientHarness harness(settings);
        ASSERT_TRUE(harness.Start());
        // The window drops start-maximised and start-minimised, which the client never sets.
        EXPECT_EQ(harness.client->GetWindow()->Desc().flags, c.flags) << c.key;
    }
    // This option works the other way round: 0x40 is there by default, and switching
    // WindowAutoSize off takes it away and leaves 0x01.
    ConfigFile settings;
    settings.client["WindowAutoSize"] = "False";
    ClientHarness harness(settings);
    ASSERT_TRUE(harness.Start());
    EXPECT_EQ(harness.client->GetWindow()->Desc().flags, 0x01u);
}

// The configured key has to reach the reporter unchanged, whether it is the built-in one or
// another. The same text is then searched for in the log's texts, its raw texts and the start-up
// cache, and must be in none of them.
TEST(Client2InitTest, TheCrashReporterGetsTheGameAndTheKeyWhichIsNeverLogged) {
    const struct {
        const char* configured;
        const char* expected;
    } kCases[] = {
        {kBuiltInAppKey, kBuiltInAppKey},
        {"0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef"},
    };
    for (const auto& c : kCases) {
        ConfigFile settings;
        settings.appKey = c.configured;
        ClientHarness harness(settings);
        ASSERT_TRUE(harness.Start());
        const JournalReporter& reporter = harness.reporter;
        EXPECT_EQ(reporter.params.at("project"), "t62");
        EXPECT_EQ(reporter.params.at("appkey"), c.expected);
        EXPECT_EQ(reporter.params.at("client_v"), "1.0.16");
        EXPECT_EQ(reporter.params.at("os_type"), "windesktop");
        EXPECT_TRUE(reporter.autoUpload);
        EXPECT_EQ(reporter.uploadUrl, "") << "the reporter's own endpoint stays";
        EXPECT_NE(reporter.crashCallback, nullptr);
        const std::vector<std::string> texts = harness.log.Texts();
        const std::vector<std::string> rawTexts = harness.log.RawTexts();
        // The list holds pointers, so the two vectors are walked without being copied.
        for (const std::vector<std::string>* lines : {&texts, &rawTexts}) {
            EXPECT_FALSE(AnyContains(*lines, c.expected));
        }
        // The cache is the engine log until the real one takes over, so it is searched as well.
        EXPECT_FALSE(AnyContains(CachedLines(), c.expected));
    }
}

// Covers both directions: a missing section is added, and an existing one doesn't get a second
// beside it.
TEST(Client2InitTest, AConfigurationWithoutARenderSectionGainsOne) {
    for (const bool present : {false, true}) {
        ConfigFile settings;
        settings.renderSection = present;
        ClientHarness harness(settings);
        ASSERT_TRUE(harness.Start());
        utils::IXmlDoc* document = harness.client->Config().Get();
        int renders = 0;
        // The children are counted one by one, because looking the section up by its name wouldn't
        // reveal a duplicate.
        for (int i = 0; i < document->GetChildCount(nullptr); ++i) {
            std::string name;
            document->GetChildName(nullptr, i, &name, "");
            renders += name == "render" ? 1 : 0;
        }
        EXPECT_EQ(renders, 1) << present;
    }
}

// 250 ends at 100 and -250 at -100, while 42 lies within the range and passes as it is.
TEST(Client2InitTest, TheLogLevelIsClampedToPlusMinusOneHundred) {
    const struct {
        const char* configured;
        const char* expected;
    } kCases[] = {{"250", "log min level 100"}, {"-250", "log min level -100"}, {"42", "log min level 42"}};
    for (const auto& c : kCases) {
        ConfigFile settings;
        settings.log["Level"] = c.configured;
        ClientHarness harness(settings);
        ASSERT_TRUE(harness.Start());
        // Whole entries are compared, so a level of 1000 could not pass for 100.
        EXPECT_NE(std::find(harness.journal.begin(), harness.journal.end(), c.expected), harness.journal.end())
            << c.configured;
    }
}

// The rotation mark in the old file's name must arrive as written: the client hands the text on
// and doesn't expand it.
TEST(Client2InitTest, TheLogFileOptionsReachTheFileOutput) {
    ConfigFile settings;
    settings.log["FileName"] = "logs/client.txt";
    settings.log["OldFileName"] = "logs/client_%ROTATE%.txt";
    ClientHarness harness(settings);
    ASSERT_TRUE(harness.Start());
    const std::vector<std::string> expected = {"file option FileName=logs/client.txt",
                                               "file option OldFileName=logs/client_%ROTATE%.txt"};
    EXPECT_EQ(Only(harness.journal, expected), expected);
}

TEST(Client2InitTest, TheImageLibraryReportsIntoTheEngineLog) {
    ClientHarness harness;
    ASSERT_TRUE(harness.Start());
    // The image functions name no log, so the texts can only arrive if the start has connected the
    // library to the engine log. They arrive with their arguments filled in, and the error with a
    // prefix.
    image::ImageLogError("bad texture %d", 7);
    image::ImageLog(-20, "decoded %s", "a.dds");
    EXPECT_TRUE(AnyContains(harness.log.Texts(), "[ERROR] bad texture 7"));
    EXPECT_TRUE(AnyContains(harness.log.Texts(), "decoded a.dds"));
}

// Without the log file the start still succeeds, but the log module is not initialised even though
// the log window is asked for. The cache stays the engine log, LogPath is empty and the crash
// reporter isn't started.
TEST(Client2InitTest, WithoutTheLogFileTheCacheStaysAndTheLogWindowIsNotAdded) {
    ConfigFile settings;
    settings.client["EnableLogFile"] = "False";
    settings.client["ShowLogWindow"] = "True";
    ClientHarness harness(settings);
    ASSERT_TRUE(harness.Start());
    EXPECT_EQ(std::find(harness.journal.begin(), harness.journal.end(), "Init log.dll"), harness.journal.end());
    EXPECT_EQ(common::GetEngineLog(), common::GetStartupLogCache());
    EXPECT_EQ(harness.client->LogPath(), "");
    EXPECT_EQ(std::find(harness.journal.begin(), harness.journal.end(), "crash reporter started"),
              harness.journal.end());
}

TEST(Client2InitTest, TheLogWindowIsAddedWhenAsked) {
    ConfigFile settings;
    settings.client["ShowLogWindow"] = "True";
    ClientHarness harness(settings);
    ASSERT_TRUE(harness.Start());
    // The window comes in addition to the file and after it.
    const std::vector<std::string> expected = {"log add file", "log add window"};
    EXPECT_EQ(Only(harness.journal, expected), expected);
}

// The two cases fail at different points: the first in the utilities module, the second at the
// window. In both, the lines collected so far must end up in log.txt.
TEST(Client2InitTest, AFailedStartLeavesItsReasonsInLogTxt) {
    const struct {
        const char* name;
        const char* reason;
    } kCases[] = {{"utilities", "Failed to init Utils module!"}, {"window", "Initializing client...."}};
    for (const auto& c : kCases) {
        ClientHarness harness;
        // The window is made here and handed over through MakeClient, so that the second case can
        // spoil it before the client gets it.
        auto window = std::make_shared<toolkit::Win32Window>();
        if (std::string(c.name) == "utilities") {
            harness.utilsModule.initResult = false;
        } else {
            ASSERT_TRUE(window->Init(toolkit::WindowDesc{})) << "a window made already refuses a second Init";
        }
        harness.MakeClient(window);
        EXPECT_FALSE(harness.Start()) << c.name;
        const std::string text = ReadFile(harness.WorkPath("log.txt"));
        EXPECT_NE(text.find(c.reason), std::string::npos) << c.name << ":\n" << text;
        EXPECT_NE(text.find("Succeeded to create or open log.txt to write\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Exe module file: "), std::string::npos);
        // LogPath answers with backslashes here, while the harness's path may hold forward
        // slashes, so a/log.txt is turned into a\log.txt before the comparison.
        std::string enginePath = harness.WorkPath("log.txt");
        std::replace(enginePath.begin(), enginePath.end(), '/', '\\');
        EXPECT_EQ(harness.client->LogPath(), enginePath);
    }
}

TEST(Client2InitTest, ALogTxtThatCannotBeWrittenIsReportedInTheCache) {
    ClientHarness harness;
    harness.utilsModule.initResult = false;
    // A directory in the file's place makes the opening fail whatever rights the test runs with.
    // The message can't go into the file then, so it is looked for in the cache.
    std::filesystem::create_directory(harness.WorkPath("log.txt"));
    EXPECT_FALSE(harness.Start());
    EXPECT_TRUE(AnyContains(CachedLines(), "Failed to create or open log.txt to write"));
}

// The sizes stand on the limits. 1920 by 1080 fills the desktop and is kept, while one more in
// width is refused; 600 by 500 is kept and 599 by 500 is not. A refused size is replaced as a
// whole: the height of 1080 is not kept beside the default width.
TEST(Client2InitTest, TheSavedWindowSizeIsUsedWhenItFitsAndCentred) {
    const struct {
        const char* saved;
        int32_t width;
        int32_t height;
    } kCases[] = {
        {"1920 1080", 1920, 1080}, {"1921 1080", 1280, 720}, {"599 500", 1280, 720},
        {"600 500", 600, 500},     {"", 1280, 720},
    };
    for (const auto& c : kCases) {
        ClientHarness harness;
        // An empty text leaves the file out altogether instead of writing an empty one.
        if (c.saved[0] != '\0') {
            // The temporary stream closes at the end of the statement, so the text is in the file
            // before Start looks for it.
            std::ofstream(harness.WorkPath("window.ini")) << c.saved;
        }
        ASSERT_TRUE(harness.Start());
        const toolkit::WindowDesc& desc = harness.client->GetWindow()->Desc();
        EXPECT_EQ(desc.width, c.width) << c.saved;
        EXPECT_EQ(desc.height, c.height) << c.saved;
        // A window of 600 by 500 lands at 660, 290, and one as large as the desktop at 0, 0.
        EXPECT_EQ(desc.x, (1920 - c.width) / 2) << c.saved;
        EXPECT_EQ(desc.y, (1080 - c.height) / 2) << c.saved;
        // The game must be told the same size that the window got, or it would render in another
        // one.
        EXPECT_NE(std::find(harness.journal.begin(), harness.journal.end(),
                            "game render mode " + std::to_string(c.width) + "x" + std::to_string(c.height)),
                  harness.journal.end());
    }
}

// The option is a text in the configuration and is answered as an unsigned number.
TEST(Client2InitTest, TheWatcherModeIsRead) {
    ConfigFile settings;
    settings.client["WatcherMode"] = "3";
    ClientHarness harness(settings);
    ASSERT_TRUE(harness.Start());
    EXPECT_EQ(harness.client->WatcherMode(), 3u);
}

}  // namespace
}  // namespace zubo::client::testing
