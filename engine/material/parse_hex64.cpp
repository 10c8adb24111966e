#include "engine/material/parse_hex64.h"

namespace zubo::render {
namespace {

uint64_t Digit(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<uint64_t>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<uint64_t>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<uint64_t>(c - 'a' + 10);
    }
    return 0;
}

}  // namespace

uint64_t ParseHex64(const char* text) {
    // Shifting each earlier digit by four is the same as placing every digit by its distance from
    // the end; digits beyond the 16th from the end fall off the top.
    uint64_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        value = (value << 4) + Digit(*c);
    }
    return value;
}

}  // namespace zubo::render
