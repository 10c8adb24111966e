#pragma once

#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirelbuilder {

// The placeholder of a sub-document: it carries the sub-document's root until the reader puts
// that root in its place.
class CCBFile : public mirel2d::Node {
public:
    static CCBFile* create();
    // A read that fails before the swap leaves the node set: it goes with the placeholder.
    ~CCBFile() override;
    size_t GetMemSize() const override { return sizeof(CCBFile); }

    mirel2d::Node* getEmbeddedNode() const { return embeddedNode; }
    // Holds the new node and gives back the old one.
    void setEmbeddedNode(mirel2d::Node* node);

private:
    mirel2d::Node* embeddedNode = nullptr;
};

}  // namespace mirelbuilder
