#pragma once

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/math/geometry.h"

namespace mirel2d {
class Node;
}

namespace mirel2d::ui {

class LayoutManager;

// What a layout manager reads of the container it places children in.
class LayoutProtocol {
public:
    virtual ~LayoutProtocol() = default;
    // Null when the container's children keep their own positions.
    virtual LayoutManager* makeLayoutManager() = 0;
    virtual Size getLayoutAreaSize() const = 0;
    virtual const Vector<Node*>& getLayoutChildren() const = 0;
    virtual void doLayout() = 0;
};

// Places a container's children from their layout parameters, the area size and the children list.
class LayoutManager : public Ref {
public:
    virtual void doLayout(LayoutProtocol* layout) = 0;
};

}  // namespace mirel2d::ui
