/*
 * Binds the options of section "world" to config items with their defaults, and hands three of
 * them out together as a plain struct.
 */
#include "engine/collision/bullet/collision_options.h"

#include "engine/utils/zubo_config_item.h"

namespace zubo::collision {
namespace {

using utils::ZuboConfigItem;

constexpr const char* kNoDoc = utils::kUndocumentedOption;

ZuboConfigItem<bool> g_usePhysx("world", "UsePhysx", false, kNoDoc);
ZuboConfigItem<float> g_physxTolerance("world", "PhysxTolerance", 10.0f, kNoDoc);
ZuboConfigItem<bool> g_enablePhysicsThread("world", "EnablePhysicsThread", false, kNoDoc);
// Declared with the others; the collision module does not read them.
ZuboConfigItem<float> g_fixedUpdateRate("world", "FixedUpdateRate", 60.0f, kNoDoc);
ZuboConfigItem<int> g_fixedUpdateLimit("world", "FixedUpdateLimit", 10, kNoDoc);
ZuboConfigItem<bool> g_fixedUpdateDeltaTime("world", "FixedUpdateDeltaTime", false, kNoDoc);
ZuboConfigItem<bool> g_fixedUpdateCharacter("world", "FixedUpdateCharacter", false, kNoDoc);
ZuboConfigItem<int> g_physxWorkerThreads("world", "PhysxWorkerThreads", 0, kNoDoc);

}  // namespace

// Copies the values as they are at the call, so a struct kept by the caller does not follow later
// changes. The values are matched to the fields by position: the two bools could be swapped
// without a compile error, so keep this order equal to the struct's.
CollisionOptions ReadCollisionOptions() {
    return {g_usePhysx.value, g_physxTolerance.value, g_enablePhysicsThread.value};
}

}  // namespace zubo::collision
