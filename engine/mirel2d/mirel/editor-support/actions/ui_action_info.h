#pragma once

#include <memory>
#include <string>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_object.h"

namespace mirel2d::ui {
class Widget;
}

namespace mirelstudio {

// The animations of one layout, held by its root widget. The root is watched, not kept: it owns
// this record.
class UIActionInfo : public mirel2d::Ref {
public:
    UIActionInfo(mirel2d::ui::Widget* root, const std::string& name, mirel2d::Vector<ActionObject*>&& actions);
    ~UIActionInfo() override;

    // The root while it lives, else null.
    mirel2d::ui::Widget* getRoot() const;
    const std::string& getName() const { return name; }
    mirel2d::Vector<ActionObject*>& getActions() { return actions; }
    // Stops every animation and lets them go.
    void releaseActions();

private:
    mirel2d::ui::Widget* root;
    std::weak_ptr<const void> rootLiveness;
    std::string name;
    mirel2d::Vector<ActionObject*> actions;
};

}  // namespace mirelstudio
