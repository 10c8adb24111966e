#include "engine/mirel2d/mirel/base/ui_switches.h"

namespace mirel2d {

UISwitches& uiSwitches() {
    static UISwitches switches;
    return switches;
}

}  // namespace mirel2d
