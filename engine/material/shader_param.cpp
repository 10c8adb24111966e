/*
 * Creates typed shader parameters and guards access to the value each one holds. Both public
 * creators end in Create, which turns the requested count into stored elements and refuses what
 * the type cannot hold before any object exists. From then on type and size are fixed, and the
 * accessors compare against that type before they touch the value. A mismatch is silent: setters
 * do nothing and getters return a default.
 */
#include "engine/material/shader_param.h"

#include <cstdint>

#include "engine/material/param_types.h"
#include "engine/render/texture/virtual_texture.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

// Floats in each vector of a vector array.
constexpr uint32_t kVectorFloats = 4;

// The elements a controller's parameter of the type holds for the count it asks for (floats for
// arrays); 0 for a type controllers do not set or a count that does not fit the type.
uint64_t ElementsFor(uint32_t type, uint32_t count) {
    // Single values take a count of exactly 1. A vector or matrix must be asked for with its own
    // float count, which ParamCountFor gives.
    switch (type) {
        case kParamBool:
        case kParamInt:
        case kParamFloat:
        case kParamTexture:
            return count == 1 ? 1 : 0;
        case kParamFloat3:
        case kParamFloat4:
        case kParamMatrix:
            return count == ParamCountFor(type, 0) ? count : 0;
        case kParamFloatArray:
            return count;
        case kParamFloat4Array:
            // Multiplied in 64 bits so that a huge count cannot wrap to a small one: 0x40000000
            // vectors give 4294967296 elements, which Create then refuses.
            return uint64_t{count} * kVectorFloats;
        default:
            return 0;
    }
}

}  // namespace

ShaderParam* ShaderParam::CreateNamed(const char* name, uint32_t type, uint32_t count) {
    if (name == nullptr) {
        common::LogError("[shader] shader param without a name refused");
        return nullptr;
    }
    return Create(name, 0, false, type, count);
}

// The empty name is just a filler: it is hashed into the key like any other, so IsById has to be
// checked before the key is used.
ShaderParam* ShaderParam::CreateById(uint32_t id, uint32_t type, uint32_t count) {
    return Create("", id, true, type, count);
}

ShaderParam* ShaderParam::Create(const char* name, uint32_t id, bool byId, uint32_t type, uint32_t count) {
    const uint64_t elements = ElementsFor(type, count);
    // The range check comes before the cast to 32 bits, which would otherwise drop the high bits
    // and let a wrong size through.
    if (elements == 0 || elements > UINT32_MAX || !IsStorableParam(type, static_cast<uint32_t>(elements))) {
        common::LogError("[shader] shader param %s(%u) of type %u and count %u refused", name, id, type, count);
        return nullptr;
    }
    return new ShaderParam(name, id, byId, type, static_cast<uint32_t>(elements));
}

// The key is hashed from the stored member, not the argument of the same name; this relies on the
// name being declared before the key in the class.
ShaderParam::ShaderParam(const char* name, uint32_t id, bool byId, uint32_t type, uint32_t floats)
    : name(name), key(common::HashStdString(this->name)), id(id), byId(byId), value(type, floats) {}

void ShaderParam::SetVector3(const float* given) {
    if (given != nullptr && value.GetType() == kParamFloat3) {
        value.SetVector3(given);
    }
}

void ShaderParam::SetVector4(const float* given) {
    if (given != nullptr && value.GetType() == kParamFloat4) {
        value.SetVector4(given);
    }
}

void ShaderParam::SetMatrix(const float* given) {
    if (given != nullptr && value.GetType() == kParamMatrix) {
        value.SetMatrix(given);
    }
}

void ShaderParam::SetFloatArray(const float* data, uint32_t count) {
    if (data != nullptr && value.GetType() == kParamFloatArray) {
        value.SetFloats(data, count);
    }
}

// The value refuses more vectors than it holds.
void ShaderParam::SetVectorArray(const float* data, uint32_t count) {
    if (data != nullptr && value.GetType() == kParamFloat4Array) {
        value.SetVectorArray(data, count);
    }
}

// The read must succeed and the value must be true, so a false result does not tell a mismatch
// from a stored false.
bool ShaderParam::GetBool() {
    bool out = false;
    return value.GetBool(out) && out;
}

float ShaderParam::GetFloat() {
    float out = 0.0f;
    return value.GetFloat(out) ? out : 0.0f;
}

// The pointer leads to a buffer inside this parameter. The next call overwrites it, and it dies
// with the parameter, so callers that keep the vector must copy it.
const float* ShaderParam::GetVector4() {
    return value.GetType() == kParamFloat4 && value.GetVector4(vector4) ? vector4 : nullptr;
}

ITexture* ShaderParam::GetTexture() {
    IVirtualTexture* reference = value.GetTextureReference();
    return reference != nullptr ? reference->GetTexture() : nullptr;
}

}  // namespace zubo::render
