#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/fx/vespra_uniform_expression_set.h"

namespace zubo::fx {
class Effect;
}

namespace zubo::render {

class IEffectMgr;
class MaterialParamSet;
class ParamTable;

// What a render effect answers about itself and gives back its reference through.
class IEffect {
public:
    virtual ~IEffect() = default;
    virtual void Release() = 0;
    // The "SasEffectDescription" of "GlobalParameter"; null without one.
    virtual const char* GetDescription() const = 0;
    virtual uint32_t GetTechniqueCount() const = 0;
    // 0-based; null out of range or for an empty name.
    virtual const char* GetTechniqueName(uint32_t index) const = 0;
    // A string annotation of the technique; null when absent or of another kind.
    virtual const char* GetTechniqueAnnotation(uint32_t index, const char* name) const = 0;
    virtual std::shared_ptr<fx::Effect> GetFxEffect() const = 0;
    virtual uint32_t GetMemSize() const = 0;
};

// One compiled effect shared by every material that asks for the same file, macro set and quality:
// the compiled effect with its master parameter table, technique fallbacks and uniform expressions.
// The manager's map holds it without a reference; the last release hands it back to the manager.
class Effect final : public IEffect {
public:
    // Count 0; the owner's ReleaseObj is called when the count drops to 0 again.
    Effect(IEffectMgr& owner, std::string name, uint32_t nameHash, uint32_t macroKey);
    ~Effect() override;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
    void Release() override;
    int32_t GetRefCount() const { return references.load(std::memory_order_relaxed); }
    void SetRefCount(int32_t count) { references.store(count, std::memory_order_relaxed); }

    const char* GetDescription() const override;
    uint32_t GetTechniqueCount() const override;
    const char* GetTechniqueName(uint32_t index) const override;
    const char* GetTechniqueAnnotation(uint32_t index, const char* name) const override;
    std::shared_ptr<fx::Effect> GetFxEffect() const override { return compiled; }
    uint32_t GetMemSize() const override;

    // A string annotation of "GlobalParameter"; null when absent or of another kind.
    const char* GetGlobalAnnotation(const char* annotationName) const;
    // The fallback technique of the named technique; null without one.
    const char* GetFallback(const char* techniqueName) const;
    // Evaluates the uniform expressions into the table's "ScalarUniformExpressions" and
    // "VectorUniformExpressions"; nothing without expressions.
    void UpdateUniformExpressions(ParamTable* target);
    // The same into the table a view of a material's values names; false when the effect has no
    // expressions or the set views no table.
    bool UpdateUniformExpressions(MaterialParamSet& set);
    std::pair<uint32_t, uint32_t> GetCacheIds() const { return {nameHash, macroKey}; }

    const std::string& GetName() const { return name; }
    // The master table; effects are handed out loaded, so it is there.
    ParamTable& GetParamTable() const { return *table; }
    bool HasUniformExpressions() const { return hasUniformExpressions; }
    const Vespra::UniformExpressionSet& GetUniformExpressions() const { return expressions; }

    // Set once by the loader; the effect owns the table from then on.
    void SetLoaded(std::shared_ptr<fx::Effect> effect, ParamTable* masterTable);
    // Each technique's "Fallback" annotation.
    void ReadFallbacks();
    // Takes the expression sets of a ".ues" file and sizes the result arrays.
    void SetUniformExpressions(Vespra::UniformExpressionSet sets);

private:
    std::atomic<int32_t> references{0};
    std::string name;
    uint32_t nameHash;
    std::shared_ptr<fx::Effect> compiled;
    uint32_t macroKey;
    std::map<std::string, std::string> fallbacks;
    ParamTable* table = nullptr;
    bool hasUniformExpressions = false;
    Vespra::UniformExpressionSet expressions;
    std::vector<float> scalarResults;
    std::vector<float> vectorResults;
    IEffectMgr& owner;
};

}  // namespace zubo::render
