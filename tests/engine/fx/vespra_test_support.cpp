/*
 * Gives the tests file contents and command output as byte vectors; files are read in binary mode,
 * so their bytes arrive unchanged, and one that cannot be opened reads as empty.
 */
#include "vespra_test_support.h"

#include <fstream>
#include <iterator>

#include "tests/support/command_output.h"

namespace Vespra::testing {

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> CommandOutput(const std::string& command) {
    const std::string text = zubo::testing::CommandOutput(command);
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace Vespra::testing
