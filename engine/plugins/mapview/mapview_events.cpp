/*
 * Asks a web service for the player's position on a worker thread and passes the outcome to the
 * main thread. RequestCoordProc builds the address, runs the transfer and reads the JSON answer,
 * and each of its paths ends in Post. The queue behind Queue is the one piece of state both
 * threads share; TakeMapViewEvents empties it into the script side's hands.
 */
#include "engine/plugins/mapview/mapview_events.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "engine/plugins/mapview/geo_coord.h"
#include "engine/plugins/mapview/mapview_log.h"
#include "engine/utils/transfer/http_transfer.h"
#include "engine/utils/transfer/url_encode.h"
#include "engine/utils/zubo_config_item.h"

namespace zubo::mapview {

namespace {

// The connect phase gets the lesser of this and the total: 15000 with the default 20 seconds, but
// 5000 when the setting is 5.
constexpr long kConnectTimeoutMs = 15000;
constexpr size_t kLongestAnswer = size_t{64} << 10;

utils::ZuboConfigItem<float> g_requestTimeout("mapview", "RequestTimeout", 20.0f,
                                              "Seconds a position request may take as a whole.");

// A local static is built once even when two threads call first, so either side may be the first
// to touch the queue.
plugins::PluginEventQueue<MapViewEventParam>& Queue() {
    static plugins::PluginEventQueue<MapViewEventParam> queue;
    return queue;
}

// A member's text as a decimal number; 0 for anything else.
double NumberOf(const cJSON* member) {
    // A missing member arrives as null, which cJSON_IsString refuses, so it also gives 0. So does
    // a bare JSON number.
    if (!cJSON_IsString(member) || member->valuestring == nullptr) {
        return 0.0;
    }
    const char* text = member->valuestring;
    const char* end = text + std::strlen(text);
    double value = 0.0;
    const auto [stop, error] = std::from_chars(text, end, value);
    // The whole text has to convert: "116.4" gives 116.4, while "116.4x" stops early and gives 0.
    return error == std::errc() && stop == end ? value : 0.0;
}

void Post(std::shared_ptr<CoordEventParam> result) { AddMapViewEvent("mapview", MAPVIEW_EVENT_COORD, result); }

}  // namespace

void AddMapViewEvent(const char*, int32_t kind, std::shared_ptr<MapViewEventParam> payload) {
    Queue().Add(kind, std::move(payload));
}

std::vector<MapViewEvent> TakeMapViewEvents() { return Queue().Take(); }

// Clamping comes before the conversion to milliseconds, so a setting of 0 gives 100 and one of
// 5000 gives 3600000.
long RequestTimeoutMs() { return static_cast<long>(std::clamp(g_requestTimeout.value, 0.1f, 3600.0f) * 1000.0f); }

void RequestCoordProc(const std::string& key, const std::string& serviceAddress) {
    common::TransferRequest request;
    request.url = serviceAddress + "/location/ip?ak=" + common::UrlEncode(key) + "&ip=&coor=bd09ll";
    request.limits.connectTimeoutMs = std::min(kConnectTimeoutMs, RequestTimeoutMs());
    request.limits.totalTimeoutMs = RequestTimeoutMs();
    request.limits.maxAnswerBytes = kLongestAnswer;
    const common::TransferResult answer = common::PerformTransfer(request);

    // A fresh result already means failure, so the error paths post it untouched.
    auto result = std::make_shared<CoordEventParam>();
    if (answer.code != 0) {
        MapViewLog().Error("RequestCoordProc: curl perform error %d", answer.code);
        Post(result);
        return;
    }
    MapViewLog().Info("%s", answer.answer.c_str());
    // The parsed tree is owned here, and every return after this point has to delete it first.
    cJSON* document = cJSON_ParseWithLength(answer.answer.data(), answer.answer.size());
    if (document == nullptr) {
        MapViewLog().Error("RequestCoordProc: parse json failed!");
        Post(result);
        return;
    }
    const cJSON* status = cJSON_GetObjectItemCaseSensitive(document, "status");
    if (!cJSON_IsNumber(status) || status->valueint != 0) {
        MapViewLog().Error("RequestCoordProc: status error.");
        cJSON_Delete(document);
        Post(result);
        return;
    }
    result->success = true;
    result->coordType = COORD_BD09LL;
    const cJSON* content = cJSON_GetObjectItemCaseSensitive(document, "content");
    const cJSON* point = cJSON_IsObject(content) ? cJSON_GetObjectItemCaseSensitive(content, "point") : nullptr;
    // By place, not by name: the service calls them x and y.
    const cJSON* first = cJSON_IsObject(point) ? point->child : nullptr;
    // Longitude comes first: {"x":"116.4","y":"39.9"} gives longitude 116.4 and latitude 39.9.
    result->longitude = NumberOf(first);
    result->latitude = NumberOf(first != nullptr ? first->next : nullptr);
    cJSON_Delete(document);
    Post(result);
}

}  // namespace zubo::mapview
