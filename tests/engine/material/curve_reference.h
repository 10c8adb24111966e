#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/material/test_files.h"

namespace zubo::render::material_test {

// The lines of tests/engine/material/fixtures/curves/curve_reference.py (Python with numpy) run
// with the arguments, each split into its words; empty when the script fails.
inline std::vector<std::vector<std::string>> CurveReference(const std::string& arguments) {
    const CommandResult result =
        RunCommand(std::string(ZUBO_PYTHON3) + " " ZUBO_MATERIAL_FIXTURES "/curves/curve_reference.py " + arguments);
    std::vector<std::vector<std::string>> lines;
    if (result.status != 0) {
        return lines;
    }
    std::istringstream text(result.output);
    for (std::string line; std::getline(text, line);) {
        std::istringstream words(line);
        std::vector<std::string>& split = lines.emplace_back();
        for (std::string word; words >> word;) {
            split.push_back(word);
        }
    }
    return lines;
}

}  // namespace zubo::render::material_test
