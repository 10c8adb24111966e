#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/win32_shell.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

// The real program started on a copy of the sample game, for the end-to-end tests.
namespace zubo::testing {

inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The numbers after the text on its line of the log.
inline std::vector<float> LoggedNumbers(const std::string& log, const std::string& text) {
    std::vector<float> numbers;
    const size_t at = log.find(text);
    if (at == std::string::npos)
        return numbers;
    std::istringstream line(log.substr(at + text.size(), log.find('\n', at) - at - text.size()));
    float value = 0.0f;
    while (line >> value)
        numbers.push_back(value);
    return numbers;
}

// Holds a slot of this user's shared marks of running clients, as a client started elsewhere does
// (another checkout's tests, a game left open), until it goes; under the given temporary folder in
// place of TMPDIR's when there is one.
class ClientRunningElsewhere {
public:
    explicit ClientRunningElsewhere(const std::string& temporaryFolder = {}) {
        const char* temporary = !temporaryFolder.empty() ? temporaryFolder.c_str() : std::getenv("TMPDIR");
        const std::string folder = std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
                                   "/zubo-clients-" + std::to_string(getuid());
        mkdir(folder.c_str(), 0700);
        for (int slot = 0; slot < 64 && held < 0; ++slot) {
            const std::string path = folder + "/client-" + std::to_string(slot) + ".lock";
            held = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (held >= 0 && flock(held, LOCK_EX | LOCK_NB) != 0) {
                close(held);
                held = -1;
            }
        }
    }
    ~ClientRunningElsewhere() {
        if (held >= 0) {
            close(held);
        }
    }
    bool Holds() const { return held >= 0; }

private:
    int held = -1;
};

// The sample's window.
constexpr int kSampleWindowWidth = 960;
constexpr int kSampleWindowHeight = 600;
// The sample scene's background colour (its "BackgroudColor"), red, green and blue.
constexpr float kSampleSceneBackground[3] = {16, 24, 64};

// The sample draws quad decals of a 16 x 16 green picture, res/scene/green.png (ImageMagick's convert
// makes it): the sample ships the simple technique they draw with, and no scene surfaces for pixel
// decals to land on. False when the picture or the setting could not be written.
inline bool UseGreenQuadDecals(const std::filesystem::path& folder) {
    const std::filesystem::path picture = folder / "res" / "scene" / "green.png";
    ProgramOutput({"convert", "-size", "16x16", "xc:#00FF00", picture.string()});
    std::string config = ReadTextFile((folder / "zubo.xml").string());
    const size_t end = config.rfind("</lmq3d>");
    if (!std::filesystem::exists(picture) || end == std::string::npos)
        return false;
    config.insert(end, "\t<world PixelDecal='False'/>\n");
    std::ofstream(folder / "zubo.xml") << config;
    return true;
}

// The file folder/NAME.rgb of the window's pixels as ImageMagick's import grabs them now: 8-bit RGB
// rows, top first, for numpy.
inline std::string GrabWindowPixelsFile(unsigned long window, const std::filesystem::path& folder,
                                        const std::string& name) {
    const std::string shot = (folder / (name + ".png")).string();
    const std::string rgb = (folder / (name + ".rgb")).string();
    ProgramOutput({"import", "-window", std::to_string(window), shot});
    ProgramOutput({"convert", shot, "-depth", "8", "rgb:" + rgb});
    return rgb;
}

// The window's pixels as ImageMagick's import grabs them: 8-bit RGB rows, top first.
inline std::string GrabWindowPixels(unsigned long window, const ScratchFolder& scratch) {
    return ReadTextFile(GrabWindowPixelsFile(window, scratch.Path(), "shot"));
}

// The RGB a grab of the sample's window has at the pixel; -1s outside the window.
inline std::vector<int> SamplePixelAt(const std::string& pixels, int x, int y) {
    if (x < 0 || y < 0 || x >= kSampleWindowWidth || y >= kSampleWindowHeight)
        return {-1, -1, -1};
    const auto* p =
        reinterpret_cast<const unsigned char*>(pixels.data()) + size_t{3} * (size_t{1} * y * kSampleWindowWidth + x);
    return {p[0], p[1], p[2]};
}

// Whether every channel of the two colours is within the tolerance.
inline bool NearColour(const std::vector<int>& a, const std::vector<int>& b, int tolerance) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    }
    return true;
}

