/*
 * Lets the codec tests make tones and measure recordings with outside programs, sox and a Python
 * script, run through command lines. Audio passes between the steps as files in the temp folder,
 * and the script's reply comes back as text.
 */
#include "tests/engine/audio/codecs/voice_analysis.h"

#include <fstream>
#include <sstream>

#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::testing {

VoiceReading AnalyseVoice(const std::string& path, int32_t rawRate) {
    std::string command = std::string(ZUBO_VOICE_PYTHON3) + " " + ZUBO_VOICE_SCRIPTS + "/analyse_voice.py " + path;
    // The rate is added for raw samples only; 0 means the file tells its own.
    if (rawRate != 0)
        command += " " + std::to_string(rawRate);
    std::istringstream reply(CommandOutput(command));
    VoiceReading reading;
    reply >> reading.rate >> reading.frequency >> reading.snr >> reading.peak >> reading.samples;
    // A missing or unreadable number among the five fails the stream, and the reply is then shown
    // in the failure.
    EXPECT_FALSE(reply.fail()) << reply.str();
    return reading;
}

std::string SoxTone(const std::string& name, int32_t rate, double seconds, double frequency, int32_t channels) {
    const std::string path = TempPath(name);
    std::ostringstream command;
    command << "sox -n -r " << rate << " -b 16 -c " << channels << " -e signed-integer -t raw " << path << " synth "
            << seconds << " sine " << frequency << " vol 0.5";
    CommandOutput(command.str());
    return path;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const void* data, size_t size) {
    // The temporary stream closes at the end of the statement, so the file is complete for
    // whichever program reads it next.
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::vector<int16_t> ReadSamples(const std::string& path) {
    const std::string bytes = ReadBytes(path);
    // An odd last byte is dropped, as half a sample.
    std::vector<int16_t> samples(bytes.size() / 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
}

}  // namespace zubo::testing
