#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/fx/vespra_counted.h"
#include "engine/fx/vespra_material_render_context.h"
#include "engine/utils/ref_ptr.h"

namespace Vespra {

class Archive;
class TextureExpression;
class UniformExpression;

using ExpressionRef = zubo::RefPtr<UniformExpression>;

// A kind of expression: its serialised id and a factory of default expressions.
struct UniformExpressionType {
    const char* name;
    uint32_t id;
    UniformExpression* (*factory)();
};

// One node of a tree that computes a shader constant on the processor.
class UniformExpression : public Counted {
public:
    virtual const UniformExpressionType& GetType() const = 0;
    // Transfers the kind's fields, not its id; false on damage.
    virtual bool Serialize(Archive& archive) = 0;
    virtual void Evaluate(IMaterialRenderContext& context, float out[4]) = 0;
    virtual bool IsIdentical(const UniformExpression& other) const = 0;
    virtual bool IsConstant() const = 0;
    virtual bool IsChangingPerFrame() const = 0;
    // The expression itself for the texture kinds, null for the others.
    virtual TextureExpression* GetTextureExpression() { return nullptr; }
    // Appends the expressions without inputs that this tree reads, in field order.
    virtual void CollectLeaves(std::vector<ExpressionRef>& leaves) = 0;
};

// The kinds that name a texture; they compute no value of their own.
class TextureExpression : public UniformExpression {
public:
    TextureExpression* GetTextureExpression() override { return this; }
    // The resolved texture, else the context's texture by index (or by name, for kinds that have one).
    virtual void GetTexture(IMaterialRenderContext& context, TextureHandle& out);

    int32_t textureIndex = -1;
    TextureHandle resolved = nullptr;
};

// The kinds that read a material parameter: by name hash, or by the index a pass binds.
class ParameterExpression : public UniformExpression {
public:
    std::string name;
    uint32_t nameHash = 0;
    // -1 until a pass binds the parameter's place among the effect's parameters.
    int32_t index = -1;
    bool useOverride = false;
};

using UniformExpressionList = std::vector<ExpressionRef>;

// The expressions of one shader; passes evaluate the scalar and vector lists every frame.
struct UniformExpressionSet {
    UniformExpressionList scalars;
    UniformExpressionList vectors;
    UniformExpressionList extraA;
    UniformExpressionList extraB;
    UniformExpressionList texturesA;
    UniformExpressionList texturesB;
};

// The kind of an id, or null for an id no kind has.
const UniformExpressionType* FindExpressionType(uint32_t id);

// The id byte, then the fields. A reader refuses unknown ids and trees deeper than it can follow.
bool SerializeExpression(Archive& archive, ExpressionRef& expression);
// Six lists, each a u32 count and its expressions.
bool SerializeExpressionSet(Archive& archive, UniformExpressionSet& set);

}  // namespace Vespra