// Whether the grabbed pixel is the decals' green.
inline bool IsGreenAt(const std::string& pixels, int x, int y) {
    const auto* pixel =
        reinterpret_cast<const unsigned char*>(pixels.data()) + size_t{3} * (size_t{1} * y * kSampleWindowWidth + x);
    return pixel[1] > 200 && pixel[0] < 40 && pixel[2] < 40;
}

// The window's inner size as xwininfo reports it: "WIDTHxHEIGHT".
inline std::string WindowInnerSize(unsigned long window) {
    std::istringstream info(ProgramOutput({"xwininfo", "-id", std::to_string(window)}));
    std::string line;
    std::string width;
    std::string height;
    while (std::getline(info, line)) {
        if (line.find("Width:") != std::string::npos) {
            width = line.substr(line.find(':') + 2);
        } else if (line.find("Height:") != std::string::npos) {
            height = line.substr(line.find(':') + 2);
        }
    }
    return width + "x" + height;
}

// A test that stops early takes its program with it: a window left behind would take the input of
// the tests after it, and the program's output would hold the test's run open.
struct ProgramGuard {
    ~ProgramGuard() {
        if (program > 0 && waitpid(program, nullptr, WNOHANG) == 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
    }
    pid_t program;
};

// The rest of every line of the text that holds the prefix, after it, in order.
inline std::vector<std::string> LinesAfter(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        found.push_back(text.substr(at + prefix.size(), text.find('\n', at) - at - prefix.size()));
    }
    return found;
}

