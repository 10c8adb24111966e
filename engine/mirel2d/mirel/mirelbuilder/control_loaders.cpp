/*
 * Applies typed properties to controls, buttons and scroll views. Each handler compares the
 * property name, casts the node to the class its loader serves and calls the matching setter. A
 * name it doesn't know goes either to the parent loader's handler for the same type or straight to
 * unexpectedProperty(). The casts are unchecked static ones, so a loader must be given nodes of
 * its own class.
 */
#include <cstring>

#include "engine/mirel2d/mirel/extension/control_button.h"
#include "engine/mirel2d/mirel/extension/scroll_view.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loaders.h"
#include "engine/mirel2d/mirel/mirelbuilder/shared_handlers.h"

namespace mirelbuilder {

using mirel2d::Node;
using mirel2d::extension::ControlButton;

void ControlLoader::onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value, CCBReader* reader) {
    auto* control = static_cast<mirel2d::extension::Control*>(node);
    if (std::strcmp(name, "enabled") == 0) {
        control->setEnabled(value);
    } else if (std::strcmp(name, "selected") == 0) {
        control->setSelected(value);
    } else {
        // The base handles the names shared by all nodes, such as "visible", and keeps unknown
        // ones as custom properties. Dropping this call would lose both for controls.
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
    }
}

// Registers the target and selector for a set of control events. The events are converted to the
// unsigned mask the control takes, and target and selector are passed on without a null test here.
void ControlLoader::onHandlePropTypeBlockControl(Node* node, Node*, const char* name, const BlockControlData& value,
                                                 CCBReader*) {
    if (std::strcmp(name, "ccControl") == 0) {
        static_cast<mirel2d::extension::Control*>(node)->addTargetWithActionForControlEvents(
            value.target, value.selector, static_cast<uint32_t>(value.controlEvents));
    } else {
        unexpectedProperty(name);
    }
}

void ControlButtonLoader::onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value,
                                                CCBReader* reader) {
    if (std::strcmp(name, "zoomOnTouchDown") == 0) {
        static_cast<ControlButton*>(node)->setZoomOnTouchDown(value);
    } else {
        // Names climb one class at a time: "enabled" is settled in ControlLoader, while "visible"
        // passes through it to NodeLoader. Calling NodeLoader directly would skip the control's
        // own properties.
        ControlLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
    }
}

void ControlButtonLoader::onHandlePropTypeString(Node* node, Node* parent, const char* name, const std::string& value,
                                                 CCBReader* reader) {
    // stateOfName() gives a value only when the name fits the prefix, and that value is the button
    // state to set. One handler thus covers the title of each state, and other string names go on
    // to the parent.
    if (auto state = stateOfName(name, "title")) {
        static_cast<ControlButton*>(node)->setTitleForState(value, *state);
    } else {
        ControlLoader::onHandlePropTypeString(node, parent, name, value, reader);
    }
}

void ControlButtonLoader::onHandlePropTypeFontTTF(Node* node, Node*, const char* name, const std::string& value,
                                                  CCBReader*) {
    // The prefix differs from the one for title text, but the two can't be confused: the property
    // type has already selected the handler before the name is looked at.
    if (auto state = stateOfName(name, "titleTTF")) {
        static_cast<ControlButton*>(node)->setTitleTTFForState(value, *state);
    } else {
        unexpectedProperty(name);
    }
}

// Only the per-state font size arrives as this type on a button, so any other name is logged
// instead of being offered to the parent.
void ControlButtonLoader::onHandlePropTypeFloatScale(Node* node, Node*, const char* name, float value, CCBReader*) {
    if (auto state = stateOfName(name, "titleTTFSize")) {
        static_cast<ControlButton*>(node)->setTitleTTFSizeForState(value, *state);
    } else {
        unexpectedProperty(name);
    }
}

void ControlButtonLoader::onHandlePropTypePoint(Node* node, Node* parent, const char* name, const mirel2d::Vec2& value,
                                                CCBReader* reader) {
    if (std::strcmp(name, "labelAnchorPoint") == 0) {
        static_cast<ControlButton*>(node)->setLabelAnchorPoint(value);
    } else {
        ControlLoader::onHandlePropTypePoint(node, parent, name, value, reader);
    }
}

