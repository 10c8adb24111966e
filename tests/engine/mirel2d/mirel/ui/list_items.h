#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/ui/list_view.h"

namespace mirel2d::ui::list_items {

// A widget of its own size, tagged so that a list's order can be read back.
inline Widget* item(float width, float height, int32_t tag = 0) {
    Widget* widget = Widget::create();
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(Size(width, height));
    widget->setTag(tag);
    return widget;
}

inline std::vector<int32_t> tags(const ListView* list) {
    std::vector<int32_t> out;
    for (Widget* widget : list->getItems()) {
        out.push_back(widget->getTag());
    }
    return out;
}

}  // namespace mirel2d::ui::list_items
