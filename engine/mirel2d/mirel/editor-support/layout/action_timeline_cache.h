#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include <rapidjson/document.h>

#include "engine/mirel2d/mirel/base/ref_map.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"

namespace mirelstudio::csb {
struct LayoutRoot;
struct TimelineData;
}  // namespace mirelstudio::csb

namespace mirelstudio::timeline {

class Frame;
class Timeline;

// Reads the timelines stored in layout files and keeps one pristine action per file name, exactly
// as the caller spelled it; callers that play get clones, so screens from one file animate apart.
// The load functions give the cached action itself. UI thread only.
class ActionTimelineCache {
public:
    using FrameReader = std::function<Frame*(const rapidjson::Value&)>;

    static ActionTimelineCache* getInstance();
    // Releases every cached action.
    static void destroyInstance();
    // By suffix: the binary or the JSON form; null for another suffix.
    static ActionTimeline* createAction(const std::string& fileName);

    void init() {}
    void purge();
    void removeAction(const std::string& fileName);

    // The JSON form: with no frame readers registered, its actions carry duration and speed only.
    ActionTimeline* createActionFromJson(const std::string& fileName);
    ActionTimeline* loadAnimationActionWithFile(const std::string& fileName);
    ActionTimeline* loadAnimationActionWithContent(const std::string& fileName, const std::string& content);
    Timeline* loadTimeline(const rapidjson::Value& json);

    // The binary form; null for bytes that are no layout.
    ActionTimeline* createActionWithFlatBuffersFile(const std::string& fileName);
    ActionTimeline* loadAnimationActionWithFlatBuffersFile(const std::string& fileName);
    ActionTimeline* createActionWithFlatBuffersData(const std::string& fileName, const csb::LayoutRoot* root);
    ActionTimeline* loadAnimationActionWithFlatBuffersData(const std::string& fileName, const csb::LayoutRoot* root);
    // Null for a track without a property.
    Timeline* loadTimelineWithFlatBuffers(const csb::TimelineData* table);
    // The editor's preview: the XML source converted in memory; neither cached nor cloned; null
    // for a source that gives no layout.
    ActionTimeline* createActionWithFlatBuffersForSimulator(const std::string& fileName);

private:
    ActionTimelineCache() = default;

    // The action of a layout's tables, not cached.
    ActionTimeline* actionOf(const csb::LayoutRoot* root);

    ActionTimeline* cloneOf(ActionTimeline* action) const;

    std::unordered_map<std::string, FrameReader> frameReaders;
    mirel2d::Map<std::string, ActionTimeline*> actions;
};

}  // namespace mirelstudio::timeline
