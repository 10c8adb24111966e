#pragma once

#include <cstdint>

namespace zubo::world {

class IAttributeIter {
public:
    // Frees the iterator.
    virtual void Release() = 0;
    virtual void Next() = 0;
    virtual bool IsEnd() const = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetValue() const = 0;

protected:
    virtual ~IAttributeIter() = default;
};

// Free-form text attributes of a node under unique names, ordered by name.
class IAttribute {
public:
    // Inserts the name or replaces its value.
    virtual void SetAttribute(const char* name, const char* value) = 0;
    // Null when the name is absent; valid until the value changes or the name goes.
    virtual const char* GetAttribute(const char* name) const = 0;
    virtual void RemoveAttribute(const char* name) = 0;
    // Positioned at the first name; the caller releases it before the map changes.
    virtual IAttributeIter* CreateIterator() const = 0;
    virtual uint32_t GetCount() const = 0;

protected:
    virtual ~IAttribute() = default;
};

}  // namespace zubo::world
