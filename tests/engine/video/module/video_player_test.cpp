// The video players over the AVIFile stand-in and Xvid, with a renderer double whose textures
// record their pictures, the recording audio service and a clock the tests move: the files' facts
// against ffprobe, the clock's cases, the sound track's description, and every picture against
// ffmpeg's own decode (compare_frames.py, numpy).
#include "engine/video/module/video_player.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/video/module/video.h"
#include "engine/video/module/video_module.h"
#include "engine/zbimage/pixel_format.h"
#include "tests/engine/video/module/video_doubles.h"
#include "tests/support/command_output.h"
#include "tests/support/command_run.h"

namespace zubo::testing {
namespace {

using video::IVideoPlayer;
using video::Video;
using video::VideoInfo;

// ffprobe's output options strip the section wrapper and the key, so only the bare value comes
// back, such as 640 for width or 25/1 for r_frame_rate.
std::string Probe(const std::string& file, const char* entry) {
    std::string value = CommandOutput("ffprobe -v error -select_streams v -show_entries stream=" + std::string(entry) +
                                      " -of default=nw=1:nk=1 '" + file + "'");
    // The printed value ends in a newline, which would spoil the exact string comparisons of the
    // callers.
    while (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

// The lowest PSNR of the pictures against ffmpeg's decode of the same frames.
class FrameComparison {
public:
    // Starts the comparing script with pipes on both its input and its output. The last argument
    // names the frames to compare, either "all" or a comma-separated list, and the pictures given
    // to Add must follow in that same order.
    FrameComparison(const std::string& file, int32_t width, int32_t height, const std::string& frames) {
        // If the script exits early, a write to its pipe would otherwise kill the whole test
        // process by signal; ignored, the write returns an error that Add handles. The setting
        // holds for the process, not just for this object.
        signal(SIGPIPE, SIG_IGN);
        command = StartCommand(
            {ZUBO_PYTHON3, ZUBO_COMPARE_FRAMES, file, std::to_string(width), std::to_string(height), frames},
            {.in = true, .out = true});
    }
    // Both pipes are closed before the wait: a script still reading its input would otherwise
    // never see the end of it, and the wait would not return.
    ~FrameComparison() {
        CloseCommandPipe(command.in);
        CloseCommandPipe(command.out);
        if (command.pid > 0) {
            WaitCommand(command.pid);
        }
    }
    // Feeds one packed picture to the script. A 640x480 picture is 921600 bytes and a pipe may
    // take only part of that at once, so the loop goes on from what was written. A failed write
    // gives up silently, which is why the tests check the frame count in the result as well as the
    // PSNR.
    void Add(const std::vector<uint8_t>& picture) {
        size_t written = 0;
        while (command.in >= 0 && written < picture.size()) {
            const ssize_t done = write(command.in, picture.data() + written, picture.size() - written);
            if (done <= 0) {
                return;
            }
            written += static_cast<size_t>(done);
        }
    }
    // "lowest-dB frame count".
    std::string Result() {
        // Closing the input tells the script that no more pictures follow; it has to happen before
        // its output is collected, so Result comes after the last Add.
        CloseCommandPipe(command.in);
        CommandRun run = FinishCommand(command, {});
        return run.out;
    }

private:
    StartedCommand command;
};

// Reads a line such as "47.3 12 250" as a PSNR of 47.3 dB with 250 frames compared. Both values
// are zeroed first, so empty or unreadable output gives 0.0 and a count of 0, which fail the
// callers' expectations instead of passing unnoticed.
double LowestPsnr(const std::string& result, int* count) {
    double lowest = 0.0;
    int frame = 0;
    *count = 0;
    std::sscanf(result.c_str(), "%lf %d %d", &lowest, &frame, count);
    return lowest;
}

class VideoPlayerTest : public ::testing::Test {
protected:
    // The manager keeps the player, so a test may leave it open: the services' destructor shuts
    // the manager down. Null means the file was refused.
    IVideoPlayer* Open(const char* name, bool withAudio = false) {
        return Video::Instance().CreateVideoPlayer(VideoFixture(name).c_str(), withAudio);
    }
    // The cast holds because TextureRenderer makes nothing but PitchedTexture. A player without
    // pictures has a null texture and must not be passed here.
    PitchedTexture& TextureOf(IVideoPlayer* player) { return *static_cast<PitchedTexture*>(player->GetTexture()); }

    VideoServices services;
};

TEST_F(VideoPlayerTest, OpensWithTheFilesSizeAndRateAndATextureForItsPictures) {
    for (const char* name : {"clip25_mp3.avi", "clip30_pcm.avi", "clip60.avi"}) {
        SCOPED_TRACE(name);
        const std::string path = VideoFixture(name);
        IVideoPlayer* player = Open(name);
        ASSERT_NE(player, nullptr);
        VideoInfo info;
        ASSERT_TRUE(player->GetVideoInfo(&info));
        EXPECT_EQ(info.fileName, path);
        EXPECT_EQ(std::to_string(info.width), Probe(path, "width"));
        EXPECT_EQ(std::to_string(info.height), Probe(path, "height"));
        // The player reports a whole number while ffprobe prints a fraction, hence the "/1": 25 is
        // compared as "25/1".
        EXPECT_EQ(std::to_string(info.frameRate) + "/1", Probe(path, "r_frame_rate"));
        PitchedTexture& texture = TextureOf(player);
        EXPECT_EQ(texture.format, image::PixelFormat::R8G8B8.value) << "bytes blue, green, red";
        EXPECT_EQ(static_cast<int32_t>(texture.width), info.width);
        EXPECT_EQ(services.renderer.names.back(), path);
        EXPECT_TRUE(player->IsLoop());
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_EQ(player->GetCurTime(), 0.0f);
        player->Destroy();
        // The count starts at 1 for the maker, so 0 means the player gave back every reference it
        // held. The reference to the texture stays valid after Destroy because the renderer double
        // owns the object.
        EXPECT_EQ(texture.references, 0);
    }
    EXPECT_EQ(Video::Instance().GetPlayerCount(), 0u);
}

TEST_F(VideoPlayerTest, FilesThatCannotBePlayedAreRefusedWithTheReason) {
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"missing.avi", "AVIFileOpen " + VideoFixture("missing.avi") + " failed, error code: -2147205009"},
        {"not_avi.avi", "AVIFileOpen " + VideoFixture("not_avi.avi") + " failed, error code: -2147205018"},
        {"huge_size.avi", "has pictures of 8192x8192: only 1 to 4096 pixels a side are played"},
        {"small_header.avi", "has pictures of 160x120 where the file says 80x60"},
        {"mjpeg.avi",
         "video " + VideoFixture("mjpeg.avi") + ": Xvid finds no MPEG-4 part 2 header in its first picture"},
    };
    // The log gathers lines over all cases and is not cleared between them, so each expected text
    // has to be particular to its own file.
    for (const auto& c : cases) {
        EXPECT_EQ(Open(c.name), nullptr) << c.name;
        EXPECT_TRUE(services.log.Contains(c.line)) << c.line;
    }
    // Set only after the file cases, so that those fail on their files and this one, a playable
    // clip, fails on the texture alone.
    services.renderer.refuse = true;
    EXPECT_EQ(Open("clip60.avi"), nullptr);
    EXPECT_TRUE(services.log.Contains("CreateTextureEmpty failed"));
    EXPECT_EQ(Video::Instance().GetPlayerCount(), 0u);
    EXPECT_EQ(Video::Instance().CreateVideoPlayer(nullptr, false), nullptr);
}

// FFmpeg's demuxer reads a stream without a rate at 25 frames a second.
TEST_F(VideoPlayerTest, AStreamWithoutARatePlaysAtTheDemuxersRate) {
    IVideoPlayer* player = Open("rateless.avi");
    ASSERT_NE(player, nullptr);
    VideoInfo info;
    ASSERT_TRUE(player->GetVideoInfo(&info));
    EXPECT_EQ(info.frameRate, 25);
    player->SetLoop(false);
    player->SetPlay(true);
    // The file has 120 frames, 4.8 s at 25 frames a second. Ten seconds overshoot that, and
    // without loop the time stays at the end, which shows both the length and the rate.
    services.Advance(10000);
    EXPECT_FLOAT_EQ(player->GetCurTime(), 120.0f / 25.0f);
}

TEST_F(VideoPlayerTest, AFileWithoutPicturesHasNoTextureAndNoInformation) {
    IVideoPlayer* player = Open("sound_only.avi", true);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetTexture(), nullptr);
    VideoInfo info;
    // A marker value: a failed GetVideoInfo must not write to the caller's structure.
    info.width = 7;
    EXPECT_FALSE(player->GetVideoInfo(&info));
    EXPECT_EQ(info.width, 7) << "left untouched";
    std::vector<uint8_t> buffer(16);
    EXPECT_FALSE(player->DecodeFrame(0, buffer.data(), 16));
    player->SetPlay(true);
    // Without a picture stream there is no length to wrap or stop at, yet the clock still runs:
    // 1500 ms give 1.5 s.
    services.Advance(1500);
    EXPECT_FLOAT_EQ(player->GetCurTime(), 1.5f);
    player->LocateCurTime(-1.0f);
    EXPECT_EQ(player->GetCurTime(), 0.0f);
}

// A 25 fps file of 250 frames lasts 10 s.
TEST_F(VideoPlayerTest, TheClockLoopsOrStopsAtTheEnd) {
    IVideoPlayer* looping = Open("clip25_mp3.avi");
    IVideoPlayer* once = Open("clip25_mp3.avi");
    ASSERT_NE(once, nullptr);
    once->SetLoop(false);
    EXPECT_FALSE(services.log.Contains("todo")) << "no track, no warning";
    looping->SetPlay(true);
    once->SetPlay(true);
    // 12.5 s is 2.5 s past the end: the looping player wraps to 2.5 s, while the other is held at
    // 10 s and paused.
    services.Advance(12500);
    EXPECT_FLOAT_EQ(looping->GetCurTime(), 2.5f);
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_FLOAT_EQ(once->GetCurTime(), 10.0f);
    EXPECT_FALSE(once->IsPlaying());
    // A pause keeps the time; playing on does not count the time that passed twice.
    looping->SetPlay(false);
    services.Advance(3000);
    EXPECT_FLOAT_EQ(looping->GetCurTime(), 2.5f);
    looping->SetPlay(true);
    services.Advance(1000);
    // SetPlay(true) on a player already playing must neither restart its time nor add the elapsed
    // second again: 2.5 + 1 + 1 = 4.5 s.
    looping->SetPlay(true);
    services.Advance(1000);
    EXPECT_FLOAT_EQ(looping->GetCurTime(), 4.5f);
    // Playing again goes on from the end, so the next update pauses it again.
    once->SetPlay(true);
    services.Advance(40);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_FLOAT_EQ(once->GetCurTime(), 10.0f);
}

TEST_F(VideoPlayerTest, SeeksClampToTheStreamAndPlayFromThere) {
    IVideoPlayer* player = Open("clip25_mp3.avi");
    ASSERT_NE(player, nullptr);
    // Times are rounded down to a whole frame of 40 ms: 2.03 s is frame 50.75, so frame 50 at 2.0
    // s, while 2.04 s is frame 51 exactly. Negative times and NaN go to the start, and times past
    // the end go to 10 s.
    const struct {
        float asked;
        float found;
    } cases[] = {{-1.0f, 0.0f}, {2.0f, 2.0f}, {2.03f, 2.0f}, {2.04f, 2.04f}, {100.0f, 10.0f}, {NAN, 0.0f}};
    for (const auto& c : cases) {
        // Pausing first makes the last check meaningful: LocateCurTime itself sets the player
        // playing.
        player->SetPlay(false);
        player->LocateCurTime(c.asked);
        EXPECT_FLOAT_EQ(player->GetCurTime(), c.found) << c.asked;
        EXPECT_TRUE(player->IsPlaying()) << c.asked;
    }
}

TEST_F(VideoPlayerTest, TheSoundTrackIsDescribedByItsOwnFormat) {
    const struct {
        const char* name;
        std::string described;
    } cases[] = {
        // Sample rate, channels, the sound library's format (11 MPEG, 2 16-bit samples), flag, group.
        {"clip25_mp3.avi", " 44100 2 11 0 2"},
        {"clip30_pcm.avi", " 22050 1 2 0 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records are emptied for each file, because the checks below look at the first
        // journal entry and expect a single sample.
        services.journal.clear();
        services.audio.rawSampleData.clear();
        IVideoPlayer* player = Open(c.name, true);
        ASSERT_NE(player, nullptr);
        // ffmpeg copies the track's packets without decoding them or wrapping them in a container,
        // which gives the very bytes the player should hand to the sound library.
        const std::string track =
            CommandOutput("ffmpeg -v error -i '" + VideoFixture(c.name) + "' -map 0:a -c copy -f data -");
        ASSERT_FALSE(services.journal.empty());
        EXPECT_EQ(services.journal[0], "CreateSoundFromMemory " + std::to_string(track.size()) + c.described);
        ASSERT_EQ(services.audio.rawSampleData.size(), 1u);
        // Compared inside EXPECT_TRUE so that a mismatch does not print the whole track.
        EXPECT_TRUE(services.audio.rawSampleData[0] == track);
        player->Destroy();
        EXPECT_EQ(services.journal.back(), "ISound::Release raw1");
    }
    // No track, no sound asked for, no audio service: no sound.
    services.journal.clear();
    ASSERT_NE(Open("clip60.avi", true), nullptr);
    ASSERT_NE(Open("clip25_mp3.avi", false), nullptr);
    SetEngineInterface(EngineInterface::kAudio, nullptr);
    ASSERT_NE(Open("clip25_mp3.avi", true), nullptr);
    EXPECT_TRUE(services.journal.empty());
}

using Entries = std::vector<std::string>;

// The recording sound as a playing track would go: on by the clock while it plays unpaused, round
// at its end when looping, ended there otherwise.
class TrackFollowTest : public VideoPlayerTest {
protected:
    // Moves the sound and then the clock in steps of 20 ms, so at each update the track has gone
    // as far as the pictures. A length that is no multiple of the step is rounded up: 30 would run
    // 40 ms.
    void Run(uint32_t milliseconds) {
        for (uint32_t done = 0; done < milliseconds; done += kStep) {
            if (RecordingSound* sound = Sound(); sound != nullptr && sound->playing && !sound->paused) {
                sound->positionMs += kStep;
                if (sound->positionMs >= sound->lengthMs) {
                    // A looping sound keeps its overshoot: at 16040 ms of 16039 it goes on from 1
                    // ms. One that does not loop keeps its position and stops playing.
                    sound->positionMs -= sound->looping ? sound->lengthMs : 0;
                    sound->playing = sound->looping;
                }
            }
            services.Advance(kStep);
        }
    }
    // Null once the player has released its sound, so Run also works without one.
    RecordingSound* Sound() { return services.audio.sounds.empty() ? nullptr : services.audio.sounds[0].get(); }
    // The journal's entries since the last look.
    Entries Calls() {
        // Each call consumes what it returns. The journal must not be cleared in these tests, or
        // the remembered index would lie past its end.
        Entries calls(services.journal.begin() + static_cast<ptrdiff_t>(seen), services.journal.end());
        seen = services.journal.size();
        return calls;
    }

    // Shorter than the 25 ms frame of the chirp files, so one step never skips a picture.
    static constexpr uint32_t kStep = 20;
    size_t seen = 0;
};

// chirp_mp3.avi: 16 s at 40 frames a second, its track 16.039 s long; a frame is 25 ms.
TEST_F(TrackFollowTest, TheTrackPlaysPausesSeeksLoopsAndEndsWithThePicture) {
    services.audio.soundLengthMs = 16039;
    IVideoPlayer* player = Open("chirp_mp3.avi", true);
    ASSERT_NE(player, nullptr);
    // The first entry, the sound's creation, is taken as it stands; only the loop setting after it
    // is checked here.
    EXPECT_EQ(Calls(), (Entries{services.journal[0], "ISound::SetLoop raw1 true"}))
        << "looping by default, the track as long as the pictures";
    player->SetPlay(true);
    EXPECT_EQ(Calls(), (Entries{"ISound::SetPosition raw1 0", "ISound::Play raw1"}));
    Run(2500);
    player->SetPlay(false);
    EXPECT_FLOAT_EQ(player->GetCurTime(), 2.5f);
    EXPECT_EQ(Calls(), (Entries{"ISound::SetPaused raw1 true"})) << "on time: left alone";
    Run(3000);
    player->SetPlay(true);
    EXPECT_EQ(Calls(), (Entries{"ISound::SetPosition raw1 2500", "ISound::SetPaused raw1 false"}));
    player->LocateCurTime(12.5f);
    EXPECT_EQ(Calls(), (Entries{"ISound::SetPaused raw1 true", "ISound::SetPosition raw1 12500",
                                "ISound::SetPaused raw1 false"}));
    // The picture wraps at 16 s; the track, 39 ms longer, is more than a frame from it.
    Run(3500);
    // 12.5 s plus 3.5 s is exactly 16 s, which is at the end and not yet past it, so nothing
    // wraps.
    EXPECT_TRUE(Calls().empty());
    // This step takes the pictures to 16.02 s, hence round to 20 ms, while the track still has 19
    // ms to go before its own end. The player must pull it back.
    Run(kStep);
    const Entries wrapped = Calls();
    ASSERT_EQ(wrapped.size(), 1u);
    unsigned position = 0;
    ASSERT_EQ(std::sscanf(wrapped[0].c_str(), "ISound::SetPosition raw1 %u", &position), 1) << wrapped[0];
    EXPECT_LT(position, 200u) << "back near the start";
    EXPECT_NEAR(position, player->GetCurTime() * 1000.0f, 25.0f);
    // Within a second a track that strayed more than a frame is put back; one that strayed less is not.
    Sound()->positionMs += 20;
    Run(1000);
    EXPECT_TRUE(Calls().empty());
    // With the 20 ms left uncorrected above, the track is now about 120 ms ahead, far more than a
    // 25 ms frame, and exactly one correction is expected.
    Sound()->positionMs += 100;
    Run(1000);
    const Entries followed = Calls();
    ASSERT_EQ(followed.size(), 1u);
    ASSERT_EQ(std::sscanf(followed[0].c_str(), "ISound::SetPosition raw1 %u", &position), 1) << followed[0];
    EXPECT_NEAR(position, player->GetCurTime() * 1000.0f, 25.0f);
    // Without loop the end stops the track, once, and playing on at the end does not start it.
    player->SetLoop(false);
    EXPECT_EQ(Calls(), (Entries{"ISound::SetLoop raw1 false"}));
    // The pictures are about 2 s in, so 16 s of running passes their end.
    Run(16000);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(Calls(), (Entries{"ISound::Stop raw1"}));
    player->SetPlay(true);
    Run(100);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(services.log.Contains("todo"));
    // The module's pre-release takes a playing track with its player.
    player->LocateCurTime(1.0f);
    Run(100);
    EXPECT_TRUE(Sound()->playing);
    // Takes the entries of the seek out of the way, so that the next look holds nothing but the
    // release.
    Calls();
    video::GetIntf()->Prerelease();
    EXPECT_EQ(Calls(), (Entries{"ISound::Release raw1"}));
    EXPECT_TRUE(services.audio.sounds.empty());
    EXPECT_EQ(Video::Instance().GetPlayerCount(), 0u);
}

// A track shorter than its looping pictures is silent to their end and starts again with them.
TEST_F(TrackFollowTest, AShortTrackWaitsForThePicturesWrap) {
    // Set before the player is opened, since the player chooses the track's loop setting while
    // opening.
    services.audio.soundLengthMs = 4000;
    IVideoPlayer* player = Open("chirp_pcm.avi", true);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Calls().back(), "ISound::SetLoop raw1 false");
    player->SetPlay(true);
    Run(10000);
    EXPECT_FALSE(Sound()->playing);
    Calls();
    // The pictures are at 5 s and the track ends at 4 s, so there is no position to set. Running
    // 11.02 s from here reaches 16.02 s, which wraps to 20 ms and starts the track there.
    player->LocateCurTime(5.0f);
    EXPECT_EQ(Calls(), (Entries{})) << "past the track's end";
    Run(11000 + kStep);
    EXPECT_EQ(Calls(), (Entries{"ISound::SetPosition raw1 20", "ISound::Play raw1"}));
}

// fmp4.avi holds MPEG-4 part 2 pictures under FFmpeg's own fourcc: the code is not judged, and
// what Xvid reads plays.
TEST_F(VideoPlayerTest, EveryShownPictureIsFfmpegsAndRowsFollowTheTexturesPitch) {
    const struct {
        const char* name;
        int32_t width;
        int32_t height;
        int frames;
    } cases[] = {{"clip25_mp3.avi", 640, 480, 250}, {"fmp4.avi", 160, 120, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IVideoPlayer* player = Open(c.name);
        ASSERT_NE(player, nullptr);
        PitchedTexture& texture = TextureOf(player);
        FrameComparison comparison(VideoFixture(c.name), c.width, c.height, "all");
        player->SetLoop(false);
        player->SetPlay(true);
        // An update without moving the clock shows frame 0, so the loop begins with one lock
        // already made.
        services.Advance(0);
        for (int frame = 0; frame < c.frames; ++frame) {
            ASSERT_EQ(texture.locks, frame + 1) << "one picture a frame";
            comparison.Add(texture.picture);
            // One frame at 25 a second. The last of 250 steps lands on 10000 ms, the exact end,
            // where no new picture is drawn and the player still plays; one more millisecond stops
            // it.
            services.Advance(40);
        }
        EXPECT_TRUE(player->IsPlaying()) << "at the end, not past it";
        services.Advance(1);
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_EQ(texture.locks, c.frames);
        int count = 0;
        EXPECT_GE(LowestPsnr(comparison.Result(), &count), 40.0);
        EXPECT_EQ(count, c.frames);
        EXPECT_TRUE(texture.paddingKept);
    }
}

TEST_F(VideoPlayerTest, JumpsDecodeTheFramesTheirPictureNeeds) {
    IVideoPlayer* player = Open("clip25_mp3.avi");
    ASSERT_NE(player, nullptr);
    PitchedTexture& texture = TextureOf(player);
    // The map sorts by frame number, so the list of frames and the pictures sent afterwards agree
    // in ascending order, whatever order the jumps took.
    std::map<int, std::vector<uint8_t>> pictures;
    // Seeks to a frame and expects a single lock, however many frames had to be decoded on the
    // way: those in between must not reach the texture.
    auto show = [&](int frame) {
        player->LocateCurTime(static_cast<float>(frame) / 25.0f);
        const int locks = texture.locks;
        services.Advance(0);
        EXPECT_EQ(texture.locks, locks + 1);
        pictures[frame] = texture.picture;
    };
    // Forward within ten frames, backward past a key frame, forward by eleven, three ahead, and
    // onto a key frame and just past one.
    for (int frame : {3, 100, 60, 71, 74, 75, 76, 249, 12}) {
        show(frame);
    }
    std::string frames;
    for (const auto& [frame, picture] : pictures) {
        frames += (frames.empty() ? "" : ",") + std::to_string(frame);
    }
    FrameComparison comparison(VideoFixture("clip25_mp3.avi"), 640, 480, frames);
    for (const auto& [frame, picture] : pictures) {
        comparison.Add(picture);
    }
    int count = 0;
    EXPECT_GE(LowestPsnr(comparison.Result(), &count), 40.0);
    EXPECT_EQ(count, static_cast<int>(pictures.size()));
    // An unchanged frame index decodes nothing.
    const int locks = texture.locks;
    // Frame 12 was the last one shown. The seek to it sets the player playing again, but the index
    // is the same, so the update must not lock the texture.
    player->SetPlay(false);
    player->LocateCurTime(12.0f / 25.0f);
    services.Advance(0);
    EXPECT_EQ(texture.locks, locks);
}

TEST_F(VideoPlayerTest, DecodeFrameWritesRowsWidthTimesThreeApart) {
    IVideoPlayer* player = Open("clip30_pcm.avi");
    ASSERT_NE(player, nullptr);
    const int32_t size = 320 * 240 * 3;
    // The fill is a marker that shows whether a refused call wrote anything; one byte too few must
    // leave the buffer untouched.
    std::vector<uint8_t> buffer(static_cast<size_t>(size), 0x5A);
    EXPECT_FALSE(player->DecodeFrame(20, buffer.data(), size - 1));
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t byte) { return byte == 0x5A; }));
    EXPECT_FALSE(player->DecodeFrame(60, buffer.data(), size)) << "past the end";
    EXPECT_FALSE(player->DecodeFrame(-1, buffer.data(), size));
    ASSERT_TRUE(player->DecodeFrame(20, buffer.data(), size));
    // 20/30 s is frame 20 in this clip, so the pitched texture, once packed, must equal what
    // DecodeFrame wrote directly.
    player->LocateCurTime(20.0f / 30.0f);
    services.Advance(0);
    EXPECT_TRUE(TextureOf(player).picture == buffer) << "the texture's picture of the same frame";
}

