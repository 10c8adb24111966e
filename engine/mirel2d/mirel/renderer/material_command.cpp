/*
 * Turns a command's textures, program state and blend function into a 32-bit id, and later binds
 * the same inputs for the draw. setMaterial stores the inputs and rehashes only on a change, going
 * through getMaterialKey for the bytes. useMaterial reads the stored inputs rather than the id, so
 * a command whose id is 0 still draws.
 */
#include "engine/mirel2d/mirel/renderer/material_command.h"

#include <xxhash.h>

#include <cstring>
#include <vector>

#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/render_state_cache.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {
namespace {

template <class T>
void Append(std::vector<uint8_t>* buffer, const T& value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    buffer->insert(buffer->end(), bytes, bytes + sizeof(value));
}

}  // namespace

void MaterialCommand::setMaterial(const TextureUnits& units, GLProgramState* state, const BlendFunc& blend,
                                  bool always) {
    // Compared before the members are overwritten below; the hash then reads the new members.
    // Changed uniform values count too, since the state's address stays the same when they change.
    const bool changed = always || units != textures || state != programState || !(blend == blendType) ||
                         (state != nullptr && state->isValuesChanged());
    textures = units;
    programState = state;
    blendType = blend;
    if (changed) {
        generateMaterialID();
    }
}

bool MaterialCommand::getMaterialKey(std::vector<uint8_t>* key) const {
    // Identities are addresses; the hash only has to tell materials apart within a frame.
    key->clear();
    Append(key, reinterpret_cast<uintptr_t>(programState != nullptr ? programState->getGLProgram() : nullptr));
    Append(key, blendType.src);
    Append(key, blendType.dst);
    // Empty units are written as zero, so a texture in unit 0 and the same texture in unit 1 give
    // different keys.
    for (Texture2D* texture : textures) {
        Append(key, reinterpret_cast<uintptr_t>(texture));
    }
    return programState == nullptr || !programState->hasUniformValues() || programState->writeUniformValues(key);
}

void MaterialCommand::generateMaterialID() {
    // A value that cannot be written keeps the command out of every batch.
    std::vector<uint8_t> key;
    materialID = getMaterialKey(&key) ? XXH32(key.data(), key.size(), 0) : 0;
    if (programState != nullptr) {
        // The values are in the key now, so the next setMaterial with equal inputs can skip the
        // hash.
        programState->setValuesChanged(false);
    }
}

void MaterialCommand::useMaterial() const {
    for (int unit = kTextureUnits - 1; unit >= 0; --unit) {
        Texture2D* texture = textures[static_cast<size_t>(unit)];
        // A unit without a device texture is passed over, and what was bound there before stays
        // bound.
        if (texture != nullptr && texture->getHalTexture()) {
            texture->getHalTexture()->bind(unit);
        }
    }
    renderstate::blendFunc(blendType.src, blendType.dst);
    if (programState != nullptr) {
        programState->apply(modelView);
    }
}

MaterialCommand::TextureUnits MaterialCommand::unitsForTexture(Texture2D* texture, GLProgramState** state,
                                                               bool alphaWithoutCompanion) {
    TextureUnits units{texture, nullptr, nullptr, nullptr};
    Texture2D* alpha = texture != nullptr ? texture->getSeparateAlphaTexture() : nullptr;
    if (alpha == nullptr) {
        return units;
    }
    GLProgramState* companion = *state != nullptr ? (*state)->getSeparateAlphaProgramState() : nullptr;
    // The caller's state pointer is switched to the companion, so the caller must pass on the
    // updated pointer along with the units.
    if (companion != nullptr) {
        *state = companion;
        const GLProgram* program = companion->getGLProgram();
        // An alpha-only program gets {alpha, null, null, null}, the colour texture being replaced;
        // others get {texture, alpha, null, null}.
        units[program != nullptr && program->isTextureUseOnlyAlpha() ? 0 : 1] = alpha;
    } else if (alphaWithoutCompanion) {
        units[1] = alpha;
    }
    return units;
}

}  // namespace mirel2d
