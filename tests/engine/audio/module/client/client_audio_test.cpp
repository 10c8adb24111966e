// The running client on a copy of the sample game whose script plays a sound and a 3D event of a
// fixture project through the audio script module and whose scene holds a speaker: SDL's disk
// driver records what it plays, numpy measures it (client/analyse_client_output.py) against the
// gains the positions give, and the script's mute holds across a focus change made with xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "platform/win32/win32_shell.h"
#include "tests/support/command_output.h"
#include "tests/support/running_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace zubo::testing {
namespace {

constexpr double kToneAmplitude = 0.5;

// The sample with the sound fixtures under res/sound, a scene content file with a speaker of the
// looping 3D event "song" at (-6, 0, 8), and the check's script started by init.start.
void PrepareSample(const std::filesystem::path& folder) {
    CopySampleGame(ZUBO_SAMPLES, folder, "    import audio_check\n    audio_check.start(scene)\n");
    std::filesystem::create_directories(folder / "res" / "sound");
    for (const char* name : {"sample.fev", "sample_sfx.fsb", "sample_stream.fsb", "tone440.wav", "tone1000.wav",
                             "loop480.wav", "music.ogg"})
        std::filesystem::copy_file(std::filesystem::path(ZUBO_SOUND_FIXTURES) / name, folder / "res" / "sound" / name);
    WriteText(folder / "res" / "scene" / "audio_content.scn",
              "<Root><Scene><Audio>"
              "<FMODProjects><Project FilePath=\"sound/sample.fev\"/></FMODProjects>"
              "<Speakers><Speaker Path=\"sample/world/birds/song\" "
              "WorldMatrix=\"1,0,0,0,0,1,0,0,0,0,1,0,-6,0,8,1\"/></Speakers>"
              "</Audio></Scene></Root>");
    std::filesystem::copy_file(std::string(ZUBO_CLIENT_CHECK) + "/audio_check.py",
                               folder / "script" / "audio_check.py");
}

// Left and right amplitude of a source of amplitude 0.5 at the position, for the listener at the
// origin looking along +z: the inverse roll-off and the pan of the sound library's stand-in.
std::pair<double, double> Expected(double x, double z, double minimum, double maximum, double level) {
    const double distance = std::sqrt(x * x + z * z);
    const double gain = distance <= minimum ? 1.0 : minimum / (minimum + (std::min(distance, maximum) - minimum));
    const double pan = x / distance;
    return {kToneAmplitude * level * gain * std::min(1.0, 1.0 - pan),
            kToneAmplitude * level * gain * std::min(1.0, 1.0 + pan)};
}

TEST(ClientAudioTest, TheSampleGamePlaysItsSoundEventAndSpeakerAndStaysMutedAcrossAFocusChange) {
    ZUBO_REQUIRE_DISPLAY();
    const ScratchFolder scratch("zubo-client-audio");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = scratch.Path() / "sample";
    PrepareSample(folder);
    const std::string output = (scratch.Path() / "played.raw").string();
    StartedProgram program(LaunchInGame(ZUBO_PROGRAM, folder, scratch.Path(),
                                        {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + output},
                                        ZUBO_LSAN_SUPPRESSIONS));
    ASSERT_GT(program.pid, 0);
    const unsigned long window = FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::filesystem::path log = folder / "log" / "log.txt";
    EXPECT_TRUE(WaitForText(log, "audio check: muted True")) << ReadText(log);
    // Another window takes the focus and gives it back: the client hears both.
    StartedProgram other(winapi::LaunchProcess({"sh", "-c", "exec xev >/dev/null"}));
    const unsigned long taker = FindWindowByTitle("Event Tester");
    ASSERT_NE(taker, 0u);
    ProgramOutput({"xdotool", "windowfocus", "--sync", std::to_string(taker)});
    EXPECT_TRUE(WaitForText(log, "sample: focus lost")) << ReadText(log);
    ProgramOutput({"xdotool", "windowfocus", "--sync", std::to_string(window)});
    EXPECT_TRUE(WaitFor([&] { return ReadText(log).rfind("sample: focus\n") > ReadText(log).find("focus lost"); },
                        [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    SendCloseRequest(window);
    EXPECT_EQ(program.Wait(), 0);
    const std::string text = ReadText(log);
    for (const char* line : {"audio check: content True", "audio check: sound True", "audio check: event True",
                             "Init audio system, FMOD version 00044457.", "-----Load sound\\sample.fev succeed!"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("[ERROR]"), std::string::npos) << text;

    std::istringstream reading(
        CommandOutput(std::string(ZUBO_PYTHON3) + " " + ZUBO_CLIENT_CHECK + "/analyse_client_output.py " + output));
    double measured[11] = {};
    for (double& value : measured)
        reading >> value;
    ASSERT_FALSE(reading.fail()) << reading.str();
    // The script's 2D sound, its 3D event at (3, 0, 4) (distances 1 to 100; its "pitch" parameter at 5
    // plays the 1000 Hz tone at 1250 Hz), and the speaker's song at (-6, 0, 8) (distances 2 to 40, in the
    // "ambience" category at 0.8).
    const auto [eventLeft, eventRight] = Expected(3.0, 4.0, 1.0, 100.0, 1.0);
    const auto [songLeft, songRight] = Expected(-6.0, 8.0, 2.0, 40.0, 0.8);
    // The speaker starts at the frame after the scene's load, so it is measured on its own later on.
    const double expected[8] = {kToneAmplitude, kToneAmplitude, eventLeft, eventRight, -1.0, -1.0, songLeft, songRight};
    for (int i = 0; i < 8; ++i)
        if (expected[i] >= 0.0) {
            EXPECT_NEAR(measured[i], expected[i], 0.03 * kToneAmplitude) << "value " << i;
        }
    // Silence from the mute on to the end, focus changes and all, and it lasted.
    EXPECT_LT(measured[9], 1e-6);
    EXPECT_GT(measured[10], 0.5);
    EXPECT_GT(measured[8], 2.0);
}

}  // namespace
}  // namespace zubo::testing
