#pragma once

#include <memory>

namespace zubo::win32 {
class IPlugin;
}

// The host plug-in of the live-stream module ("qllive"), made on the first call. The application's
// ("app") and the map view's ("mapview") are their modules' own (engine/plugins/zbapp, engine/plugins/mapview).
namespace zubo::qllive {
std::shared_ptr<win32::IPlugin>& ZBQLLivePlugin();
}
