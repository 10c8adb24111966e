/*
 * Implements the shared effect: counted references, lookups in the compiled effect's techniques
 * and annotations, and evaluation of uniform expressions into a parameter table. SetLoaded
 * supplies the compiled effect, which ReadFallbacks then reads; SetUniformExpressions sizes the
 * result arrays that UpdateUniformExpressions fills. Before SetLoaded the technique and annotation
 * queries answer null or 0.
 */
#include "engine/material/render_effect.h"

#include "engine/fx/annotation.h"
#include "engine/fx/effect.h"
#include "engine/fx/param.h"
#include "engine/fx/technique.h"
#include "engine/material/material_param_set.h"
#include "engine/material/param_table.h"
#include "engine/material/zubo_material_render_context.h"
#include "engine/render/i_effect_mgr.h"
#include "engine/utils/hashing.h"

namespace zubo::render {
namespace {

// The text of a string entry of the node's annotation; null otherwise.
const char* StringAnnotation(const fx::BaseEffect& node, const char* name) {
    // The returned text belongs to the annotation entry, so it lasts no longer than the compiled
    // effect that holds it.
    const fx::Param* entry = node.GetAnnotationEntry(node.FindAnnotation(name));
    return entry != nullptr && entry->kind == fx::ParamKind::String ? entry->text.c_str() : nullptr;
}

}  // namespace

Effect::Effect(IEffectMgr& owner, std::string name, uint32_t nameHash, uint32_t macroKey)
    : name(std::move(name)), nameHash(nameHash), macroKey(macroKey), owner(owner) {}

Effect::~Effect() {
    if (table != nullptr) {
        table->Release();
    }
}

void Effect::Release() {
    // Above one the count cannot reach 0 here, so only a possibly final release takes the lock.
    int32_t count = references.load(std::memory_order_relaxed);
    // A failed exchange reloads the count and tests it again. From 3 the count goes to 2 and
    // returns; if other releases bring it to 1 meanwhile, the loop ends and the locked path takes
    // over.
    while (count > 1) {
        if (references.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) {
            return;
        }
    }
    std::lock_guard guard(owner.GetLock());
    // The count is tested again by the decrement itself, because a reference may have been added
    // before the lock was taken: 1 raised to 2 gives back 2 here, and the effect stays. ReleaseObj
    // runs with the lock held, and nothing of this effect is used after it.
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        owner.ReleaseObj(this);
    }
}

const char* Effect::GetDescription() const { return GetGlobalAnnotation("SasEffectDescription"); }

const char* Effect::GetGlobalAnnotation(const char* annotationName) const {
    if (compiled == nullptr) {
        return nullptr;
    }
    const fx::Param* global = compiled->GetParam(compiled->FindParam(common::HashString("GlobalParameter")));
    if (global == nullptr || global->annotation == nullptr) {
        return nullptr;
    }
    const fx::Param* entry = global->annotation->Get(global->annotation->Find(annotationName));
    return entry != nullptr && entry->kind == fx::ParamKind::String ? entry->text.c_str() : nullptr;
}

uint32_t Effect::GetTechniqueCount() const { return compiled != nullptr ? compiled->GetChildCount() : 0; }

const char* Effect::GetTechniqueName(uint32_t index) const {
    // Callers count techniques from 0, the compiled effect from 1: index 0 asks for technique 1.
    const fx::Technique* technique = compiled != nullptr ? compiled->GetTechnique(index + 1) : nullptr;
    return technique != nullptr && !technique->GetName().empty() ? technique->GetName().c_str() : nullptr;
}

const char* Effect::GetTechniqueAnnotation(uint32_t index, const char* annotationName) const {
    const fx::Technique* technique = compiled != nullptr ? compiled->GetTechnique(index + 1) : nullptr;
    return technique != nullptr ? StringAnnotation(*technique, annotationName) : nullptr;
}

// Counts the object, the characters of the fallback names and the master table; the compiled
// effect and the expression results are not included.
uint32_t Effect::GetMemSize() const {
    size_t size = sizeof(Effect);
    for (const auto& [technique, fallback] : fallbacks) {
        size += technique.size() + fallback.size();
    }
    if (table != nullptr) {
        size += table->GetMemSize();
    }
    return static_cast<uint32_t>(size);
}

const char* Effect::GetFallback(const char* techniqueName) const {
    const auto found = fallbacks.find(techniqueName);
    return found != fallbacks.end() ? found->second.c_str() : nullptr;
}

void Effect::UpdateUniformExpressions(ParamTable* target) {
    if (!hasUniformExpressions || target == nullptr) {
        return;
    }
    static const uint32_t scalarHash = common::HashString("ScalarUniformExpressions");
    static const uint32_t vectorHash = common::HashString("VectorUniformExpressions");
    ZuboMaterialRenderContext context(*target);
    for (size_t i = 0; i < expressions.scalars.size(); ++i) {
        // Evaluate gets room for four floats even for a scalar; only the first is kept.
        float result[4] = {};
        expressions.scalars[i]->Evaluate(context, result);
        scalarResults[i] = result[0];
    }
    target->SetFloatsRaw(scalarHash, scalarResults.data(), static_cast<uint32_t>(scalarResults.size()));
    for (size_t i = 0; i < expressions.vectors.size(); ++i) {
        // Vector i fills floats i * 4 to i * 4 + 3, so vector 2 lands in 8 to 11. This relies on
        // the array size set by SetUniformExpressions.
        expressions.vectors[i]->Evaluate(context, &vectorResults[i * 4]);
    }
    target->SetFloatsRaw(vectorHash, vectorResults.data(), static_cast<uint32_t>(vectorResults.size()));
}

bool Effect::UpdateUniformExpressions(MaterialParamSet& set) {
    if (!hasUniformExpressions || set.expressionTable == nullptr) {
        return false;
    }
    UpdateUniformExpressions(set.expressionTable);
    return true;
}

void Effect::SetLoaded(std::shared_ptr<fx::Effect> effect, ParamTable* masterTable) {
    compiled = std::move(effect);
    // The destructor releases this table, so the caller hands over its reference.
    table = masterTable;
}

void Effect::ReadFallbacks() {
    // Indices here are the compiled effect's own, from 1. With no compiled effect the count is 0
    // and the loop never dereferences it.
    for (uint32_t index = 1; index <= GetTechniqueCount(); ++index) {
        const fx::Technique& technique = *compiled->GetTechnique(index);
        if (const char* fallback = StringAnnotation(technique, "Fallback")) {
            // Of two techniques with the same name, the later one's fallback stays.
            fallbacks[technique.GetName()] = fallback;
        }
    }
}

void Effect::SetUniformExpressions(Vespra::UniformExpressionSet sets) {
    expressions = std::move(sets);
    hasUniformExpressions = true;
    // One float for each scalar and four for each vector: 3 vectors give 12 floats. Evaluation
    // writes by index without resizing, so these sizes must follow the expression sets.
    scalarResults.assign(expressions.scalars.size(), 0.0f);
    vectorResults.assign(expressions.vectors.size() * 4, 0.0f);
}

}  // namespace zubo::render
