// Streams read their files on the stand-in's own thread through the program's callbacks; two streams
// of one bank read their own entries from their own handles.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/fmod/fmod_channel.h"
#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/fmod_system.h"
#include "tests/platform/fmod/sound_test_support.h"
#include "tests/platform/fmod/tone_measure.h"

namespace zubo::testing {
namespace {

// File callbacks over stdio that note which threads read and how often each name was opened.
struct CallbackLog {
    // Guards the fields below, since callbacks arrive on the test's thread and on the stream
    // thread.
    std::mutex lock;
    std::set<std::thread::id> readers;
    std::map<std::string, int> opens;
    // Handles opened and not yet closed; zero once a system has let go of every file.
    int open = 0;
};
// Global because the callbacks are plain functions that capture nothing. No test resets it, so
// counts carry over within a process.
CallbackLog g_log;

FMOD_RESULT F_CALLBACK Open(const char* name, int, unsigned int* size, void** handle, void**) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr)
        return FMOD_ERR_FILE_NOTFOUND;
    // The size is found by seeking to the end; the rewind puts the first read back at byte 0.
    std::fseek(file, 0, SEEK_END);
    *size = static_cast<unsigned int>(std::ftell(file));
    std::rewind(file);
    *handle = file;
    // Taken only for the counters, after the file work, so a slow open does not hold up other
    // callbacks. A missing file has returned before this and is not counted.
    std::lock_guard<std::mutex> guard(g_log.lock);
    ++g_log.opens[name];
    ++g_log.open;
    return FMOD_OK;
}

FMOD_RESULT F_CALLBACK Close(void* handle, void*) {
    std::fclose(static_cast<std::FILE*>(handle));
    std::lock_guard<std::mutex> guard(g_log.lock);
    --g_log.open;
    return FMOD_OK;
}

// A short read is still a success. With 100 bytes left and 2048 asked for, it reports 100 and
// FMOD_OK; the next call reads 0 and reports the end of the file.
FMOD_RESULT F_CALLBACK Read(void* handle, void* buffer, unsigned int size, unsigned int* read, void*) {
    *read = static_cast<unsigned int>(std::fread(buffer, 1, size, static_cast<std::FILE*>(handle)));
    std::lock_guard<std::mutex> guard(g_log.lock);
    g_log.readers.insert(std::this_thread::get_id());
    return *read == 0 ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

FMOD_RESULT F_CALLBACK Seek(void* handle, unsigned int position, void*) {
    return std::fseek(static_cast<std::FILE*>(handle), position, SEEK_SET) == 0 ? FMOD_OK : FMOD_ERR_FILE_COULDNOTSEEK;
}

// The callbacks are set before init and before any sound is created, so the opens of both tests go
// through them.
FMOD::System* SystemWithCallbacks(FMOD_OUTPUTTYPE output) {
    FMOD::System* system = nullptr;
    FMOD::System_Create(&system);
    system->setOutput(output);
    system->setFileSystem(Open, Close, Read, Seek, nullptr, nullptr, 2048);
    EXPECT_EQ(system->init(32, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    return system;
}

TEST(FmodStreamTest, AStreamIsReadOnTheStandInsThreadThroughTheCallbacks) {
    FMOD::System* system = SystemWithCallbacks(FMOD_OUTPUTTYPE_NOSOUND);
    FMOD::Sound* stream = nullptr;
    ASSERT_EQ(system->createStream(SoundFixture("tone1000.wav").c_str(), FMOD_LOOP_NORMAL, nullptr, &stream), FMOD_OK);
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, stream, false, nullptr), FMOD_OK);
    // The clock mixes in real time: a second of a looping one-second file needs refills.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    {
        std::lock_guard<std::mutex> guard(g_log.lock);
        // The test's own thread has read too, while createStream opened the file; the second
        // reader is the thread that refills the stream.
        EXPECT_TRUE(g_log.readers.count(std::this_thread::get_id()) == 1);
        EXPECT_GE(g_log.readers.size(), 2u);
    }
    // The stream is not released by itself: releasing the system has to close its handle, which
    // the open count then shows.
    system->release();
    EXPECT_EQ(g_log.open, 0);
}

TEST(FmodStreamTest, TwoStreamsOfOneBankReadTheirOwnEntries) {
    FMOD::System* system = SystemWithCallbacks(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    const std::string bank = SoundFixture("sample_sfx.fsb");
    // The bank's index, as tests/fixtures/fmod/make_projects.py wrote it: tone440 then tone1000.
    std::FILE* file = std::fopen(bank.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    uint8_t index[64];
    ASSERT_EQ(std::fread(index, 1, sizeof(index), file), sizeof(index));
    std::fclose(file);
    // Puts four bytes together, lowest first: 10 02 00 00 in hex is 0x210, or 528. The highest
    // start used below is 39, so the reads stay within the 64 bytes.
    const auto word = [&index](size_t at) {
        return static_cast<unsigned int>(index[at] | index[at + 1] << 8 | index[at + 2] << 16 | index[at + 3] << 24);
    };
    // The second entry starts at byte 25: 8 bytes ahead of the entries, then 2 before the name, 7
    // for "tone440" and 8 for its offset and length.
    const size_t second = 8 + 2 + 7 + 8;
    FMOD_CREATESOUNDEXINFO low{};
    low.cbsize = sizeof(low);
    low.fileoffset = word(8 + 2 + 7);
    low.length = word(8 + 2 + 7 + 4);
    FMOD_CREATESOUNDEXINFO high{};
    high.cbsize = sizeof(high);
    // This name, "tone1000", has 8 letters, so its offset stands at byte 35 and its length at 39.
    high.fileoffset = word(second + 2 + 8);
    high.length = word(second + 2 + 8 + 4);
    FMOD::Sound* first = nullptr;
    FMOD::Sound* other = nullptr;
    ASSERT_EQ(system->createStream(bank.c_str(), FMOD_DEFAULT, &low, &first), FMOD_OK);
    ASSERT_EQ(system->createStream(bank.c_str(), FMOD_DEFAULT, &high, &other), FMOD_OK);
    // Each stream opens the bank for itself, so seeking in one cannot move the other's read
    // position.
    EXPECT_EQ(g_log.opens[bank], 2);
    FMOD::Channel* lowChannel = nullptr;
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, first, false, &lowChannel), FMOD_OK);
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, other, false, nullptr), FMOD_OK);
    // 9600 frames are 0.2 s, which holds 88 whole cycles of 440 Hz and 200 of 1000 Hz, so neither
    // tone leaks into the other's measurement.
    std::vector<float> frames = RenderFrames(*system, 9600);
    EXPECT_NEAR(ToneAmplitude(frames, 440.0), 0.5, 0.05);
    EXPECT_NEAR(ToneAmplitude(frames, 1000.0), 0.5, 0.02);
    // Releasing one leaves the other playing from its own handle.
    first->release();
    bool playing = true;
    // Releasing the sound ended its channel, so the old handle is refused rather than reported as
    // not playing.
    EXPECT_EQ(lowChannel->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    frames = RenderFrames(*system, 9600);
    EXPECT_LT(ToneAmplitude(frames, 440.0), 0.01);
    EXPECT_NEAR(ToneAmplitude(frames, 1000.0), 0.5, 0.02);
    // The second stream is still open here, and the system's release has to close it for the count
    // to reach zero.
    system->release();
    EXPECT_EQ(g_log.open, 0);
}

}  // namespace
}  // namespace zubo::testing
