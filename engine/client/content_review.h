#pragma once

#include <cstddef>
#include <string>

#include "platform/win32/win32_types.h"

namespace zubo::toolkit {

// The content-review service of the RevSDK library ("revsdklib.dll"), loaded on first use.
// Every call leaves the library's answer in one 1,024-byte result buffer; without the library,
// or without an entry, the answer is the empty text.
class ContentReview {
public:
    static constexpr size_t kResultSize = 1024;
    static constexpr const char* kLibraryName = "revsdklib.dll";

    ContentReview() = default;
    ~ContentReview();
    ContentReview(const ContentReview&) = delete;
    ContentReview& operator=(const ContentReview&) = delete;

    std::string Init(const char* gameId, const char* key, const char* url);
    void SetLog(bool enable);
    std::string ReviewNickname(const char* nickname);
    std::string ReviewWords(const char* level, const char* channel, const char* content);

private:
    // The entry's address, or null; loads the library the first time.
    void* Entry(const char* name);
    // The buffer's text up to its first zero byte, the buffer's end being one.
    std::string Result();

    winapi::HMODULE library = nullptr;
    bool tried = false;
    char result[kResultSize] = {};
};

}  // namespace zubo::toolkit
