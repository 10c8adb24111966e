#pragma once

#include <cstdint>

#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/leading_fx_base.h"
#include "engine/world/effects/sfx_base.h"

typedef struct _object PyObject;

namespace zubo::world {

// The group an effect is, null for the other kinds.
inline FxGroup* AsGroup(SfxBase& effect) { return effect.IsGroup() ? dynamic_cast<FxGroup*>(&effect) : nullptr; }

// The effect, then every member of it and of its member groups, depth first.
template <typename Visit>
void ForEachEffect(SfxBase& effect, Visit&& visit) {
    visit(effect);
    if (FxGroup* group = AsGroup(effect)) {
        for (uint32_t i = 0; i < group->GetSubFxCount(); ++i) {
            if (SfxBase* member = group->GetSubFx(i))
                ForEachEffect(*member, visit);
        }
    }
}

// The leading effects among them: a script's end point is that of every leading member.
template <typename Visit>
void ForEachLeading(SfxBase& effect, Visit&& visit) {
    ForEachEffect(effect, [&](SfxBase& one) {
        if (auto* leading = dynamic_cast<LeadingFxBase*>(&one))
            visit(*leading);
    });
}

// A member by index or name: an int by its index among the group's, a string by name; null for
// another kind of effect or when none is found, and with TypeError "an int or string is required!"
// raised for an argument of another type.
SfxBase* FindSubSfx(SfxBase& effect, PyObject* argument);

}  // namespace zubo::world
