#pragma once

#include "engine/plugins/plugin_log.h"

namespace zubo::qllive {

using LogInterface = plugins::LogInterface;

// The live-stream module's log; the module installs the engine log's adapter in its Init.
plugins::PluginLog& QLLiveLog();

}  // namespace zubo::qllive
