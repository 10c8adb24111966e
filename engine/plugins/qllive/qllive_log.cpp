/*
 * Holds the module's one log, built on first use.
 */
#include "engine/plugins/qllive/qllive_log.h"

namespace zubo::qllive {

plugins::PluginLog& QLLiveLog() {
    static plugins::PluginLog log;
    return log;
}

}  // namespace zubo::qllive
