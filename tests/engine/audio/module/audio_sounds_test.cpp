// Sounds of the audio object: the wave banks the file callbacks share, flags made into the library's
// modes, resources shared by name and released with their last sound, lengths, memory sounds, their
// positions and loops.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/module/audio_sounds.h"
#include "engine/audio/module/file_callbacks.h"
#include "engine/audio/module/fmod_sound_resource.h"
#include "engine/audio/module/sound.h"
#include "platform/fmod/fmod_sound.h"
#include "tests/engine/audio/module/audio_fixture.h"
#include "tests/support/temp_path.h"

namespace zubo::testing {
namespace {

using AudioSoundsTest = AudioFixture;

// Shrinks the result to what was really read, so a short read shows in its size. The check is
// EXPECT because gtest's fatal ASSERT cannot be used in a function that returns a value.
std::vector<uint8_t> ReadAll(void* handle, unsigned int count) {
    std::vector<uint8_t> bytes(count);
    unsigned int read = 0;
    EXPECT_EQ(audio::ReadAudioFile(handle, bytes.data(), count, &read, nullptr), FMOD_OK);
    bytes.resize(read);
    return bytes;
}

// The sound fixtures with a wave bank named in capitals beside them.
class UpperCaseBankTest : public AudioFixture {
protected:
    // Copies just the one bank under its new name, once per process. The copy throws if the target
    // already exists, so the folder has to start without it.
    static std::string Folder() {
        static const std::string folder = [] {
            const std::string made = TempPath("upper-bank");
            std::filesystem::create_directories(made);
            std::filesystem::copy_file(std::string(ZUBO_SOUND_FIXTURES) + "/sample_sfx.fsb", made + "/BANK.FSB");
            return made;
        }();
        return folder;
    }
    UpperCaseBankTest() : AudioFixture(Folder()) {}
};

TEST_F(UpperCaseBankTest, StreamsOfOneWaveBankShareItsResourceAndKeepTheirOwnPlaces) {
    // The name ends in "FSB": a bank, opened once for both.
    void* first = nullptr;
    void* second = nullptr;
    unsigned int size = 0;
    // The callbacks are called directly, without Init: they need only the files the fixture
    // provides.
    ASSERT_EQ(audio::OpenAudioFile("BANK.FSB", 0, &size, &first, nullptr), FMOD_OK);
    // The size may be null when the caller does not want it.
    ASSERT_EQ(audio::OpenAudioFile("BANK.FSB", 0, nullptr, &second, nullptr), FMOD_OK);
    EXPECT_GT(size, 1000u);
    // Two handles share one open bank, and the bank counts two uses. The last close lets it go.
    EXPECT_EQ(audio::OpenWaveBankCount(), 1u);
    EXPECT_EQ(audio::WaveBankUses("BANK.FSB"), 2);
    const std::vector<uint8_t> head = ReadAll(first, 1000);
    // The second handle starts at 0 although the bank's data object stands at 1000.
    const std::vector<uint8_t> again = ReadAll(second, 1000);
    // If the handles shared one place, the second read would begin at 1000 and the bytes would
    // differ.
    EXPECT_EQ(head, again);
    EXPECT_EQ(std::memcmp(head.data(), "ZSB1", 4), 0);
    // Position 4 is just after the mark "ZSB1". The four bytes there are the number 2, lowest byte
    // first.
    audio::SeekAudioFile(first, 4, nullptr);
    const std::vector<uint8_t> count = ReadAll(first, 4);
    EXPECT_EQ(count, (std::vector<uint8_t>{2, 0, 0, 0}));
    EXPECT_EQ(audio::CloseAudioFile(first, nullptr), FMOD_OK);
    EXPECT_EQ(audio::WaveBankUses("BANK.FSB"), 1);
    // Closing the first handle leaves the bank open for the second, which can still read.
    EXPECT_EQ(ReadAll(second, 4).size(), 4u);
    EXPECT_EQ(audio::CloseAudioFile(second, nullptr), FMOD_OK);
    EXPECT_EQ(audio::OpenWaveBankCount(), 0u);
    void* missing = nullptr;
    // A missing bank and a missing plain file take different ways through the open, and both must
    // give the same error.
    EXPECT_EQ(audio::OpenAudioFile("none.FSB", 0, nullptr, &missing, nullptr), FMOD_ERR_FILE_NOTFOUND);
    EXPECT_EQ(audio::OpenAudioFile("none.wav", 0, nullptr, &missing, nullptr), FMOD_ERR_FILE_NOTFOUND);
    EXPECT_EQ(audio::CloseAudioFile(nullptr, nullptr), FMOD_ERR_FILE_BAD);
}

TEST_F(AudioSoundsTest, TypeFlagsBecomeTheLibrarysModes) {
    ASSERT_TRUE(audio.Init(32));
    struct Case {
        uint32_t flags;
        FMOD_MODE mode;
    };
    // Each flag is one bit: 1 loops, 2 streams instead of loading a sample, 4 is 2D, 8 is 3D, 16
    // is hardware and 32 software. So 1 | 8 | 32 gives a looped 3D software sample, and without 1
    // the loop is switched off explicitly.
    const Case cases[] = {
        {4, FMOD_CREATESAMPLE | FMOD_2D | FMOD_LOOP_OFF},
        {1 | 4, FMOD_CREATESAMPLE | FMOD_2D | FMOD_LOOP_NORMAL},
        {2 | 8, FMOD_CREATESTREAM | FMOD_3D | FMOD_LOOP_OFF},
        {1 | 8 | 32, FMOD_CREATESAMPLE | FMOD_3D | FMOD_SOFTWARE | FMOD_LOOP_NORMAL},
        {4 | 16, FMOD_CREATESAMPLE | FMOD_2D | FMOD_HARDWARE | FMOD_LOOP_OFF},
    };
    // Each case has its own file. Resources are shared by name and keep their first flags, so a
    // repeated name could bring in the mode of another case.
    const char* files[] = {"tone440.wav", "tone1000.wav", "loop480.wav", "music.ogg", "music.flac"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].flags);
        audio::FModSound* resource = audio.CreateFModSound(files[i], cases[i].flags);
        ASSERT_NE(resource, nullptr);
        FMOD_MODE mode = 0;
        resource->GetSound()->getMode(&mode);
        EXPECT_EQ(mode, cases[i].mode);
        resource->Release();
    }
    // The last case pairs music.flac with flag 16, the hardware one, and that choice is logged.
    EXPECT_TRUE(Logged("Sound music.flac is created in HARDWARE mode"));
}

