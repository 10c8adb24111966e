#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>

namespace zubo::testing {

// How a seeded mutation changes a text: one to four steps, each replacing a byte, erasing a span,
// repeating a span or inserting one of the pieces.
struct TextMutation {
    std::span<const char* const> pieces;
    // Spans erased or repeated are shorter than this.
    size_t longestSpan = 64;
    // A repeated span goes in once, or once to this many times.
    uint32_t mostCopies = 1;
    // A replaced byte becomes one of these, or any byte when empty.
    std::string_view replacements;
    // Repeating stops once the text is this long.
    size_t largest = SIZE_MAX;
};

inline std::string MutateText(std::string text, std::mt19937& random, const TextMutation& how) {
    const int steps = 1 + static_cast<int>(random() % 4);
    for (int step = 0; step < steps; ++step) {
        const size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        const size_t span = std::min<size_t>(text.size() - at, random() % how.longestSpan);
        switch (random() % 4) {
            case 0:
                if (at < text.size()) {
                    text[at] = how.replacements.empty() ? static_cast<char>(random())
                                                        : how.replacements[random() % how.replacements.size()];
                }
                break;
            case 1:
                text.erase(at, span);
                break;
            case 2: {
                const uint32_t copies = how.mostCopies > 1 ? 1 + random() % how.mostCopies : 1;
                for (uint32_t copy = 0; copy < copies && text.size() < how.largest; ++copy) {
                    text.insert(at, text.substr(at, span));
                }
                break;
            }
            default:
                text.insert(at, how.pieces[random() % how.pieces.size()]);
                break;
        }
    }
    return text;
}

}  // namespace zubo::testing
