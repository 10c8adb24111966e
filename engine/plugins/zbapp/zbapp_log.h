#pragma once

#include "engine/plugins/plugin_log.h"

namespace zubo::app {

using LogInterface = plugins::LogInterface;

// The orientation module's log; the module installs the engine log's adapter in its Init.
plugins::PluginLog& AppLog();

}  // namespace zubo::app
