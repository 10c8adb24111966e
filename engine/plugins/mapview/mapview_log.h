#pragma once

#include "engine/plugins/plugin_log.h"

namespace zubo::mapview {

using LogInterface = plugins::LogInterface;

// The map-view module's log; the module installs the engine log's adapter in its Init.
plugins::PluginLog& MapViewLog();

}  // namespace zubo::mapview
