// The WAV encoder: its header as Python's wave and soxi read it, and frames handed over as they are.
#include "engine/audio/codecs/wav_encoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/audio/codecs/voice_analysis.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::audio {
namespace {

using testing::CommandOutput;

// Bytes are put together lowest first, as RIFF stores them. The top byte is made unsigned before
// the shift, because from 128 up it would not fit a signed int.
uint32_t Read32(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24; }
uint32_t Read16(const uint8_t* at) { return at[0] | at[1] << 8; }

TEST(WavEncoderTest, TheHeaderOf16000BytesOfMono8kHzIsReadByWaveAndSoxi) {
    WavEncoder encoder;
    encoder.SetSampleRate(8000);
    encoder.SetChannels(1);
    encoder.SetBitsPerSample(16);
    ASSERT_EQ(encoder.GetHeaderSize(), 44u);
    uint8_t header[44] = {};
    // The second argument is the size of the sample data, not of the file.
    encoder.WriteHeader(header, 16000);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header), 4), "RIFF");
    // The RIFF size leaves out its own 8 leading bytes: 44 + 16000 - 8 = 16036.
    EXPECT_EQ(Read32(header + 4), 16036u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 8), 8), "WAVEfmt ");
    EXPECT_EQ(Read32(header + 16), 16u);
    EXPECT_EQ(Read16(header + 20), 1u);
    EXPECT_EQ(Read16(header + 22), 1u);
    EXPECT_EQ(Read32(header + 24), 8000u);
    // Bytes a second: 8000 samples * 1 channel * 2 bytes. The field after it is the size of one
    // sample across the channels, 2 bytes here.
    EXPECT_EQ(Read32(header + 28), 16000u);
    EXPECT_EQ(Read16(header + 32), 2u);
    EXPECT_EQ(Read16(header + 34), 16u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 36), 4), "data");
    EXPECT_EQ(Read32(header + 40), 16000u);

    // One second of 16-bit mono at 8000 Hz is exactly the 16000 bytes the header announces, so the
    // two can simply be joined.
    const std::string tone = testing::ReadBytes(testing::SoxTone("tone.raw", 8000, 1.0, 440.0));
    ASSERT_EQ(tone.size(), 16000u);
    const std::string path = testing::TempPath("header.wav");
    std::string file(reinterpret_cast<char*>(header), sizeof(header));
    file += tone;
    testing::WriteBytes(path, file.data(), file.size());
    // The numbers printed are channels, rate, bytes a sample and frames; 16000 bytes at 2 a frame
    // make 8000 frames.
    EXPECT_EQ(CommandOutput(std::string(ZUBO_VOICE_PYTHON3) +
                            " -c \"import sys, wave; w = wave.open(sys.argv[1]); "
                            "print(w.getnchannels(), w.getframerate(), w.getsampwidth(), w.getnframes())\" " +
                            path),
              "1 8000 2 8000\n");
    EXPECT_EQ(CommandOutput("soxi -c " + path), "1\n");
    EXPECT_EQ(CommandOutput("soxi -r " + path), "8000\n");
    EXPECT_EQ(CommandOutput("soxi -s " + path), "8000\n");
    const testing::VoiceReading reading = testing::AnalyseVoice(path);
    EXPECT_NEAR(reading.frequency, 440.0, 2.0);
}

// What the callback received: the bytes add up over the calls, while the other fields hold the
// latest call's values.
struct Handed {
    std::vector<uint8_t> bytes;
    uint32_t frameSize = 0;
    void* userData = nullptr;
    IAudioEncoder* encoder = nullptr;
};

void KeepHanded(const void* data, uint32_t bytes, uint32_t frameSize, void* userData, IAudioEncoder* encoder) {
    auto* handed = static_cast<Handed*>(userData);
    const auto* from = static_cast<const uint8_t*>(data);
    handed->bytes.insert(handed->bytes.end(), from, from + bytes);
    handed->frameSize = frameSize;
    handed->userData = userData;
    handed->encoder = encoder;
}

TEST(WavEncoderTest, FramesGoToTheCallbackAsTheyAreWithTheFrameSizeUserDataAndEncoder) {
    WavEncoder encoder;
    Handed handed;
    encoder.SetCallback(&KeepHanded);
    encoder.SetUserData(&handed);
    EXPECT_EQ(encoder.GetUserData(), &handed);
    ASSERT_TRUE(encoder.Init());
    EXPECT_FALSE(encoder.Init()) << "a second Init is refused";
    Chunk frame(encoder.GetFrameSize());
    ASSERT_EQ(frame.samples.size(), 1024u);
    // Three samples are valid in a frame with room for 1024, so 6 bytes must arrive, while the
    // frame size reported stays 1024.
    frame.count = 3;
    frame.samples[0] = 1;
    frame.samples[1] = -2;
    frame.samples[2] = 32767;
    // WAV's Encode returns 0 even though the bytes were delivered, so the result is judged by what
    // the callback kept.
    EXPECT_EQ(encoder.Encode(frame), 0);
    ASSERT_EQ(handed.bytes.size(), 6u);
    int16_t samples[3] = {};
    std::memcpy(samples, handed.bytes.data(), 6);
    EXPECT_EQ(samples[1], -2);
    EXPECT_EQ(samples[2], 32767);
    EXPECT_EQ(handed.frameSize, 1024u);
    EXPECT_EQ(handed.encoder, &encoder);
    encoder.Close();
    // Close lifts the refusal seen above, so the same encoder can be used for another recording.
    EXPECT_TRUE(encoder.Init()) << "closed, it starts again";
}

TEST(WavEncoderTest, TheFrameDurationFollowsTheRateAndChannels) {
    struct Case {
        int32_t rate;
        int32_t channels;
        uint32_t milliseconds;
    };
    // The duration is 1024 samples shared among the channels, in whole milliseconds: 1024 * 1000 /
    // (8000 * 1) = 128, and 48000 Hz stereo gives 10.67, cut to 10. A rate or channel count of
    // zero, or a negative rate, gives 0 instead of a division by zero or a negative time.
    for (const Case& c : {Case{8000, 1, 128}, Case{16000, 1, 64}, Case{8000, 2, 64}, Case{48000, 2, 10}, Case{0, 1, 0},
                          Case{-8000, 1, 0}, Case{8000, 0, 0}}) {
        WavEncoder encoder;
        encoder.SetSampleRate(c.rate);
        encoder.SetChannels(c.channels);
        EXPECT_EQ(encoder.GetFrameDuration(), c.milliseconds) << c.rate << " Hz, " << c.channels;
    }
    // An encoder on which nothing was set shows the starting values, which hold for any setter a
    // caller leaves out.
    WavEncoder defaults;
    EXPECT_EQ(defaults.GetSampleRate(), 48000);
    EXPECT_EQ(defaults.GetChannels(), 2);
    EXPECT_EQ(defaults.GetBitsPerSample(), 16);
    EXPECT_EQ(defaults.GetBitRate(), 128);
    EXPECT_STREQ(defaults.GetName(), "wav");
}

}  // namespace
}  // namespace zubo::audio
