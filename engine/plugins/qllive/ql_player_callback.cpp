/*
 * Turns what the player library reports into calls on the wrapper and events for the scripts.
 * Pictures go straight to the wrapper, JSON messages are parsed and sorted by their type, and
 * errors are logged and posted. Each entry point holds the mutex from its null test to its last
 * use of the wrapper, so the pointer cannot be cleared in between. Events are only queued here; no
 * script runs under this mutex.
 */
#include "engine/plugins/qllive/ql_player_callback.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "engine/plugins/qllive/ql_live_player_win32.h"
#include "engine/plugins/qllive/qllive_events.h"
#include "engine/plugins/qllive/qllive_log.h"

namespace zubo::qllive {

namespace {

// Lets unique_ptr free the whole parsed tree on each way out of OnMessage. Items and strings read
// from the tree are borrowed and must be copied to outlive it.
struct JsonDeleter {
    void operator()(cJSON* json) const { cJSON_Delete(json); }
};

// Seconds as whole milliseconds, cut toward zero; nothing for a value that is no number or does not fit.
std::optional<int32_t> Milliseconds(const cJSON* seconds) {
    // cJSON_IsNumber is false for null, so a key the message lacks ends here too.
    if (!cJSON_IsNumber(seconds)) {
        return std::nullopt;
    }
    const double value = std::trunc(seconds->valuedouble * 1000.0);
    // The range is tested before the cast, because casting a double that does not fit is
    // undefined. 1.2345 seconds become 1234; 2147484 seconds would be 2147484000, above the limit
    // of 2147483647, and give nothing.
    if (!std::isfinite(value) || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// The event is posted even when "current" or "list" is absent or of another type; the field then
// stays empty.
void PostVbrList(QLLivePlayerWin32& player, const cJSON& message) {
    auto param = std::make_shared<QLLiveGetVbrListEventParam>(player.InstanceId());
    const cJSON* current = cJSON_GetObjectItemCaseSensitive(&message, "current");
    if (cJSON_IsString(current)) {
        param->currentVbr = current->valuestring;
        player.StoreCurrentVbr(current->valuestring);
    }
    const cJSON* list = cJSON_GetObjectItemCaseSensitive(&message, "list");
    if (cJSON_IsArray(list)) {
        const cJSON* item = nullptr;
        cJSON_ArrayForEach(item, list) {
            // Only names count: anything else in the list is left out.
            if (cJSON_IsString(item)) {
                param->vbrList.emplace_back(item->valuestring);
            }
        }
    }
    AddPluginEvent("qllive", QLLIVE_EVENT_GET_VBR_LIST, std::move(param));
}

}  // namespace

void MyQLPlayerCallback::OnVideoUpdated(int32_t width, int32_t height, const uint8_t* pixels) {
    std::lock_guard<std::mutex> guard(mutex);
    if (player == nullptr) {
        QLLiveLog().Info("OnVideoUpdated, m_player = NULL");
        return;
    }
    player->OnVideoUpdated(width, height, pixels);
}

void MyQLPlayerCallback::OnMessage(const char* json) {
    std::lock_guard<std::mutex> guard(mutex);
    if (player == nullptr || json == nullptr) {
        return;
    }
    const std::unique_ptr<cJSON, JsonDeleter> message(cJSON_Parse(json));
    if (message == nullptr) {
        return;
    }
    const cJSON* type = cJSON_GetObjectItemCaseSensitive(message.get(), "type");
    if (!cJSON_IsString(type)) {
        return;
    }
    // The view points into the parsed tree, which outlives it. A kind not named below is dropped
    // silently.
    const std::string_view kind = type->valuestring;
    if (kind == "onGetVbr") {
        PostVbrList(*player, *message);
    } else if (kind == "onPlayCompleted") {
        AddPluginEvent("qllive", QLLIVE_EVENT_VIDEO_COMPLETE, std::make_shared<QLLiveEventParam>(player->InstanceId()));
    } else if (kind == "onPlayProgress") {
        // A progress without both of its numbers says nothing.
        const std::optional<int32_t> position =
            Milliseconds(cJSON_GetObjectItemCaseSensitive(message.get(), "curTime"));
        const std::optional<int32_t> duration =
            Milliseconds(cJSON_GetObjectItemCaseSensitive(message.get(), "wholeTime"));
        if (position && duration) {
            player->OnPlayProgress(*position, *duration);
        }
    }
}

void MyQLPlayerCallback::OnError(int32_t code) {
    std::lock_guard<std::mutex> guard(mutex);
    if (code == TAMLORN_QL::kErrorOpen) {
        QLLiveLog().Error("Load video error");
        if (player != nullptr) {
            // Stop runs with the mutex held. The mutex is not recursive, so nothing Stop does on
            // this thread may come back into this object.
            player->Stop();
        }
    } else {
        QLLiveLog().Error("ZAvizOZIdezirCallback Error Code: %d", code);
    }
    if (player != nullptr) {
        // Posted for every code, a failed open included, and in that case after the stop.
        AddPluginEvent("qllive", QLLIVE_EVENT_ERROR, std::make_shared<QLLiveEventParam>(player->InstanceId()));
    }
}

void MyQLPlayerCallback::Reset() {
    std::lock_guard<std::mutex> guard(mutex);
    QLLiveLog().Info("Reset");
    player = nullptr;
}

}  // namespace zubo::qllive
