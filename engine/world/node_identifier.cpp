/*
 * Reads a node identifier of 32 hex digits, grouped by hyphens as 8-8-8-8 or as the UUID form
 * 8-4-4-4-12, into 32-bit words. HyphensAt checks the whole text first, so the conversion can rely
 * on every character.
 */
#include "engine/world/node_identifier.h"

#include <cctype>

namespace zubo::world {
namespace {

constexpr size_t kDigits = 32;
// Where the hyphens stand in the two groupings, by the count of digits before them.
constexpr size_t kWordHyphens[] = {8, 16, 24};
constexpr size_t kUuidHyphens[] = {8, 12, 16, 20};

template <size_t N>
bool HyphensAt(const std::string& text, const size_t (&places)[N]) {
    // With the length fixed and exactly N hyphens found, 32 digits must remain, which keeps the
    // word index within 0 to 3.
    if (text.size() != kDigits + N)
        return false;
    size_t digits = 0;
    size_t next = 0;
    for (const char c : text) {
        if (c == '-') {
            // The count is tested first, so a surplus hyphen never reads past the table.
            if (next == N || places[next] != digits)
                return false;
            ++next;
        } else if (std::isxdigit(static_cast<unsigned char>(c)) != 0) {
            ++digits;
        } else {
            return false;
        }
    }
    return next == N;
}

uint32_t DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<uint32_t>(c - '0');
    return static_cast<uint32_t>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
}

}  // namespace

bool ParseNodeIdentifier(const std::string& text, ISpaceNode::Identifier* out) {
    if (!HyphensAt(text, kWordHyphens) && !HyphensAt(text, kUuidHyphens))
        return false;
    ISpaceNode::Identifier words{};
    size_t digit = 0;
    for (const char c : text) {
        if (c == '-')
            continue;
        // The first digit ends up highest: "0000001f" gives 31.
        words[digit / 8] = (words[digit / 8] << 4) | DigitValue(c);
        ++digit;
    }
    *out = words;
    return true;
}

}  // namespace zubo::world
