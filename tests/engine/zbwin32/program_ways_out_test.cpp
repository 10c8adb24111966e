// Every way the program ends, each on a game folder the test makes: the engine goes down in its one
// order, the process ends with its exit code and no signal, the log ends with the way's own lines and
// the exit code, and the sanitizers (when the build has them) report nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) { return zubo::testing::ReadTextFile(path.string()); }

// How the test ends the run once the game's first frame is logged, or that it ends by itself; the
// window destroyed while loading goes once the scripts' start is called, the scene still loading.
// A refused start's message box, when it shows, is answered as its close box answers it.
enum class Ending {
    kByItself,
    kCloseRequest,
    kWindowDestroyed,
    kWindowDestroyedWhileLoading,
    kClientKilled,
    kSigterm,
    kMessageBoxAnswered
};

struct WayOut {
    const char* name;
    std::function<void(const fs::path& game)> make;
    Ending ending;
    // On a display without GLX: the OpenGL device cannot start.
    bool withoutGlx;
    int exitCode;
    // In this order in the log; the exit code's line comes last.
    std::vector<std::string> lines;
    // Held by another client of this user while the run starts: the game allows one.
    bool anotherClientRuns = false;
    // On standard error besides the failed start's line, in this order.
    std::vector<std::string> errors = {};
};

// 错误 / 您打开客户端的数量已超过1个，请关闭其他客户端后再试: a message box that cannot be shown leaves its
// caption and text on standard error.
constexpr const char* kClientLimitBox =
    "\xE9\x94\x99\xE8\xAF\xAF: \xE6\x82\xA8\xE6\x89\x93\xE5\xBC\x80\xE5\xAE\xA2\xE6\x88\xB7\xE7\xAB\xAF\xE7\x9A\x84"
    "\xE6\x95\xB0\xE9\x87\x8F\xE5\xB7\xB2\xE8\xB6\x85\xE8\xBF\x87"
    "1"
    "\xE4\xB8\xAA\xEF\xBC\x8C\xE8\xAF\xB7\xE5\x85\xB3\xE9\x97\xAD\xE5\x85\xB6\xE4\xBB\x96\xE5\xAE\xA2\xE6\x88\xB7"
    "\xE7\xAB\xAF\xE5\x90\x8E\xE5\x86\x8D\xE8\xAF\x95\n";

// Whether the program has ended, leaving it to be waited for.
bool Ended(pid_t program) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(program), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == program;
}

// Named by its way in test output.
void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
}

void CopySample(const fs::path& game) { fs::copy(ZUBO_SAMPLES, game, fs::copy_options::recursive); }

void Nothing(const fs::path& game) { fs::create_directories(game); }

void SampleWithoutResources(const fs::path& game) {
    CopySample(game);
    fs::remove_all(game / "res");
    fs::create_directories(game / "res");
}

// The depth pre-pass the renderer's scene step loads at start.
void SampleWithoutTheDepthPrePass(const fs::path& game) {
    CopySample(game);
    for (const char* file : {"predepth.zfx", "position.vs", "position_gl.vs"}) {
        fs::remove(game / "res" / "shader" / file);
    }
}

void SampleWithoutInit(const fs::path& game) {
    CopySample(game);
    fs::remove(game / "script" / "init.py");
}

void InitThatRaises(const fs::path& game) {
    CopySample(game);
    WriteFile(game / "script" / "init.py", "raise RuntimeError('case: init fails')\n");
}

// The sample's configuration and resources with a game that asks to end at its tenth frame.
void GameThatExits(const fs::path& game) {
    CopySample(game);
    WriteFile(game / "script" / "init.py",
              "import game3d\n"
              "import render\n"
              "frames = [0]\n"
              "def logic():\n"
              "    frames[0] += 1\n"
              "    if frames[0] == 10:\n"
              "        print 'case: exit asked'\n"
              "        game3d.exit()\n"
              "def init(name):\n"
              "    render.logic = logic\n"
              "def start():\n"
              "    pass\n");
}

// Each run's window carries a title of its own, so that no run reaches another's.
std::string TitleOf(const WayOut& way) { return std::string("Zubo way out: ") + way.name; }

void RetitleWindow(const fs::path& game, const std::string& title) {
    const fs::path config = game / "zubo.xml";
    if (fs::exists(config)) {
        WriteFile(config, std::regex_replace(ReadFile(config), std::regex("Title='[^']*'"), "Title='" + title + "'"));
    }
}

