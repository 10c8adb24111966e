#pragma once

#include <memory>

namespace zubo::win32 {
class IPlugin;
}

// The host plug-ins of the live-stream and map-view modules ("qllive", "mapview"): each accessor makes
// its plug-in on the first call. The application's ("app") is its module's own (engine/plugins/zbapp).
namespace zubo::qllive {
std::shared_ptr<win32::IPlugin>& ZBQLLivePlugin();
}

namespace zubo::mapview {
std::shared_ptr<win32::IPlugin>& ZBMapViewPlugin();
}
