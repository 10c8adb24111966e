// A minute of speech-like 8 kHz samples (a voice of changing pitch, its harmonics shaped by two
// formants, in syllables four a second) coded to AMR at 7.95 kbit/s through the voice recorder's
// frames (first channel, gain limit, the encoder and its callback) against a plain
// Encoder_Interface_Encode loop over the same samples; and that minute's AMR message decoded by the
// voice player's decoder against `ffmpeg -f null` decoding the same file.
#include <benchmark/benchmark.h>
#include <opencore-amrnb/interf_enc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/codecs/amr_encoder.h"
#include "engine/audio/codecs/amr_message_decoder.h"
#include "engine/audio/module/voice_frames.h"

namespace {

constexpr int kRate = 8000;
constexpr int kSeconds = 60;

const std::vector<int16_t>& Speech() {
    static const std::vector<int16_t> samples = [] {
        std::vector<int16_t> made(kRate * kSeconds);
        double phase = 0.0;
        for (size_t i = 0; i < made.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double pitch = 140.0 + 40.0 * std::sin(2.0 * std::numbers::pi * 0.7 * t);
            phase += 2.0 * std::numbers::pi * pitch / kRate;
            double value = 0.0;
            for (int harmonic = 1; harmonic <= 20; ++harmonic) {
                const double frequency = pitch * harmonic;
                const double formants = std::exp(-std::pow((frequency - 700.0) / 300.0, 2)) +
                                        0.5 * std::exp(-std::pow((frequency - 1800.0) / 400.0, 2));
                value += formants * std::sin(phase * harmonic);
            }
            const double syllable = std::pow(std::sin(std::numbers::pi * 4.0 * t), 2);
            made[i] = static_cast<int16_t>(std::clamp(6000.0 * syllable * value, -32767.0, 32767.0));
        }
        return made;
    }();
    return samples;
}

void CountBytes(const void*, uint32_t bytes, uint32_t, void* user, zubo::audio::IAudioEncoder*) {
    *static_cast<size_t*>(user) += bytes;
}

// The recorder's frames as its updates feed them, 100 ms at a time.
void RecorderFramesEncode(benchmark::State& state) {
    const std::vector<int16_t>& speech = Speech();
    for (auto _ : state) {
        zubo::audio::AmrEncoder encoder;
        encoder.SetSampleRate(kRate);
        encoder.SetChannels(1);
        size_t coded = 0;
        encoder.SetCallback(&CountBytes);
        encoder.SetUserData(&coded);
        encoder.Init();
        zubo::audio::VoiceFrames frames(encoder.GetFrameSize());
        for (size_t at = 0; at < speech.size(); at += kRate / 10)
            frames.Feed(speech.data() + at, kRate / 10, 1, 1.0f, encoder);
        benchmark::DoNotOptimize(coded);
    }
}

void PlainEncoderLoop(benchmark::State& state) {
    const std::vector<int16_t>& speech = Speech();
    unsigned char out[64];
    for (auto _ : state) {
        void* encoder = Encoder_Interface_init(0);
        size_t coded = 0;
        for (size_t at = 0; at + 160 <= speech.size(); at += 160)
            coded += static_cast<size_t>(Encoder_Interface_Encode(encoder, MR795, speech.data() + at, out, 1));
        Encoder_Interface_exit(encoder);
        benchmark::DoNotOptimize(coded);
    }
}

const std::string& MessageFile() {
    static const std::string path = [] {
        zubo::audio::AmrEncoder encoder;
        encoder.SetSampleRate(kRate);
        std::string bytes = "#!AMR\n";
        encoder.SetCallback([](const void* data, uint32_t count, uint32_t, void* user, zubo::audio::IAudioEncoder*) {
            static_cast<std::string*>(user)->append(static_cast<const char*>(data), count);
        });
        encoder.SetUserData(&bytes);
        encoder.Init();
        zubo::audio::Chunk frame(160);
        for (size_t at = 0; at + 160 <= Speech().size(); at += 160) {
            std::copy_n(Speech().begin() + static_cast<std::ptrdiff_t>(at), 160, frame.samples.begin());
            frame.count = 160;
            encoder.Encode(frame);
        }
        // Under the run's scratch folder, which goes with it.
        const char* folder = std::getenv("TMPDIR");
        const std::string file = std::string(folder != nullptr ? folder : "/tmp") + "/bench_voice_codecs_" +
                                 std::to_string(getpid()) + ".amr";
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
            std::abort();
        std::fclose(out);
        return file;
    }();
    return path;
}

void PlayerDecode(benchmark::State& state) {
    std::FILE* in = std::fopen(MessageFile().c_str(), "rb");
    std::vector<uint8_t> bytes(1 << 20);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    std::fclose(in);
    for (auto _ : state) {
        const zubo::audio::DecodedVoice decoded = zubo::audio::DecodeAmrMessage(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(decoded.samples.data());
    }
}

void FfmpegDecode(benchmark::State& state) {
    // The scratch folder comes from the environment: quoted for the shell, whatever it holds.
    std::string quoted = "'";
    for (char c : MessageFile()) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    quoted += "'";
    const std::string command = "ffmpeg -v error -i " + quoted + " -f null - 2>/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("ffmpeg failed");
    }
}

}  // namespace

BENCHMARK(RecorderFramesEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainEncoderLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayerDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(FfmpegDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
