/*
 * Gives the sound tests their systems, mixed frames and measurements. For a disk test a DiskOutput
 * has to exist before the system starts, since it passes the driver and file names through
 * environment variables; the system is released before AnalyseOutput reads the file. RenderFrames
 * needs neither, as it pulls the mix straight from the system's core.
 */
#include "tests/platform/fmod/sound_test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/fmod/fmod_system.h"
#include "platform/fmod/system_core.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::testing {

std::string SoundFixture(const std::string& name) { return std::string(ZUBO_SOUND_FIXTURES) + "/" + name; }

FMOD::System* StartSystem(FMOD_OUTPUTTYPE output, int channels) {
    FMOD::System* system = nullptr;
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot stand in a function that
    // returns a value.
    EXPECT_EQ(FMOD::System_Create(&system), FMOD_OK);
    EXPECT_EQ(system->setOutput(output), FMOD_OK);
    EXPECT_EQ(system->init(channels, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    return system;
}

std::vector<float> RenderFrames(FMOD::System& system, size_t frames) {
    std::vector<float> out(frames * 2);
    fmodstandin::RenderMix(system.Core(), out.data(), frames);
    return out;
}

DiskOutput::DiskOutput(const std::string& name, const std::string& input) : path(TempPath(name)) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    if (!input.empty())
        setenv("SDL_DISKAUDIOFILEIN", input.c_str(), 1);
}

// Clears the variables without restoring earlier values, so two scopes must not overlap.
DiskOutput::~DiskOutput() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIOFILEIN");
}

ToneReading AnalyseOutput(const std::string& path, double frequency) {
    std::ostringstream command;
    command << ZUBO_PYTHON3 << " " << ZUBO_FMOD_SCRIPTS << "/analyse_output.py " << path << ' ' << frequency;
    std::istringstream reply(CommandOutput(command.str()));
    ToneReading reading;
    // The order must match what the script prints; a missing or non-numeric field sets the fail
    // state checked below.
    reply >> reading.left >> reading.right >> reading.dominant >> reading.maxJump >> reading.minWindowRms >>
        reading.peak;
    EXPECT_FALSE(reply.fail()) << reply.str();
    return reading;
}

std::vector<float> ReadFloats(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Bytes short of a whole float are dropped: 10 bytes give 2 values.
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

}  // namespace zubo::testing
