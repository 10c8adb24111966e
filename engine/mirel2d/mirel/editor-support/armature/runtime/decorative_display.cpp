#include "engine/mirel2d/mirel/editor-support/armature/runtime/decorative_display.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/collider_detector.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirelstudio {
namespace {

template <typename T>
void replace(T*& slot, T* value) {
    if (slot == value) {
        return;
    }
    if (value != nullptr) {
        value->retain();
    }
    if (slot != nullptr) {
        slot->release();
    }
    slot = value;
}

}  // namespace

DecorativeDisplay* DecorativeDisplay::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) DecorativeDisplay(),
                                              [](DecorativeDisplay* display) { return display->init(); });
}

DecorativeDisplay::~DecorativeDisplay() {
    replace<mirel2d::Node>(displayNode, nullptr);
    replace<DisplayData>(sourceData, nullptr);
    replace<ColliderDetector>(collider, nullptr);
}

void DecorativeDisplay::setDisplayNode(mirel2d::Node* node) { replace(displayNode, node); }

void DecorativeDisplay::setSourceData(DisplayData* data) { replace(sourceData, data); }

void DecorativeDisplay::setCollider(ColliderDetector* detector) { replace(collider, detector); }

}  // namespace mirelstudio
