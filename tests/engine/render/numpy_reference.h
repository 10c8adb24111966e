/*
 * Exchanges raw floats with a Python process through two temporary files named after the script:
 * inputs are written first, the process runs to its end, then its output is read.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_path.h"

namespace zubo::render::numpy {

// Runs a reference script of the fixtures over float32 inputs and reads back its float32 outputs.
inline std::vector<float> RunReference(const std::string& script, const std::vector<float>& inputs) {
    const std::string inputPath = zubo::testing::TempPath(script + ".in");
    const std::string outputPath = zubo::testing::TempPath(script + ".out");
    {
        // The inner scope closes the stream, so the inputs are flushed to disk before the script
        // opens them.
        std::ofstream file(inputPath, std::ios::binary);
        file.write(reinterpret_cast<const char*>(inputs.data()), inputs.size() * sizeof(float));
    }
    const std::string command =
        std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_RENDER_FIXTURES "/" + script + " " + inputPath + " " + outputPath;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(outputPath, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The division drops a trailing partial float: 10 bytes give 2 values, no bytes an empty
    // vector.
    std::vector<float> values(bytes.size() / sizeof(float));
    std::copy(bytes.begin(), bytes.begin() + values.size() * sizeof(float), reinterpret_cast<char*>(values.data()));
    return values;
}

}  // namespace zubo::render::numpy
