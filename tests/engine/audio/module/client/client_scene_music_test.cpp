// The running client on a copy of the sample game whose scene's content folder holds music areas and
// whose script loads an effect with both sound kinds: both load without an error line, and the game
// module hears of the areas the listener walks through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/running_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace zubo::testing {
namespace {

// Writes a music description, an effect and a scene into a copy of the sample game, starts the
// client on it and judges the run by its log alone. The script started by the sample logs each
// result, so the test waits for the script's last line, asks the window to close and reads the log
// once the process has ended. The two areas lie apart, market at x 0 to 10 and plaza at x 20 to
// 30, so one position cannot be inside both.
constexpr char kMusic[] =
    R"(<Scene><SceneMusic defaultMusic="music:sample/world/birds/song" defaultAmb="" levels="2">)"
    R"(<Area level="0" name="market" musicPath="music:sample/world/beep" ambPath="" min="0,0,0" max="10,0,10">)"
    R"(<polygon><p position="0,0,0"/><p position="10,0,0"/><p position="10,0,10"/><p position="0,0,10"/></polygon>)"
    R"(</Area><Area level="1" name="plaza" musicPath="music:sample/world/birds/song" ambPath="" min="20,0,0" )"
    R"(max="30,0,10"><polygon><p position="20,0,0"/><p position="30,0,0"/><p position="30,0,10"/>)"
    R"(<p position="20,0,10"/></polygon></Area></SceneMusic></Scene>)";

// One sound names a wave file directly, the other an event inside a project. The second therefore
// needs sample.fev and its banks under res/sound, not just the file it names.
constexpr char kEffect[] = R"(<Effect Name="sounds" FxLifeSpan="100">)"
                           R"(<FxSound Name="tone" FileName="sound/tone440.wav" FxLifeSpan="100" Volume="0.3"/>)"
                           R"(<FxSoundFmod Name="beep" FileName="sound/sample.fev" EventName="sample/world/beep" )"
                           R"(FxLifeSpan="100"/></Effect>)";

// FilePathIndex 0 picks the single File entry above it, and that path must match the place under
// res where the test writes kEffect.
constexpr char kEffectScene[] =
    "<Root><Scene><Audio><FMODProjects><Project FilePath=\"sound/sample.fev\"/></FMODProjects></Audio>"
    "<Entities><AllFiles><File Path=\"fx/sounds.sfx\"/></AllFiles>"
    "<Fxes><Fx FilePathIndex=\"0\" Flag=\"32\" Name=\"sounds\" Position=\"3,0,4\"/></Fxes></Entities>"
    "</Scene></Root>";

TEST(ClientSceneMusicTest, TheSceneMusicAndTheSoundEffectsLoadAndTheAreasReachTheGameModule) {
    ZUBO_REQUIRE_DISPLAY();
    const ScratchFolder scratch("zubo-client-music");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = scratch.Path() / "sample";
    CopySampleGame(ZUBO_SAMPLES, folder, "    import music_check\n    music_check.start(scene)\n");
    std::filesystem::create_directories(folder / "res" / "sound");
    for (const char* name : {"sample.fev", "sample_sfx.fsb", "sample_stream.fsb", "tone440.wav"})
        std::filesystem::copy_file(std::filesystem::path(ZUBO_SOUND_FIXTURES) / name, folder / "res" / "sound" / name);
    // The scene's content folder is the last big scene file's: the terrain's streamed scene, meadow.scn.
    std::filesystem::create_directories(folder / "res" / "scene" / "meadow_content");
    std::filesystem::create_directories(folder / "res" / "fx");
    WriteText(folder / "res" / "scene" / "meadow_content" / "scnmusic.scn", kMusic);
    WriteText(folder / "res" / "fx" / "sounds.sfx", kEffect);
    WriteText(folder / "res" / "scene" / "music_fx.scn", kEffectScene);
    // The copied name has to match the "import music_check" line that CopySampleGame was given.
    std::filesystem::copy_file(std::string(ZUBO_CLIENT_CHECK) + "/music_check.py",
                               folder / "script" / "music_check.py");

    StartedProgram program(
        LaunchInGame(ZUBO_PROGRAM, folder, scratch.Path(), {"SDL_AUDIODRIVER=dummy"}, ZUBO_LSAN_SUPPRESSIONS));
    ASSERT_GT(program.pid, 0);
    const unsigned long window = FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::filesystem::path log = folder / "log" / "log.txt";
    // A timeout here does not end the test: the client still gets its close request, and the later
    // checks show which lines are missing.
    EXPECT_TRUE(WaitForText(log, "music check: done")) << ReadText(log);
    SendCloseRequest(window);
    // Waiting for the exit before the log is read brings the lines written during shutdown under
    // the two checks for absent text as well.
    EXPECT_EQ(program.Wait(), 0);
    const std::string text = ReadText(log);
    for (const char* line : {"music check: effects True", "music check: area '' -> 'market'",
                             "music check: area 'market' -> 'plaza'", "-----Load sound\\sample.fev succeed!"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("[ERROR]"), std::string::npos) << text;
    EXPECT_EQ(text.find("Unable to create sfx"), std::string::npos) << text;
}

}  // namespace
}  // namespace zubo::testing
