/*
 * Moves a shader's expression trees to or from an archive with one routine per level, whose
 * direction the archive decides. SerializeExpressionSet walks the six lists in a fixed order,
 * SerializeList transfers a count and then each tree, and SerializeExpression writes or reads an
 * id byte before the node's own fields. Nodes with inputs are expected to come back through
 * SerializeExpression, which is why depth is counted there. The first failure stops the whole
 * transfer, so a set that was being loaded may be left partly filled.
 */
#include "engine/fx/vespra_uniform_expression_set.h"

#include "engine/fx/vespra_archive.h"

namespace Vespra {

namespace {

// Deeper trees are damage: reading them would only exhaust the stack.
constexpr int kMaxDepth = 128;

class DepthGuard {
public:
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
    // Depth counts the guard just made, so 128 nested calls pass and the 129th is refused.
    bool TooDeep() const { return depth > kMaxDepth; }

private:
    static thread_local int depth;
};

// Each thread counts its own nesting, so loads running side by side don't add to one another's
// depth.
thread_local int DepthGuard::depth = 0;

constexpr uint64_t kSmallestExpression = 1;

bool SerializeList(Archive& archive, UniformExpressionList& list) {
    uint32_t count = static_cast<uint32_t>(list.size());
    archive.SerializeInt(count);
    if (archive.IsError()) {
        return false;
    }
    if (archive.IsLoading()) {
        // Each expression takes at least its id byte.
        if (archive.TotalSize() - archive.Tell() < uint64_t{count} * kSmallestExpression) {
            return false;
        }
        list.clear();
        // The new slots are null until SerializeExpression fills them.
        list.resize(count);
    }
    for (ExpressionRef& expression : list) {
        if (!SerializeExpression(archive, expression)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool SerializeExpression(Archive& archive, ExpressionRef& expression) {
    DepthGuard guard;
    if (guard.TooDeep()) {
        return false;
    }
    uint8_t id = 0;
    if (archive.IsSaving()) {
        if (!expression) {
            return false;
        }
        id = static_cast<uint8_t>(expression->GetType().id);
        archive.SerializeByte(id);
        return expression->Serialize(archive) && !archive.IsError();
    }
    archive.SerializeByte(id);
    const UniformExpressionType* type = FindExpressionType(id);
    if (archive.IsError() || type == nullptr) {
        return false;
    }
    // The node must exist before its fields can be read, because the virtual Serialize of its kind
    // knows the layout.
    expression = type->factory();
    return expression->Serialize(archive) && !archive.IsError();
}

bool SerializeExpressionSet(Archive& archive, UniformExpressionSet& set) {
    for (UniformExpressionList* list :
         {&set.scalars, &set.vectors, &set.extraA, &set.extraB, &set.texturesA, &set.texturesB}) {
        if (!SerializeList(archive, *list)) {
            return false;
        }
    }
    return true;
}

}  // namespace Vespra
