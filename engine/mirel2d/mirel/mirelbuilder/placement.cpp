#include "engine/mirel2d/mirel/mirelbuilder/placement.h"

#include <cmath>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_reader.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirelbuilder {

mirel2d::Vec2 getAbsolutePosition(const mirel2d::Vec2& point, int32_t type, const mirel2d::Size& container,
                                  const char*) {
    const float w = container.width;
    const float h = container.height;
    switch (static_cast<PositionType>(type)) {
        case PositionType::RELATIVE_BOTTOM_LEFT:
            return point;
        case PositionType::RELATIVE_TOP_LEFT:
            return mirel2d::Vec2(point.x, h - point.y);
        case PositionType::RELATIVE_TOP_RIGHT:
            return mirel2d::Vec2(w - point.x, h - point.y);
        case PositionType::RELATIVE_BOTTOM_RIGHT:
            return mirel2d::Vec2(w - point.x, point.y);
        case PositionType::PERCENT:
            return mirel2d::Vec2(std::trunc(point.x * w / 100.0f), std::trunc(point.y * h / 100.0f));
        case PositionType::MULTIPLY_RESOLUTION: {
            const float s = CCBReader::getResolutionScale();
            return mirel2d::Vec2(point.x * s, point.y * s);
        }
    }
    return mirel2d::Vec2();
}

mirel2d::Size getAbsoluteSize(const mirel2d::Size& size, int32_t type, const mirel2d::Size& container) {
    const float w = container.width;
    const float h = container.height;
    switch (static_cast<SizeType>(type)) {
        case SizeType::ABSOLUTE:
            return size;
        case SizeType::PERCENT:
            return mirel2d::Size(std::trunc(w * size.width / 100.0f), std::trunc(h * size.height / 100.0f));
        case SizeType::RELATIVE_CONTAINER:
            return mirel2d::Size(w - size.width, h - size.height);
        case SizeType::HORIZONTAL_PERCENT:
            return mirel2d::Size(std::trunc(w * size.width / 100.0f), size.height);
        case SizeType::VERTICAL_PERCENT:
            return mirel2d::Size(size.width, std::trunc(h * size.height / 100.0f));
        case SizeType::MULTIPLY_RESOLUTION: {
            const float s = CCBReader::getResolutionScale();
            return mirel2d::Size(size.width * s, size.height * s);
        }
    }
    mirel2d::log("Unknown CCB type.");
    return size;
}

void setRelativeScale(mirel2d::Node* node, float scaleX, float scaleY, int32_t type, const char*) {
    if (static_cast<ScaleType>(type) == ScaleType::MULTIPLY_RESOLUTION) {
        const float s = CCBReader::getResolutionScale();
        scaleX *= s;
        scaleY *= s;
    }
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);
}

}  // namespace mirelbuilder
