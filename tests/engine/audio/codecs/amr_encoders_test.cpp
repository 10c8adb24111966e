// The AMR and AMR-WB encoders: a sox tone coded frame by frame and decoded again by ffmpeg's own AMR
// decoders and by opencore's (through the message decoder), measured with numpy; the modes the
// rate picks; the wide band's frames carried across the recorder's 1024-sample frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/codecs/amr_encoder.h"
#include "engine/audio/codecs/amr_message_decoder.h"
#include "engine/audio/codecs/amr_storage_format.h"
#include "engine/audio/codecs/amr_wb_encoder.h"
#include "engine/audio/codecs/voice_encoders.h"
#include "tests/engine/audio/codecs/encoded_file.h"
#include "tests/engine/audio/codecs/voice_analysis.h"
#include "tests/support/temp_path.h"

namespace zubo::audio {
namespace {

// The decoded tone of a file, by ffmpeg and by our decoder over opencore.
void ExpectToneBothWays(const std::string& name, const std::string& file, int32_t rate, double frequency,
                        double minimumSnr) {
    // The recording goes to disk because the ffmpeg reading is made by a script that takes a path,
    // while the decoder under test gets the same bytes straight from memory.
    const std::string path = testing::TempPath(name);
    testing::WriteBytes(path, file.data(), file.size());
    const testing::VoiceReading ffmpeg = testing::AnalyseVoice(path);
    EXPECT_EQ(ffmpeg.rate, rate) << name;
    EXPECT_NEAR(ffmpeg.frequency, frequency, frequency * 0.01) << name;
    EXPECT_GT(ffmpeg.snr, minimumSnr) << name;

    const DecodedVoice ours = DecodeAmrMessage(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    EXPECT_EQ(ours.sampleRate, rate) << name;
    // The sample counts must agree exactly, so a dropped or extra frame fails here even when the
    // tone itself sounds right.
    EXPECT_EQ(static_cast<int64_t>(ours.samples.size()), ffmpeg.samples) << name;
    const std::string raw = testing::TempPath(name + ".raw");
    // A raw file is samples without a header, two bytes apiece, so the rate has to be handed to
    // the analysis below.
    testing::WriteBytes(raw, ours.samples.data(), ours.samples.size() * 2);
    const testing::VoiceReading opencore = testing::AnalyseVoice(raw, rate);
    EXPECT_NEAR(opencore.frequency, frequency, frequency * 0.01) << name;
    EXPECT_GT(opencore.snr, minimumSnr) << name;
}

TEST(AmrEncoderTest, TheRateValuePicksTheMode) {
    struct Case {
        int32_t rate;
        int32_t mode;
    };
    // A value picks the highest mode whose bit rate it reaches: 12199 misses 12200 and falls to
    // mode 6, and 8000 lies between 7950 and 10200, so it gives mode 5. Below the lowest rate the
    // choice jumps to mode 7 instead of staying at 0, so 4749, 0 and -1 all give the best mode.
    for (const Case& c : {Case{16000, 7}, Case{12200, 7}, Case{12199, 6}, Case{10200, 6}, Case{10199, 5}, Case{8000, 5},
                          Case{7950, 5}, Case{7949, 4}, Case{7400, 4}, Case{6700, 3}, Case{5900, 2}, Case{5150, 1},
                          Case{4750, 0}, Case{4749, 7}, Case{0, 7}, Case{-1, 7}})
        EXPECT_EQ(AmrEncoder::ModeOfRate(c.rate), c.mode) << c.rate;
}

TEST(AmrEncoderTest, AToneCodedAt8000And16000DecodesWithFfmpegAndOpencoreInTheModesTheRatesPick) {
    const std::vector<int16_t> tone = testing::ReadSamples(testing::SoxTone("tone8k.raw", 8000, 2.0, 500.0));
    struct Case {
        int32_t rate;
        uint32_t frameType;
    };
    for (const Case& c : {Case{8000, 5}, Case{16000, 7}}) {
        AmrEncoder encoder;
        encoder.SetSampleRate(c.rate);
        encoder.SetChannels(1);
        const testing::EncodedFile coded = testing::EncodeWhole(encoder, tone);
        // Two seconds at 8000 Hz are 16000 samples, so 100 frames of 160 and one callback for each
        // of them.
        ASSERT_EQ(coded.outputs.size(), tone.size() / 160);
        // A stored frame is one table-of-contents byte and the payload of its type; type 5 makes
        // 21 bytes in all.
        const uint32_t frameBytes = 1 + static_cast<uint32_t>(amr::kNarrowPayloadSizes[c.frameType]);
        // The walk starts behind the 6-byte magic and steps by one fixed frame length. A wrong
        // type would put all later offsets out of step, hence the assertion that stops at the
        // first.
        for (size_t at = 6; at < coded.bytes.size(); at += frameBytes)
            ASSERT_EQ(amr::FrameType(static_cast<uint8_t>(coded.bytes[at])), c.frameType) << c.rate << " at " << at;
        EXPECT_EQ(coded.bytes.size(), 6 + coded.outputs.size() * frameBytes);
        EXPECT_EQ(coded.bytes.substr(0, 6), "#!AMR\n");
        EXPECT_EQ(encoder.GetFrameDuration(), 20u) << "always 20 ms: the codec's own rate";
        // The decoded rate is 8000 in both cases: for this encoder the value 16000 selects a mode
        // and does not change the rate of the samples.
        ExpectToneBothWays("tone-" + std::to_string(c.rate) + ".amr", coded.bytes, 8000, 500.0, 20.0);
    }
}

TEST(AmrEncoderTest, TheStateIsMadeOnceAndGoesWithClose) {
    AmrEncoder encoder;
    Chunk frame(encoder.GetFrameSize());
    frame.count = 160;
    EXPECT_EQ(encoder.Encode(frame), 0) << "no state before Init";
    ASSERT_TRUE(encoder.Init());
    // A second Init is refused while the state exists; after Close, Encode gives 0 again and Init
    // succeeds once more.
    EXPECT_FALSE(encoder.Init());
    EXPECT_GT(encoder.Encode(frame), 0) << "silence is coded too: speech is forced";
    encoder.Close();
    EXPECT_EQ(encoder.Encode(frame), 0);
    EXPECT_TRUE(encoder.Init());
    EXPECT_STREQ(encoder.GetName(), "amr");
    EXPECT_EQ(encoder.GetHeaderSize(), 6u);
}

TEST(AmrWBEncoderTest, A16kHzToneInTheRecordersFramesIsCodedWholeFrameByFrameAndDecodes) {
    const std::vector<int16_t> tone = testing::ReadSamples(testing::SoxTone("tone16k.raw", 16000, 2.0, 700.0));
    AmrWBEncoder encoder;
    EXPECT_EQ(encoder.GetChannels(), 1);
    EXPECT_EQ(encoder.GetFrameSize(), 1024u);
    encoder.SetSampleRate(16000);
    EXPECT_EQ(encoder.GetFrameDuration(), 64u);
    const testing::EncodedFile coded = testing::EncodeWhole(encoder, tone);
    // EncodeWhole feeds whole frames only: of 32000 samples, 31 frames of 1024 go in, which is
    // 31744, and the last 256 are left out.
    const size_t fed = tone.size() / 1024 * 1024;
    const uint32_t frameBytes = 1 + static_cast<uint32_t>(amr::kWidePayloadSizes[8]);
    // 31744 / 320 gives 99 coded frames, so 9 + 99 * 61 = 6048 bytes. Were the remainders dropped,
    // 31 calls of 3 frames would give just 93.
    EXPECT_EQ(coded.bytes.size(), 9 + fed / 320 * frameBytes) << "the remainder of each 1024 waits for the next";
    // One call hands over all the frames it completed in a single callback. 1024 is 3 * 320 + 64,
    // so the carried remainder grows by 64 a call: four calls give 3 frames, and the fifth has 256
    // + 1024 = 1280 samples and gives 4.
    for (uint32_t output : coded.outputs) {
        EXPECT_TRUE(output == 3 * frameBytes || output == 4 * frameBytes) << output;
    }
    for (size_t at = 9; at < coded.bytes.size(); at += frameBytes)
        ASSERT_EQ(amr::FrameType(static_cast<uint8_t>(coded.bytes[at])), 8u) << "mode 8 at " << at;
    EXPECT_EQ(coded.bytes.substr(0, 9), "#!AMR-WB\n");
    ExpectToneBothWays("tone.awb", coded.bytes, 16000, 700.0, 20.0);
}

TEST(VoiceEncodersTest, TheCodecNamePicksTheEncoder) {
    EXPECT_STREQ(MakeVoiceEncoder("amr-wb")->GetName(), "amr-wb");
    EXPECT_STREQ(MakeVoiceEncoder("amr")->GetName(), "amr");
    EXPECT_STREQ(MakeVoiceEncoder("wav")->GetName(), "wav");
    // A name that is not known and a null name both fall back to WAV, so the caller gets an
    // encoder either way.
    EXPECT_STREQ(MakeVoiceEncoder("mp3")->GetName(), "wav");
    EXPECT_STREQ(MakeVoiceEncoder(nullptr)->GetName(), "wav");
    EXPECT_EQ(MakeVoiceEncoder("amr")->NativeRate(), 8000);
    EXPECT_EQ(MakeVoiceEncoder("amr-wb")->NativeRate(), 16000);
    // WAV answers 0 here instead of a rate of its own, unlike the two AMR codecs.
    EXPECT_EQ(MakeVoiceEncoder("wav")->NativeRate(), 0);
}

}  // namespace
}  // namespace zubo::audio
