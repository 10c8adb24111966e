#pragma once

#include <cstdint>

#include "engine/fx/vespra_curve_animation.h"

namespace zubo::fx {
class Effect;
}

namespace zubo::render {

class ParamTable;

// Value type of a compiled parameter's kind and shape (components per element, elements); 0 for a
// parameter the table does not take.
uint32_t EffectParamType(uint32_t kind, uint32_t dimension, uint32_t count);

// Builds an effect's master parameter table from its compiled parameters and their defaults.
class EffectParamTableBuilder {
public:
    // A new table (one item per taken parameter, in compiled order) or null when the pool gives none.
    // A texture named by "TextureFile" comes from the parameter texture source with the item's flags.
    ParamTable* Build(const fx::Effect& compiled);
    // The "CurveAnimCount" annotation of "GlobalParameter" met by the last Build.
    int32_t GetCurveAnimCount() const { return curveAnimCount; }

    // Reads the ".smp" shader map of the effect (name without extension + suffix + ".smp") when it
    // exists and hands its curve animations, made by the maker, to the table.
    static void LoadCurveAnimations(const char* effectName, const char* shaderSuffix, Vespra::CurveAnimationMaker make,
                                    ParamTable& table);

private:
    int32_t curveAnimCount = 0;
};

}  // namespace zubo::render
