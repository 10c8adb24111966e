// The rows of the layout timelines: the action timeline with its overloaded play forms and its
// last-frame callback, its node, the timeline cache (looked up again on every call, so a wrapper
// kept over the cache's destruction never reaches the freed one), the action-tag user object, the
// named range and the track.
#include <Python.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/mirel2d/mirel/editor-support/layout/action_timeline_cache.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline_data.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline_node.h"
#include "engine/mirel2d/mirel/editor-support/timeline/timeline.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/pymirel/ccs/ccs_rows.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"
#include "engine/pymirel/pymirel_callback.h"

namespace zubo::pymirel {
namespace {

using mirelstudio::timeline::ActionTimeline;
using mirelstudio::timeline::ActionTimelineCache;
using mirelstudio::timeline::ActionTimelineData;
using mirelstudio::timeline::ActionTimelineNode;
using mirelstudio::timeline::AnimationInfo;
using mirelstudio::timeline::Timeline;

// A free function can stand in a row for a method: its first parameter takes the place of the
// object. The listener comes by value, so this call owns its copy and can move it into the action
// instead of copying the callable a second time.
void SetTimelineLastFrameCall(ActionTimeline& action, std::function<void()> listener) {
    action.setLastFrameCallFunc(std::move(listener));
}

// Runs one loader on the cache that exists now and returns its action unchanged, null included.
// The first parameter is the script's wrapper target; it is left unnamed because it may refer to a
// cache that destroyInstance has already freed, and nothing here may read it.
ActionTimeline* TheCache(ActionTimelineCache&, ActionTimeline* (ActionTimelineCache::*load)(const std::string&),
                         const std::string& fileName) {
    // The parentheses are needed: a call binds tighter than the member-pointer operator. The
    // instance is fetched for this call alone and not kept, so a later destroyInstance leaves no
    // stale pointer behind.
    return (ActionTimelineCache::getInstance()->*load)(fileName);
}

// Makes a separate function for each loader, because a row takes its function as a template
// argument and has no place for an extra run-time value. With createActionFromJson as Load, a
// script's call with "a.json" goes through TheCache to createActionFromJson("a.json") on the
// current instance. It fits only loaders that take a single string and return an action.
template <ActionTimeline* (ActionTimelineCache::*Load)(const std::string&)>
ActionTimeline* CacheLoad(ActionTimelineCache& cache, const std::string& fileName) {
    // The wrapper's cache is passed along only to fill the parameter; TheCache ignores it.
    return TheCache(cache, Load, fileName);
}

// This and the next two wrappers follow TheCache's rule for calls that return nothing: ignore the
// wrapper's own target and ask getInstance each time.
void CacheInit(ActionTimelineCache&) { ActionTimelineCache::getInstance()->init(); }
void CachePurge(ActionTimelineCache&) { ActionTimelineCache::getInstance()->purge(); }
// Removes the entry from the current cache, which after a destroyInstance is not the one the
// script's wrapper was made for.
void CacheRemoveAction(ActionTimelineCache&, const std::string& fileName) {
    ActionTimelineCache::getInstance()->removeAction(fileName);
}
// Has its own wrapper because the loader takes two strings, the file name and the content, and so
// does not match the member pointer type that CacheLoad accepts.
ActionTimeline* CacheLoadContent(ActionTimelineCache&, const std::string& fileName, const std::string& content) {
    return ActionTimelineCache::getInstance()->loadAnimationActionWithContent(fileName, content);
}

// Gives the two-argument init a name of its own. The member name alone stands for two overloads,
// and the argument list here settles which one is meant; the call is still virtual, so a derived
// node's override runs.
bool NodeInitWith(ActionTimelineNode& node, mirel2d::Node* root, ActionTimeline* action) {
    return node.init(root, action);
}
// The form without arguments, kept apart from NodeInitWith so that the dispatcher in
// kActionTimelineNodeRows can list both.
bool NodeInit(ActionTimelineNode& node) { return node.init(); }

// Makes a row for an instance method of ActionTimeline. NAME serves twice, as the script's name
// and, joined to the literal before it, as the end of the label: pause gives "pause" and
// "pymirel_mirel2d_studio_ActionTimeline_pause". The false marks the row as not static.
#define A(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_ActionTimeline_" #NAME, FN>, false, kDeclared < DECL> }
// The same row for Timeline. The class appears only in the label text; which class is really
// called follows from FN, so the two have to be kept in step by hand.
#define T(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_Timeline_" #NAME, FN>, false, kDeclared < DECL> }
// The same row for ActionTimelineNode; its overloaded init is written out in full instead, since
// this form carries just one function and one declaration.
#define N(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_ActionTimelineNode_" #NAME, FN>, false, kDeclared < DECL> }
// The same row for ActionTimelineCache. FN should be one of the free wrappers above, not a member
// of the cache, or the call would land on the object the wrapper was made for.
#define C(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_ActionTimelineCache_" #NAME, FN>, false, kDeclared < DECL> }
// Makes a row for a static function, marked by true and by "_static" at the end of the label. It
// takes the class as an argument because the tables for several classes share it: Timeline and
// create give "pymirel_mirel2d_studio_Timeline_create_static".
#define STATIC(CLASS, NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_" #CLASS "_" #NAME "_static", FN>, true, kDeclared < DECL> }

// gotoFrameAndPlay has four C++ forms behind one script name. Each static_cast picks one overload,
// and the declarations follow in the same order as the functions. The forms differ in argument
// count, from one to four: a call with 0, 60 and True fits only the three-argument form, with
// start 0, end 60 and looping on. A new form has to be added to both lists.
const Row kActionTimelineRows[] = {
    STATIC(ActionTimeline, create, &ActionTimeline::create, "static ActionTimeline* create();"),
    A(init, &ActionTimeline::init, "virtual bool init() { return true; }"),
    A(play, &ActionTimeline::play, "virtual void play(std::string animationName, bool loop);"),
    Row{"gotoFrameAndPlay",
        &pymirel_dispatcher<
            "pymirel_mirel2d_studio_ActionTimeline_gotoFrameAndPlay",
            &pymirel_overload<"pymirel_mirel2d_studio_ActionTimeline_gotoFrameAndPlay",
                              static_cast<void (ActionTimeline::*)(int, bool)>(&ActionTimeline::gotoFrameAndPlay)>,
            &pymirel_overload<"pymirel_mirel2d_studio_ActionTimeline_gotoFrameAndPlay",
                              static_cast<void (ActionTimeline::*)(int)>(&ActionTimeline::gotoFrameAndPlay)>,
            &pymirel_overload<"pymirel_mirel2d_studio_ActionTimeline_gotoFrameAndPlay",
                              static_cast<void (ActionTimeline::*)(int, int, bool)>(&ActionTimeline::gotoFrameAndPlay)>,
            &pymirel_overload<"pymirel_mirel2d_studio_ActionTimeline_gotoFrameAndPlay",
                              static_cast<void (ActionTimeline::*)(int, int, int, bool)>(
                                  &ActionTimeline::gotoFrameAndPlay)>>,
        false,
        kDeclaredForms<"virtual void gotoFrameAndPlay(int startIndex, bool loop);",
                       "virtual void gotoFrameAndPlay(int startIndex);",
                       "virtual void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);",
                       "virtual void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, "
                       "bool loop);">},
    A(gotoFrameAndPause, &ActionTimeline::gotoFrameAndPause, "virtual void gotoFrameAndPause(int startIndex);"),
    A(pause, &ActionTimeline::pause, "virtual void pause() { playing = false; }"),
    A(resume, &ActionTimeline::resume, "virtual void resume() { playing = true; }"),
    A(isPlaying, &ActionTimeline::isPlaying, "virtual bool isPlaying() const { return playing; }"),
    A(setTimeSpeed, &ActionTimeline::setTimeSpeed, "virtual void setTimeSpeed(float speed) { timeSpeed = speed; }"),
    A(getTimeSpeed, &ActionTimeline::getTimeSpeed, "virtual float getTimeSpeed() const { return timeSpeed; }"),
    A(setDuration, &ActionTimeline::setDuration, "virtual void setDuration(int frames) { duration = frames; }"),
    A(getDuration, &ActionTimeline::getDuration, "virtual int getDuration() const { return duration; }"),
    A(setCurrentFrame, &ActionTimeline::setCurrentFrame, "virtual void setCurrentFrame(int frameIndex);"),
    A(getCurrentFrame, &ActionTimeline::getCurrentFrame,
      "virtual int getCurrentFrame() const { return currentFrame; }"),
    A(getStartFrame, &ActionTimeline::getStartFrame, "virtual int getStartFrame() const { return startFrame; }"),
    A(getEndFrame, &ActionTimeline::getEndFrame, "virtual int getEndFrame() const { return endFrame; }"),
    A(addTimeline, &ActionTimeline::addTimeline, "virtual void addTimeline(Timeline* timeline);"),
    A(removeTimeline, &ActionTimeline::removeTimeline, "virtual void removeTimeline(Timeline* timeline);"),
    A(getTimelines, &ActionTimeline::getTimelines,
      "virtual const mirel2d::Vector<Timeline*>& getTimelines() const { return timelines; }"),
    A(layoutTimelines, &ActionTimeline::layoutTimelines, "virtual void layoutTimelines();"),
    A(addAnimationInfo, &ActionTimeline::addAnimationInfo, "virtual void addAnimationInfo(const AnimationInfo& info);"),
    A(removeAnimationInfo, &ActionTimeline::removeAnimationInfo,
      "virtual void removeAnimationInfo(std::string animationName);"),
    A(getAnimationInfo, &ActionTimeline::getAnimationInfo,
      "virtual AnimationInfo getAnimationInfo(const std::string& animationName) const;"),
    A(IsAnimationInfoExists, &ActionTimeline::IsAnimationInfoExists,
      "virtual bool IsAnimationInfoExists(const std::string& animationName) const;"),
    A(hasAnim, &ActionTimeline::hasAnim,
      "bool hasAnim(std::string animationName) const { return IsAnimationInfoExists(animationName); }"),
    A(getFileName, &ActionTimeline::getFileName, "std::string getFileName() const { return fileName; }"),
    A(setFileName, &ActionTimeline::setFileName, "void setFileName(const std::string& name) { fileName = name; }"),
    A(setLastFrameCallFunc, &SetTimelineLastFrameCall,
      "void setLastFrameCallFunc(std::function<void()> listener) { lastFrameListener = std::move(listener); }"),
    A(clearLastFrameCallFunc, &ActionTimeline::clearLastFrameCallFunc,
      "void clearLastFrameCallFunc() { lastFrameListener = nullptr; }"),
    A(clearFrameEventCallFunc, &ActionTimeline::clearFrameEventCallFunc,
      "void clearFrameEventCallFunc() { frameEventListener = nullptr; }"),
    A(GetMemSize, &StudioMemoryOf<ActionTimeline>, "size_t GetMemSize() const override;"),
};

// init accepts either a root and an action or nothing at all, and hands the script the bool that
// the chosen form returns. The two overloads and the two declarations are listed in the same
// order, the longer form first.
const Row kActionTimelineNodeRows[] = {
    STATIC(ActionTimelineNode, create, &ActionTimelineNode::create,
           "static ActionTimelineNode* create(mirel2d::Node* root, ActionTimeline* action);"),
    Row{"init",
        &pymirel_dispatcher<"pymirel_mirel2d_studio_ActionTimelineNode_init",
                            &pymirel_overload<"pymirel_mirel2d_studio_ActionTimelineNode_init", &NodeInitWith>,
                            &pymirel_overload<"pymirel_mirel2d_studio_ActionTimelineNode_init", &NodeInit>>,
        false,
        kDeclaredTwo<"virtual bool init(mirel2d::Node* root, ActionTimeline* action);",
                     "bool init() override { return true; }">},
    N(setRoot, &ActionTimelineNode::setRoot, "virtual void setRoot(mirel2d::Node* node) { root = node; }"),
    N(getRoot, &ActionTimelineNode::getRoot, "virtual mirel2d::Node* getRoot() const { return root; }"),
    N(setActionTimeline, &ActionTimelineNode::setActionTimeline,
      "virtual void setActionTimeline(ActionTimeline* action) { actionTimeline = action; }"),
    N(getActionTimeline, &ActionTimelineNode::getActionTimeline,
      "virtual ActionTimeline* getActionTimeline() const { return actionTimeline; }"),
};

// The static rows bind the class's functions directly, as they need no object. The others go
// through the free wrappers, so a script that keeps its wrapper, calls destroyInstance and then
// purge reaches whatever getInstance returns at that moment. A new instance method needs such a
// wrapper too; the five loaders that take only a file name share CacheLoad.
const Row kActionTimelineCacheRows[] = {
    STATIC(ActionTimelineCache, getInstance, &ActionTimelineCache::getInstance,
           "static ActionTimelineCache* getInstance();"),
    STATIC(ActionTimelineCache, destroyInstance, &ActionTimelineCache::destroyInstance,
           "static void destroyInstance();"),
    STATIC(ActionTimelineCache, createAction, &ActionTimelineCache::createAction,
           "static ActionTimeline* createAction(const std::string& fileName);"),
    C(init, &CacheInit, "void init() {}"),
    C(purge, &CachePurge, "void purge();"),
    C(removeAction, &CacheRemoveAction, "void removeAction(const std::string& fileName);"),
    C(loadAnimationActionWithFile, &CacheLoad<&ActionTimelineCache::loadAnimationActionWithFile>,
      "ActionTimeline* loadAnimationActionWithFile(const std::string& fileName);"),
    C(loadAnimationActionWithContent, &CacheLoadContent,
      "ActionTimeline* loadAnimationActionWithContent(const std::string& fileName, const std::string& content);"),
    C(loadAnimationActionWithFlatBuffersFile, &CacheLoad<&ActionTimelineCache::loadAnimationActionWithFlatBuffersFile>,
      "ActionTimeline* loadAnimationActionWithFlatBuffersFile(const std::string& fileName);"),
    C(createActionFromJson, &CacheLoad<&ActionTimelineCache::createActionFromJson>,
      "ActionTimeline* createActionFromJson(const std::string& fileName);"),
    C(createActionWithFlatBuffersFile, &CacheLoad<&ActionTimelineCache::createActionWithFlatBuffersFile>,
      "ActionTimeline* createActionWithFlatBuffersFile(const std::string& fileName);"),
    C(createActionWithFlatBuffersForSimulator,
      &CacheLoad<&ActionTimelineCache::createActionWithFlatBuffersForSimulator>,
      "ActionTimeline* createActionWithFlatBuffersForSimulator(const std::string& fileName);"),
};

// The two accessors are written out as plain rows because no macro above carries this class's
// label. The name and the end of the label are therefore typed separately and must be changed
// together.
const Row kActionTimelineDataRows[] = {
    STATIC(ActionTimelineData, create, &ActionTimelineData::create,
           "static ActionTimelineData* create(int32_t actionTag);"),
    Row{"setActionTag",
        &pymirel_method<"pymirel_mirel2d_studio_ActionTimelineData_setActionTag", &ActionTimelineData::setActionTag>,
        false, kDeclared<"void setActionTag(int32_t tag) { actionTag = tag; }">},
    Row{"getActionTag",
        &pymirel_method<"pymirel_mirel2d_studio_ActionTimelineData_getActionTag", &ActionTimelineData::getActionTag>,
        false, kDeclared<"int32_t getActionTag() const { return actionTag; }">},
};

// Read-only, with no create row: a script gets a range from calls such as ActionTimeline's
// getAnimationInfo, which returns it by value. The getters read the range stored inside the Python
// object, so they keep reporting the same name and indices even if the timeline's own entry is
// removed later.
const Row kAnimationInfoRows[] = {
    Row{"getName", &pymirel_method<"pymirel_mirel2d_studio_AnimationInfo_getName", &AnimationInfo::getName>, false,
        kDeclared<"const std::string& getName() const { return name; }">},
    Row{"getStartIndex",
        &pymirel_method<"pymirel_mirel2d_studio_AnimationInfo_getStartIndex", &AnimationInfo::getStartIndex>, false,
        kDeclared<"int getStartIndex() const { return startIndex; }">},
    Row{"getEndIndex", &pymirel_method<"pymirel_mirel2d_studio_AnimationInfo_getEndIndex", &AnimationInfo::getEndIndex>,
        false, kDeclared<"int getEndIndex() const { return endIndex; }">},
};

// The members here have one form each, so their addresses need no cast. GetMemSize goes through
// StudioMemoryOf, which narrows the size to 32 bits: a total of 4294967296 bytes would reach the
// script as 0.
const Row kTimelineRows[] = {
    STATIC(Timeline, create, &Timeline::create, "static Timeline* create();"),
    T(clone, &Timeline::clone, "virtual Timeline* clone();"),
    T(addFrame, &Timeline::addFrame, "virtual void addFrame(Frame* frame);"),
    T(insertFrame, &Timeline::insertFrame, "virtual void insertFrame(Frame* frame, int index);"),
    T(removeFrame, &Timeline::removeFrame, "virtual void removeFrame(Frame* frame);"),
    T(getFrames, &Timeline::getFrames, "virtual const mirel2d::Vector<Frame*>& getFrames() const { return frames; }"),
    T(layoutFrames, &Timeline::layoutFrames, "virtual void layoutFrames();"),
    T(gotoFrame, &Timeline::gotoFrame, "virtual void gotoFrame(int frameIndex);"),
    T(stepToFrame, &Timeline::stepToFrame, "virtual void stepToFrame(int frameIndex);"),
    T(setActionTag, &Timeline::setActionTag, "virtual void setActionTag(int tag) { actionTag = tag; }"),
    T(getActionTag, &Timeline::getActionTag, "virtual int getActionTag() const { return actionTag; }"),
    T(setNode, &Timeline::setNode, "virtual void setNode(mirel2d::Node* target);"),
    T(getNode, &Timeline::getNode, "virtual mirel2d::Node* getNode() const { return node; }"),
    T(setActionTimeline, &Timeline::setActionTimeline,
      "virtual void setActionTimeline(ActionTimeline* action) { actionTimeline = action; }"),
    T(getActionTimeline, &Timeline::getActionTimeline,
      "virtual ActionTimeline* getActionTimeline() const { return actionTimeline; }"),
    T(GetMemSize, &StudioMemoryOf<Timeline>, "size_t GetMemSize() const override;"),
};

#undef A
#undef T
#undef N
#undef C
#undef STATIC

// Joins each table to its type by name. The names have to match kCcsTypes in ccs_module.cpp letter
// for letter, since that is what pymirel_init_ccs searches with. The frame types share the
// timeline namespace but are not listed here.
const CcTypeMethods kTimelineMethods[] = {
    {"ActionTimeline", kActionTimelineRows, nullptr},
    {"ActionTimelineNode", kActionTimelineNodeRows, nullptr},
    {"ActionTimelineCache", kActionTimelineCacheRows, nullptr},
    {"ActionTimelineData", kActionTimelineDataRows, nullptr},
    {"AnimationInfo", kAnimationInfoRows, nullptr},
    {"Timeline", kTimelineRows, nullptr},
};

}  // namespace

// Returns a view of the constant array, not a copy. It stays valid for the whole run, takes its
// length from the array, so a new entry needs no count changed, and costs next to nothing when
// pymirel_init_ccs asks for it once per type.
std::span<const CcTypeMethods> TimelineMethods() { return kTimelineMethods; }

}  // namespace zubo::pymirel
