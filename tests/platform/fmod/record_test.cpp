// Recording through SDL's capture: the disk driver's input file holds a sox tone, which comes back
// in the looping user sound.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/fmod_system.h"
#include "tests/platform/fmod/sound_test_support.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::testing {
namespace {

// The capture, the user sound and the frequency sum share this rate; the sox command spells the
// same 8000 out.
constexpr int kRate = 8000;

TEST(FmodRecordTest, AToneInTheCaptureFileComesBackThroughRecording) {
    const std::string input = TempPath("capture-in.raw");
    // Three seconds of tone outlast the 700 ms of recording. Raw output has no header, so rate,
    // width and channel count must match the sound created below.
    CommandOutput("sox -n -r 8000 -b 16 -c 1 -e signed-integer -t raw " + input + " synth 3 sine 500 vol 0.5");
    DiskOutput disk("capture-out.raw", input);
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    int drivers = 0;
    ASSERT_EQ(system->getRecordNumDrivers(&drivers), FMOD_OK);
    ASSERT_GE(drivers, 1);
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof(info);
    info.numchannels = 1;
    info.defaultfrequency = kRate;
    info.format = FMOD_SOUND_FORMAT_PCM16;
    // Four seconds of 2-byte mono samples, 64000 bytes, well beyond the 700 ms wait, so the
    // recording need not wrap to the start.
    info.length = kRate * 2 * 4;
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(nullptr, FMOD_2D | FMOD_SOFTWARE | FMOD_OPENUSER, &info, &sound), FMOD_OK);
    ASSERT_EQ(system->recordStart(0, sound, true), FMOD_OK);
    bool recording = false;
    system->isRecording(0, &recording);
    EXPECT_TRUE(recording);
    // A second start on a driver that is already recording is refused.
    EXPECT_EQ(system->recordStart(0, sound, true), FMOD_ERR_RECORD);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    unsigned int position = 0;
    ASSERT_EQ(system->getRecordPosition(0, &position), FMOD_OK);
    ASSERT_EQ(system->recordStop(0), FMOD_OK);
    ASSERT_GT(position, static_cast<unsigned int>(kRate / 4));
    void* data = nullptr;
    unsigned int bytes = 0;
    // The position counts samples and lock takes bytes: 5600 samples are 11200 bytes. The range
    // starts at 0, so no second part is asked for.
    ASSERT_EQ(sound->lock(0, position * 2, &data, nullptr, &bytes, nullptr), FMOD_OK);
    std::vector<int16_t> samples(bytes / 2);
    std::memcpy(samples.data(), data, bytes);
    sound->unlock(data, nullptr, bytes, 0);
    int crossings = 0;
    int16_t peak = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        // A sample of zero counts as positive, so touching zero from above is no crossing.
        crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
        peak = std::max<int16_t>(peak, samples[i]);
    }
    // A sine crosses zero twice a cycle: 700 crossings in 5600 samples (0.7 s) give 500 Hz.
    const double frequency = crossings / 2.0 / (static_cast<double>(samples.size()) / kRate);
    EXPECT_NEAR(frequency, 500.0, 25.0);
    EXPECT_NEAR(peak, 16383, 400);
    system->release();
}

}  // namespace
}  // namespace zubo::testing
