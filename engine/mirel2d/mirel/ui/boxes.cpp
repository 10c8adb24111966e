/*
 * Makes layouts whose type is set at the end of their init: row, column or relative. Both create
 * forms hand a new box to autoreleasedIfInitialised with the init it is to run; the sized form
 * goes through initWithSize, which runs the same init before it sets the size.
 */
#include "engine/mirel2d/mirel/ui/boxes.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"

namespace mirel2d::ui {

namespace {

template <typename Box>
Box* createBox() {
    return autoreleasedIfInitialised(new (std::nothrow) Box(), [](Box* box) { return box->init(); });
}

template <typename Box>
Box* createBox(const Size& size) {
    return autoreleasedIfInitialised(new (std::nothrow) Box(), [&size](Box* box) { return box->initWithSize(size); });
}

// init is virtual, so a subclass's own init runs here too. The size is set only once that has
// succeeded.
template <typename Box>
bool initBoxWithSize(Box* box, const Size& size) {
    if (!box->init()) {
        return false;
    }
    box->setContentSize(size);
    return true;
}

}  // namespace

HBox* HBox::create() { return createBox<HBox>(); }
HBox* HBox::create(const Size& size) { return createBox<HBox>(size); }
bool HBox::initWithSize(const Size& size) { return initBoxWithSize(this, size); }
bool HBox::init() {
    if (!Layout::init()) {
        return false;
    }
    // Set after Layout::init, so that nothing the base sets up can replace the type.
    setLayoutType(Type::HORIZONTAL);
    return true;
}

VBox* VBox::create() { return createBox<VBox>(); }
VBox* VBox::create(const Size& size) { return createBox<VBox>(size); }
bool VBox::initWithSize(const Size& size) { return initBoxWithSize(this, size); }
bool VBox::init() {
    if (!Layout::init()) {
        return false;
    }
    setLayoutType(Type::VERTICAL);
    return true;
}

RelativeBox* RelativeBox::create() { return createBox<RelativeBox>(); }
RelativeBox* RelativeBox::create(const Size& size) { return createBox<RelativeBox>(size); }
bool RelativeBox::initWithSize(const Size& size) { return initBoxWithSize(this, size); }
bool RelativeBox::init() {
    if (!Layout::init()) {
        return false;
    }
    setLayoutType(Type::RELATIVE);
    return true;
}

}  // namespace mirel2d::ui
