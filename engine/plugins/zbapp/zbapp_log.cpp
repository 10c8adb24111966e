/*
 * Holds the orientation module's one log, built on first use.
 */
#include "engine/plugins/zbapp/zbapp_log.h"

namespace zubo::app {

plugins::PluginLog& AppLog() {
    static plugins::PluginLog log;
    return log;
}

}  // namespace zubo::app
