/*
 * Decides whether a query sees an object: blocks at once, others by group mask, then filter word.
 */
#include "engine/collision_2d/col_object.h"

namespace zubo::collision_2d {

bool PassesFilter(const ColObject& object, int groupMask, int filter) {
    if (object.block) {
        return true;
    }
    if ((object.group & groupMask) == 0) {
        return false;
    }
    if ((object.filter & filter & 0x70000000) != 0) {
        return true;
    }
    const int subCode = (object.filter >> 16) & 0xFF;
    const int querySubCode = (filter >> 16) & 0xFF;
    // With equal codes, sub-codes 0 and 7 match; 2 and 7 do not.
    return (object.filter & 0xFFFF) == (filter & 0xFFFF) &&
           (subCode == querySubCode || subCode == 0 || querySubCode == 0);
}

}  // namespace zubo::collision_2d
