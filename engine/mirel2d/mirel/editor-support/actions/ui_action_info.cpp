/*
 * Keeps the animations of one layout and gives out its root widget only while that widget's
 * liveness token has not expired.
 */
#include "engine/mirel2d/mirel/editor-support/actions/ui_action_info.h"

#include <utility>

#include "engine/mirel2d/mirel/editor-support/actions/action_manager_ex.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirelstudio {

UIActionInfo::UIActionInfo(mirel2d::ui::Widget* root, const std::string& name, mirel2d::Vector<ActionObject*>&& actions)
    : root(root),
      rootLiveness(root != nullptr ? root->getLiveness() : std::weak_ptr<const void>()),
      name(name),
      actions(std::move(actions)) {}

UIActionInfo::~UIActionInfo() {
    releaseActions();
    ActionManagerEx::forgetActionInfo(this);
    root = nullptr;
}

// A null root leaves an empty weak pointer, which counts as expired.
mirel2d::ui::Widget* UIActionInfo::getRoot() const { return rootLiveness.expired() ? nullptr : root; }

void UIActionInfo::releaseActions() {
    // Stopped before being let go, since an animation retained elsewhere would otherwise play on.
    for (ActionObject* action : actions) {
        action->stop();
    }
    actions.clear();
}

}  // namespace mirelstudio
