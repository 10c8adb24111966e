/*
 * Encodes text byte by byte into a query value, stopping before the output would pass its limit.
 */
#include "engine/utils/transfer/url_encode.h"

namespace zubo::common {
namespace {

constexpr size_t kLongest = 1023;
constexpr char kDigits[] = "0123456789ABCDEF";

bool IsPlain(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string UrlEncode(std::string_view text) {
    std::string encoded;
    for (const char byte : text) {
        // Unsigned, because a negative char would index outside the digit table.
        const auto c = static_cast<unsigned char>(byte);
        const size_t width = IsPlain(c) || c == ' ' ? 1 : 3;
        // Checked before writing: at 1021 characters a triple would make 1024, so the loop ends.
        if (encoded.size() + width > kLongest)
            break;
        if (IsPlain(c)) {
            encoded += byte;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            // High half first: byte 0x2F becomes "%2F".
            encoded += kDigits[c >> 4];
            encoded += kDigits[c & 0x0f];
        }
    }
    return encoded;
}

}  // namespace zubo::common
