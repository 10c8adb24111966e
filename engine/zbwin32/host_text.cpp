/*
 * Converts with two calls to the same Windows function: the first counts the UTF-16 units, the
 * second writes them.
 */
#include "engine/zbwin32/host_text.h"

#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_text.h"

namespace zubo::win32 {

bool Utf8ToWide(const std::string& input, std::u16string& output) {
    // Handled apart because MultiByteToWideChar fails when given a length of 0.
    if (input.empty()) {
        output.clear();
        return true;
    }
    const int32_t length = static_cast<int32_t>(input.size());
    const int32_t units = winapi::MultiByteToWideChar(winapi::CP_UTF8, 0, input.data(), length, nullptr, 0);
    if (units <= 0) {
        return false;
    }
    std::u16string converted(static_cast<size_t>(units) + 1, u'\0');
    if (winapi::MultiByteToWideChar(winapi::CP_UTF8, 0, input.data(), length, converted.data(), units) != units) {
        return false;
    }
    converted.resize(static_cast<size_t>(units));
    // Reached only after both calls succeed, which keeps output untouched on failure.
    output = std::move(converted);
    return true;
}

}  // namespace zubo::win32