const std::vector<WayOut>& WaysOut() {
    static const std::vector<WayOut> ways = {
        {"closed",
         &CopySample,
         Ending::kCloseRequest,
         false,
         0,
         {"sample: frame 1", "Call script game.on_exit().", "sample: exit after", "Prerelease render.dll"}},
        {"window destroyed",
         &CopySample,
         Ending::kWindowDestroyed,
         false,
         0,
         {"sample: frame 1", "Call script game.on_exit().", "Prerelease render.dll"}},
        {"window destroyed while loading",
         &CopySample,
         Ending::kWindowDestroyedWhileLoading,
         false,
         0,
         {"Call script game.on_exit().", "Prerelease render.dll"}},
        {"script exit",
         &GameThatExits,
         Ending::kByItself,
         false,
         0,
         {"case: exit asked", "Call script game.on_exit().", "Prerelease render.dll"}},
        // The window manager's last resort: the server closes the client's connection, and with the display
        // gone the process ends at once, before any shut-down.
        {"client killed", &CopySample, Ending::kClientKilled, false, 1, {"sample: frame 1"}},
        {"sigterm",
         &CopySample,
         Ending::kSigterm,
         false,
         0,
         {"sample: frame 1", "sigterm", "Call script game.on_exit().", "Prerelease render.dll"}},
        {"empty resource folder",
         &SampleWithoutResources,
         Ending::kCloseRequest,
         false,
         0,
         {"sample: frame 1", "Call script game.on_exit().", "Prerelease render.dll"}},
        {"missing shader",
         &SampleWithoutTheDepthPrePass,
         Ending::kCloseRequest,
         false,
         0,
         {"predepth", "sample: frame 1", "Call script game.on_exit().", "Prerelease render.dll"}},
        {"empty folder",
         &Nothing,
         Ending::kByItself,
         false,
         1,
         {"No zubo.xml in", "ImportError: No module named init", "Failed to init Python module!",
          "Failed to init engine!", "Prerelease render.dll"}},
        {"no init module",
         &SampleWithoutInit,
         Ending::kByItself,
         false,
         1,
         {"ImportError: No module named init", "Failed to init engine!", "Prerelease render.dll"}},
        {"init raises",
         &InitThatRaises,
         Ending::kByItself,
         false,
         1,
         {"RuntimeError: case: init fails", "Failed to init Python module!", "Failed to init engine!",
          "Prerelease render.dll"}},
        {"device fails",
         &CopySample,
         Ending::kByItself,
         true,
         1,
         {"Failed to create ZuboDevice", "Failed to init Render module!", "Failed to init engine!",
          "Prerelease render.dll"}},
        {"client limit reached",
         &CopySample,
         Ending::kMessageBoxAnswered,
         false,
         1,
         {"client/WindowLimitcount allows 1 running client of this game, and as many run already",
          "Failed to init engine!", "Prerelease utils.dll"},
         true,
         {"did not start: client/WindowLimitcount allows 1 running client of this game, and as many run already\n"}},
    };
    return ways;
}

class ProgramWayOutTest : public ::testing::TestWithParam<WayOut> {};

