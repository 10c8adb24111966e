#include "engine/mirel2d/mirel/ui/loading_bar.h"

#include <algorithm>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"

namespace mirel2d::ui {

LoadingBar* LoadingBar::create() {
    return autoreleasedIfInitialised(new (std::nothrow) LoadingBar(), [](LoadingBar* bar) { return bar->init(); });
}

void LoadingBar::setPercent(float value) {
    const float clamped = value > 0.0f ? std::min(value, 100.0f) : 0.0f;
    if (clamped == percent) {
        return;
    }
    percent = clamped;
    if (barLength > 0.0f) {
        ++redraws;
    }
}

}  // namespace mirel2d::ui
