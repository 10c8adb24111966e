#pragma once

#include <cstdint>
#include <memory>

#include "engine/material/param_table.h"
#include "engine/utils/hashing.h"

namespace zubo::render::material_test {

inline uint32_t H(const char* name) { return common::HashString(name); }

struct TableReleaser {
    void operator()(ParamTable* table) const { table->Release(); }
};
// A pooled table that goes back to its pool.
using TablePtr = std::unique_ptr<ParamTable, TableReleaser>;

inline TablePtr NewTable() { return TablePtr(ParamTable::Create()); }

}  // namespace zubo::render::material_test
