#include "engine/python/plugins/idle_plugin_record.h"

namespace zubo {
namespace {

void Idle(intptr_t) {}

}  // namespace

PluginRecord* IdlePluginRecord() {
    static PluginRecord record = {Idle, Idle};
    return &record;
}

}  // namespace zubo
