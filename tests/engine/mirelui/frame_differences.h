#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace zubo::mirelui {

// Pixels further apart than the tolerance, as "x,y: found / expected" lines (at most a few).
inline std::string Differences(const std::vector<uint8_t>& found, const std::vector<uint8_t>& expected, int tolerance,
                               int width) {
    if (found.size() != expected.size()) {
        return "sizes " + std::to_string(found.size()) + " and " + std::to_string(expected.size());
    }
    std::string text;
    int count = 0;
    for (size_t i = 0; i < found.size(); i += 3) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c) {
            differs |= std::abs(int(found[i + c]) - int(expected[i + c])) > tolerance;
        }
        if (differs && count++ < 8) {
            char line[96];
            std::snprintf(line, sizeof(line), "%zu,%zu: %d %d %d / %d %d %d\n", (i / 3) % width, (i / 3) / width,
                          found[i], found[i + 1], found[i + 2], expected[i], expected[i + 1], expected[i + 2]);
            text += line;
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels differ\n" + text;
}

}  // namespace zubo::mirelui
