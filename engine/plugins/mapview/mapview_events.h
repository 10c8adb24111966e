#pragma once

// The map view's results for the scripts: the position request's, posted from its thread, and the
// geographic searches' (which no request makes on this platform), delivered on the main thread by the
// module's script hook.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/plugins/plugin_event_queue.h"

namespace zubo::mapview {

enum MapViewEventKind : int32_t {
    MAPVIEW_EVENT_COORD = 0,
    MAPVIEW_EVENT_GEO_SEARCH = 2,
};

struct MapViewEventParam {
    virtual ~MapViewEventParam() = default;
};

struct CoordEventParam final : MapViewEventParam {
    bool success = false;
    int32_t coordType = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = 0.0;
};

struct GeoSearchEventParam final : MapViewEventParam {
    std::unique_ptr<std::string> json;
    int32_t requestId = 0;
    bool success = false;
};

using MapViewEvent = plugins::PluginEvent<MapViewEventParam>;

// The source name is always "mapview" and is not kept. Any thread.
void AddMapViewEvent(const char* name, int32_t kind, std::shared_ptr<MapViewEventParam> payload);
std::vector<MapViewEvent> TakeMapViewEvents();

// How long a position request may take as a whole: `mapview`/"RequestTimeout" seconds (20).
long RequestTimeoutMs();

// The request thread's body: asks the service's IP-location endpoint where the player is and posts
// exactly one position result, a failure with its error line when anything goes wrong.
void RequestCoordProc(const std::string& key, const std::string& serviceAddress);

}  // namespace zubo::mapview
