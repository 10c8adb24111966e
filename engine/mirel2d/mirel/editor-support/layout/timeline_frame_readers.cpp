/*
 * Turns one key-frame table of a binary layout file into a timeline Frame. readKeyFrame picks a
 * reader by the track's property name; that reader takes the sub-table of its own kind, creates
 * the frame, sets its value and passes it to withCommonFields for the index, the tween flag and
 * the easing. A missing key frame or sub-table is no error: the frame is still created, with a
 * fallback value. Apart from the constant lookup table, nothing is kept between calls.
 */
#include "engine/mirel2d/mirel/editor-support/layout/timeline_frame_readers.h"

#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_resources.h"
#include "engine/mirel2d/mirel/editor-support/timeline/event_frames.h"
#include "engine/mirel2d/mirel/editor-support/timeline/transform_frames.h"
#include "engine/mirel2d/mirel/editor-support/timeline/value_frames.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirelstudio::timeline {
namespace {

// Flattens the control points into x, y pairs: (0.2, 0) and (0.8, 1) become the four parameters
// 0.2, 0, 0.8, 1. The easing must not be null, which withCommonFields checks first. Without points
// only the tween type changes.
void loadEasingDataWithFlatBuffers(Frame* frame, const csb::EasingData* easing) {
    frame->setTweenType(static_cast<TweenType>(easing->type()));
    if (const auto* points = easing->points()) {
        std::vector<float> parameters;
        parameters.reserve(points->size() * 2);
        for (const csb::Position* point : *points) {
            parameters.push_back(point->x());
            parameters.push_back(point->y());
        }
        frame->setEasingParameter(parameters);
    }
}

// Index, tween flag and, where the kind reads it, the easing of a key-frame table.
template <typename Table>
Frame* withCommonFields(Frame* frame, const Table* table, bool readsEasing = true) {
    // Without a table the index, the tween flag and the easing stay as create() left them, and the
    // frame is still handed back for its track.
    if (table == nullptr) {
        return frame;
    }
    frame->setFrameIndex(static_cast<unsigned int>(table->frameIndex()));
    frame->setTween(table->tween());
    if (readsEasing && table->easingData() != nullptr) {
        loadEasingDataWithFlatBuffers(frame, table->easingData());
    }
    return frame;
}

// Serves value structs with x() and y(). A csb::Scale names its parts differently and goes to the
// overload below, which wins because a plain function is preferred to an equally good template.
template <typename Struct>
mirel2d::Vec2 pairOf(const Struct* value) {
    return value != nullptr ? mirel2d::Vec2(value->x(), value->y()) : mirel2d::Vec2();
}

mirel2d::Vec2 pairOf(const csb::Scale* value) {
    return value != nullptr ? mirel2d::Vec2(value->scaleX(), value->scaleY()) : mirel2d::Vec2();
}

// An empty result means there is nothing to load: no resource, a file that was not found, or a
// type other than 0 and 1. Type 0 gives the full path of a file; type 1 gives the frame name as
// stored, and only the existence of its plist is checked.
std::string textureNameOf(const csb::ResourceData* resource) {
    if (resource == nullptr) {
        return {};
    }
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    const std::string path = resource->path() != nullptr ? resource->path()->str() : std::string();
    if (resource->resourceType() == 0) {
        // When guiFrameNameOf has no name to offer for this path, the path itself is looked up.
        const std::string name = guiFrameNameOf(path).value_or(path);
        return files->isFileExist(name) ? files->fullPathForFilename(name) : std::string();
    }
    if (resource->resourceType() == 1) {
        const std::string plist = resource->plistFile() != nullptr ? resource->plistFile()->str() : std::string();
        return files->isFileExist(plist) ? path : std::string();
    }
    return {};
}

Frame* visibleFrame(const csb::KeyFrameData* keyFrame) {
    const csb::BoolFrameData* table = keyFrame != nullptr ? keyFrame->boolFrame() : nullptr;
    VisibleFrame* frame = VisibleFrame::create();
    // Only a table holding false hides the node, so a missing table reads as visible.
    frame->setVisible(table == nullptr || table->value());
    return withCommonFields(frame, table);
}

Frame* positionFrame(const csb::KeyFrameData* keyFrame) {
    const csb::PointFrameData* table = keyFrame != nullptr ? keyFrame->pointFrame() : nullptr;
    PositionFrame* frame = PositionFrame::create();
    const mirel2d::Vec2 position = pairOf(table != nullptr ? table->position() : nullptr);
    frame->setPosition(position);
    frame->setDesignPosition(position);
    return withCommonFields(frame, table);
}

// Scale, rotation skew and anchor point tracks share this table type. What its two numbers mean
// depends on the reader that the track's property selected.
const csb::ScaleFrameData* scaleTable(const csb::KeyFrameData* keyFrame) {
    return keyFrame != nullptr ? keyFrame->scaleFrame() : nullptr;
}

mirel2d::Vec2 scaleValue(const csb::ScaleFrameData* table) {
    return pairOf(table != nullptr ? table->scale() : nullptr);
}

Frame* scaleFrame(const csb::KeyFrameData* keyFrame) {
    const csb::ScaleFrameData* table = scaleTable(keyFrame);
    ScaleFrame* frame = ScaleFrame::create();
    frame->setScaleX(scaleValue(table).x);
    frame->setScaleY(scaleValue(table).y);
    return withCommonFields(frame, table);
}

Frame* rotationSkewFrame(const csb::KeyFrameData* keyFrame) {
    const csb::ScaleFrameData* table = scaleTable(keyFrame);
    RotationSkewFrame* frame = RotationSkewFrame::create();
    frame->setSkewX(scaleValue(table).x);
    frame->setSkewY(scaleValue(table).y);
    return withCommonFields(frame, table);
}

Frame* anchorPointFrame(const csb::KeyFrameData* keyFrame) {
    const csb::ScaleFrameData* table = scaleTable(keyFrame);
    AnchorPointFrame* frame = AnchorPointFrame::create();
    frame->setAnchorPoint(scaleValue(table));
    return withCommonFields(frame, table);
}

Frame* colorFrame(const csb::KeyFrameData* keyFrame) {
    const csb::ColorFrameData* table = keyFrame != nullptr ? keyFrame->colorFrame() : nullptr;
    ColorFrame* frame = ColorFrame::create();
    const csb::Color* color = table != nullptr ? table->color() : nullptr;
    // The stored alpha is not used: opacity has its own track.
    frame->setColor(color != nullptr ? mirel2d::Color3B(color->r(), color->g(), color->b()) : mirel2d::Color3B());
    return withCommonFields(frame, table);
}

Frame* eventFrame(const csb::KeyFrameData* keyFrame) {
    const csb::EventFrameData* table = keyFrame != nullptr ? keyFrame->eventFrame() : nullptr;
    EventFrame* frame = EventFrame::create();
    const std::string event = table != nullptr && table->value() != nullptr ? table->value()->str() : std::string();
    // An empty name is not passed on, so the frame keeps the event it was created with. The log
    // line below is written in both cases.
    if (!event.empty()) {
        frame->setEvent(event);
    }
    mirel2d::logWithLevel(0, "event = %s", event.c_str());
    return withCommonFields(frame, table);
}

Frame* textureFrame(const csb::KeyFrameData* keyFrame) {
    const csb::TextureFrameData* table = keyFrame != nullptr ? keyFrame->textureFrame() : nullptr;
    TextureFrame* frame = TextureFrame::create();
    frame->setTextureName(textureNameOf(table != nullptr ? table->textureFile() : nullptr));
    return withCommonFields(frame, table);
}

// Alpha and z-order tracks both store their value in the integer table.
const csb::IntFrameData* intTable(const csb::KeyFrameData* keyFrame) {
    return keyFrame != nullptr ? keyFrame->intFrame() : nullptr;
}

Frame* alphaFrame(const csb::KeyFrameData* keyFrame) {
    const csb::IntFrameData* table = intTable(keyFrame);
    AlphaFrame* frame = AlphaFrame::create();
    // The value is narrowed to eight bits, so 0 to 255 pass unchanged. A missing table gives 0,
    // unlike the visible flag, which falls back to shown.
    frame->setAlpha(static_cast<uint8_t>(table != nullptr ? table->value() : 0));
    // Alpha tracks of the binary form always tween linearly.
    return withCommonFields(frame, table, false);
}

Frame* zOrderFrame(const csb::KeyFrameData* keyFrame) {
    const csb::IntFrameData* table = intTable(keyFrame);
    ZOrderFrame* frame = ZOrderFrame::create();
    frame->setZOrder(table != nullptr ? table->value() : 0);
    return withCommonFields(frame, table);
}

// A nested animation of the binary form is always chosen by name.
Frame* innerActionFrame(const csb::KeyFrameData* keyFrame) {
    const csb::InnerActionFrameData* table = keyFrame != nullptr ? keyFrame->innerActionFrame() : nullptr;
    InnerActionFrame* frame = InnerActionFrame::create();
    frame->setEnterWithName(true);
    if (table != nullptr) {
        frame->setInnerActionType(static_cast<InnerActionType>(table->innerActionType()));
        frame->setSingleFrameIndex(table->singleFrameIndex());
        const auto* name = table->currentAniamtionName();
        frame->setAnimationName(name != nullptr ? name->str() : std::string());
    } else {
        // Without a table only the action type is set here; the single frame index and the
        // animation name stay as created.
        frame->setInnerActionType(LoopAction);
    }
    return withCommonFields(frame, table);
}

}  // namespace

Frame* readKeyFrame(const std::string& property, const csb::KeyFrameData* keyFrame) {
    using Reader = Frame* (*)(const csb::KeyFrameData*);
    // Names are compared exactly, case included, and scanned in this order. A new kind of track
    // needs a reader with the Reader signature and an entry here; without the entry its key frames
    // come back as null.
    static const std::pair<const char*, Reader> readers[] = {
        {"VisibleForFrame", &visibleFrame},
        {"Position", &positionFrame},
        {"Scale", &scaleFrame},
        {"RotationSkew", &rotationSkewFrame},
        {"CColor", &colorFrame},
        {"FrameEvent", &eventFrame},
        {"FileData", &textureFrame},
        {"Alpha", &alphaFrame},
        {"AnchorPoint", &anchorPointFrame},
        {"ZOrder", &zOrderFrame},
        {"ActionValue", &innerActionFrame},
    };
    for (const auto& [name, read] : readers) {
        if (property == name) {
            return read(keyFrame);
        }
    }
    return nullptr;
}

}  // namespace mirelstudio::timeline
