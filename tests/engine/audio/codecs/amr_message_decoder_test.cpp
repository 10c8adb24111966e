// The message decoder over opencore-amr: frames up to the first without a payload or cut short,
// and nothing for data that is not a message.
#include "engine/audio/codecs/amr_message_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/codecs/amr_encoder.h"
#include "engine/audio/codecs/amr_wb_encoder.h"
#include "tests/engine/audio/codecs/encoded_file.h"

namespace zubo::audio {
namespace {

// A message of a ramp, coded chunk by chunk.
std::string Message(AudioEncoder& encoder, uint32_t chunks) {
    std::vector<int16_t> ramp(encoder.GetFrameSize() * chunks);
    // The ramp runs from -2000 to 1999 in steps of 97. The remainder is made signed before 2000 is
    // taken off, since an unsigned subtraction would wrap below zero.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(static_cast<int32_t>(i * 97 % 4000) - 2000);
    // For AMR this value picks mode 5 and so the 21-byte frames counted below; the wide-band
    // frames are 61 bytes with it.
    encoder.SetSampleRate(8000);
    return testing::EncodeWhole(encoder, ramp).bytes;
}

DecodedVoice Decode(const std::string& bytes) {
    return DecodeAmrMessage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(AmrMessageDecoderTest, FramesAreDecodedUntilOneHasNoPayloadOrIsCutShort) {
    AmrEncoder encoder;
    const std::string three = Message(encoder, 3);
    ASSERT_EQ(three.size(), 6u + 3 * 21);
    struct Case {
        const char* label;
        std::string bytes;
        int32_t rate;
        size_t samples;
    };
    std::string typeFifteen = three;
    // The frame type sits above the three lowest bits of the byte, so 15 << 3 | 4 is type 15 with
    // the quality bit set. The byte at 27 opens the second frame: the first one's 160 samples
    // remain, and the intact third frame is not picked up again.
    typeFifteen[6 + 21] = static_cast<char>(15 << 3 | 4);
    std::string typeTwelve = three;
    typeTwelve[6 + 21] = static_cast<char>(12 << 3 | 4);
    const Case cases[] = {
        {"three frames", three, 8000, 480},
        {"type 15 in the second frame", typeFifteen, 8000, 160},
        {"type 12 in the second frame", typeTwelve, 8000, 160},
        {"the last frame cut short", three.substr(0, three.size() - 1), 8000, 320},
        {"only a table-of-contents byte after two frames", three.substr(0, 6 + 2 * 21 + 1), 8000, 320},
        {"nine bytes: the magic and three", three.substr(0, 9), 0, 0},
        {"the wide-band magic alone", "#!AMR-WB\n", 0, 0},
        {"no magic", "RIFF" + three, 0, 0},
        {"empty", "", 0, 0},
    };
    for (const Case& c : cases) {
        const DecodedVoice decoded = Decode(c.bytes);
        EXPECT_EQ(decoded.samples.size(), c.samples) << c.label;
        // The rate is compared only when samples are expected, which leaves the rate of an empty
        // result open.
        if (c.samples != 0) {
            EXPECT_EQ(decoded.sampleRate, c.rate) << c.label;
        }
    }
    // A null pointer gives an empty result even with a size that is not zero.
    EXPECT_TRUE(DecodeAmrMessage(nullptr, 100).samples.empty());
}

TEST(AmrMessageDecoderTest, WideBandFramesGive320SamplesAt16kHzAndTypesPast9EndTheMessage) {
    AmrWBEncoder encoder;
    const std::string message = Message(encoder, 5);
    // Five chunks are 5120 samples, exactly 16 frames of 320, so nothing stays behind in the
    // encoder.
    const size_t frames = 5 * 1024 / 320;
    ASSERT_EQ(message.size(), 9 + frames * 61);
    DecodedVoice decoded = Decode(message);
    EXPECT_EQ(decoded.sampleRate, 16000);
    EXPECT_EQ(decoded.samples.size(), frames * 320);
    std::string typeTen = message;
    // The third frame's type byte is changed, at 9 + 122 = 131, so the two frames before it give
    // 640 samples.
    typeTen[9 + 2 * 61] = static_cast<char>(10 << 3 | 4);
    EXPECT_EQ(Decode(typeTen).samples.size(), 2 * 320u);
}

}  // namespace
}  // namespace zubo::audio
