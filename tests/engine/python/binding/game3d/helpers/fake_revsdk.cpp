// A content-review library with the four entries the window calls; each writes what it was
// given into the result buffer, and the switch is read back through the next nickname review.
#include <cstdio>

namespace {
int g_openLog = -1;
}

extern "C" {

int RevSDK_initSDKSimple(const char* gameId, const char* key, const char* url, char* result, int size) {
    std::snprintf(result, static_cast<size_t>(size), "init %s %s %s", gameId, key, url);
    return 0;
}

int RevSDK_setSwitch(const char* name, int value) {
    g_openLog = value;
    return name != nullptr ? 0 : -1;
}

int RevSDK_reviewNicknameSimple(const char* nickname, char* result, int size) {
    // A long nickname fills the buffer to its last byte, unterminated.
    int written = std::snprintf(result, static_cast<size_t>(size), "nick %s log %d", nickname, g_openLog);
    if (written >= size) {
        for (int i = 0; i < size; ++i) {
            result[i] = 'x';
        }
    }
    return 0;
}

int RevSDK_reviewWordsSimple(const char* level, const char* channel, const char* content, char* result, int size) {
    std::snprintf(result, static_cast<size_t>(size), "words %s %s %s", level, channel, content);
    return 0;
}
}
