#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d::ui {

// Loads the textures of widgets whose images were not available when they were set: a widget
// is queued once (its delay-load flag), held while it waits, and reloaded, first come first
// served, by a callback of the director's scheduler every sixtieth of a second within a budget of
// time and count per tick. The callback is scheduled exactly while the queue is not empty.
class DeferredTextureLoader : public Ref {
public:
    // Created on first use; lives as long as the process.
    static DeferredTextureLoader* getInstance();

    // The budget of one tick: seconds (0.01) and widgets (15).
    static void setLoadTextureLimit(float limitTime, int limitCount);

    // Queues a widget that supports reloading and is not queued yet; anything else is left alone.
    void add(Widget* widget);
    size_t getQueuedCount() const { return queue.size(); }
    // One tick: reloads queued widgets within the budget, dropping those nobody else holds or whose
    // textures were unloaded; the time is taken after each reload, so one tick reloads at least
    // one eligible widget. Stops the callback once the queue is empty.
    void processLoadTextureQueue(float dt = 0.0f);

private:
    DeferredTextureLoader() = default;

    std::deque<Widget*> queue;
};

// A widget's deferred texture setter: nothing for an empty or unchanged name; a texture available
// now goes to `load` (or is only named while the widget's textures are unloaded); any other is
// named and the widget waits in the loader, counted as loaded when `clearsUnload`.
void setTextureDeferred(Widget* widget, std::string& name, Widget::TextureResType& type, const std::string& file,
                        Widget::TextureResType fileType, bool clearsUnload,
                        const std::function<void(const std::string&, Widget::TextureResType)>& load);

// Whether a texture can be shown at once: a file the texture cache holds, or a sprite frame
// that exists.
bool isTextureAvailableNow(const std::string& name, Widget::TextureResType type);

// The process-wide switch clones read: on, a clone loads its textures at once; off, through the
// deferred forms. On until a script sets it.
void setIsLoadTexture(bool load);
bool isLoadTexture();

}  // namespace mirel2d::ui
