// Sounds decoded whole against sox's decode (WAV, FLAC, Ogg) and ffmpeg's (MP3) of the same
// files; lengths; MIDI refused; broken and truncated files refused or read within bounds.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/fmod_system.h"
#include "tests/platform/fmod/sound_test_support.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' runtime calls these on every allocation and free (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#define ZUBO_ALLOCATION_HOOKS 1
#endif

namespace zubo::testing {
namespace {

std::vector<float> DecodedSamples(FMOD::System& system, const std::string& file) {
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(system.createSound(file.c_str(), FMOD_CREATESAMPLE | FMOD_2D, nullptr, &sound), FMOD_OK) << file;
    if (sound == nullptr)
        return {};
    unsigned int bytes = 0;
    EXPECT_EQ(sound->getLength(&bytes, FMOD_TIMEUNIT_PCMBYTES), FMOD_OK);
    void* data = nullptr;
    unsigned int length = 0;
    EXPECT_EQ(sound->lock(0, bytes, &data, nullptr, &length, nullptr), FMOD_OK);
    std::vector<float> samples(length / sizeof(float));
    std::memcpy(samples.data(), data, samples.size() * sizeof(float));
    sound->unlock(data, nullptr, length, 0);
    sound->release();
    return samples;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FmodDecodeTest, WavFlacAndOggDecodeAsSoxDecodesThem) {
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    struct Case {
        const char* file;
        double tolerance;
    };
    // WAV and FLAC are lossless; Ogg goes through libvorbis on both sides.
    for (const Case& test : {Case{"music.wav", 1e-6}, Case{"music.flac", 1e-6}, Case{"music.ogg", 1e-4}}) {
        SCOPED_TRACE(test.file);
        const std::string reference = TempPath(std::string(test.file) + ".f32");
        CommandOutput("sox " + SoundFixture(test.file) + " -t f32 -e floating-point -b 32 " + reference);
        const std::vector<float> expected = ReadFloats(reference);
        const std::vector<float> decoded = DecodedSamples(*system, SoundFixture(test.file));
        ASSERT_EQ(decoded.size(), expected.size());
        double worst = 0.0;
        for (size_t i = 0; i < decoded.size(); ++i)
            worst = std::max(worst, std::fabs(static_cast<double>(decoded[i]) - expected[i]));
        EXPECT_LE(worst, test.tolerance);
    }
    system->release();
}

TEST(FmodDecodeTest, AnMp3MadeByLameDecodesWithinFiftyDecibelsOfFfmpegsDecode) {
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    const std::string reference = TempPath("music.mp3.f32");
    CommandOutput("ffmpeg -loglevel error -y -i " + SoundFixture("music.mp3") + " -f f32le -ac 2 " + reference);
    const std::vector<float> expected = ReadFloats(reference);
    const std::vector<float> decoded = DecodedSamples(*system, SoundFixture("music.mp3"));
    system->release();
    ASSERT_FALSE(decoded.empty());
    // Both skip the encoder's delay; compare what both hold.
    const size_t count = std::min(decoded.size(), expected.size());
    EXPECT_LT(std::max(decoded.size(), expected.size()) - count, 2 * 1152u);
    double signal = 0.0;
    double noise = 0.0;
    for (size_t i = 0; i < count; ++i) {
        signal += static_cast<double>(expected[i]) * expected[i];
        const double difference = static_cast<double>(decoded[i]) - expected[i];
        noise += difference * difference;
    }
    ASSERT_GT(signal, 0.0);
    const double snr = noise == 0.0 ? 200.0 : 10.0 * std::log10(signal / noise);
    EXPECT_GE(snr, 50.0);
}

TEST(FmodDecodeTest, LengthsComeInMillisecondsSamplesAndBytes) {
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(SoundFixture("tone440.wav").c_str(), FMOD_DEFAULT, nullptr, &sound), FMOD_OK);
    unsigned int value = 0;
    sound->getLength(&value, FMOD_TIMEUNIT_MS);
    EXPECT_EQ(value, 1500u);
    sound->getLength(&value, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(value, 66150u);
    FMOD::Sound* stream = nullptr;
    ASSERT_EQ(system->createStream(SoundFixture("tone440.wav").c_str(), FMOD_DEFAULT, nullptr, &stream), FMOD_OK);
    stream->getLength(&value, FMOD_TIMEUNIT_MS);
    EXPECT_EQ(value, 1500u);
    system->release();
}

TEST(FmodDecodeTest, RawPcmFromMemoryTakesTheDescribedLayout) {
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    const int16_t pcm[] = {0, 16384, -16384, 32767, -32768, 8192};
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof(info);
    info.length = sizeof(pcm);
    info.numchannels = 2;
    info.defaultfrequency = 22050;
    info.format = FMOD_SOUND_FORMAT_PCM16;
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(pcm), FMOD_OPENMEMORY | FMOD_OPENRAW, &info, &sound),
              FMOD_OK);
    unsigned int frames = 0;
    sound->getLength(&frames, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(frames, 3u);
    float frequency = 0.0f;
    sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    EXPECT_EQ(frequency, 22050.0f);
    // A wrong record size is refused.
    info.cbsize = 4;
    EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(pcm), FMOD_OPENMEMORY | FMOD_OPENRAW, &info, &sound),
              FMOD_ERR_INVALID_PARAM);
    system->release();
}