inline bool WaitForLine(const std::string& file, const std::string& line) {
    return WaitFor([&] { return ReadTextFile(file).find(line) != std::string::npos; },
                   [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
}

inline size_t CountLines(const std::string& text, const std::string& line) {
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        ++count;
    }
    return count;
}

// Until the file holds more of the line than `before` (a view may come to rest before it is dragged
// too, as its scene is first laid out).
inline bool WaitForMoreLines(const std::string& file, const std::string& line, size_t before) {
    return WaitFor([&] { return CountLines(ReadTextFile(file), line) > before; },
                   [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
}

// A drag of a scene's cases module (its drags(): name, start, step and count, in window pixels).
struct SceneDrag {
    std::string name;
    int x, y, dx, dy, steps;
};

// The drags the module in the folder gives, as python (numpy's python3) reads them; none when it fails.
inline std::vector<SceneDrag> SceneDrags(const char* python, const std::filesystem::path& folder,
                                         const std::string& module) {
    int status = -1;
    const std::string text = ProgramOutput(
        {python, "-c",
         "import importlib, sys; sys.path.insert(0, sys.argv[1]); c = importlib.import_module(sys.argv[2])\n"
         "for name, (x, y), (dx, dy), steps in c.drags(): print(name, x, y, dx, dy, steps)",
         folder.string(), module},
        &status);
    std::vector<SceneDrag> drags;
    std::istringstream lines(text);
    SceneDrag drag;
    while (lines >> drag.name >> drag.x >> drag.y >> drag.dx >> drag.dy >> drag.steps) {
        drags.push_back(drag);
    }
    return status == 0 ? drags : std::vector<SceneDrag>{};
}

// A press at (x, y) of the window, `steps` moves of (dx, dy) window pixels, and the release.
inline void DragInWindow(unsigned long window, int x, int y, int dx, int dy, int steps) {
    PointerAt(window, "mousedown", x, y);
    for (int step = 1; step <= steps; ++step) {
        PointerAt(window, nullptr, x + dx * step, y + dy * step);
    }
    PointerAt(window, "mouseup", x + dx * steps, y + dy * steps);
}

// Writes res/<effectFile> and a scene file res/<sceneFile> of a dark background that places that effect,
// named as given, started and at the position ("x,y,z"), in a sample folder.
inline void WriteEffectScene(const std::filesystem::path& folder, const std::string& effectFile,
                             const std::string& effect, const std::string& sceneFile, const std::string& name,
                             const std::string& position) {
    std::filesystem::create_directories((folder / "res" / effectFile).parent_path());
    std::ofstream(folder / "res" / effectFile) << effect;
    std::ofstream(folder / "res" / sceneFile)
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n  <Scene>\n"
           "    <Global><BackgroudColor Color=\"255,16,24,64\"/></Global>\n    <Entities>\n"
           "      <AllFiles><File Path=\""
        << effectFile << "\"/></AllFiles>\n      <Fxes><Fx FilePathIndex=\"0\" Flag=\"32\" Name=\"" << name
        << "\" Position=\"" << position << "\"/></Fxes>\n    </Entities>\n  </Scene>\n</Root>\n";
}

// The window the renderer saved to the picture file `shot`, as raw 32-bit pixels (bytes blue, green, red,
// alpha) in the file `pixels`, rows top first: the renderer writes the picture on a worker, so this waits
// until ffmpeg reads all of it. A post-process quad samples with GL's bottom-left origin, as it does the
// pipeline's render targets, so a texture of top-first rows shows upside down: ffmpeg turns it back.
inline bool ReadSavedWindow(const std::filesystem::path& shot, const std::string& pixels, int width, int height) {
    return WaitFor(
        [&] {
            return std::filesystem::exists(shot) &&
                   RunShell("ffmpeg -nostdin -v error -y -i '" + shot.string() +
                            "' -vf vflip,format=bgr24,format=bgra -f rawvideo '" + pixels + "'")
                           .status == 0 &&
                   std::filesystem::file_size(pixels) == static_cast<uintmax_t>(width) * height * 4;
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
}

// A copy of the sample game's folder inside the scratch folder, without a log of earlier runs.
inline std::filesystem::path CopySample(const ScratchFolder& scratch) {
    const std::filesystem::path folder = scratch.Path() / "sample";
    std::filesystem::copy(ZUBO_SAMPLES, folder, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(folder / "log");
    return folder;
}

// Leaves the game's stage, hero, HUD and car ride (whose vehicle writes its speed over the picture) out of the
// sample in the folder, for runs that compare the window with a picture of their own: init.start then makes
// none of them.
inline bool LeaveOutTheGame(const std::filesystem::path& folder) {
    const std::filesystem::path init = folder / "script" / "init.py";
    std::string text = ReadTextFile(init.string());
    const std::string game = "    stage.start(scene)\n    hero.start(scene)\n";
    const size_t at = text.find(game);
    const size_t hud = text.find("    hud.show_from(");
    if (at == std::string::npos || hud == std::string::npos || hud < at)
        return false;
    text.erase(at, text.find('\n', hud) + 1 - at);
    std::ofstream(init) << text;
    const std::filesystem::path physics = folder / "script" / "physics.py";
    text = ReadTextFile(physics.string());
    const std::string ride = "    make_car(scene, collision)\n";
    const size_t car = text.find(ride);
    if (car == std::string::npos)
        return false;
    text.erase(car, ride.size());
    std::ofstream(physics) << text;
    return true;
}

// Leaves the sample's terrain ground out (init.start then loads none), for runs whose checks were reckoned
// for a scene without one: its chunks' collision moves what rests on them.
inline bool LeaveOutTheTerrain(const std::filesystem::path& folder) {
    const std::filesystem::path init = folder / "script" / "init.py";
    std::string text = ReadTextFile(init.string());
    const std::string terrain = "    terrain_land.start(scene)\n";
    const size_t at = text.find(terrain);
    if (at == std::string::npos)
        return false;
    text.erase(at, terrain.size());
    std::ofstream(init) << text;
    return true;
}

// The sample in the folder without its game (LeaveOutTheGame), with the pipeline file in place of its own
// and a check script whose start init.start calls once the scene is current; false when the sample is not
// as expected.
inline bool AddCheckScript(const std::filesystem::path& folder, const std::filesystem::path& pipeline,
                           const std::filesystem::path& script) {
    if (!LeaveOutTheGame(folder)) {
        return false;
    }
    std::filesystem::copy_file(pipeline, folder / "res" / "common" / "pipeline" / "pipeline.xml",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(script, folder / "script" / script.filename());
    const std::filesystem::path init = folder / "script" / "init.py";
    std::string text = ReadTextFile(init.string());
    const std::string current = "    world.set_active_scene(scene)\n";
    const size_t at = text.find(current);
    if (at == std::string::npos) {
        return false;
    }
    const std::string module = script.stem().string();
    text.insert(at + current.size(), "    import " + module + "\n    " + module + ".start()\n");
    std::ofstream(init) << text;
    return true;
}

// A copy of the sample without its game (LeaveOutTheGame) in which the given script files, from the
// folder `scripts`, replace or join its own; empty when the game could not be left out.
inline std::filesystem::path CopySampleWithScripts(const ScratchFolder& scratch, const std::filesystem::path& scripts,
                                                   std::initializer_list<const char*> files) {
    const std::filesystem::path folder = CopySample(scratch);
    if (!LeaveOutTheGame(folder)) {
        return {};
    }
    for (const char* file : files) {
        std::filesystem::copy_file(scripts / file, folder / "script" / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return folder;
}

// Starts the program in the sample's folder as the README's run command does. The sample allows one
// client per user: its running-client marks live under TMPDIR, so this run's marks stay in the
// scratch folder and a client running elsewhere does not count against it. environment: further
// NAME=value settings; program: the client, or a test copy of it.
inline pid_t LaunchSample(const std::filesystem::path& folder, const ScratchFolder& scratch,
                          const std::vector<std::string>& environment = {}, const std::string& program = ZUBO_PROGRAM) {
    // The user's configuration folder, where the live-streaming client makes its folder, is the run's.
    std::vector<std::string> command = {"env",
                                        "-C",
                                        folder.string(),
                                        "TMPDIR=" + scratch.Path().string(),
                                        "XDG_CONFIG_HOME=" + (scratch.Path() / "config").string(),
                                        std::string("LSAN_OPTIONS=suppressions=") + ZUBO_LSAN_SUPPRESSIONS};
    command.insert(command.end(), environment.begin(), environment.end());
    command.push_back(program);
    return winapi::LaunchProcess(command);
}

// A run of the program on any game folder that keeps what it reports: its standard error in a file, and the
// sanitizers' reports (when the build has them) in files of the scratch folder rather than mixed into it.
struct ProgramRun {
    std::filesystem::path scratch;
    std::filesystem::path game;
    // Ahead of the program: a wrapper such as xvfb-run with its arguments.
    std::vector<std::string> wrapper;

    std::filesystem::path StandardError() const { return scratch / "stderr.txt"; }
    std::filesystem::path SanitizerLog() const { return scratch / "sanitizer"; }
};

// The options the test command gives the sanitizer, with the run's own report files.
inline std::string SanitizerOptions(const char* variable, const ProgramRun& run) {
    const char* given = std::getenv(variable);
    const std::string options = given != nullptr && *given != '\0' ? std::string(given) + ":" : "";
    return std::string(variable) + "=" + options + "log_path=" + run.SanitizerLog().string();
}

// Starts the program in the run's game folder, its marks, configuration folder and local data folder (where the
// crash reporter keeps its dumps, and every start posts those it finds) the scratch folder's.
inline pid_t StartProgram(const ProgramRun& run) {
    std::vector<std::string> command = run.wrapper;
    const std::vector<std::string> program = {
        "env",
        "-C",
        run.game.string(),
        "TMPDIR=" + run.scratch.string(),
        "XDG_CONFIG_HOME=" + (run.scratch / "config").string(),
        "XDG_DATA_HOME=" + run.scratch.string(),
        std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") + ZUBO_LSAN_SUPPRESSIONS,
        SanitizerOptions("ASAN_OPTIONS", run),
        SanitizerOptions("UBSAN_OPTIONS", run),
        "sh",
        "-c",
        "exec \"$0\" 2>\"$1\"",
        ZUBO_PROGRAM,
        run.StandardError().string()};
    command.insert(command.end(), program.begin(), program.end());
    return winapi::LaunchProcess(command);
}

// The sanitizers' reports the run left, one text a report; empty when there were none.
inline std::vector<std::string> SanitizerReports(const ProgramRun& run) {
    std::vector<std::string> reports;
    const std::string prefix = run.SanitizerLog().filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(run.scratch)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            reports.push_back(ReadTextFile(entry.path().string()));
        }
    }
    return reports;
}

// The lines in this order in the text, each at or after the one before it.
inline void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << text;
    }
}

// The program's wait status once it ends, or -1 after it was killed for running as long as WaitFor.
inline int WaitForProgram(pid_t program) {
    int status = -1;
    const bool ended = WaitFor([&] { return waitpid(program, &status, WNOHANG) == program; },
                               [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    if (!ended) {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
        return -1;
    }
    return status;
}

// Runs the sample in the folder until its log shows the line, closes its window and gives the log;
// the run ends cleanly and logs no script error.
inline std::string RunSampleToLine(const std::filesystem::path& folder, const ScratchFolder& scratch,
                                   const std::string& line) {
    const ClientRunningElsewhere elsewhere;
    EXPECT_TRUE(elsewhere.Holds());
    const pid_t program = LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    EXPECT_GT(program, 0);
    if (program <= 0)
        return {};
    const unsigned long window = FindWindowByTitle("Zubo Sample");
    EXPECT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    EXPECT_TRUE(WaitForLine(logFile, line)) << ReadTextFile(logFile);
    SendCloseRequest(window);
    const int status = WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    return log;
}

}  // namespace zubo::testing
