#pragma once

#include <algorithm>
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

// Pixels outside the range numpy's pictures span by more than the tolerance: each channel must lie
// between the pictures' smallest and largest value there (pictures of one scene under the bounds of
// a rounding the device may make). "x,y channel c: found outside low..high" lines (at most a few).
inline std::string OutsideRange(const std::vector<uint8_t>& found, const std::vector<std::vector<uint8_t>>& pictures,
                                int tolerance, int width) {
    for (const std::vector<uint8_t>& picture : pictures) {
        if (picture.size() != found.size()) {
            return "sizes " + std::to_string(found.size()) + " and " + std::to_string(picture.size());
        }
    }
    std::string far;
    int count = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        int low = 255;
        int high = 0;
        for (const std::vector<uint8_t>& picture : pictures) {
            low = std::min(low, int(picture[i]));
            high = std::max(high, int(picture[i]));
        }
        const int value = found[i];
        if ((value < low - tolerance || value > high + tolerance) && count++ < 8) {
            far += std::to_string((i / 3) % width) + "," + std::to_string((i / 3) / width) + " channel " +
                   std::to_string(i % 3) + ": " + std::to_string(value) + " outside " + std::to_string(low) + ".." +
                   std::to_string(high) + "\n";
        }
    }
    return count == 0 ? "" : std::to_string(count) + " channels outside\n" + far;
}

// Pixels outside numpy's picture by more than a pixel at edges: each channel of every pixel must
// lie within one step of the range numpy's picture spans in the pixels around it (an edge a
// fraction of a pixel away blends its two sides). "x,y channel c: found outside low..high" lines.
inline std::string WithinAPixel(const std::vector<uint8_t>& found, const std::vector<uint8_t>& expected, int width,
                                int height) {
    if (found.size() != expected.size()) {
        return "sizes " + std::to_string(found.size()) + " and " + std::to_string(expected.size());
    }
    std::string far;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (size_t c = 0; c < 3; ++c) {
                int low = 255;
                int high = 0;
                for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny) {
                    for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
                        const int value = expected[(size_t(ny) * width + nx) * 3 + c];
                        low = std::min(low, value);
                        high = std::max(high, value);
                    }
                }
                const int value = found[(size_t(y) * width + x) * 3 + c];
                if ((value < low - 1 || value > high + 1) && far.size() < 400) {
                    far += std::to_string(x) + "," + std::to_string(y) + " channel " + std::to_string(c) + ": " +
                           std::to_string(value) + " outside " + std::to_string(low) + ".." + std::to_string(high) +
                           "\n";
                }
            }
        }
    }
    return far;
}

}  // namespace zubo::mirelui
