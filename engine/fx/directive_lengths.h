#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zubo::fx {

// A directive other than #define is at most this many bytes (its logical line, continuations
// joined): the preprocessing library parses a directive into a tree whose memory grows with the
// square of its tokens, long before the preprocessor's own hooks see it.
inline constexpr size_t kMaxDirectiveBytes = 4096;

struct OverlongDirective {
    // Counted from 1, where the directive begins.
    size_t line = 0;
    std::string description;
};

// The first directive of the text that is longer than kMaxDirectiveBytes, outside comments. A
// condition that is also nested deeper than the conditions' limit is described as such.
std::optional<OverlongDirective> FindOverlongDirective(std::string_view text);

}  // namespace zubo::fx
