#include "engine/plugins/qllive/message_library.h"

#include <cjson/cJSON.h>

#include <memory>

#include "engine/plugins/qllive/qllive_log.h"
#include "platform/win32/win32_library.h"

namespace zubo::qllive {

namespace {

using ControlFunction = int (*)(const char* message, int context);
using FetchFunction = int (*)(char* buffer, int capacity);

// The largest message text taken from the library in one fetch.
constexpr int kMaxFetchBytes = 16 * 1024 * 1024;

struct MessageLibrary {
    winapi::HMODULE module = nullptr;
    ControlFunction control = nullptr;
    FetchFunction fetch = nullptr;
};

MessageLibrary& Bound() {
    static MessageLibrary library;
    if (library.control == nullptr || library.fetch == nullptr) {
        if (library.module == nullptr) {
            library.module = winapi::LoadLibraryA("VEVorUde.dll");
        }
        if (library.module != nullptr) {
            library.control = reinterpret_cast<ControlFunction>(winapi::GetProcAddress(library.module, "control"));
            library.fetch = reinterpret_cast<FetchFunction>(winapi::GetProcAddress(library.module, "fetch"));
        }
    }
    return library;
}

}  // namespace

std::optional<int> ControlMessage(const char* message, int context) {
    const MessageLibrary& library = Bound();
    if (library.control == nullptr) {
        return std::nullopt;
    }
    return library.control(message, context);
}

std::vector<std::string> FetchMessages() {
    std::vector<std::string> messages;
    const MessageLibrary& library = Bound();
    if (library.fetch == nullptr) {
        return messages;
    }
    const int size = library.fetch(nullptr, 0);
    if (size <= 0) {
        return messages;
    }
    if (size > kMaxFetchBytes) {
        QLLiveLog().Error("FetchMsg of %d bytes refused", size);
        return messages;
    }
    std::string text(static_cast<size_t>(size) + 1, '\0');
    const int written = library.fetch(text.data(), size);
    text.resize(static_cast<size_t>(written > 0 && written < size ? written : size));
    const std::unique_ptr<cJSON, void (*)(cJSON*)> json(cJSON_Parse(text.c_str()), cJSON_Delete);
    if (json == nullptr) {
        QLLiveLog().Error("FetchMsg Parse Error %s", text.c_str());
        return messages;
    }
    if (cJSON_IsArray(json.get())) {
        const cJSON* item = nullptr;
        cJSON_ArrayForEach(item, json.get()) {
            if (cJSON_IsString(item)) {
                messages.emplace_back(item->valuestring);
            }
        }
    }
    return messages;
}

}  // namespace zubo::qllive
