/*
 * Holds a display's node, source data and collider as three retained references, each swapped
 * through replaceRetained. They are set independently, so one may be null while the others are
 * not.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/decorative_display.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/collider_detector.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirelstudio {

DecorativeDisplay* DecorativeDisplay::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) DecorativeDisplay(),
                                              [](DecorativeDisplay* display) { return display->init(); });
}

DecorativeDisplay::~DecorativeDisplay() {
    // The slots are cleared directly rather than through the virtual setters, which would not
    // reach a subclass's override from a destructor.
    mirel2d::replaceRetained<mirel2d::Node>(&displayNode, nullptr);
    mirel2d::replaceRetained<DisplayData>(&sourceData, nullptr);
    mirel2d::replaceRetained<ColliderDetector>(&collider, nullptr);
}

void DecorativeDisplay::setDisplayNode(mirel2d::Node* node) { mirel2d::replaceRetained(&displayNode, node); }

void DecorativeDisplay::setSourceData(DisplayData* data) { mirel2d::replaceRetained(&sourceData, data); }

void DecorativeDisplay::setCollider(ColliderDetector* detector) { mirel2d::replaceRetained(&collider, detector); }

}  // namespace mirelstudio
