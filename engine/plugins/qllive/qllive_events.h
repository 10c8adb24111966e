#pragma once

// The live-stream player's events for the scripts: posted on whichever thread they arise (the player
// library's, or the main thread's), delivered on the main thread by the module's script hook. Each
// names the player by its wrapper's instance id, never by address: a wrapper made at the address of a
// destroyed one has another id, so a late event of the old one reaches nobody.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/plugins/plugin_event_queue.h"

namespace zubo::qllive {

enum QLLiveEventKind : int32_t {
    QLLIVE_EVENT_GET_VBR_LIST = 0,
    QLLIVE_EVENT_ERROR = 1,
    QLLIVE_EVENT_VIDEO_READY = 2,
    QLLIVE_EVENT_VIDEO_COMPLETE = 3,
    QLLIVE_EVENT_REPORT_STAT = 4,
    QLLIVE_EVENT_SEEK_COMPLETE = 5,
    QLLIVE_EVENT_FREE_FLOW = 6,
};

struct QLLiveEventParam {
    explicit QLLiveEventParam(int32_t instanceId) : instanceId(instanceId) {}
    virtual ~QLLiveEventParam() = default;
    int32_t instanceId;
};

struct QLLiveGetVbrListEventParam final : QLLiveEventParam {
    using QLLiveEventParam::QLLiveEventParam;
    std::string currentVbr;
    std::vector<std::string> vbrList;
};

// Kinds 4 and 6, which the player never posts.
struct QLLiveReportStatEventParam final : QLLiveEventParam {
    using QLLiveEventParam::QLLiveEventParam;
    std::string url;
};

struct QLLiveFreeFlowEventParam final : QLLiveEventParam {
    using QLLiveEventParam::QLLiveEventParam;
    bool flag = false;
};

using QLLiveEvent = plugins::PluginEvent<QLLiveEventParam>;

// The name is always "qllive" and says nothing more. Any thread.
void AddPluginEvent(const char* name, int32_t kind, std::shared_ptr<QLLiveEventParam> param);
std::vector<QLLiveEvent> TakeEvents();

}  // namespace zubo::qllive
