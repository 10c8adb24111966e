#pragma once

#include "engine/fx/base_effect.h"

namespace zubo::fx {

// A way of drawing with an effect: an ordered list of passes.
class Technique : public BaseEffect {
public:
    using BaseEffect::BaseEffect;
    std::shared_ptr<BaseEffect> CreateChild() override;
};

}  // namespace zubo::fx
