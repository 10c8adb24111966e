// The audio object's voice recorder over the sound library's stand-in, which captures through SDL's
// disk driver: its input file holds what the microphone hears (sox tones, or samples made here), read
// eight times faster than real time so that the four-second capture buffer wraps within a second.
// What the encoders wrote is checked by ffmpeg's and opencore's decoders, Python's wave and numpy.
#include "engine/audio/module/voice_recorder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/codecs/amr_message_decoder.h"
#include "engine/audio/codecs/amr_storage_format.h"
#include "engine/audio/module/audio.h"
#include "tests/engine/audio/codecs/voice_analysis.h"
#include "tests/engine/audio/module/audio_fixture.h"
#include "tests/platform/fmod/sound_test_support.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::testing {
namespace {

// Feeds a recorder from a file that stands for the microphone and checks the encoded bytes that
// come out. The encoder hands its output to this callback, which appends it to the string passed
// as user data. A test sets up the capture input, starts the audio system, initialises a recorder,
// and Record then pumps Update until enough bytes have arrived. The header is made last because it
// depends on the amount of data. The finished file goes to decoders, or is compared with the input
// sample by sample where the format is lossless.
void Append(const void* data, uint32_t bytes, uint32_t, void* userData, audio::IAudioEncoder*) {
    static_cast<std::string*>(userData)->append(static_cast<const char*>(data), bytes);
}

// The capture's input for the scope, read at eight times its rate.
class CaptureInput {
public:
    explicit CaptureInput(const std::string& input) : disk("capture-out.raw", input) {
        // The delay is in milliseconds. The last argument lets it replace a value that is already
        // set in the environment.
        setenv("SDL_DISKAUDIODELAY", "16", 1);
    }
    // Later tests in the same process get the driver's default pace back.
    ~CaptureInput() { unsetenv("SDL_DISKAUDIODELAY"); }

private:
    DiskOutput disk;
};

// A recorder the test releases however it ends.
struct RecorderHandle {
    explicit RecorderHandle(audio::IVoiceRecorder* recorder) : recorder(recorder) {}
    // A failed ASSERT leaves the test early, so the release sits in the destructor. A null
    // recorder is skipped.
    ~RecorderHandle() {
        if (recorder != nullptr)
            recorder->Release();
    }
    audio::IVoiceRecorder* operator->() const { return recorder; }
    audio::IVoiceRecorder* recorder;
};

class VoiceRecorderTest : public AudioFixture {
protected:
    // Records until the encoder has handed over `bytes` bytes; the whole file (header first), or
    // what came when it did not start or took too long.
    std::string Record(audio::IVoiceRecorder& recorder, size_t bytes) {
        std::string data;
        audio::IAudioEncoder* encoder = recorder.GetEncoder();
        EXPECT_NE(encoder, nullptr);
        if (encoder == nullptr)
            return data;
        encoder->SetCallback(&Append);
        // The encoder keeps the address of this local string, so the recorder must be stopped
        // before the function returns.
        encoder->SetUserData(&data);
        EXPECT_TRUE(recorder.Start());
        EXPECT_TRUE(recorder.IsRecording());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The string is read here without a lock, which relies on the encoder calling back on this
        // thread. The deadline keeps a capture that stalls from hanging the test.
        while (data.size() < bytes && std::chrono::steady_clock::now() < deadline) {
            recorder.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GE(data.size(), bytes);
        std::string file(encoder->GetHeaderSize(), '\0');
        // The header takes the final byte count and comes from the encoder, so it has to be
        // written after the loop and before Stop, which lets the encoder go.
        encoder->WriteHeader(reinterpret_cast<uint8_t*>(file.data()), static_cast<uint32_t>(data.size()));
        recorder.Stop();
        EXPECT_FALSE(recorder.IsRecording());
        EXPECT_EQ(recorder.GetEncoder(), nullptr) << "Stop lets the encoder go";
        return file + data;
    }

    std::string Written(const std::string& name, const std::string& file) {
        const std::string path = TempPath(name);
        WriteBytes(path, file.data(), file.size());
        return path;
    }
};

TEST_F(VoiceRecorderTest, RefusalsLeaveNothingCapturingAndSayWhy) {
    const CaptureInput input(SoxTone("in.raw", 8000, 1.0, 500.0));
    {
        // This recorder is tried before audio.Init, so there is no sound system to capture with.
        // The inner scope releases it before the system starts.
        RecorderHandle recorder(audio.CreateVoiceRecorder());
        EXPECT_FALSE(recorder->Init(1, 8000, "amr"));
        EXPECT_TRUE(Logged("FMod System not found for recording voice."));
        EXPECT_FALSE(recorder->Start());
    }
    ASSERT_TRUE(audio.Init(32));
    RecorderHandle recorder(audio.CreateVoiceRecorder());
    EXPECT_FALSE(recorder->Start()) << "nothing to capture into before Init";
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_FALSE(recorder->Init(3, 8000, "wav"));
    EXPECT_TRUE(Logged("Only 1 or 2 channel is supported for voice recording."));
    EXPECT_FALSE(recorder->Start()) << "three channels left no capture sound";
    EXPECT_FALSE(recorder->Init(1, 0, "wav"));
    EXPECT_TRUE(Logged("Voice recording at 0 Hz is not supported."));
    // The two refused calls before this one leave the recorder usable: a valid Init still
    // succeeds, and just the next one is turned down as a repeat.
    ASSERT_TRUE(recorder->Init(1, 8000, "amr"));
    EXPECT_FALSE(recorder->Init(1, 8000, "amr"));
    EXPECT_TRUE(Logged("Voice recording has been initialized or started."));
    // Comparisons with NaN are false, so a plain range check could let it through. The gain has to
    // stay at its initial 1.0.
    recorder->SetGain(std::nanf(""));
    EXPECT_EQ(recorder->GetGain(), 1.0f);
    ASSERT_TRUE(recorder->Start());
    EXPECT_FALSE(recorder->Start()) << "already recording";
    RecorderHandle second(audio.CreateVoiceRecorder());
    EXPECT_FALSE(second->Init(1, 8000, "amr"));
    EXPECT_TRUE(Logged("Voice has already been recording!"));
    // The sound system goes while recording: the capture sound goes with it.
    audio.Purge();
    // With the capture sound gone, Update and Stop have nothing to work on and must still return,
    // as must the releases at the end of the scope.
    EXPECT_FALSE(recorder->IsRecording());
    recorder->Update();
    recorder->Stop();
}

TEST_F(VoiceRecorderTest, AToneRecordedAsAmrDecodesWithFfmpegAndOpencoreInTheModeOfTheRateAskedFor) {
    // The capture runs at 8 kHz whatever the rate: the tone keeps its pitch, the rate picks the mode.
    const CaptureInput input(SoxTone("in.raw", 8000, 4.0, 500.0));
    ASSERT_TRUE(audio.Init(32));
    struct Case {
        int32_t rate;
        uint32_t frameType;
    };
    // The second number is the AMR frame type: 5 is the 7.95 kbit/s mode and 7 the 12.2 kbit/s
    // mode.
    for (const Case& c : {Case{8000, 5}, Case{16000, 7}}) {
        RecorderHandle recorder(audio.CreateVoiceRecorder());
        ASSERT_TRUE(recorder->Init(1, c.rate, "amr"));
        EXPECT_EQ(recorder->GetEncoder()->GetChannels(), 1);
        EXPECT_EQ(recorder->GetEncoder()->GetSampleRate(), c.rate);
        // Each stored frame has one header byte before its payload: 1 + 20 = 21 bytes for type 5
        // and 1 + 31 = 32 for type 7. The 75 frames asked for last 1.5 seconds at 20 ms each.
        const uint32_t frameBytes = 1 + static_cast<uint32_t>(audio::amr::kNarrowPayloadSizes[c.frameType]);
        const std::string file = Record(*recorder.recorder, 75 * frameBytes);
        // The first frame's header byte is file[6], right after the six-byte magic, so a file
        // without a frame must stop the test here.
        ASSERT_GT(file.size(), 6u);
        EXPECT_EQ(file.substr(0, 6), "#!AMR\n");
        EXPECT_EQ(audio::amr::FrameType(static_cast<uint8_t>(file[6])), c.frameType);
        const std::string path = Written("recorded-" + std::to_string(c.rate) + ".amr", file);
        const VoiceReading ffmpeg = AnalyseVoice(path);
        EXPECT_EQ(ffmpeg.rate, 8000);
        EXPECT_NEAR(ffmpeg.frequency, 500.0, 5.0) << c.rate;
        EXPECT_GT(ffmpeg.snr, 20.0) << c.rate;
        const audio::DecodedVoice ours =
            audio::DecodeAmrMessage(reinterpret_cast<const uint8_t*>(file.data()), file.size());
        const std::string raw = TempPath("recorded-" + std::to_string(c.rate) + ".raw");
        WriteBytes(raw, ours.samples.data(), ours.samples.size() * 2);
        // Raw samples carry no header, so the rate has to be given to the analysis.
        const VoiceReading opencore = AnalyseVoice(raw, 8000);
        EXPECT_NEAR(opencore.frequency, 500.0, 5.0) << c.rate;
        EXPECT_GT(opencore.snr, 20.0) << c.rate;
    }
}

TEST_F(VoiceRecorderTest, AToneRecordedAsAmrWbIsCapturedAt16kHzAndDecodes) {
    const CaptureInput input(SoxTone("in.raw", 16000, 3.0, 700.0));
    ASSERT_TRUE(audio.Init(32));
    RecorderHandle recorder(audio.CreateVoiceRecorder());
    ASSERT_TRUE(recorder->Init(1, 8000, "amr-wb"));
    // 64 ms at 16 kHz is 1024 samples, the same count as the 128 ms frames at 8 kHz, although 8000
    // was asked for.
    EXPECT_EQ(recorder->GetEncoder()->GetFrameDuration(), 64u);
    const std::string file = Record(*recorder.recorder, 75 * 61);
    EXPECT_EQ(file.substr(0, 9), "#!AMR-WB\n");
    const VoiceReading ffmpeg = AnalyseVoice(Written("recorded.awb", file));
    EXPECT_EQ(ffmpeg.rate, 16000);
    EXPECT_NEAR(ffmpeg.frequency, 700.0, 7.0);
    EXPECT_GT(ffmpeg.snr, 20.0);
    // Each 61-byte frame decodes to 320 samples, 20 ms at 16 kHz. Multiplying crosswise avoids a
    // division that would hide a partial frame: 75 frames are 4575 bytes and 24000 samples, and
    // 24000 * 61 equals 4575 * 320.
    EXPECT_EQ(audio::DecodeAmrMessage(reinterpret_cast<const uint8_t*>(file.data()), file.size()).samples.size() * 61,
              (file.size() - 9) * 320);
}

// The recorded WAV holds the input's first channel sample for sample: nothing lost or doubled where
// the capture position wraps around the four-second buffer (three times here).
TEST_F(VoiceRecorderTest, ATwoChannelRecordingPastTheWrapOfTheCaptureBufferIsTheFirstChannelExactly) {
    const std::string stereo = TempPath("stereo.raw");
    CommandOutput("sox -n -r 8000 -b 16 -c 2 -e signed-integer -t raw " + stereo +
                  " synth 14 sine 440 sine 1000 vol 0.5");
    const std::vector<int16_t> interleaved = ReadSamples(stereo);
    const CaptureInput input(stereo);
    ASSERT_TRUE(audio.Init(32));
    RecorderHandle recorder(audio.CreateVoiceRecorder());
    ASSERT_TRUE(recorder->Init(2, 8000, "wav"));
    audio::IAudioEncoder* encoder = recorder->GetEncoder();
    EXPECT_EQ(encoder->GetChannels(), 1) << "the frames hold one channel";
    EXPECT_EQ(encoder->GetFrameDuration(), 128u);
    // 104000 samples last 13 seconds, which passes the ends of the buffer at 4, 8 and 12 seconds
    // and stays within the 14 seconds of input.
    const size_t recorded = 8000 * 13;
    const std::string file = Record(*recorder.recorder, recorded * 2);
    const std::string path = Written("stereo.wav", file);
    EXPECT_EQ(CommandOutput(std::string(ZUBO_VOICE_PYTHON3) +
                            " -c \"import sys, wave; w = wave.open(sys.argv[1]); "
                            "print(w.getnchannels(), w.getframerate(), w.getnframes() * 2 == len(open(sys.argv[1], "
                            "'rb').read()) - 44)\" " +
                            path),
              "1 8000 True\n");
    std::vector<int16_t> samples((file.size() - 44) / 2);
    std::memcpy(samples.data(), file.data() + 44, samples.size() * 2);
    ASSERT_GE(samples.size(), recorded);
    size_t mismatches = 0;
    // The input alternates left and right, so sample i of the recording belongs to interleaved[2 *
    // i]. Both lengths bound the loop because the recording may run past the amount asked for.
    for (size_t i = 0; i < samples.size() && i * 2 < interleaved.size(); ++i)
        mismatches += samples[i] != interleaved[i * 2] ? 1 : 0;
    EXPECT_EQ(mismatches, 0u);
    const VoiceReading reading = AnalyseVoice(path);
    EXPECT_NEAR(reading.frequency, 440.0, 2.0);
    // WAV loses nothing, hence a far higher limit than the 20 used for the AMR files.
    EXPECT_GT(reading.snr, 60.0);
}

// Samples that repeat a 1024-sample frame of `pattern` for `frames` frames, as a raw file.
std::string RepeatedFrames(const std::string& name, const std::vector<int16_t>& pattern, size_t frames) {
    // The pattern is as long as one recorder frame, so each frame has the same peak and gets the
    // same gain.
    std::vector<int16_t> samples;
    for (size_t frame = 0; frame < frames; ++frame)
        samples.insert(samples.end(), pattern.begin(), pattern.end());
    const std::string path = TempPath(name);
    WriteBytes(path, samples.data(), samples.size() * 2);
    return path;
}

TEST_F(VoiceRecorderTest, TheGainOfAFrameIsLoweredSoThatItsPeakReachesFullScaleAndNoSampleWraps) {
    // A 500 Hz sine whose every frame peaks at 16384, at gain 4.0: scaled by 32767 / 16384, not by 4;
    // and frames holding -32768, at gain 2.0: the peak's magnitude of 32768 holds the gain below 1.
    std::vector<int16_t> sine(1024);
    // One period is 16 samples, so 1024 samples hold 64 whole periods and the repeats join without
    // a jump. The peak of 16384 falls on sample 4.
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<int16_t>(std::lround(16384.0 * std::sin(2.0 * std::numbers::pi * 500.0 * i / 8000.0)));
    std::vector<int16_t> extreme(1024);
    for (size_t i = 0; i < extreme.size(); ++i)
        extreme[i] = i % 8 == 0 ? -32768 : static_cast<int16_t>(1000 + i);
    struct Case {
        const char* label;
        const std::vector<int16_t>& pattern;
        float gain;
        float applied;
    };
    // At gain 4 the sine would peak at 65536, so the gain drops to just under 2. The magnitude of
    // -32768 is one more than a 16-bit sample can hold, so that gain drops to just under 1.
    for (const Case& c : {Case{"peak 16384 at gain 4", sine, 4.0f, 32767.0f / 16384.0f},
                          Case{"-32768 at gain 2", extreme, 2.0f, 32767.0f / 32768.0f}}) {
        const CaptureInput input(RepeatedFrames("frames.raw", c.pattern, 12));
        if (!audio.IsInitialized()) {
            ASSERT_TRUE(audio.Init(32));
        }
        RecorderHandle recorder(audio.CreateVoiceRecorder());
        ASSERT_TRUE(recorder->Init(1, 8000, "wav"));
        recorder->SetGain(c.gain);
        EXPECT_EQ(recorder->GetGain(), c.gain);
        const std::string file = Record(*recorder.recorder, 8 * 1024 * 2);
        std::vector<int16_t> samples((file.size() - 44) / 2);
        std::memcpy(samples.data(), file.data() + 44, samples.size() * 2);
        size_t mismatches = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            // The product is cut towards zero as the cast does it, and the match must be exact:
            // 16384 becomes 32767 and -32768 becomes -32767.
            const int16_t expected = static_cast<int16_t>(static_cast<float>(c.pattern[i % 1024]) * c.applied);
            mismatches += samples[i] != expected ? 1 : 0;
        }
        EXPECT_EQ(mismatches, 0u) << c.label;
    }
}

}  // namespace
}  // namespace zubo::testing
