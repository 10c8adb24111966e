/*
 * Builds the player's JSON messages with cJSON and fills channel numbers into address patterns.
 * Typed makes the object, the message function adds its fields, and Print turns it into text; a
 * unique_ptr owns the object and frees it on return.
 */
#include "platform/qlplayer/player_messages.h"

#include <cjson/cJSON.h>

#include <memory>

namespace qlplayer {

namespace {

struct JsonDeleter {
    void operator()(cJSON* json) const { cJSON_Delete(json); }
};
using Json = std::unique_ptr<cJSON, JsonDeleter>;

std::string Print(const Json& json) {
    char* text = json != nullptr ? cJSON_PrintUnformatted(json.get()) : nullptr;
    // Reached when the object or its text could not be allocated; the receiver still gets valid
    // JSON.
    if (text == nullptr) {
        return "{}";
    }
    std::string printed(text);
    // The text comes from cJSON's allocator, so it is copied and given back there.
    cJSON_free(text);
    return printed;
}

Json Typed(const char* type) {
    Json json(cJSON_CreateObject());
    if (json != nullptr) {
        cJSON_AddStringToObject(json.get(), "type", type);
    }
    return json;
}

}  // namespace

std::string VariantsMessage(const std::string& current, const std::vector<std::string>& names) {
    Json json = Typed("onGetVbr");
    if (json != nullptr) {
        cJSON_AddStringToObject(json.get(), "current", current.c_str());
        cJSON* list = cJSON_AddArrayToObject(json.get(), "list");
        for (const std::string& name : names) {
            cJSON_AddItemToArray(list, cJSON_CreateString(name.c_str()));
        }
    }
    return Print(json);
}

std::string ProgressMessage(double position, double whole) {
    Json json = Typed("onPlayProgress");
    if (json != nullptr) {
        cJSON_AddNumberToObject(json.get(), "curTime", position);
        cJSON_AddNumberToObject(json.get(), "wholeTime", whole);
    }
    return Print(json);
}

std::string CompletedMessage() { return Print(Typed("onPlayCompleted")); }

std::string LiveChannelUrl(const char* pattern, int channel) {
    if (pattern == nullptr || pattern[0] == '\0') {
        return {};
    }
    static constexpr char kPlace[] = "{channel}";
    std::string url(pattern);
    const std::string number = std::to_string(channel);
    // The search goes on behind the number just put in: "a/{channel}/{channel}" with 7 becomes
    // "a/7/7". sizeof counts the closing zero, hence the 1 taken off.
    for (size_t at = url.find(kPlace); at != std::string::npos; at = url.find(kPlace, at + number.size())) {
        url.replace(at, sizeof(kPlace) - 1, number);
    }
    return url;
}

}  // namespace qlplayer
