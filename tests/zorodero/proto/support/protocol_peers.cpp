#include "tests/zorodero/proto/support/protocol_peers.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zorodero::testing {
namespace {

std::string Hex(std::string_view bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

}  // namespace

std::string DecodeWithProtoc(std::string_view protocolDir, std::string_view typeName, std::string_view wire) {
    const std::string input = zubo::testing::TempPath("protoc-decode-input");
    std::ofstream(input, std::ios::binary).write(wire.data(), static_cast<std::streamsize>(wire.size()));
    const std::string dir(protocolDir);
    // The warning about missing required fields goes to stderr and is not part of the text.
    return zubo::testing::CommandOutput(std::string(ZUBO_PROTOC) + " --decode=" + std::string(typeName) + " -I " + dir +
                                        " " + dir + "/*.proto < " + input + " 2>/dev/null");
}

PythonReading ReadWithPython(std::string_view typeName, std::string_view wire) {
    const std::string out =
        zubo::testing::CommandOutput(std::string(ZUBO_PYTHON3) + " " + ZUBO_PROTOCOL_READER + " " +
                                     ZUBO_PROTOCOL_PYTHON_DIR + " " + std::string(typeName) + " '" + Hex(wire) + "'");
    PythonReading reading;
    const size_t end = out.find('\n');
    const std::string verdict = out.substr(0, end);
    EXPECT_TRUE(verdict == "complete" || verdict == "incomplete") << out;
    reading.complete = verdict == "complete";
    reading.text = end == std::string::npos ? std::string() : out.substr(end + 1);
    return reading;
}

}  // namespace zorodero::testing
