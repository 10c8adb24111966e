#pragma once

namespace zubo::render {

class IMaterial;
class MaterialInstance;

// The instance that holds a material's values: a shared material's own, or the instance itself; null
// for stand-ins.
MaterialInstance* ValuesOf(IMaterial* material);

}  // namespace zubo::render
