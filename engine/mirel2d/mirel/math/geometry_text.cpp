/*
 * Reads points, sizes and rectangles from brace-and-comma text such as "{1,2}" and
 * "{{1,2},{3,4}}". ParsePair does the reading of numbers for all three; rectFromText first cuts
 * its text into two pairs. Text of the wrong shape gives the ZERO value, which a caller cannot
 * tell from a text that really holds zeros.
 */
#include "engine/mirel2d/mirel/math/geometry_text.h"

#include <optional>
#include <string>

#include "engine/mirel2d/mirel/base/text_utils.h"

namespace mirel2d {
namespace {

// The two numbers of "{a,b}".
std::optional<Vec2> ParsePair(std::string_view text) {
    // Whatever stands outside the first pair of braces is ignored: "p{1,2}q" reads as 1 and 2.
    const size_t open = text.find('{');
    const size_t close = text.find('}');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return std::nullopt;
    }
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    if (inside.empty() || inside.find('{') != std::string_view::npos) {
        return std::nullopt;
    }
    // Exactly one comma must be present, with something on both sides.
    const size_t comma = inside.find(',');
    if (comma == std::string_view::npos || inside.find(',', comma + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    // Copied because atof needs a closing zero, which a view into a longer text does not have.
    const std::string first(inside.substr(0, comma));
    const std::string second(inside.substr(comma + 1));
    if (first.empty() || second.empty()) {
        return std::nullopt;
    }
    return Vec2(static_cast<float>(utils::atof(first.c_str())), static_cast<float>(utils::atof(second.c_str())));
}

}  // namespace

Vec2 pointFromText(std::string_view text) { return ParsePair(text).value_or(Vec2::ZERO); }

Size sizeFromText(std::string_view text) {
    const std::optional<Vec2> pair = ParsePair(text);
    return pair ? Size(pair->x, pair->y) : Size::ZERO;
}

Rect rectFromText(std::string_view text) {
    const size_t open = text.find('{');
    // Searched from the end, since the first '}' closes the point and not the rectangle.
    const size_t close = text.rfind('}');
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open) {
        return Rect::ZERO;
    }
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    // "{x,y}" "," "{w,h}": the point ends at the first "}".
    const size_t pointEnd = inside.find('}');
    // The size check comes before the index, so nothing is read past the end. For "{1,2},{3,4}"
    // pointEnd is 4, the comma stands at 5 and the size starts at 6.
    if (inside.empty() || inside.front() != '{' || pointEnd == std::string_view::npos ||
        pointEnd + 1 >= inside.size() || inside[pointEnd + 1] != ',') {
        return Rect::ZERO;
    }
    const std::optional<Vec2> origin = ParsePair(inside.substr(0, pointEnd + 1));
    const std::string_view sizeText = inside.substr(pointEnd + 2);
    // ParsePair would skip text around the braces, so the ends are checked here: a space after the
    // middle comma makes the whole result ZERO.
    const std::optional<Vec2> size =
        !sizeText.empty() && sizeText.front() == '{' && sizeText.back() == '}' ? ParsePair(sizeText) : std::nullopt;
    if (!origin || !size) {
        return Rect::ZERO;
    }
    return Rect(origin->x, origin->y, size->x, size->y);
}

}  // namespace mirel2d
