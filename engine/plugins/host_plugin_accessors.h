#pragma once

#include <memory>

namespace zubo::win32 {
class IPlugin;
}

// The host plug-ins of the application, live-stream and map-view modules ("app", "qllive",
// "mapview"): each accessor makes its plug-in on the first call.
namespace zubo::app {
std::shared_ptr<win32::IPlugin>& ZBAppPlugin();
}

namespace zubo::qllive {
std::shared_ptr<win32::IPlugin>& ZBQLLivePlugin();
}

namespace zubo::mapview {
std::shared_ptr<win32::IPlugin>& ZBMapViewPlugin();
}
