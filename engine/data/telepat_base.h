#pragma once

#include <string>

namespace telepat {

// printf-style into a 2048-byte buffer: longer texts are cut to 2047 characters.
std::string FormatErrorText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The last error of an object; a later failure overwrites it, a success leaves it.
class TelepatBase {
public:
    const std::string& GetError() const { return error_; }
    void SetError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void SetErrorText(const std::string& text) { error_ = text; }

private:
    std::string error_;
};

}  // namespace telepat