// The largest single allocation since the last reset, where the sanitizer lets us watch them.
std::atomic<size_t> largestAllocation{0};
bool WatchAllocations() {
#ifdef ZUBO_ALLOCATION_HOOKS
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(
                                      [](const volatile void*, size_t size) {
                                          size_t seen = largestAllocation.load(std::memory_order_relaxed);
                                          while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
                                          }
                                      },
                                      [](const volatile void*) {}) != 0;
    largestAllocation = 0;
    return installed;
#else
    return false;
#endif
}

// An ID3v2 tag claiming `claimed` bytes with `body` zero bytes of it present, before the file's own bytes.
std::vector<uint8_t> Tagged(uint32_t claimed, size_t body, const std::vector<uint8_t>& file) {
    std::vector<uint8_t> bytes = {'I',
                                  'D',
                                  '3',
                                  3,
                                  0,
                                  0,
                                  static_cast<uint8_t>((claimed >> 21) & 0x7F),
                                  static_cast<uint8_t>((claimed >> 14) & 0x7F),
                                  static_cast<uint8_t>((claimed >> 7) & 0x7F),
                                  static_cast<uint8_t>(claimed & 0x7F)};
    bytes.resize(bytes.size() + body, 0);
    bytes.insert(bytes.end(), file.begin(), file.end());
    return bytes;
}

// libmpg123 allocates what a tag header claims before it reads the tag: a 2.5 KB file claiming a
// 35.7 MB tag is refused before the library sees it, from a file and from memory, and a tag that
// fits decodes as the file without it.
TEST(FmodDecodeTest, AnMp3WhoseLeadingTagPassesItsEndIsRefusedUnread) {
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    const std::vector<uint8_t> music = ReadBytes(SoundFixture("music.mp3"));
    ASSERT_FALSE(music.empty());
    const std::vector<uint8_t> crafted = Tagged(35'700'000, 2500, {0xFF, 0xFB, 0x90, 0x00});
    const std::string path = TempPath("claims.mp3");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(crafted.data()), crafted.size());
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(crafted.size());
    const bool watched = WatchAllocations();
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(path.c_str(), FMOD_CREATESAMPLE, nullptr, &sound), FMOD_ERR_FORMAT);
    EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(crafted.data()), FMOD_OPENMEMORY | FMOD_CREATESTREAM,
                                  &info, &sound),
              FMOD_ERR_FORMAT);
    EXPECT_EQ(sound, nullptr);
    if (watched) {
        EXPECT_LT(largestAllocation.load(), size_t{1} << 20);
    }

    const std::string fitting = TempPath("tagged.mp3");
    const std::vector<uint8_t> tagged = Tagged(2500, 2500, music);
    std::ofstream(fitting, std::ios::binary).write(reinterpret_cast<const char*>(tagged.data()), tagged.size());
    EXPECT_EQ(DecodedSamples(*system, fitting), DecodedSamples(*system, SoundFixture("music.mp3")));
    system->release();
}

