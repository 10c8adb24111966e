// Full screen in the running client on a display whose modes switch (the dummy driver's X server):
// the game's script asks for 800 x 600 in full screen (or the configuration does, Windowed off), xrandr
// sees the server in that mode, and every way the client ends puts the desktop's 1024 x 768 back; the
// X server itself keeps whatever mode it is left in. (A failed start never reaches full screen: the
// mode is first applied as the start's last step.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/mode_switching_display.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace full_screen_program_test {
namespace {

namespace fs = std::filesystem;

enum class Ending { kCloseRequest, kSigterm, kCrash, kConfiguredThenClosed };

struct WayOut {
    const char* name;
    Ending ending;
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

// The desktop's size as the client reads it afterwards shows the mode in force.
constexpr const char* kFullScreen =
    "    asked = game3d.set_window_size(800, 600, 32, game3d.WINDOW_TYPE_FULLSCREEN)\n"
    "    print 'case: full screen %s %s' % (asked, game3d.get_desktop_size())\n";

// The sample's game with full screen asked for at the end of its start, or by its configuration.
void WriteGame(const fs::path& sample, Ending ending) {
    fs::rename(sample / "script" / "init.py", sample / "script" / "sample_init.py");
    std::ofstream init(sample / "script" / "init.py");
    init
        << "import game3d\nimport sample_init\nfrom sample_init import init\n\ndef start():\n    sample_init.start()\n";
    if (ending == Ending::kConfiguredThenClosed) {
        const fs::path config = sample / "zubo.xml";
        const std::string text = zubo::testing::ReadTextFile(config.string());
        std::ofstream(config) << std::regex_replace(text, std::regex("WindowClientWidth='960'"),
                                                    "WindowClientWidth='800' Windowed='False'");
        init << "    print 'case: full screen True %s' % (game3d.get_desktop_size(),)\n";
        return;
    }
    init << kFullScreen;
    if (ending == Ending::kCrash) {
        init << "    game3d.kestrix_crash()\n";
    }
}

// DISPLAY names the server of modes while it lasts, for the test's own tools and what they start.
class DisplayVariable {
public:
    explicit DisplayVariable(const std::string& name) {
        const char* before = std::getenv("DISPLAY");
        had = before != nullptr;
        previous = had ? before : "";
        setenv("DISPLAY", name.c_str(), 1);
    }
    ~DisplayVariable() {
        if (had) {
            setenv("DISPLAY", previous.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
    DisplayVariable(const DisplayVariable&) = delete;
    DisplayVariable& operator=(const DisplayVariable&) = delete;

private:
    bool had = false;
    std::string previous;
};

class FullScreenProgramTest : public ::testing::TestWithParam<WayOut> {};

TEST_P(FullScreenProgramTest, TheDesktopsModeComesBackOnEveryWayOut) {
    const WayOut& way = GetParam();
    const zubo::testing::ModeSwitchingDisplay server;
    ASSERT_FALSE(server.Name().empty()) << server.Problem();
    const zubo::testing::ScratchFolder scratch("zubo-full-screen-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const fs::path sample = zubo::testing::CopySample(scratch);
    WriteGame(sample, way.ending);
    const DisplayVariable display(server.Name());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    ASSERT_EQ(zubo::testing::XrandrCurrentMode(server.Name()), "1024x768");
    const pid_t program = zubo::testing::LaunchSample(
        sample, scratch, {"DISPLAY=" + server.Name(), "XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const std::string logFile = (sample / "log" / "log.txt").string();
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "case: full screen True (800, 600)"))
        << zubo::testing::ReadTextFile(logFile);
    if (way.ending != Ending::kCrash) {
        EXPECT_EQ(zubo::testing::XrandrCurrentMode(server.Name()), "800x600");
        EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: frame 1"));
        if (way.ending != Ending::kSigterm) {
            zubo::testing::SendCloseRequest(zubo::testing::FindWindowByTitle("Zubo Sample"));
        } else {
            kill(program, SIGTERM);
        }
    }
    const int status = zubo::testing::WaitForProgram(program);
    const std::string log = zubo::testing::ReadTextFile(logFile);
    switch (way.ending) {
        case Ending::kCloseRequest:
        case Ending::kSigterm:
        case Ending::kConfiguredThenClosed:
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << log;
            break;
        case Ending::kCrash:
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGILL) << status << log;
            break;
    }
    EXPECT_EQ(zubo::testing::XrandrCurrentMode(server.Name()), "1024x768") << log;
}

INSTANTIATE_TEST_SUITE_P(Ways, FullScreenProgramTest,
                         ::testing::Values(WayOut{"closed", Ending::kCloseRequest}, WayOut{"sigterm", Ending::kSigterm},
                                           WayOut{"crash", Ending::kCrash},
                                           WayOut{"configured", Ending::kConfiguredThenClosed}),
                         [](const ::testing::TestParamInfo<WayOut>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == ' ')
                                     c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace full_screen_program_test
