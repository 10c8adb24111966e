#pragma once

#include <array>
#include <cstdint>

#include "engine/world/sfx/sfx_mtl_variables.h"

namespace zubo::render {
class IMaterial;
}

namespace zubo::world {

class EffectComponent;
struct SceneMacro;

// What the effect kinds do with a description's own material (fx_texture.h). Main thread.

// The four words each vertex of the own material's format carries: the identity values of the textures
// of the material's first four texture parameters with a name, in the table's order or, with byName, in
// the order of their names. A texture the shader component sets no uniform of is bound to the material
// again on the way. Words past the parameters found are 0.
std::array<uint32_t, 4> CollectTextureSlots(render::IMaterial& material, const EffectComponent& component, bool byName);

// The scene's macros on the own material: those it has with another value are set and it is rebuilt.
// True when the kind's instance of it no longer draws with its technique (one changed here or for
// another effect of the description), so that the kind makes its instance again.
bool ApplySceneMacros(render::IMaterial* own, render::IMaterial* instance, const SceneMacro* macros, uint32_t count);

// The effect's fog and sky switches on a material that has the macros: "FOG_ENABLE" and "SKY_ENABLE" set to
// "TRUE" or "FALSE" where they differ, and with fog on "FOG_MODE" by the scene's fog type; the material
// rebuilt when one changed. True when one changed.
bool ApplyFogSkyMacros(bool fog, bool sky, int32_t fogType, render::IMaterial* material);

// A description's own material held by an effect kind, with the four words its vertices carry found on
// first use. In name order a kind without a shader component reads an empty one; in table order it has
// no words without one.
class SfxOwnMaterial {
public:
    enum class SlotOrder { kByName, kTable };

    explicit SfxOwnMaterial(SlotOrder order) : order(order) {}

    // Counts the material; null for none.
    void Hold(render::IMaterial* own);
    // The material released and its words forgotten.
    void Release();
    // The description's shader component (null: none), copied to run on the kind's instance.
    void SetComponent(const EffectComponent* shader);
    render::IMaterial* Get() const { return material; }
    // The words of the kind's instance of the material; zeros while there is none.
    const std::array<uint32_t, 4>& GetSlots(render::IMaterial* instance);
    // ApplySceneMacros on the held material; when the kind makes its instance again, the words go too.
    bool TakeSceneMacros(render::IMaterial* instance, const SceneMacro* macros, uint32_t count);
    // The shader component on the kind's instance at a life fraction, its alpha times the scale; the
    // textures and alpha curve bound first to each new instance.
    void ApplyComponent(render::IMaterial* instance, float fraction, float alphaScale);

private:
    render::IMaterial* material = nullptr;
    const EffectComponent* component = nullptr;
    SfxMtlVariables variables;
    render::IMaterial* boundInstance = nullptr;
    std::array<uint32_t, 4> slots{};
    bool slotsFound = false;
    SlotOrder order;
};

}  // namespace zubo::world
