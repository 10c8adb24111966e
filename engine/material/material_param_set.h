#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/fx/vespra_curve_animation.h"
#include "engine/material/param_item.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::render {

class ITechnique;
class ITexture;
class ParamTable;

// A material value: the bytes of a number or block, or a texture; or the value at an index of a
// material's table, read as it stands when it is copied.
struct MaterialParam {
    const void* data = nullptr;
    uint32_t size = 0;
    ITexture* texture = nullptr;
    const ParamTable* table = nullptr;
    uint16_t index = 0;

    const void* Data() const;
    uint32_t Size() const;
    // Null for a texture not loaded yet.
    ITexture* Texture() const;
};

// A value that names its definition by name hash (look-up kind 0) or by position (kind 1).
struct MaterialParamReference {
    uint8_t lookupKind = 0;
    uint32_t key = 0;
    MaterialParam value;
};

// One parameter set of a material: its own definitions with their values, the values it takes by
// reference to definitions of its own or of a fallback set, and its curve objects.
class MaterialParamSet {
public:
    struct Own {
        // Keeps the definition.
        Own(ParamItem definition, const MaterialParam& value)
            : owned(std::make_unique<ParamItem>(std::move(definition))), definition(*owned), value(value) {}
        // Borrows a table's definition, which must outlive the set.
        Own(const ParamItem* shared, const MaterialParam& value) : definition(*shared), value(value) {}

    private:
        std::unique_ptr<ParamItem> owned;

    public:
        const ParamItem& definition;
        MaterialParam value;
    };

    std::vector<Own> params;
    std::vector<MaterialParamReference> references;
    std::vector<RefPtr<Vespra::CurveAnimation>> curves;
    // The table a view of a material's values evaluates its uniform expressions into; null for a set
    // that holds its values itself.
    ParamTable* expressionTable = nullptr;

    // Null when the set has no such definition.
    const ParamItem* Find(uint8_t lookupKind, uint32_t key) const;
    // Null when the set has no parameter of that name hash.
    Own* FindOwn(uint32_t nameHash);
};

// One record of a material's binding list: copies a value source into a parameter of the effect.
struct MaterialBinding {
    const ParamItem* item = nullptr;
    const MaterialParam* source = nullptr;
    // The effect parameter (its 1-based index) written to.
    uint32_t destination = 0;
    uint32_t size = 0;
    // 1 for the "sepAlphaTex" record of a diffuse map.
    uint8_t subSlot = 0;
};

// A material's bindings for one technique, rebuilt when not valid.
struct MaterialBindingList {
    bool valid = false;
    ITechnique* technique = nullptr;
    std::vector<MaterialBinding> records;
    uint32_t frameStamp = 0;
};

// What the effect technique reads of a material's parameters: implemented by materials alongside
// their IMaterial interface.
class IMaterialParamSource {
public:
    virtual MaterialBindingList& GetBindingList(ITechnique* technique) = 0;
    // Null when the material has a parent set of its own.
    virtual MaterialParamSet* GetDefaultSet() = 0;
    virtual MaterialParamSet& GetOwnSet() = 0;
    // Held from the binding list's look-up until the values are copied: a material whose tables
    // other threads may change (a rebuild on a loader worker) keeps them still meanwhile.
    virtual void LockValues() {}
    virtual void UnlockValues() {}

protected:
    ~IMaterialParamSource() = default;
};

}  // namespace zubo::render
