/*
 * Creates the placeholder node and keeps one reference to its embedded node, given up when another
 * node is set or the placeholder is destroyed.
 */
#include "engine/mirel2d/mirel/mirelbuilder/ccb_file.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"

namespace mirelbuilder {

CCBFile* CCBFile::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) CCBFile(), [](CCBFile*) { return true; });
}

CCBFile::~CCBFile() { setEmbeddedNode(nullptr); }

void CCBFile::setEmbeddedNode(mirel2d::Node* node) { mirel2d::replaceRetained(&embeddedNode, node); }

}  // namespace mirelbuilder
