/*
 * Reads a node identifier from either of two text forms into the same four words. The mirror form
 * is tried first, and the hyphen-grouped form is checked completely before a digit is converted,
 * so the output is written on success only.
 */
#include "engine/world/space/node_identifier.h"

#include <cctype>

#include "engine/world/space/mirror_uuid.h"

namespace zubo::world {
namespace {

constexpr size_t kDigits = 32;
// Where the hyphens of the usual grouping stand, by the count of digits before them.
constexpr size_t kHyphens[] = {8, 12, 16, 20};
constexpr size_t kHyphenCount = sizeof kHyphens / sizeof kHyphens[0];

bool HasUsualGrouping(const std::string& text) {
    if (text.size() != kDigits + kHyphenCount)
        return false;
    size_t digits = 0;
    size_t next = 0;
    for (const char c : text) {
        if (c == '-') {
            // A hyphen is accepted only when exactly the expected number of digits came before it,
            // which also rejects doubled, early and surplus hyphens.
            if (next == kHyphenCount || kHyphens[next] != digits)
                return false;
            ++next;
        } else if (std::isxdigit(static_cast<unsigned char>(c)) != 0) {
            ++digits;
        } else {
            return false;
        }
    }
    // With 36 characters in all and four of them hyphens, exactly 32 are digits, so the caller's
    // word index stays within 0 to 3.
    return next == kHyphenCount;
}

// Expects a hexadecimal digit, which HasUsualGrouping has already checked.
uint32_t DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<uint32_t>(c - '0');
    return static_cast<uint32_t>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
}

}  // namespace

bool ParseNodeIdentifier(const std::string& text, ISpaceNode::Identifier* out) {
    // The four-word form is the one mirrors write.
    if (ParseMirrorUuid(text, out))
        return true;
    if (!HasUsualGrouping(text))
        return false;
    ISpaceNode::Identifier words{};
    size_t digit = 0;
    for (const char c : text) {
        if (c == '-')
            continue;
        // Eight digits fill a word from its high end: after 1 and F the word holds 0x1F.
        words[digit / 8] = (words[digit / 8] << 4) | DigitValue(c);
        ++digit;
    }
    *out = words;
    return true;
}

}  // namespace zubo::world
