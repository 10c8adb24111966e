#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::testing {

// numpy's reading of the tone in a voice recording (tests/engine/audio/codecs/scripts/analyse_voice.py):
// WAV through Python's wave, AMR and AMR-WB through ffmpeg's decoders, raw samples at a given rate.
struct VoiceReading {
    int32_t rate = 0;
    double frequency = 0.0;
    double snr = 0.0;
    int32_t peak = 0;
    int64_t samples = 0;
};
VoiceReading AnalyseVoice(const std::string& path, int32_t rawRate = 0);

// A sox tone of 16-bit mono samples at the rate (vol 0.5: a peak of 16384).
std::string SoxTone(const std::string& name, int32_t rate, double seconds, double frequency, int32_t channels = 1);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const void* data, size_t size);
std::vector<int16_t> ReadSamples(const std::string& path);

}  // namespace zubo::testing
