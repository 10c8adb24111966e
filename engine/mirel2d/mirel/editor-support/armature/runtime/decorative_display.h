#pragma once

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {
class Node;
}

namespace mirelstudio {

class ColliderDetector;
class DisplayData;

// One possible display of a bone: its node, the data it was made from and its hit shapes.
class DecorativeDisplay : public mirel2d::Ref {
public:
    static DecorativeDisplay* create();
    ~DecorativeDisplay() override;

    virtual bool init() { return true; }
    virtual void setDisplayNode(mirel2d::Node* node);
    virtual mirel2d::Node* getDisplayNode() const { return displayNode; }
    virtual void setSourceData(DisplayData* data);
    virtual DisplayData* getSourceData() const { return sourceData; }
    virtual void setCollider(ColliderDetector* detector);
    virtual ColliderDetector* getCollider() const { return collider; }

private:
    DecorativeDisplay() = default;

    mirel2d::Node* displayNode = nullptr;
    DisplayData* sourceData = nullptr;
    ColliderDetector* collider = nullptr;
};

}  // namespace mirelstudio
