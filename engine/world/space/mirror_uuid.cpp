/*
 * Converts a mirror's four identifier words to fixed-width hexadecimal text and back.
 */
#include "engine/world/space/mirror_uuid.h"

#include <cstdio>

namespace zubo::world {

std::string FormatMirrorUuid(const IMirror::Uuid& uuid) {
    char text[40];
    std::snprintf(text, sizeof(text), "%08X-%08X-%08X-%08X", uuid[0], uuid[1], uuid[2], uuid[3]);
    return text;
}

bool ParseMirrorUuid(const std::string& text, IMirror::Uuid* out) {
    constexpr size_t kLength = 35;
    IMirror::Uuid words{};
    int used = 0;
    // The four conversions alone would accept trailing text; the count from %n must also reach 35,
    // which is 4 * 8 digits and 3 hyphens.
    if (text.size() != kLength ||
        std::sscanf(text.c_str(), "%8x-%8x-%8x-%8x%n", &words[0], &words[1], &words[2], &words[3], &used) != 4 ||
        used != static_cast<int>(kLength))
        return false;
    *out = words;
    return true;
}

}  // namespace zubo::world
