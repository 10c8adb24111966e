#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zubo::mirelui {

// The live script wrappers the bindings count as they make and free them: all node wrappers, image
// views and action timelines, and node wrappers by type name. Main thread only.
struct ScriptWrapperCounts {
    int64_t nodes = 0;
    int64_t imageViews = 0;
    int64_t actionTimelines = 0;
    std::map<std::string, int64_t> nodesByType;
};

ScriptWrapperCounts& LiveScriptWrappers();

}  // namespace zubo::mirelui
