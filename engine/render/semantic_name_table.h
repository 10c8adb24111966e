#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zubo::render {

// Ids of the semantic texts of effect parameters: fixed ids 0 to 133 (0 is no semantic); ids from
// 134 on are handed out at run time to per-frame values.
using SemanticNameTable = std::map<std::string, uint32_t>;

inline constexpr uint32_t kFirstPerFrameSemantic = 134;

// The one table, built on first use and never changed afterwards.
const SemanticNameTable& GetSemanticTable();
// 0 when the name is not in the table. Names are compared case-sensitively.
uint32_t FindSemantic(const char* name);

}  // namespace zubo::render
