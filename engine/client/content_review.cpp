/*
 * Reaches the review library through entries looked up by name at each call, so the program does
 * not need the library in order to start. Init and the two review calls share one pattern: empty
 * the buffer, call the entry if it is found, and return the buffer as a string. The buffer belongs
 * to the object, so calls on one object must not overlap.
 */
#include "engine/client/content_review.h"

#include <cstring>

#include "platform/win32/win32_library.h"

namespace zubo::toolkit {
namespace {

using InitSimple = int (*)(const char* gameId, const char* key, const char* url, char* result, int size);
using SetSwitch = int (*)(const char* name, int value);
using NicknameSimple = int (*)(const char* nickname, char* result, int size);
using WordsSimple = int (*)(const char* level, const char* channel, const char* content, char* result, int size);

// Null arguments reach the library as empty texts.
const char* Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

ContentReview::~ContentReview() {
    if (library != nullptr) {
        winapi::FreeLibrary(library);
    }
}

void* ContentReview::Entry(const char* name) {
    // Marked before the load, so a library that fails to load is not searched for again; later
    // lookups just answer null.
    if (!tried) {
        tried = true;
        library = winapi::LoadLibraryA(kLibraryName);
    }
    return library != nullptr ? reinterpret_cast<void*>(winapi::GetProcAddress(library, name)) : nullptr;
}

std::string ContentReview::Result() {
    // An answer that fills all 1,024 bytes is cut to 1,023 characters here.
    result[kResultSize - 1] = '\0';
    return std::string(result, strnlen(result, kResultSize));
}

std::string ContentReview::Init(const char* gameId, const char* key, const char* url) {
    // Without this, a missing entry would return the answer of the previous call.
    result[0] = '\0';
    if (auto init = reinterpret_cast<InitSimple>(Entry("RevSDK_initSDKSimple"))) {
        init(Text(gameId), Text(key), Text(url), result, static_cast<int>(kResultSize));
    }
    return Result();
}

void ContentReview::SetLog(bool enable) {
    if (auto setSwitch = reinterpret_cast<SetSwitch>(Entry("RevSDK_setSwitch"))) {
        setSwitch("openLog", enable ? 1 : 0);
    }
}

std::string ContentReview::ReviewNickname(const char* nickname) {
    result[0] = '\0';
    if (auto review = reinterpret_cast<NicknameSimple>(Entry("RevSDK_reviewNicknameSimple"))) {
        review(Text(nickname), result, static_cast<int>(kResultSize));
    }
    return Result();
}

std::string ContentReview::ReviewWords(const char* level, const char* channel, const char* content) {
    result[0] = '\0';
    if (auto review = reinterpret_cast<WordsSimple>(Entry("RevSDK_reviewWordsSimple"))) {
        review(Text(level), Text(channel), Text(content), result, static_cast<int>(kResultSize));
    }
    return Result();
}

}  // namespace zubo::toolkit
