#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/command_output.h"

namespace zubo::testing {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The window's picture as ImageMagick's import grabs it, RGB top row first, kept in the file.
inline std::vector<uint8_t> GrabWindow(unsigned long window, const std::string& path) {
    int status = -1;
    ProgramOutput({"/usr/bin/import", "-window", std::to_string(window), "-depth", "8", "rgb:" + path}, &status);
    EXPECT_EQ(status, 0);
    return ReadBytes(path);
}

inline void PressKey(unsigned long window, const std::string& key) {
    ProgramOutput({"xdotool", "key", "--window", std::to_string(window), key});
}

}  // namespace zubo::testing
