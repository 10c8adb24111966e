#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::testing {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The window's picture as ImageMagick's import grabs it, RGB top row first, kept in the file.
inline std::vector<uint8_t> GrabWindow(unsigned long window, const std::string& path) {
    int status = -1;
    ProgramOutput({"/usr/bin/import", "-window", std::to_string(window), "-depth", "8", "rgb:" + path}, &status);
    EXPECT_EQ(status, 0);
    return ReadBytes(path);
}

inline void PressKey(unsigned long window, const std::string& key) {
    ProgramOutput({"xdotool", "key", "--window", std::to_string(window), key});
}

// The line's count in the log once it has appeared that many times (30 seconds at most).
inline bool WaitForLines(const std::string& log, const std::string& line, size_t count) {
    return WaitFor(
        [&] {
            const std::string text = ReadTextFile(log);
            size_t seen = 0;
            for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
                ++seen;
            }
            return seen >= count;
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
}

// The test copy of the client on a copy of the sample whose scripts are the probe's
// (tests/fixtures/mirelui/probe_script), with the UI pixel suites' pictures in res/FOLDER and, when
// given, another scene for the probe to show.
class ProbeClient {
public:
    ProbeClient(const ScratchFolder& scratch, const std::string& pictureFolder,
                const std::vector<std::string>& pictures, const std::string& scene = "")
        : scratch(scratch), folder(CopySample(scratch)) {
        const auto overwrite = std::filesystem::copy_options::overwrite_existing;
        for (const char* script : {"init.py", "game.py"}) {
            std::filesystem::copy_file(std::string(ZUBO_MIRELUI_FIXTURES "probe_script/") + script,
                                       folder / "script" / script, overwrite);
        }
        if (!scene.empty()) {
            std::ofstream(folder / "script" / "probe_scene.py") << "SCENE = '" << scene << "'\n";
        }
        std::filesystem::create_directories(folder / "res" / pictureFolder);
        for (const std::string& picture : pictures) {
            std::filesystem::copy_file(ZUBO_UI_SCENE_PICTURES + picture, folder / "res" / pictureFolder / picture,
                                       overwrite);
        }
        log = (folder / "log" / "log.txt").string();
    }
    // A test that stops before the program's end takes the program with it: a window left behind
    // would take the keys of the tests after it.
    ~ProbeClient() {
        if (program > 0 && waitpid(program, nullptr, WNOHANG) == 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
    }
    ProbeClient(const ProbeClient&) = delete;
    ProbeClient& operator=(const ProbeClient&) = delete;

    // Starts the program and waits for its window and the script's "probe: before".
    ::testing::AssertionResult Start() {
        if (!elsewhere.Holds()) {
            return ::testing::AssertionFailure() << "no client slot";
        }
        program = LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()}, ZUBO_PROBE_PROGRAM);
        if (program <= 0) {
            return ::testing::AssertionFailure() << "not started";
        }
        // A program another test left behind may show a window of the same title.
        window = FindWindowOfProcess(program, "Zubo Sample");
        if (window == 0) {
            return ::testing::AssertionFailure() << "no window";
        }
        if (!WaitForLine(log, "probe: before")) {
            return ::testing::AssertionFailure() << ReadTextFile(log);
        }
        return ::testing::AssertionSuccess();
    }

    const ScratchFolder& scratch;
    const std::filesystem::path folder;
    std::string log;
    pid_t program = -1;
    unsigned long window = 0;

private:
    const ClientRunningElsewhere elsewhere;
};

}  // namespace zubo::testing
