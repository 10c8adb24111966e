#include "engine/utils/text_codec.h"

namespace zubo::common {
namespace {

constexpr int kNotInAlphabet = -1;

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return kNotInAlphabet;
}

}  // namespace

std::vector<uint8_t> DecodeText(const char* text, size_t length) {
    std::vector<uint8_t> bytes;
    if (text == nullptr)
        return bytes;
    bytes.reserve(length / 4 * 3);
    uint32_t bits = 0;
    int held = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        const int sextet = SextetOf(c);
        if (sextet == kNotInAlphabet)
            break;
        bits = (bits << 6) | static_cast<uint32_t>(sextet);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<uint8_t>(bits >> held));
        }
    }
    return bytes;
}

}  // namespace zubo::common
