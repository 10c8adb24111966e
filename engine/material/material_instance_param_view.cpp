// The view of an instance's values through which the effect technique copies them into its effect.
#include <mutex>
#include <unordered_set>

#include "engine/material/material.h"
#include "engine/material/material_instance.h"
#include "engine/material/param_table.h"
#include "engine/utils/hashing.h"

namespace zubo::render {
namespace {

// The tables whose values an instance draws with, nearest first.
template <typename Visit>
void ForEachChainTable(MaterialInstance& start, Visit visit) {
    for (MaterialInstance* at = &start; at != nullptr;
         at = at->GetParent() != nullptr ? &at->GetParent()->GetDefaultInstance() : nullptr) {
        if (ParamTable* table = at->GetParamTable()) {
            visit(*table);
        }
    }
}

bool HoldsExpressionResults(const ParamTable& table) {
    static const uint32_t scalars = common::HashString("ScalarUniformExpressions");
    static const uint32_t vectors = common::HashString("VectorUniformExpressions");
    return table.FindIndex(scalars) != IParamTable::kNoIndex || table.FindIndex(vectors) != IParamTable::kNoIndex;
}

}  // namespace

void MaterialInstance::RefreshParamView() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::vector<std::pair<const ParamTable*, uint32_t>> chain;
    ForEachChainTable(*this, [&chain](ParamTable& at) { chain.emplace_back(&at, at.GetLayoutStamp()); });
    if (chain == viewedTables) {
        return;
    }
    viewedTables = std::move(chain);
    paramView.params.clear();
    paramView.curves.clear();
    paramView.expressionTable = nullptr;
    std::unordered_set<uint32_t> seen;
    ForEachChainTable(*this, [this, &seen](ParamTable& at) {
        for (uint32_t index = 0; index < at.GetCount(); ++index) {
            const ParamItem* item = static_cast<const ParamTable&>(at).GetItem(static_cast<uint16_t>(index));
            if (item != nullptr && seen.insert(item->GetNameHash()).second) {
                MaterialParam value;
                value.table = &at;
                value.index = static_cast<uint16_t>(index);
                paramView.params.emplace_back(item, value);
            }
        }
        if (paramView.curves.empty()) {
            paramView.curves = at.GetCurveAnimations();
        }
        if (paramView.expressionTable == nullptr && HoldsExpressionResults(at)) {
            paramView.expressionTable = &at;
        }
    });
    // The records point into the view just made again.
    bindingList.valid = false;
}

MaterialBindingList& MaterialInstance::GetBindingList(ITechnique*) {
    RefreshParamView();
    return bindingList;
}

MaterialParamSet& MaterialInstance::GetOwnSet() {
    RefreshParamView();
    return paramView;
}

}  // namespace zubo::render
