/*
 * Supplies the fallback behaviour of actions: starting binds one node as both current and original
 * target, while step and update merely log a reminder, so a subclass has to override them to have
 * an effect.
 */
#include "engine/mirel2d/mirel/actions/action.h"

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/text_utils.h"

namespace mirel2d {

Action::~Action() { logWithLevel(20, "deallocing Action: %p - tag: %i", static_cast<void*>(this), tag); }

std::string Action::getDescription() const { return formatText("<Action | Tag = %d", tag); }

void Action::startWithTarget(Node* node) { originalTarget = target = node; }

void Action::step(float) { logWithLevel(0, "[Action step]. override me"); }

void Action::update(float) { logWithLevel(0, "[Action update]. override me"); }

}  // namespace mirel2d
