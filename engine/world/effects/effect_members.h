#pragma once

#include <cstdint>

#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/leading_fx_base.h"
#include "engine/world/effects/sfx_base.h"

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

}  // namespace zubo::world