TEST_P(ProgramWayOutTest, EndsWithItsLinesAndExitCodeAndNoSanitizerReport) {
    ZUBO_REQUIRE_DISPLAY();
    const WayOut& way = GetParam();
    const zubo::testing::ScratchFolder scratch("zubo-way-out");
    ASSERT_FALSE(scratch.Path().empty());
    const fs::path game = scratch.Path() / "game";
    way.make(game);
    RetitleWindow(game, TitleOf(way));
    // Every game here allows one client per user: its marks stay in this run's folder.
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    // A running client's mark in this run's folder of marks.
    std::optional<zubo::testing::ClientRunningElsewhere> other;
    if (way.anotherClientRuns) {
        other.emplace(scratch.Path().string());
        ASSERT_TRUE(other->Holds());
    }
    zubo::testing::ProgramRun run{scratch.Path(), game, {}};
    if (way.withoutGlx) {
        // A display of its own, whose number the server picks and reports (-displayfd): xvfb-run -a picks
        // one before the server starts, and parallel runs may pick the same and fail to start.
        run.wrapper = {"sh", "-c",
                       "f=\"$0/no-glx-display\"\n"
                       "Xvfb -displayfd 3 -extension GLX -nolisten tcp -screen 0 1280x1024x24 3>\"$f\" 2>/dev/null &\n"
                       "server=$!\n"
                       "while [ ! -s \"$f\" ]; do kill -0 $server 2>/dev/null || exit 99; sleep 0.05; done\n"
                       "DISPLAY=\":$(cat \"$f\")\" \"$@\"\n"
                       "code=$?\n"
                       "kill $server\n"
                       "wait $server 2>/dev/null\n"
                       "exit $code\n",
                       scratch.Path().string()};
    }
    const pid_t program = zubo::testing::StartProgram(run);
    ASSERT_GT(program, 0);
    const fs::path log = game / "log" / "log.txt";

    // Where the box can be shown (a dialog program or SDL's own on the display) it waits for its answer.
    bool boxShown = false;
    if (way.ending == Ending::kMessageBoxAnswered) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!boxShown && !Ended(program) && std::chrono::steady_clock::now() < deadline) {
            // 错误, the box's caption.
            const unsigned long box = zubo::testing::FindWindowInTree("\xE9\x94\x99\xE8\xAF\xAF");
            if (box != 0) {
                zubo::testing::SendCloseRequest(box);
                boxShown = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    } else if (way.ending != Ending::kByItself) {
        const unsigned long window = zubo::testing::FindWindowByTitle(TitleOf(way));
        EXPECT_NE(window, 0u);
        const char* cue =
            way.ending == Ending::kWindowDestroyedWhileLoading ? "Call script init.start()." : "sample: frame 1";
        EXPECT_TRUE(zubo::testing::WaitForLine(log.string(), cue)) << ReadFile(log);
        switch (way.ending) {
            case Ending::kCloseRequest:
                zubo::testing::SendCloseRequest(window);
                break;
            case Ending::kWindowDestroyed:
            case Ending::kWindowDestroyedWhileLoading:
                // Another client destroys the window; the server then answers the program's requests
                // about it with errors.
                zubo::testing::ProgramOutput({"xdotool", "windowclose", std::to_string(window)});
                break;
            case Ending::kClientKilled:
                zubo::testing::ProgramOutput({"xdotool", "windowkill", std::to_string(window)});
                break;
            case Ending::kSigterm:
                kill(program, SIGTERM);
                break;
            case Ending::kByItself:
            case Ending::kMessageBoxAnswered:
                break;
        }
    }
    const int status = zubo::testing::WaitForProgram(program);
    // A sanitizer that ends the program by a signal leaves its report in the files.
    std::string reports;
    for (const std::string& report : zubo::testing::SanitizerReports(run)) {
        reports += report + "\n";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n"
                                   << ReadFile(run.StandardError()) << "\nsanitizers:\n"
                                   << reports << "\nlog:\n"
                                   << ReadFile(log);
    EXPECT_EQ(WEXITSTATUS(status), way.exitCode);

    const std::string text = ReadFile(log);
    size_t at = 0;
    for (const std::string& line : way.lines) {
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << text;
    }
    const std::string errors = ReadFile(run.StandardError());
    EXPECT_EQ(zubo::testing::SanitizerReports(run), std::vector<std::string>{}) << errors;
    if (way.ending == Ending::kClientKilled) {
        EXPECT_NE(errors.find("the X display connection was lost"), std::string::npos) << errors;
        return;
    }
    const std::string last = "zubo ends with " + std::to_string(way.exitCode) + "\n";
    EXPECT_TRUE(text.size() >= last.size() && text.compare(text.size() - last.size(), last.size(), last) == 0)
        << "the exit code's line comes last:\n"
        << text;
    if (way.exitCode != 0) {
        // The folder the player started the game in, and where to read why.
        EXPECT_NE(errors.find("zubo: the game in " + fs::canonical(game).string() + " did not start"),
                  std::string::npos)
            << errors;
        if (way.ending == Ending::kMessageBoxAnswered && !boxShown) {
            EXPECT_NE(errors.find(kClientLimitBox), std::string::npos) << "neither a box nor its text:\n" << errors;
        }
        size_t after = 0;
        for (const std::string& expected : way.errors) {
            after = errors.find(expected, after);
            ASSERT_NE(after, std::string::npos) << "missing or out of order: " << expected << "\n" << errors;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, ProgramWayOutTest, ::testing::ValuesIn(WaysOut()),
                         [](const ::testing::TestParamInfo<WayOut>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == ' ') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

}  // namespace
