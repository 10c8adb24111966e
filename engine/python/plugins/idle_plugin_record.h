#pragma once

#include "engine/python/plugins/python_api.h"

namespace zubo {

// The record of a plug-in with nothing to do each frame or at shut-down: both entries do nothing.
// One record, so the host lists it once however many plug-ins answer it.
PluginRecord* IdlePluginRecord();

}  // namespace zubo
