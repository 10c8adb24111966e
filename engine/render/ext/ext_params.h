#pragma once

#include <cstdint>

namespace zubo::render {

class IMaterial;
class IParamTable;
class ITechnique;

// The table's values copied into the material's own parameters; nothing for a material that keeps
// none of its own.
void CopyParamsInto(IMaterial* material, IParamTable* table);

// The source material's textures copied into the variant's parameters of the same name and type; a
// material instance's own textures lie over its parent material's. Nothing for stand-ins that keep
// no table.
void CopyTexturesInto(IMaterial* variant, IMaterial* source);

// The table's values copied into the technique's parameter table.
void ApplyParamsTo(ITechnique* technique, IParamTable* table);

// The source material's texture under the name set in the table under the other name; with
// onlyPresent a missing texture leaves the table alone.
void CopyMaterialTexture(IParamTable& table, IMaterial* source, uint32_t from, uint32_t to, bool onlyPresent);

}  // namespace zubo::render
