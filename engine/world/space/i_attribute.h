#pragma once

#include <cstdint>

namespace zubo::world {

class IAttributeIter {
public:
    // Frees the iterator.
    virtual void Release() = 0;
    virtual void Next() = 0;
    virtual bool IsEnd() const = 0;
    virtual const char* GetKey() const = 0;
    virtual const char* GetValue() const = 0;

protected:
    virtual ~IAttributeIter() = default;
};

// Free-form text attributes of a node, ordered by key.
class IAttribute {
public:
    virtual void SetAttr(const char* key, const char* value) = 0;
    // Null when the key is absent.
    virtual const char* GetAttr(const char* key) const = 0;
    virtual void RemoveAttr(const char* key) = 0;
    // Positioned at the first key; the caller releases it.
    virtual IAttributeIter* CreateIterator() const = 0;
    virtual int32_t GetAttrCount() const = 0;

protected:
    virtual ~IAttribute() = default;
};

}  // namespace zubo::world
