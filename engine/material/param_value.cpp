/*
 * Stores one parameter value as raw bytes with a type code and a count, and checks typed access
 * against them: a call that does not fit returns false and leaves the value as it was. A texture
 * value keeps a counted reference pointer in those same bytes, so copying adds a reference, and
 * DropTexture gives it back before the type or the bytes change. MarkDirty raises a flag outside
 * the value, which tells its owner that something changed.
 */
#include "engine/material/param_value.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/material/param_texture_source.h"
#include "engine/material/param_types.h"
#include "engine/math3d/math_text.h"
#include "engine/render/i_texture.h"
#include "engine/render/texture/virtual_texture.h"
#include "engine/render/texture/virtual_texture_mgr.h"
#include "engine/utils/hashing.h"

namespace zubo::render {
namespace {

constexpr float kEqualTolerance = 0.0001f;
constexpr uint32_t kVectorBytes = 16;

uint32_t TextureIdOf(const IVirtualTexture* reference) {
    return reference != nullptr ? const_cast<IVirtualTexture*>(reference)->GetTextureId() : 0;
}

bool FloatsClose(const uint8_t* a, const uint8_t* b, uint32_t floats) {
    for (uint32_t i = 0; i < floats; ++i) {
        float x = 0.0f;
        float y = 0.0f;
        std::memcpy(&x, a + 4 * i, 4);
        std::memcpy(&y, b + 4 * i, 4);
        // Written as a negated comparison so that NaN counts as different. The tolerance is
        // absolute: 1.00005 matches 1, while 1.0002 does not.
        if (!(std::fabs(x - y) <= kEqualTolerance)) {
            return false;
        }
    }
    return true;
}

}  // namespace

ParamValue::ParamValue(uint32_t type, uint32_t count) { Reset(type, count); }

ParamValue::ParamValue(const ParamValue& other) { *this = other; }

ParamValue::ParamValue(ParamValue&& other) noexcept
    : type(other.type), count(other.count), dirty(other.dirty), storage(std::move(other.storage)) {
    // With type 0 the source no longer reports a texture reference, so its destructor does not
    // release the one now held here.
    other.type = 0;
    other.count = 0;
}

// The dirty pointer is not copied, so the target goes on reporting to its own flag, and nothing is
// marked here. Without the self check, DropTexture would clear the very reference about to be
// copied.
ParamValue& ParamValue::operator=(const ParamValue& other) {
    if (this == &other) {
        return *this;
    }
    DropTexture();
    type = other.type;
    count = other.count;
    if (!storage.Resize(other.storage.Size())) {
        count = 0;
        return *this;
    }
    std::memcpy(storage.Data(), other.storage.Data(), storage.Size());
    if (IVirtualTexture* reference = GetTextureReference()) {
        // Both values now hold the same pointer and each will release it, so the copy needs a
        // count of its own.
        reference->AddRef();
    }
    return *this;
}

ParamValue::~ParamValue() { DropTexture(); }

// Only for values made with new; a value inside a table entry goes away with the entry.
void ParamValue::Release() { delete this; }

// The texture is dropped while the old type still says that the bytes are a pointer. A type or
// size that cannot be stored leaves an empty value of count 0 that keeps its type code.
void ParamValue::Reset(uint32_t newType, uint32_t newCount) {
    DropTexture();
    type = newType;
    count = ParamCountFor(newType, newCount);
    // IsStorableParam must come first: it bounds the size, so the cast to 32 bits cannot cut it
    // short.
    if (!IsStorableParam(newType, count) || !storage.Resize(static_cast<uint32_t>(ParamStorageBytes(newType, count)))) {
        storage.Resize(0);
        count = 0;
        return;
    }
    std::memset(storage.Data(), 0, storage.Size());
}

void ParamValue::MarkDirty() {
    if (dirty != nullptr) {
        *dirty = true;
    }
}

void ParamValue::DropTexture() {
    if (IVirtualTexture* reference = GetTextureReference()) {
        // The pointer is cleared before Release, so the value does not show a reference that may
        // already be gone.
        std::memset(storage.Data(), 0, sizeof(reference));
        reference->Release();
    }
}

bool ParamValue::SetWord(uint32_t wantedType, uint32_t word) {
    if (type != wantedType || storage.Size() < 4) {
        return false;
    }
    std::memcpy(storage.Data(), &word, 4);
    MarkDirty();
    return true;
}

bool ParamValue::GetWord(uint32_t wantedType, uint32_t& word) const {
    if (type != wantedType || storage.Size() < 4) {
        return false;
    }
    std::memcpy(&word, storage.Data(), 4);
    return true;
}

bool ParamValue::SetBool(bool value) { return SetWord(kParamBool, value ? 1u : 0u); }

bool ParamValue::GetBool(bool& out) const {
    if (type != kParamBool || storage.Size() < 1) {
        return false;
    }
    out = storage.Data()[0] != 0;
    return true;
}

bool ParamValue::SetInt(int32_t value) {
    // An int2 value is accepted as an int by asking for its own type. Any other type is compared
    // with kParamInt, so int3 is refused.
    return SetWord(type == kParamInt2 ? kParamInt2 : kParamInt, static_cast<uint32_t>(value));
}

bool ParamValue::GetInt(int32_t& out) const {
    uint32_t word = 0;
    if (!GetWord(type == kParamInt2 ? kParamInt2 : kParamInt, word)) {
        return false;
    }
    out = static_cast<int32_t>(word);
    return true;
}

bool ParamValue::SetFloat(float value) {
    uint32_t word = 0;
    std::memcpy(&word, &value, 4);
    return SetWord(kParamFloat, word);
}

bool ParamValue::GetFloat(float& out) const {
    uint32_t word = 0;
    if (!GetWord(kParamFloat, word)) {
        return false;
    }
    std::memcpy(&out, &word, 4);
    return true;
}

bool ParamValue::SetFloatIfChanged(float value) {
    if (type != kParamFloat || storage.Size() < 4) {
        return false;
    }
    // Compares bits, not numbers, so 0.0 and -0.0 differ. Skipping the mark for an equal value
    // avoids a needless rehash, and the call still returns true because the type fits.
    if (std::memcmp(storage.Data(), &value, 4) != 0) {
        std::memcpy(storage.Data(), &value, 4);
        MarkDirty();
    }
    return true;
}

bool ParamValue::Assign(const ParamValue& source) {
    if (source.type != type) {
        return false;
    }
    if (source.count == count) {
        *this = source;
    } else if (IsFloatParam(type) && source.count < count && source.storage.Size() <= storage.Size()) {
        // A shorter float value replaces only the front: 4 floats assigned to 8 overwrite 16 bytes
        // and leave the last 4 floats alone. A longer one is refused.
        std::memcpy(storage.Data(), source.storage.Data(), source.storage.Size());
    } else {
        return false;
    }
    MarkDirty();
    return true;
}

bool ParamValue::SetVector3(const float* value) { return SetFloats(value, 3); }

bool ParamValue::GetVector3(float* out) const { return GetFloats(out, 3); }

bool ParamValue::SetVector4(const float* value) { return SetFloats(value, 4); }

bool ParamValue::GetVector4(float* out) const { return GetFloats(out, 4); }

bool ParamValue::SetFloats(const float* values, uint32_t n) {
    // Fewer floats than the count are accepted, so SetVector3 on a float4 writes 12 bytes and
    // keeps the fourth component.
    if (!IsFloatParam(type) || n > count || uint64_t{n} * 4 > storage.Size()) {
        return false;
    }
    std::memcpy(storage.Data(), values, size_t{n} * 4);
    MarkDirty();
    return true;
}

bool ParamValue::GetFloats(float* out, uint32_t n) const {
    // Reading needs the exact count, unlike writing: GetVector3 on a float4 returns false.
    if (!IsFloatParam(type) || n != count || uint64_t{n} * 4 > storage.Size()) {
        return false;
    }
    std::memcpy(out, storage.Data(), size_t{n} * 4);
    return true;
}

// Clips instead of refusing: 6 floats given to a float4 write 4. Textures are skipped because the
// floats would overwrite their pointer. No flag is raised, so a cached hash stays in use until
// something else marks it stale.
void ParamValue::SetFloatsRaw(const float* values, uint32_t n) {
    if (type == kParamTexture) {
        return;
    }
    const uint32_t floats = std::min({n, count, storage.Size() / 4});
    std::memcpy(storage.Data(), values, size_t{floats} * 4);
}

bool ParamValue::SetBytes(const void* bytes, uint32_t size) {
    // A size below the storage changes only the leading bytes, which ParamTable::ReadValue relies
    // on to set an array's first word.
    if (type == kParamTexture || size > storage.Size()) {
        return false;
    }
    std::memcpy(storage.Data(), bytes, size);
    MarkDirty();
    return true;
}

bool ParamValue::SetMatrix(const float* value) {
    if (type != kParamMatrix || storage.Size() != 64) {
        return false;
    }
    std::memcpy(storage.Data(), value, 64);
    MarkDirty();
    return true;
}

bool ParamValue::GetMatrix(float* out) const {
    if (type != kParamMatrix || storage.Size() != 64) {
        return false;
    }
    std::memcpy(out, storage.Data(), 64);
    return true;
}

bool ParamValue::SetTexture(ITexture* texture) {
    // Checked before a reference is created, so none is made for a value that cannot hold it. A
    // null texture empties the slot.
    if (type != kParamTexture) {
        return false;
    }
    return SetTextureReference(texture != nullptr ? GetParamTextureSource().CreateVirtualTexture(texture) : nullptr);
}

bool ParamValue::GetTexture(uint32_t& id) const {
    const IVirtualTexture* reference = GetTextureReference();
    if (reference == nullptr) {
        return false;
    }
    id = TextureIdOf(reference);
    // True means that a reference is held, even if its id is 0.
    return true;
}

// Takes over one count from the caller in either outcome: stored on success, released on refusal,
// so the caller must not release it afterwards. Passing the reference already held needs a
// separate count, because DropTexture gives up the old one first.
bool ParamValue::SetTextureReference(IVirtualTexture* reference) {
    if (type != kParamTexture || storage.Size() < sizeof(reference)) {
        if (reference != nullptr) {
            reference->Release();
        }
        return false;
    }
    DropTexture();
    std::memcpy(storage.Data(), &reference, sizeof(reference));
    MarkDirty();
    return true;
}

IVirtualTexture* ParamValue::GetTextureReference() const {
    IVirtualTexture* reference = nullptr;
    if (type == kParamTexture && storage.Size() >= sizeof(reference)) {
        std::memcpy(&reference, storage.Data(), sizeof(reference));
    }
    return reference;
}

bool ParamValue::SetVectorArray(const float* vectors, uint32_t n) {
    // Here n counts vectors of 16 bytes, while the value's count is in floats: a count of 32 takes
    // up to 8 vectors, and a matrix takes up to 4.
    if ((type != kParamFloat4Array && type != kParamMatrix) || uint64_t{n} * kVectorBytes > storage.Size()) {
        return false;
    }
    std::memcpy(storage.Data(), vectors, size_t{n} * kVectorBytes);
    MarkDirty();
    return true;
}

bool ParamValue::GetVectorArray(float* out, uint32_t n) const {
    if ((type != kParamFloat4Array && type != kParamMatrix) || uint64_t{n} * kVectorBytes > storage.Size()) {
        return false;
    }
    std::memcpy(out, storage.Data(), size_t{n} * kVectorBytes);
    return true;
}

bool ParamValue::Equals(const IParamValue& given) const {
    const auto* other = dynamic_cast<const ParamValue*>(&given);
    if (other == nullptr || type != other->type || count != other->count) {
        return false;
    }
    switch (type) {
        case kParamFloat:
        case kParamFloat2:
        case kParamFloat3:
        case kParamFloat4:
        case kParamFloatArray:
            return storage.Size() == other->storage.Size() &&
                   FloatsClose(storage.Data(), other->storage.Data(), storage.Size() / 4);
        case kParamMatrix:
        case kParamFloat4Array:
            // Reported as different even when the bytes match, so callers that skip equal values
            // still handle these.
            return false;
        case kParamTexture:
            // Two separate references with the same texture id match, and a missing reference
            // counts as id 0.
            return TextureIdOf(GetTextureReference()) == TextureIdOf(other->GetTextureReference());
        default:
            return storage.Size() == other->storage.Size() &&
                   std::memcmp(storage.Data(), other->storage.Data(), storage.Size()) == 0;
    }
}

void ParamValue::ToString(std::string& out) const {
    uint32_t word = 0;
    if (IsFloatParam(type)) {
        out = math3d::FloatsToString(reinterpret_cast<const float*>(storage.Data()),
                                     static_cast<int>(storage.Size() / 4));
    } else if (type == kParamTexture) {
        IVirtualTexture* reference = GetTextureReference();
        ITexture* texture = reference != nullptr ? reference->GetTexture() : nullptr;
        out = texture != nullptr && texture->GetName() != nullptr ? texture->GetName() : "";
    } else if (type == kParamBool) {
        out = storage.Data()[0] != 0 ? "true" : "false";
    } else if (storage.Size() >= 4) {
        std::memcpy(&word, storage.Data(), 4);
        // An opaque word prints unsigned: with all bits set it gives 4294967295, where an int
        // gives -1.
        out = type == kParamOpaque ? std::to_string(word) : std::to_string(static_cast<int32_t>(word));
    } else {
        out.clear();
    }
}

// The hash is taken from the stored string, since the parameter of the same name may be null. The
// class must therefore declare name before nameHash.
RuntimeParamValue::RuntimeParamValue(const char* name, uint32_t type, uint32_t count)
    : ParamValue(type, count), name(name != nullptr ? name : ""), nameHash(common::HashStdString(this->name)) {}

}  // namespace zubo::render
