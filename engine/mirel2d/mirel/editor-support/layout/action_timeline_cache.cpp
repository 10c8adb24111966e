/*
 * Builds ActionTimeline objects from layout files, in JSON or FlatBuffers form, and keeps them in
 * one map keyed by file name. The create functions look in that map first, turn to the matching
 * load function on a miss, and hand out a clone. The load functions parse, insert the result and
 * return the stored object itself. The binary paths meet in actionOf, which copies the tables into
 * a new action without touching the map; the simulator preview calls it directly and so bypasses
 * the cache. Both forms share the map, so a name holds one action whichever loader stored it.
 */
#include "engine/mirel2d/mirel/editor-support/layout/action_timeline_cache.h"

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_file_names.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_source_converter.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_verifier.h"
#include "engine/mirel2d/mirel/editor-support/layout/timeline_frame_readers.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirelstudio::timeline {
namespace {

// Null until the first getInstance call and again after destroyInstance, so a later getInstance
// starts over with an empty cache.
ActionTimelineCache* instance = nullptr;

}  // namespace

ActionTimelineCache* ActionTimelineCache::getInstance() {
    if (instance == nullptr) {
        instance = new ActionTimelineCache();
        instance->init();
    }
    return instance;
}

void ActionTimelineCache::destroyInstance() {
    delete instance;
    instance = nullptr;
}

// The suffix alone picks the parser; the content is not looked at. Both JSON suffixes lead to the
// same reader.
ActionTimeline* ActionTimelineCache::createAction(const std::string& fileName) {
    const std::string suffix = fileSuffixOf(fileName);
    mirel2d::logWithLevel(0, "suffix = %s", suffix.c_str());
    if (suffix == "csb") {
        return getInstance()->createActionWithFlatBuffersFile(fileName);
    }
    if (suffix == "json" || suffix == "ExportJson") {
        return getInstance()->createActionFromJson(fileName);
    }
    return nullptr;
}

void ActionTimelineCache::purge() { actions.clear(); }

// The next create or load call for this name reads its source again. Clones handed out earlier are
// separate objects and keep playing.
void ActionTimelineCache::removeAction(const std::string& fileName) { actions.erase(fileName); }

// Passes null through, so a failed load reaches the caller as null.
ActionTimeline* ActionTimelineCache::cloneOf(ActionTimeline* action) const {
    return action != nullptr ? action->clone() : nullptr;
}

ActionTimeline* ActionTimelineCache::createActionFromJson(const std::string& fileName) {
    ActionTimeline* action = actions.at(fileName);
    // On a miss the load function stores the action and returns that same object, so the clone is
    // needed in both cases: without it the caller would play and change the cached one.
    return cloneOf(action != nullptr ? action : loadAnimationActionWithFile(fileName));
}

ActionTimeline* ActionTimelineCache::loadAnimationActionWithFile(const std::string& fileName) {
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(fileName);
    // The full path serves only to read the file. The map key stays the name as passed, which is
    // what createActionFromJson looks up next time.
    return loadAnimationActionWithContent(fileName, files->getStringFromFile(fullPath));
}

ActionTimeline* ActionTimelineCache::loadAnimationActionWithContent(const std::string& fileName,
                                                                    const std::string& content) {
    // A hit ignores the content argument. To replace an action by new content under the same name,
    // call removeAction first.
    if (ActionTimeline* cached = actions.at(fileName)) {
        return cached;
    }
    rapidjson::Document document;
    if (!JsonValueHelper::parse(document, content)) {
        const std::string code = std::to_string(static_cast<int>(document.GetParseError()));
        mirel2d::logWithLevel(0, "GetParseError %s\n", code.c_str());
    }
    const JsonValueHelper* json = JsonValueHelper::getInstance();
    const rapidjson::Value& actionJson = json->getSubDictionary_json(document, "action");
    ActionTimeline* action = ActionTimeline::create();
    action->setDuration(json->getIntValue_json(actionJson, "duration"));
    action->setTimeSpeed(json->getFloatValue_json(actionJson, "speed", 1.0f));
    const int count = json->getArrayCount_json(actionJson, "timelines");
    for (int i = 0; i < count; ++i) {
        // Null means a track without a frame type or without a reader for it. Such a track is left
        // out and the others are still added.
        if (Timeline* track = loadTimeline(json->getDictionaryFromArray_json(actionJson, "timelines", i))) {
            action->addTimeline(track);
        }
    }
    actions.insert(fileName, action);
    return action;
}

Timeline* ActionTimelineCache::loadTimeline(const rapidjson::Value& value) {
    const JsonValueHelper* json = JsonValueHelper::getInstance();
    const char* frameType = json->getStringValue_json(value, "frameType");
    if (frameType == nullptr) {
        return nullptr;
    }
    // The reader is picked once per track, so all frames of a track are read by the same function.
    auto reader = frameReaders.find(frameType);
    if (reader == frameReaders.end()) {
        return nullptr;
    }
    Timeline* track = Timeline::create();
    track->setActionTag(json->getIntValue_json(value, "actionTag"));
    const int count = json->getArrayCount_json(value, "frames");
    for (int i = 0; i < count; ++i) {
        const rapidjson::Value& frameJson = json->getDictionaryFromArray_json(value, "frames", i);
        // The reader makes the frame and reads what is special to its type; index and tween are
        // common to the types and are set here. A null frame is skipped.
        if (Frame* frame = reader->second(frameJson)) {
            frame->setFrameIndex(static_cast<unsigned int>(json->getIntValue_json(frameJson, "frameIndex")));
            frame->setTween(json->getBooleanValue_json(frameJson, "tween"));
            track->addFrame(frame);
        }
    }
    return track;
}