TEST_F(VideoPlayerTest, PicturesLargerThanTheFilesSizeAreSkippedUnread) {
    IVideoPlayer* player = Open("tiny_header.avi");
    ASSERT_NE(player, nullptr);
    player->SetPlay(true);
    for (int frame = 0; frame < 25; ++frame) {
        services.Advance(40);
    }
    EXPECT_TRUE(services.log.Contains("frame 0 holds")) << "the first picture, larger than 16x16x3 bytes";
    // The flag starts true and is cleared only by an unlock that finds altered padding, so it also
    // holds when no picture was ever written.
    EXPECT_TRUE(TextureOf(player).paddingKept);
}

TEST_F(VideoPlayerTest, ShutdownDestroysEveryPlayerAndTellsItsScriptObject) {
    IVideoPlayer* first = Open("clip60.avi");
    IVideoPlayer* second = Open("sound_only.avi");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    struct Owner {
        int told = 0;
    } owner;
    first->SetScriptObject(&owner, [](void* object) { ++static_cast<Owner*>(object)->told; });
    second->SetScriptObject(&owner, [](void* object) { ++static_cast<Owner*>(object)->told; });
    // Passing null takes the callback back, so of the two players only the first may report: one
    // call, not two.
    second->SetScriptObject(nullptr, nullptr);
    EXPECT_EQ(Video::Instance().GetPlayerCount(), 2u);
    // The services' destructor calls Shutdown again afterwards, so a second call with no players
    // left has to work.
    Video::Instance().Shutdown();
    EXPECT_EQ(Video::Instance().GetPlayerCount(), 0u);
    EXPECT_EQ(owner.told, 1);
}

}  // namespace
}  // namespace zubo::testing