// A tag between or after the audio frames claims its size too: the library skips tags without keeping
// them, so a claim past the end costs nothing, and the frames before it decode as the file's own.
TEST(FmodDecodeTest, AnMp3WhoseTagAfterTheFramesPassesItsEndDecodesWithoutItsClaim) {
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    const std::vector<uint8_t> music = ReadBytes(SoundFixture("music.mp3"));
    ASSERT_FALSE(music.empty());
    std::vector<uint8_t> crafted = music;
    const std::vector<uint8_t> tag = Tagged(35'700'000, 2500, {});
    crafted.insert(crafted.end(), tag.begin(), tag.end());
    const std::string path = TempPath("claims-after.mp3");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(crafted.data()), crafted.size());
    // The decode's own buffers set the bound: the file without the tag, watched the same way.
    const bool watched = WatchAllocations();
    const std::vector<float> plain = DecodedSamples(*system, SoundFixture("music.mp3"));
    const size_t plainLargest = largestAllocation.exchange(0);
    EXPECT_EQ(DecodedSamples(*system, path), plain);
    if (watched) {
        EXPECT_LE(largestAllocation.load(), plainLargest);
    }
    std::remove(path.c_str());
    system->release();
}

TEST(FmodDecodeTest, MidiAndMissingFilesAnswerTheirErrors) {
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    const std::string midi = TempPath("song.mid");
    std::ofstream(midi, std::ios::binary) << std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14);
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(midi.c_str(), FMOD_DEFAULT, nullptr, &sound), FMOD_ERR_FORMAT);
    EXPECT_EQ(sound, nullptr);
    EXPECT_EQ(system->createSound(TempPath("none.wav").c_str(), FMOD_DEFAULT, nullptr, &sound), FMOD_ERR_FILE_NOTFOUND);
    system->release();
}

// Every fixture with bytes flipped at random places and cut at many lengths, from memory, as
// samples and as streams: each is refused or read within bounds (the memory ceiling stops a
// reader that builds far more than its input holds).
TEST(FmodDecodeTest, BrokenAndTruncatedSoundsAreRefusedOrReadWithinBounds) {
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    std::mt19937 random(20240613);
    for (const char* name : {"tone440.wav", "music.flac", "music.ogg", "music.mp3"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> original = ReadBytes(SoundFixture(name));
        ASSERT_FALSE(original.empty());
        for (int round = 0; round < 24; ++round) {
            std::vector<uint8_t> bytes = original;
            if (round % 2 == 0) {
                bytes.resize(std::uniform_int_distribution<size_t>(1, bytes.size())(random));
            }
            const int flips = round % 3 == 0 ? 0 : 1 + round;
            for (int i = 0; i < flips; ++i)
                bytes[std::uniform_int_distribution<size_t>(0, std::min<size_t>(bytes.size() - 1, 4096))(random)] ^=
                    static_cast<uint8_t>(1 + random() % 255);
            FMOD_CREATESOUNDEXINFO info{};
            info.cbsize = sizeof(info);
            info.length = static_cast<unsigned int>(bytes.size());
            for (FMOD_MODE mode : {FMOD_CREATESAMPLE, FMOD_CREATESTREAM}) {
                FMOD::Sound* sound = nullptr;
                const FMOD_RESULT result = system->createSound(reinterpret_cast<const char*>(bytes.data()),
                                                               FMOD_OPENMEMORY | mode, &info, &sound);
                if (result != FMOD_OK) {
                    EXPECT_EQ(sound, nullptr);
                    continue;
                }
                unsigned int decoded = 0;
                sound->getLength(&decoded, FMOD_TIMEUNIT_PCMBYTES);
                if (mode == FMOD_CREATESAMPLE) {
                    EXPECT_LE(decoded, std::max<uint64_t>(1u << 20, uint64_t{256} * bytes.size()));
                }
                sound->release();
            }
        }
    }
    system->release();
}

}  // namespace
}  // namespace zubo::testing
