#pragma once

#include <string>

#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirelstudio {

// What a layout's custom root node implements to hand out its widgets' callbacks by name; an
// empty function for a name it does not know.
class WidgetCallBackHandlerProtocol {
public:
    virtual ~WidgetCallBackHandlerProtocol() = default;
    virtual mirel2d::ui::Widget::ccWidgetTouchCallback findTouchCallback(const std::string& name) = 0;
    virtual mirel2d::ui::Widget::ccWidgetClickCallback findClickCallback(const std::string& name) = 0;
    virtual mirel2d::ui::Widget::ccWidgetEventCallback findEventCallback(const std::string& name) = 0;
};

}  // namespace mirelstudio
