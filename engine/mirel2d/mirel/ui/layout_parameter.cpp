/*
 * Creates and copies the parameters that widgets carry for their layouts. Each create function
 * returns an autoreleased object, or null when the allocation fails. Cloning is written once in
 * the base class: the virtual createCloneInstance picks the type and the virtual copyProperties
 * fills it in.
 */
#include "engine/mirel2d/mirel/ui/layout_parameter.h"

#include <new>

namespace mirel2d::ui {

namespace {

template <class T>
T* autoreleased(T* parameter) {
    if (parameter != nullptr) {
        parameter->autorelease();
    }
    return parameter;
}

}  // namespace

LayoutParameter* LayoutParameter::create() { return autoreleased(new (std::nothrow) LayoutParameter()); }

LinearLayoutParameter* LinearLayoutParameter::create() {
    return autoreleased(new (std::nothrow) LinearLayoutParameter());
}

RelativeLayoutParameter* RelativeLayoutParameter::create() {
    return autoreleased(new (std::nothrow) RelativeLayoutParameter());
}

LayoutParameter* LayoutParameter::clone() const {
    LayoutParameter* copy = createCloneInstance();
    if (copy != nullptr) {
        copy->copyProperties(this);
    }
    return copy;
}

LayoutParameter* LayoutParameter::createCloneInstance() const { return create(); }

LayoutParameter* LinearLayoutParameter::createCloneInstance() const { return create(); }

LayoutParameter* RelativeLayoutParameter::createCloneInstance() const { return create(); }

void LayoutParameter::copyProperties(const LayoutParameter* model) { margin = model->margin; }

void LinearLayoutParameter::copyProperties(const LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    // A model of another type supplies only its margin; the gravity then stays as it was.
    if (const auto* linear = dynamic_cast<const LinearLayoutParameter*>(model)) {
        gravity = linear->gravity;
    }
}

void RelativeLayoutParameter::copyProperties(const LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    if (const auto* relative = dynamic_cast<const RelativeLayoutParameter*>(model)) {
        align = relative->align;
        // A clone bears the same name as its model, and a search by name among siblings stops at
        // the first match.
        relativeName = relative->relativeName;
        relativeToWidgetName = relative->relativeToWidgetName;
    }
}

}  // namespace mirel2d::ui
