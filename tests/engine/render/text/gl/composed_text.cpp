/*
 * Obtains an expected picture of text records from compose_text.py and counts the pixels in which
 * a drawn frame departs from it. ComposeText passes the records as command-line arguments and
 * reads the pixels back from a temporary file. Its empty result on failure is recognised by
 * CountDifferences, which then reports the whole picture as differing.
 */
#include "tests/engine/render/text/gl/composed_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace zubo::render::text_test {
namespace {

constexpr int kReportedDifferences = 5;

// Hex keeps commas, line breaks and non-ASCII bytes of the text out of the argument syntax: "A\n"
// becomes "410a". The bytes are read as unsigned char because a negative char would be widened and
// print as ffffff..., not as two digits.
std::string Hex(const std::string& bytes) {
    std::string out;
    char digits[3];
    for (const unsigned char byte : bytes) {
        std::snprintf(digits, sizeof(digits), "%02x", byte);
        out += digits;
    }
    return out;
}

}  // namespace

std::vector<uint32_t> ComposeText(int width, int height, int mode, const std::vector<ComposedRecord>& records) {
    const std::string out = zubo::testing::TempPath("composed_text.txt");
    std::vector<std::string> command = {ZUBO_PYTHON3,
                                        ZUBO_TEXT_GL_TESTS "/compose_text.py",
                                        std::to_string(width),
                                        std::to_string(height),
                                        "9",
                                        std::to_string(mode),
                                        out};
    for (const ComposedRecord& record : records) {
        char color[16];
        std::snprintf(color, sizeof(color), "%08x", record.color);
        // A record at 100, 80 in 0xFFFF0000 with the text "Zubo" becomes
        // "100,80,ffff0000,5a75626f".
        command.push_back(std::to_string(record.x) + "," + std::to_string(record.y) + "," + color + "," +
                          Hex(record.text));
    }
    int code = -1;
    zubo::testing::ProgramOutput(command, &code);
    if (code != 0) {
        ADD_FAILURE() << "compose_text.py failed with " << code;
        return {};
    }
    std::ifstream in(out);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (uint32_t& pixel : pixels) {
        in >> pixel;
    }
    std::remove(out.c_str());
    // A missing file, or one with too few numbers, leaves the stream failed, and the result is
    // then empty and not a partly filled picture.
    return in ? pixels : std::vector<uint32_t>{};
}

int CountDifferences(const std::vector<uint32_t>& expected, int width, int height, int tolerance,
                     const std::function<uint32_t(int x, int y)>& drawn) {
    if (expected.size() != static_cast<size_t>(width) * height) {
        ADD_FAILURE() << "no composed picture of " << width << " x " << height;
        return width * height;
    }
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t want = expected[static_cast<size_t>(y) * width + x];
            const uint32_t got = drawn(x, y);
            // Only the three low bytes are compared, so a value in the top byte has no effect.
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = static_cast<int>(want >> shift & 0xFF);
                const int b = static_cast<int>(got >> shift & 0xFF);
                if (std::abs(a - b) > tolerance) {
                    if (++differing <= kReportedDifferences) {
                        ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << got << " not " << want;
                    }
                    // Leaves the channel loop, so a pixel counts once even if all three channels
                    // differ.
                    break;
                }
            }
        }
    }
    return differing;
}

}  // namespace zubo::render::text_test
