/*
 * Creates the two idle actions: DelayTime is initialised with its seconds as the duration, while
 * ExtraAction has nothing to set up, so its initialiser simply answers true.
 */
#include "engine/mirel2d/mirel/actions/action_fillers.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"

namespace mirel2d {

DelayTime* DelayTime::create(float seconds) {
    return autoreleasedIfInitialised(new (std::nothrow) DelayTime(),
                                     [seconds](DelayTime* made) { return made->initWithDuration(seconds); });
}

ExtraAction* ExtraAction::create() {
    return autoreleasedIfInitialised(new (std::nothrow) ExtraAction(), [](ExtraAction*) { return true; });
}

}  // namespace mirel2d
