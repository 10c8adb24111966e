#pragma once

#include <cmath>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zubo::testing {

// " v1 v2 ...", each as many digits as the float holds, for a reference's input lines.
inline std::string SpacedNumbers(const std::vector<float>& values) {
    std::ostringstream text;
    text.precision(9);
    for (float v : values)
        text << ' ' << v;
    return text.str();
}

// A numpy reference picture: float32 RGBA a pixel, top row first, alpha 0 where the pixel is not sure.
inline std::vector<float> ReadReferencePicture(const std::string& file, int width, int height) {
    std::vector<float> expected(size_t{4} * width * height);
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(expected.data()), static_cast<std::streamsize>(expected.size() * 4));
    return in.good() ? expected : std::vector<float>();
}

struct PictureMatch {
    // Sure pixels, those of them off the background, and those off by more than the tolerance.
    int compared = 0;
    int drawn = 0;
    int wrong = 0;
};

// The grabbed 8-bit RGB pixels against the reference's sure ones.
inline PictureMatch MatchReference(const std::string& pixels, const std::vector<float>& expected,
                                   const float background[3], float tolerance = 6.0f) {
    PictureMatch match;
    if (pixels.size() * 4 != expected.size() * 3)
        return match;
    for (size_t i = 0; i < expected.size() / 4; ++i) {
        if (expected[4 * i + 3] == 0.0f)
            continue;
        ++match.compared;
        bool drawn = false;
        for (int c = 0; c < 3; ++c) {
            const float want = expected[4 * i + c];
            drawn = drawn || std::fabs(want - background[c]) > 1.0f;
            const float got = static_cast<unsigned char>(pixels[3 * i + c]);
            match.wrong += std::fabs(got - want) > tolerance ? 1 : 0;
        }
        match.drawn += drawn ? 1 : 0;
    }
    return match;
}

}  // namespace zubo::testing
