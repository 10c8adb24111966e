/*
 * Maps effect kind codes to creator functions in one process-wide table, which creation looks up
 * and registration edits.
 */
#include "engine/world/sfx_kind_registry.h"

#include <map>

#include "engine/world/fx_group.h"
#include "engine/world/sfx/sfx_base_data.h"
#include "engine/world/sfx_base.h"

namespace zubo::world {
namespace {

// Built on first use, so a registration made during static initialisation still finds the built-in
// kinds in place, and can replace them.
std::map<int32_t, SfxCreator>& Creators() {
    static std::map<int32_t, SfxCreator> creators = {
        {SfxBaseData::kDummy, [] { return static_cast<SfxBase*>(FxDummy::Create()); }},
        {SfxBaseData::kGroup, [] { return static_cast<SfxBase*>(FxGroup::Create()); }},
    };
    return creators;
}

}  // namespace

SfxBase* CreateSfxByKind(int32_t kind) {
    auto found = Creators().find(kind);
    return found != Creators().end() ? found->second() : nullptr;
}

void RegisterSfxKind(int32_t kind, SfxCreator creator) {
    if (creator != nullptr)
        Creators()[kind] = creator;
    else
        Creators().erase(kind);
}

}  // namespace zubo::world
