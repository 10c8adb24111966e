#pragma once

#include <cstdint>

namespace zubo::foundation {

// The interface root with the engine's own type identification: each class has a fixed type
// id and name, and answers a query by type id with the matching face of the object, or null.
class IBase {
public:
    static constexpr int32_t kTypeId = 1;

    virtual ~IBase() = default;
    // The face of this object that the type id names; null when it has none.
    virtual void* QueryType(int32_t typeId) = 0;
    virtual int32_t GetTypeId() const = 0;
    virtual const char* GetTypeName() const = 0;

    bool IsOfType(int32_t typeId) { return QueryType(typeId) != nullptr; }
};

// The face of an object for a class that carries its own kTypeId.
template <typename T>
T* QueryFace(IBase* object) {
    return object != nullptr ? static_cast<T*>(object->QueryType(T::kTypeId)) : nullptr;
}

// QueryType for a class with several faces: its own type id answers the object, IBase's and the
// first face's answer the first face, every other listed face answers itself.
template <typename Self, typename First, typename... Rest>
void* FaceOf(Self* self, int32_t typeId) {
    if (typeId == Self::kTypeId) {
        return self;
    }
    if (typeId == IBase::kTypeId || typeId == First::kTypeId) {
        return static_cast<First*>(self);
    }
    void* found = nullptr;
    ((found == nullptr && typeId == Rest::kTypeId ? (found = static_cast<Rest*>(self)) : nullptr), ...);
    return found;
}

}  // namespace zubo::foundation
