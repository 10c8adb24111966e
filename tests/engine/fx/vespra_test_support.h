#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/vespra_log.h"

namespace Vespra::testing {

// Collects the material library's messages while it lives; no logger is installed afterwards.
class CapturingLogger {
public:
    CapturingLogger() {
        SetLogger([lines = lines](int, const char* text, size_t length) { lines->emplace_back(text, length); });
    }
    ~CapturingLogger() { SetLogger(nullptr); }

    const std::vector<std::string>& Lines() const { return *lines; }

private:
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
};

std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Everything a shell command writes to its standard output, as bytes (the tests' one command runner fails
// the test when the command does not end well).
std::vector<uint8_t> CommandOutput(const std::string& command);

}  // namespace Vespra::testing
