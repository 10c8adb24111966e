// The stand-in's stream thread reads two streams of one wave bank through the audio module's file
// callbacks while the main thread makes, plays and releases sounds: run under ThreadSanitizer too.
#include <chrono>
#include <thread>

#include "engine/audio/module/file_callbacks.h"
#include "tests/engine/audio/module/audio_fixture.h"

namespace zubo::testing {
namespace {

class AudioThreadsTest : public AudioFixture {
protected:
    AudioThreadsTest() { fmodstandin::SetDefaultOutput(FMOD_OUTPUTTYPE_NOSOUND); }
};

TEST_F(AudioThreadsTest, StreamsOfOneBankReadOnTheStandInsThreadWhileSoundsComeAndGo) {
    ASSERT_TRUE(audio.Init(32));
    ASSERT_NE(audio.LoadEventProject("sample.fev"), nullptr);
    // The song and the battle cue stream from the same bank.
    audio::IAudioEvent* song = audio.CreateEvent("sample/world/birds/song", 0, false);
    ASSERT_NE(song, nullptr);
    ASSERT_TRUE(song->Start());
    ASSERT_TRUE(audio.PlayCue("battle"));
    EXPECT_EQ(audio::WaveBankUses("sample_stream.fsb"), 2);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int made = 0;
    while (std::chrono::steady_clock::now() < end) {
        audio::ISound* sound = audio.CreateSound(made % 2 == 0 ? "tone440.wav" : "tone1000.wav", 2 | 4, 2);
        ASSERT_NE(sound, nullptr);
        sound->Play();
        audio.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sound->Release();
        ++made;
    }
    EXPECT_GT(made, 50);
    EXPECT_TRUE(song->IsPlaying());
    song->Release();
    audio.StopAllCues();
    EXPECT_EQ(audio::WaveBankUses("sample_stream.fsb"), 0);
}

}  // namespace
}  // namespace zubo::testing