void ControlButtonLoader::onHandlePropTypeSize(Node* node, Node* parent, const char* name, const mirel2d::Size& value,
                                               CCBReader* reader) {
    // The spelling "preferedSize" is the key being matched; correcting it here would send the
    // property to the parent loader instead of setPreferredSize().
    if (std::strcmp(name, "preferedSize") == 0) {
        static_cast<ControlButton*>(node)->setPreferredSize(value);
    } else {
        ControlLoader::onHandlePropTypeSize(node, parent, name, value, reader);
    }
}

void ControlButtonLoader::onHandlePropTypeSpriteFrame(Node* node, Node*, const char* name, mirel2d::SpriteFrame* value,
                                                      CCBReader*) {
    if (auto state = stateOfName(name, "backgroundSpriteFrame")) {
        // A null frame leaves the state's present background alone. The name was still recognised,
        // so nothing is logged.
        if (value != nullptr) {
            static_cast<ControlButton*>(node)->setBackgroundSpriteFrameForState(value, *state);
        }
    } else {
        unexpectedProperty(name);
    }
}

void ControlButtonLoader::onHandlePropTypeColor3(Node* node, Node*, const char* name, const mirel2d::Color3B& value,
                                                 CCBReader*) {
    if (auto state = stateOfName(name, "titleColor")) {
        static_cast<ControlButton*>(node)->setTitleColorForState(value, *state);
    } else {
        unexpectedProperty(name);
    }
}

// Installs an embedded document's root as the scrolled container. A null value under the right
// name is skipped quietly, and the view keeps the container it has.
void ScrollViewLoader::onHandlePropTypeCCBFile(Node* node, Node*, const char* name, Node* value, CCBReader*) {
    if (std::strcmp(name, "container") != 0) {
        unexpectedProperty(name);
    } else if (value != nullptr) {
        auto* view = static_cast<mirel2d::extension::ScrollView*>(node);
        view->setContainer(value);
        // Runs after setContainer() so that the inset is updated with the new container in place.
        view->updateInset();
    }
}

void ScrollViewLoader::onHandlePropTypeCheck(Node* node, Node* parent, const char* name, bool value,
                                             CCBReader* reader) {
    auto* view = static_cast<mirel2d::extension::ScrollView*>(node);
    if (std::strcmp(name, "clipsToBounds") == 0) {
        view->setClippingToBounds(value);
    } else if (std::strcmp(name, "bounces") == 0) {
        view->setBounceable(value);
    } else {
        NodeLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
    }
}

void ScrollViewLoader::onHandlePropTypeFloat(Node* node, Node* parent, const char* name, float value,
                                             CCBReader* reader) {
    // Scales both axes by one number. Without this branch the base would only store "scale" as a
    // custom property and the node would keep its size.
    if (std::strcmp(name, "scale") == 0) {
        node->setScale(value);
    } else {
        NodeLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
    }
}

void ScrollViewLoader::onHandlePropTypeIntegerLabeled(Node* node, Node*, const char* name, int32_t value, CCBReader*) {
    if (std::strcmp(name, "direction") == 0) {
        static_cast<mirel2d::extension::ScrollView*>(node)->setDirection(
            static_cast<mirel2d::extension::ScrollView::Direction>(value));
    } else {
        unexpectedProperty(name);
    }
}

void ScrollViewLoader::onHandlePropTypeSize(Node* node, Node* parent, const char* name, const mirel2d::Size& value,
                                            CCBReader* reader) {
    // For a scroll view "contentSize" sets the view size, not the node's content size as in
    // NodeLoader, so this name must be caught before the fallback.
    if (std::strcmp(name, "contentSize") == 0) {
        static_cast<mirel2d::extension::ScrollView*>(node)->setViewSize(value);
    } else {
        NodeLoader::onHandlePropTypeSize(node, parent, name, value, reader);
    }
}

}  // namespace mirelbuilder
