// The sound tracks of videos played by the wall clock through the real audio module and the sound
// library's stand-in, which mixes into a file by SDL's disk driver. The tracks are chirps, so each
// moment of the output tells its track time: analyse_track.py (numpy) finds it at the peak of the
// output's cross-correlation with ffmpeg's decode of the clip from there (-ss), after seeks, pauses,
// loops and the end.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/module/audio.h"
#include "engine/game/engine_interfaces.h"
#include "engine/video/module/video.h"
#include "tests/engine/video/module/video_doubles.h"
#include "tests/platform/fmod/sound_test_support.h"
#include "tests/support/command_output.h"
#include "tests/support/idle_utils.h"
#include "tests/support/null_game.h"

namespace zubo::testing {
namespace {

using video::IVideoPlayer;
using video::Video;

// How far the output may stray from the picture's time where it starts: one frame of a 25 fps video.
constexpr double kTolerance = 0.040;
// Where it ends: between the checks made once a second the track lags the picture by what the device's
// clock loses meanwhile (SDL's disk driver keeps time by sleeping, and on a loaded machine or under
// ThreadSanitizer loses up to a tenth), and an end is heard from the mixer's next block on.
constexpr double kEndTolerance = 0.200;

uint32_t WallTicks() {
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// A stretch of the output between silences and jumps of the track time: where it starts and how long it
// lasts in the output, the track's times at its start and at its end.
struct Piece {
    double start = 0.0;
    double length = 0.0;
    double track = 0.0;
    double trackEnd = 0.0;
};

struct Reading {
    std::vector<Piece> pieces;
    double silence = 0.0;
    double loudestAfter = 0.0;
};

std::string Describe(const Reading& reading) {
    std::ostringstream out;
    for (const Piece& piece : reading.pieces)
        out << "[at " << piece.start << " for " << piece.length << ": track " << piece.track << " to " << piece.trackEnd
            << "] ";
    out << "then " << reading.silence << " s up to " << reading.loudestAfter;
    return out.str();
}

class VideoSoundTest : public ::testing::Test {
protected:
    VideoSoundTest() {
        SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(&renderer));
        SetEngineInterface(EngineInterface::kGame, &game);
        SetEngineInterface(EngineInterface::kUtils, &utils);
        Video::Instance().SetClock(&WallTicks);
        Video::Instance().Init();
    }
    ~VideoSoundTest() override {
        Video::Instance().Shutdown();
        Video::Instance().SetClock(nullptr);
        audio.ReleaseAll();
        ClearEngineInterfaces();
    }

    // The clip with its track, the audio module mixing into the disk driver's file.
    IVideoPlayer* Open(const char* clip) {
        EXPECT_TRUE(audio.Init(32));
        SetEngineInterface(EngineInterface::kAudio, static_cast<audio::IAudio*>(&audio));
        return Video::Instance().CreateVideoPlayer(VideoFixture(clip).c_str(), true);
    }
    // Runs the game's updates for the time.
    void Run(int milliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            Video::Instance().Update();
            audio.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Ends the mix and reads its file; the chirp runs from low to high hertz over the seconds.
    Reading Finish(const char* clip, int low, int high, int seconds) {
        Video::Instance().Shutdown();
        // Closes the device, and with it the file; a later Init opens them again.
        audio.Purge();
        std::ostringstream command;
        command << ZUBO_PYTHON3 << ' ' << ZUBO_ANALYSE_TRACK << ' ' << disk.Path() << " '" << VideoFixture(clip) << "' "
                << low << ' ' << high << ' ' << seconds;
        std::istringstream lines(CommandOutput(command.str()));
        Reading reading;
        std::string line;
        while (std::getline(lines, line)) {
            Piece piece;
            if (std::sscanf(line.c_str(), "silence %lf %lf", &reading.silence, &reading.loudestAfter) == 2)
                break;
            if (std::sscanf(line.c_str(), "%lf %lf %lf %lf", &piece.start, &piece.length, &piece.track,
                            &piece.trackEnd) == 4)
                reading.pieces.push_back(piece);
        }
        return reading;
    }

    EngineWideLog log;
    TextureRenderer renderer;
    NullGame game;
    IdleUtils utils;
    DiskOutput disk{std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".raw"};
    audio::Audio audio;
};

// chirp_*.avi: 16 s, the track a chirp from 200 to 3000 Hz, an MP3 or 16-bit PCM.
TEST_F(VideoSoundTest, AfterASeekOrAPauseTheTrackPlaysFromThePicturesTime) {
    for (const char* clip : {"chirp_mp3.avi", "chirp_pcm.avi"}) {
        SCOPED_TRACE(clip);
        IVideoPlayer* player = Open(clip);
        ASSERT_NE(player, nullptr);
        player->SetLoop(false);
        // The picture's times where each stretch of sound ends.
        std::vector<double> paused;
        const auto pause = [&] {
            player->SetPlay(false);
            paused.push_back(player->GetCurTime());
        };
        player->SetPlay(true);
        Run(1000);
        pause();
        Run(300);
        player->LocateCurTime(12.5f);
        Run(1000);
        pause();
        Run(300);
        player->SetPlay(true);
        Run(600);
        pause();
        Run(300);
        const Reading reading = Finish(clip, 200, 3000, 16);
        ASSERT_EQ(reading.pieces.size(), 3u) << Describe(reading);
        const double starts[] = {0.0, 12.5, paused[1]};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(reading.pieces[i].track, starts[i], kTolerance) << i << ": " << Describe(reading);
            EXPECT_NEAR(reading.pieces[i].trackEnd, paused[i], kEndTolerance) << i << ": " << Describe(reading);
        }
    }
}

// loop4_pcm.avi: 4 s, its track a chirp from 200 to 3000 Hz as long as its pictures.
TEST_F(VideoSoundTest, ALoopingVideoPlaysItsTrackOnceAWrap) {
    IVideoPlayer* player = Open("loop4_pcm.avi");
    ASSERT_NE(player, nullptr);
    player->SetPlay(true);
    Run(11800);
    const Reading reading = Finish("loop4_pcm.avi", 200, 3000, 4);
    ASSERT_EQ(reading.pieces.size(), 3u) << Describe(reading);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(reading.pieces[i].track, 0.0, kTolerance) << i << ": " << Describe(reading);
    // The first two copies run to the track's end; the pause cuts the third.
    EXPECT_NEAR(reading.pieces[0].trackEnd, 4.0, kEndTolerance) << Describe(reading);
    EXPECT_NEAR(reading.pieces[1].trackEnd, 4.0, kEndTolerance) << Describe(reading);
}

TEST_F(VideoSoundTest, ANonLoopingEndSilencesTheTrack) {
    IVideoPlayer* player = Open("loop4_pcm.avi");
    ASSERT_NE(player, nullptr);
    player->SetLoop(false);
    player->SetPlay(true);
    Run(5500);
    EXPECT_FALSE(player->IsPlaying());
    const Reading reading = Finish("loop4_pcm.avi", 200, 3000, 4);
    ASSERT_EQ(reading.pieces.size(), 1u) << Describe(reading);
    EXPECT_NEAR(reading.pieces[0].track, 0.0, kTolerance) << Describe(reading);
    EXPECT_NEAR(reading.pieces[0].trackEnd, 4.0, kEndTolerance) << Describe(reading);
    EXPECT_GT(reading.silence, 1.0) << Describe(reading);
    EXPECT_LT(reading.loudestAfter, 1e-6) << Describe(reading);
}

}  // namespace
}  // namespace zubo::testing
