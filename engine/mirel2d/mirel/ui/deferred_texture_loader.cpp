#include "engine/mirel2d/mirel/ui/deferred_texture_loader.h"

#include <utility>

#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirel2d::ui {
namespace {

constexpr float kLoadInterval = 1.0f / 60.0f;

bool& loadTextureSwitch() {
    static bool load = true;
    return load;
}

}  // namespace

DeferredTextureLoader* DeferredTextureLoader::getInstance() {
    static DeferredTextureLoader* const instance = new DeferredTextureLoader();
    return instance;
}

void DeferredTextureLoader::add(Widget* widget) {
    if (widget == nullptr || !widget->isSupportReloadTexture() || widget->isDelayLoadTexture()) {
        return;
    }
    widget->setDelayLoadTexture(true);
    widget->retain();
    queue.push_back(widget);
    if (Director* director = Director::getInstance(); director != nullptr && director->getScheduler() != nullptr) {
        // Scheduling again only sets the interval again.
        director->getScheduler()->scheduleSelector(static_cast<SEL_SCHEDULE>(&DeferredTextureLoader::loadQueued), this,
                                                   kLoadInterval, false);
    }
}

void DeferredTextureLoader::loadQueued(float) {
    // A reload may queue another widget: that one waits for the next call.
    std::vector<Widget*> due = std::move(queue);
    queue.clear();
    for (Widget* widget : due) {
        // Still marked as queued, so the loads take the names the widget already holds.
        widget->reloadTexture();
        widget->setDelayLoadTexture(false);
        widget->release();
    }
    if (queue.empty()) {
        if (Director* director = Director::getInstance(); director != nullptr && director->getScheduler() != nullptr) {
            director->getScheduler()->unscheduleSelector(static_cast<SEL_SCHEDULE>(&DeferredTextureLoader::loadQueued),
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
    if (clearsUnload) {
        widget->setUnloadTexture(false);
    }
    DeferredTextureLoader::getInstance()->add(widget);
}

bool isTextureAvailableNow(const std::string& name, Widget::TextureResType type) {
    if (type == Widget::TextureResType::LOCAL) {
        return FileUtils::getInstance()->isTextureFileCacheExist(name);
    }
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
}

void setIsLoadTexture(bool load) { loadTextureSwitch() = load; }

bool isLoadTexture() { return loadTextureSwitch(); }

}  // namespace mirel2d::ui
