/*
 * Puts off texture loads and works them off in small portions from the scheduler.
 * setTextureDeferred decides whether a texture is loaded at once, only named, or named and queued
 * through add. processLoadTextureQueue then takes widgets from the front until the queue or the
 * tick's budget runs out. The queue holds one reference to each waiting widget, paired with its
 * delay-load flag.
 */
#include "engine/mirel2d/mirel/ui/deferred_texture_loader.h"

#include <algorithm>
#include <chrono>

#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirel2d::ui {
namespace {

constexpr float kLoadInterval = 1.0f / 60.0f;

float loadTextureLimitTime = 0.01f;
int loadTextureLimitCount = 15;

Scheduler* schedulerOfDirector() {
    Director* director = Director::getInstance();
    return director != nullptr ? director->getScheduler() : nullptr;
}

bool& loadTextureSwitch() {
    static bool load = true;
    return load;
}

}  // namespace

DeferredTextureLoader* DeferredTextureLoader::getInstance() {
    static DeferredTextureLoader* const instance = new DeferredTextureLoader();
    return instance;
}

void DeferredTextureLoader::setLoadTextureLimit(float limitTime, int limitCount) {
    loadTextureLimitTime = limitTime;
    loadTextureLimitCount = limitCount;
}

void DeferredTextureLoader::add(Widget* widget) {
    if (widget == nullptr || !widget->isSupportReloadTexture() || widget->isDelayLoadTexture()) {
        return;
    }
    // Tested before the push, so the callback is scheduled just when the queue goes from empty to
    // filled.
    if (queue.empty()) {
        if (Scheduler* scheduler = schedulerOfDirector()) {
            scheduler->scheduleSelector(static_cast<SEL_SCHEDULE>(&DeferredTextureLoader::processLoadTextureQueue),
                                        this, kLoadInterval, false);
        }
    }
    queue.push_back(widget);
    widget->setDelayLoadTexture(true);
    widget->retain();
}

void DeferredTextureLoader::processLoadTextureQueue(float) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point entry = Clock::now();
    double elapsed = 0.0;
    int reloaded = 0;
    // With the default limits and reloads of 4 ms each, the time reads 4, 8 and 12 ms, so the tick
    // stops after three widgets.
    while (!queue.empty() && elapsed < loadTextureLimitTime && reloaded < loadTextureLimitCount) {
        Widget* widget = queue.front();
        // One reference is the queue's own, so a count of 1 means nobody else wants the widget.
        // Skipped widgets use up none of the budget.
        if (widget->getReferenceCount() >= 2 && !widget->isUnloadTexture()) {
            // Still marked as queued, so the loads take the names the widget already holds; a
            // widget the reload queues waits behind the others.
            widget->reloadTexture();
            ++reloaded;
            elapsed = std::max(0.0, std::chrono::duration<double>(Clock::now() - entry).count());
        }
        // The widget leaves the queue only after its reload, so an add made during the reload
        // finds the queue filled and does not schedule a second callback.
        queue.pop_front();
        widget->setDelayLoadTexture(false);
        // Released last, as this may destroy the widget.
        widget->release();
    }
    if (queue.empty()) {
        if (Scheduler* scheduler = schedulerOfDirector()) {
            scheduler->unscheduleSelector(static_cast<SEL_SCHEDULE>(&DeferredTextureLoader::processLoadTextureQueue),
                                          this);
        }
    }
}

void setTextureDeferred(Widget* widget, std::string& name, Widget::TextureResType& type, const std::string& file,
                        Widget::TextureResType fileType, bool clearsUnload,
                        const std::function<void(const std::string&, Widget::TextureResType)>& load) {
    if (file.empty() || (file == name && fileType == type)) {
        return;
    }
    if (isTextureAvailableNow(file, fileType)) {
        if (widget->isUnloadTexture()) {
            name = file;
            type = fileType;
        } else {
            load(file, fileType);
        }
        return;
    }
    name = file;
    type = fileType;
    // The tick drops widgets marked as unloaded, so with the mark left on, the new name would not
    // be loaded from the queue.
    if (clearsUnload) {
        widget->setUnloadTexture(false);
    }
    DeferredTextureLoader::getInstance()->add(widget);
}

bool isTextureAvailableNow(const std::string& name, Widget::TextureResType type) {
    if (type == Widget::TextureResType::LOCAL) {
        return FileUtils::getInstance()->isTextureFileCacheExist(name);
    }
    // Each type other than LOCAL is looked up as a sprite frame name.
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
}

void setIsLoadTexture(bool load) { loadTextureSwitch() = load; }

bool isLoadTexture() { return loadTextureSwitch(); }

}  // namespace mirel2d::ui