TEST_F(AudioSoundsTest, OneNameIsOneResourceMadeWithItsFirstFlagsAndReleasedWithItsLastSound) {
    ASSERT_TRUE(audio.Init(32));
    audio::FModSound* first = audio.CreateFModSound("tone440.wav", 1 | 4);
    audio::FModSound* second = audio.CreateFModSound("tone440.wav", 8);
    ASSERT_NE(first, nullptr);
    // The second call's flag 8 has no effect: the name is already in use, so the existing 2D loop
    // is returned.
    EXPECT_EQ(second, first);
    // The two callers' uses and the cache's.
    EXPECT_EQ(first->GetReferenceCount(), 3);
    EXPECT_EQ(first->GetFlags(), 1u | 4u);
    // Each sound takes over one of the callers' uses and adds none. That is why the count is 2
    // after one sound is released, one for the other sound and one for the cache, and why the test
    // does not release the resources itself.
    audio::ISound* a = audio.CreateSoundFromResource(first, 2);
    audio::ISound* b = audio.CreateSoundFromResource(second, 2);
    EXPECT_EQ(a->GetLength(), 1500u);
    EXPECT_STREQ(a->GetName(), "tone440.wav");
    FMOD::Sound* library = first->GetSound();
    a->Release();
    unsigned int length = 0;
    // The library's sound still answers, as the second sound needs it.
    EXPECT_EQ(library->getLength(&length, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_EQ(first->GetReferenceCount(), 2);
    // The last sound takes the resource with it, so first, second and library must not be used
    // after this line.
    b->Release();
    // The cache lost it: the next call makes a new one.
    audio::FModSound* again = audio.CreateFModSound("tone440.wav", 8);
    ASSERT_NE(again, nullptr);
    // Flag 8 was ignored before and is taken now, which shows that the resource was made anew.
    EXPECT_EQ(again->GetFlags(), 8u);
    again->Release();
    EXPECT_EQ(audio.CreateSound("none.wav", 4, 2), nullptr);
    EXPECT_TRUE(Logged("FMOD error! fail to load none.wav"));
}

TEST_F(AudioSoundsTest, OnlyThreeDSoundsHaveDistancesAndMidiFilesTakeTheSystemsSoundBank) {
    ASSERT_TRUE(audio.Init(32));
    audio::ISound* flat = audio.CreateSound("tone440.wav", 4, 2);
    audio::ISound* placed = audio.CreateSound("tone1000.wav", 8, 2);
    float minimum = -1.0f;
    float maximum = -1.0f;
    // A 2D sound answers false and leaves both outputs at the -1 they were given.
    EXPECT_FALSE(flat->GetMinMaxDistance(&minimum, &maximum));
    EXPECT_EQ(minimum, -1.0f);
    EXPECT_TRUE(placed->GetMinMaxDistance(&minimum, &maximum));
    // No distances were set on the 3D sound, so it reports the defaults, 1 and 10000.
    EXPECT_EQ(minimum, 1.0f);
    EXPECT_EQ(maximum, 10000.0f);
    flat->Release();
    placed->Release();
    EXPECT_EQ(audio::MidiSoundBank("song.MID"), "C:\\Windows\\System32\\drivers\\gm.dls");
    EXPECT_EQ(audio::MidiSoundBank("song.mid"), "C:\\Windows\\System32\\drivers\\gm.dls");
    // Without a dot the name has no extension, so it does not count as a MIDI file.
    EXPECT_EQ(audio::MidiSoundBank("mid"), "");
    EXPECT_EQ(audio::MidiSoundBank("song.wav"), "");
}

TEST_F(AudioSoundsTest, NamedMemorySoundsShareTheirSamplesAndUnnamedOnesDoNot) {
    ASSERT_TRUE(audio.Init(32));
    std::vector<int16_t> samples(4800, 1000);
    audio::RawSoundDescription description;
    // The length is in bytes, not samples: 4800 samples of 2 bytes are 9600.
    description.length = static_cast<uint32_t>(samples.size() * 2);
    description.sampleRate = 48000;
    description.channels = 1;
    std::snprintf(description.name, sizeof(description.name), "voice-1");
    audio::ISound* a = audio.CreateSoundFromMemory(samples.data(), description, 1);
    audio::ISound* b = audio.CreateSoundFromMemory(samples.data(), description, 1);
    ASSERT_NE(a, nullptr);
    // The name alone makes the two share: the second call returns a sound over the first one's
    // resource.
    EXPECT_EQ(static_cast<audio::Sound*>(a)->GetResource(), static_cast<audio::Sound*>(b)->GetResource());
    // 4800 samples at 48000 a second are 0.1 s, so 100 ms.
    EXPECT_EQ(a->GetLength(), 100u);
    audio::RawSoundDescription unnamed = description;
    // Without a name there is nothing to find a resource by, so each call makes its own, even from
    // the same samples.
    unnamed.name[0] = '\0';
    audio::ISound* c = audio.CreateSoundFromMemory(samples.data(), unnamed, 1);
    audio::ISound* d = audio.CreateSoundFromMemory(samples.data(), unnamed, 1);
    EXPECT_NE(static_cast<audio::Sound*>(c)->GetResource(), static_cast<audio::Sound*>(d)->GetResource());
    for (audio::ISound* sound : {a, b, c, d})
        sound->Release();
    // Only the format differs from the description accepted just before, so it is the reason for
    // the refusal.
    unnamed.format = 10;
    EXPECT_EQ(audio.CreateSoundFromMemory(samples.data(), unnamed, 1), nullptr);
    EXPECT_TRUE(Logged("CreateSound faild, Could not load sound stream data!"));
}

// A second of 16-bit samples at the mix's rate whose every frame tells its number (halved).
class RampSoundTest : public AudioFixture {
protected:
    // The samples are a member, so they stay valid for as long as the sound made from them is used
    // in the test.
    audio::ISound* MakeRamp() {
        samples.resize(48000);
        // Halving keeps the ramp within 16 bits: the last value is 47999 / 2 = 23999, below 32767.
        // Two neighbouring frames share a value, so the frame numbers are compared with a
        // tolerance of 2.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(i / 2);
        audio::RawSoundDescription description;
        description.length = static_cast<uint32_t>(samples.size() * 2);
        description.sampleRate = 48000;
        description.channels = 1;
        return audio.CreateSoundFromMemory(samples.data(), description, 2);
    }
    // The frame the mix plays next.
    int NextFrame() { return static_cast<int>(std::lround(Render(1)[0] * 32768.0f * 2.0f)); }

    std::vector<int16_t> samples;
};

TEST_F(RampSoundTest, APositionHoldsForTheNextPlayMovesAPlayingSoundAndALoopWrapsIt) {
    ASSERT_TRUE(audio.Init(32));
    audio::ISound* sound = MakeRamp();
    ASSERT_NE(sound, nullptr);
    sound->SetPosition(250);
    EXPECT_EQ(sound->GetPosition(), 250u) << "kept for the play";
    ASSERT_TRUE(sound->Play());
    // 250 ms at 48 frames a millisecond is frame 12000. NextFrame itself renders one frame, so the
    // render that follows is one short of a round number.
    EXPECT_NEAR(NextFrame(), 12000, 2);
    Render(4799);
    // 1 + 4799 frames are 100 ms, so the position is 250 + 100 = 350.
    EXPECT_EQ(sound->GetPosition(), 350u);
    sound->SetPosition(900);
    // 900 * 48 = 43200, so the playing sound jumped there without a new play.
    EXPECT_NEAR(NextFrame(), 43200, 2);
    // Looped, it starts over at its end; a new play keeps the loop and starts from the start.
    sound->SetLoop(true);
    Render(9599);
    // 1 + 9599 frames are 200 ms. From 900 that reaches 1100, which wraps at the 1000 ms end to
    // 100.
    EXPECT_EQ(sound->GetPosition(), 100u);
    EXPECT_TRUE(sound->IsPlaying());
    ASSERT_TRUE(sound->Play());
    EXPECT_NEAR(NextFrame(), 0, 2);
    Render(52799);
    // 1 + 52799 frames are 1100 ms from the start, which is again 100 after one wrap. The loop set
    // before the second Play is therefore still on.
    EXPECT_EQ(sound->GetPosition(), 100u);
    // Once it ended, a position waits for the next play.
    sound->SetLoop(false);
    // With the loop off, 900 ms are left. Rendering 1000 ms passes the end and the sound stops.
    Render(48000);
    EXPECT_FALSE(sound->IsPlaying());
    sound->SetPosition(500);
    EXPECT_EQ(sound->GetPosition(), 500u);
    ASSERT_TRUE(sound->Play());
    // 500 * 48 = 24000: the position set while stopped is where the new play begins.
    EXPECT_NEAR(NextFrame(), 24000, 2);
    sound->Release();
}

TEST_F(AudioSoundsTest, SoundsOutliveAPurgeSilentlyAndPlayAgainAfterReinit) {
    ASSERT_TRUE(audio.Init(32));
    audio::ISound* sound = audio.CreateSound("tone1000.wav", 1 | 4, 2);
    ASSERT_TRUE(sound->Play());
    audio.Purge();
    EXPECT_FALSE(sound->IsPlaying());
    // The object outlives the purge but has nothing to play, so Play answers false until the
    // system is back.
    EXPECT_FALSE(sound->Play());
    ASSERT_TRUE(audio.Reinit());
    audio::ISound* another = audio.CreateSound("tone1000.wav", 1 | 4, 2);
    // The old sound plays again without being made anew, beside another one made from the same
    // file after the new start.
    EXPECT_TRUE(sound->Play());
    EXPECT_TRUE(another->Play());
    sound->Release();
    another->Release();
}

}  // namespace
}  // namespace zubo::testing
