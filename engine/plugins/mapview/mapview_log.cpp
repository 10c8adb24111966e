/*
 * Holds the module's one log, built on the first call.
 */
#include "engine/plugins/mapview/mapview_log.h"

namespace zubo::mapview {

plugins::PluginLog& MapViewLog() {
    static plugins::PluginLog log;
    return log;
}

}  // namespace zubo::mapview
