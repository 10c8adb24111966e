#pragma once

#include <vector>

#include "engine/fx/vespra_counted.h"
#include "engine/utils/ref_ptr.h"

namespace Vespra {

// One node of a tree that computes a shader constant on the processor; shader maps make the kinds.
class UniformExpression : public Counted {};

using UniformExpressionList = std::vector<zubo::RefPtr<UniformExpression>>;

// The expressions of one shader; passes evaluate the scalar and vector lists every frame.
struct UniformExpressionSet {
    UniformExpressionList scalars;
    UniformExpressionList vectors;
    UniformExpressionList extraA;
    UniformExpressionList extraB;
    UniformExpressionList texturesA;
    UniformExpressionList texturesB;
};

}  // namespace Vespra
