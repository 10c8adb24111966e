#pragma once

#include <string>
#include <vector>

#include "platform/fmod/fmod_common.h"

namespace FMOD {
class System;
}

namespace zubo::testing {

// A file of the sound fixtures (tests/fixtures/fmod/make_projects.py made them at build time).
std::string SoundFixture(const std::string& name);

// A system started with the output kind given; the test releases it.
FMOD::System* StartSystem(FMOD_OUTPUTTYPE output, int channels = 32);

// Mixes frames through a non-real-time system: interleaved stereo.
std::vector<float> RenderFrames(FMOD::System& system, size_t frames);

// SDL's disk driver for the scope: what the mixer plays lands in a file (and recording reads the
// input file given).
class DiskOutput {
public:
    explicit DiskOutput(const std::string& name, const std::string& input = "");
    ~DiskOutput();
    const std::string& Path() const { return path; }

private:
    std::string path;
};

// numpy's reading of a disk driver file (tests/platform/fmod/scripts/analyse_output.py).
struct ToneReading {
    double left = 0.0;
    double right = 0.0;
    double dominant = 0.0;
    double maxJump = 0.0;
    double minWindowRms = 0.0;
    double peak = 0.0;
};
ToneReading AnalyseOutput(const std::string& path, double frequency);

// The frames of a raw float32 file, interleaved.
std::vector<float> ReadFloats(const std::string& path);

}  // namespace zubo::testing
