#include "vespra_test_support.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace Vespra::testing {

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> CommandOutput(const std::string& command) {
    std::vector<uint8_t> output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    uint8_t buffer[4096];
    size_t count = 0;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) != 0) {
        output.insert(output.end(), buffer, buffer + count);
    }
    pclose(pipe);
    return output;
}

}  // namespace Vespra::testing
