#pragma once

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

#include "tests/engine/mirelui/frame_differences.h"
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

// Adds the element (one line of XML) to the end of the configuration's root element.
inline void AddConfigElement(const std::filesystem::path& config, const std::string& element) {
    std::ifstream in(config);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t end = text.rfind("</lmq3d>");
    ASSERT_NE(end, std::string::npos);
    text.insert(end, "\t" + element + "\n");
    std::ofstream(config) << text;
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

    // Starts the program and waits for its window and the script's "probe: before".
    ::testing::AssertionResult Start() {
        if (!elsewhere.Holds()) {
            return ::testing::AssertionFailure() << "no client slot";
        }
        program = LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()}, ZUBO_PROBE_PROGRAM);
        if (program <= 0) {
            return ::testing::AssertionFailure() << "not started";
        }
        window = FindWindowByTitle("Zubo Sample");
        if (window == 0) {
            return ::testing::AssertionFailure() << "no window";
        }
        if (!WaitForLine(log, "probe: before")) {
            return ::testing::AssertionFailure() << ReadTextFile(log);
        }
        return ::testing::AssertionSuccess();
    }

    // The window against numpy's composition of the items ("image,FILE,X,Y,..." and the like,
    // tests/fixtures/mirel2d/compose_ui_scene.py) over the frame grabbed before, within 1.
    void ExpectComposedWindow(int width, int height, const std::string& before,
                              const std::vector<std::string>& items) const {
        const std::string composed = (scratch.Path() / "numpy.rgb").string();
        std::vector<std::string> command = {ZUBO_NUMPY_PYTHON,     ZUBO_UI_SCENE_COMPOSER, composed,
                                            std::to_string(width), std::to_string(height), "@" + before};
        command.insert(command.end(), items.begin(), items.end());
        int status = -1;
        const std::string output = ProgramOutput(command, &status);
        ASSERT_EQ(status, 0) << output;
        EXPECT_EQ(mirelui::Differences(GrabWindow(window, (scratch.Path() / "shown.rgb").string()), ReadBytes(composed),
                                       1, width),
                  "");
    }

    // Closes the window: the program ends with code 0 and no error line.
    void ExpectCleanClose() const {
        SendCloseRequest(window);
        const int exit = WaitForProgram(program);
        EXPECT_TRUE(WIFEXITED(exit)) << exit;
        EXPECT_EQ(WEXITSTATUS(exit), 0);
        EXPECT_EQ(ReadTextFile(log).find("[ERROR]"), std::string::npos) << ReadTextFile(log);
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