ActionTimeline* ActionTimelineCache::createActionWithFlatBuffersFile(const std::string& fileName) {
    ActionTimeline* action = actions.at(fileName);
    return cloneOf(action != nullptr ? action : loadAnimationActionWithFlatBuffersFile(fileName));
}

ActionTimeline* ActionTimelineCache::loadAnimationActionWithFlatBuffersFile(const std::string& fileName) {
    // Repeats the lookup of the create function because this one can also be called directly; such
    // a caller gets the cached object, not a clone.
    if (ActionTimeline* cached = actions.at(fileName)) {
        return cached;
    }
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(fileName);
    mirel2d::Data bytes = mirel2d::CSLoader::getInstance()->getCsbDataFromCache(fullPath);
    // Bytes already held by CSLoader are preferred, and the disk is read only when there are none.
    // An empty path skips the read, so the verifier is handed the null data.
    if (bytes.isNull() && !fullPath.empty()) {
        bytes = files->getDataFromFile(fullPath);
    }
    // The root points into bytes rather than owning a copy, so it may be used only while bytes is
    // alive. The call at the end finishes reading the tables before that buffer goes.
    const csb::LayoutRoot* root = csb::verifiedLayoutRoot(bytes.getBytes(), bytes.getSize());
    if (root == nullptr) {
        mirel2d::logWithLevel(40, "createActionWithFlatBuffersFile: %s is no layout", fileName.c_str());
        return nullptr;
    }
    return loadAnimationActionWithFlatBuffersData(fileName, root);
}

ActionTimeline* ActionTimelineCache::createActionWithFlatBuffersData(const std::string& fileName,
                                                                     const csb::LayoutRoot* root) {
    ActionTimeline* action = actions.at(fileName);
    return cloneOf(action != nullptr ? action : loadAnimationActionWithFlatBuffersData(fileName, root));
}

ActionTimeline* ActionTimelineCache::loadAnimationActionWithFlatBuffersData(const std::string& fileName,
                                                                            const csb::LayoutRoot* root) {
    // Returning before the insert keeps failures out of the map, so the next request for the name
    // tries again.
    if (root == nullptr) {
        return nullptr;
    }
    ActionTimeline* action = actionOf(root);
    actions.insert(fileName, action);
    return action;
}

ActionTimeline* ActionTimelineCache::createActionWithFlatBuffersForSimulator(const std::string& fileName) {
    LayoutSourceConverter* converter = LayoutSourceConverter::getInstance();
    converter->setSimulator(true);
    flatbuffers::FlatBufferBuilder* builder = converter->createFlatBuffersWithXMLFileForSimulator(fileName);
    // The size is tested first because an empty builder holds no finished buffer to ask for a
    // pointer.
    const csb::LayoutRoot* root =
        builder->GetSize() != 0 ? csb::verifiedLayoutRoot(builder->GetBufferPointer(), builder->GetSize()) : nullptr;
    // The tables lie in the builder's memory, so the action must be complete before the builder is
    // deleted below.
    ActionTimeline* action = root != nullptr ? actionOf(root) : nullptr;
    converter->deleteFlatBufferBuilder();
    return action;
}

ActionTimeline* ActionTimelineCache::actionOf(const csb::LayoutRoot* root) {
    // The action table is optional in the layout. Without it the action has zero duration and
    // speed and no tracks, but the named animation ranges, which hang on the root, are still
    // added.
    const csb::NodeAction* table = root->action();
    ActionTimeline* action = ActionTimeline::create();
    action->setDuration(table != nullptr ? table->duration() : 0);
    action->setTimeSpeed(table != nullptr ? table->speed() : 0.0f);
    if (const auto* infos = root->animationList()) {
        for (const csb::AnimationInfoData* info : *infos) {
            action->addAnimationInfo(AnimationInfo(info->name() != nullptr ? info->name()->str() : std::string(),
                                                   info->startIndex(), info->endIndex()));
        }
    }
    if (table != nullptr && table->timelines() != nullptr) {
        for (const csb::TimelineData* timeline : *table->timelines()) {
            if (Timeline* track = loadTimelineWithFlatBuffers(timeline)) {
                action->addTimeline(track);
            }
        }
    }
    return action;
}

Timeline* ActionTimelineCache::loadTimelineWithFlatBuffers(const csb::TimelineData* table) {
    // A null table and a null property both end up as the empty string, so the single check below
    // covers both, and table is known to be non-null after it.
    const std::string property =
        table != nullptr && table->property() != nullptr ? table->property()->str() : std::string();
    if (property.empty()) {
        return nullptr;
    }
    mirel2d::logWithLevel(0, "property = %s", property.c_str());
    Timeline* track = Timeline::create();
    track->setActionTag(table->actionTag());
    if (const auto* frames = table->frames()) {
        for (const csb::KeyFrameData* keyFrame : *frames) {
            // The property of the track tells readKeyFrame which kind of frame to make. Unlike in
            // the JSON loader, the frame is added as returned, with no index or tween set here.
            if (Frame* frame = readKeyFrame(property, keyFrame)) {
                track->addFrame(frame);
            } else {
                mirel2d::logWithLevel(0, "frame is invalid.");
            }
        }
    }
    return track;
}

}  // namespace mirelstudio::timeline
