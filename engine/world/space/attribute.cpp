/*
 * Stores text attributes in a map sorted by name and walks them with a heap-allocated iterator.
 * Null names and values are stored as empty text, so a null name and an empty one reach the same
 * entry.
 */
#include "engine/world/space/attribute.h"

namespace zubo::world {
namespace {

// Walks the live map, not a copy: removing the entry it stands on invalidates it, and the map must
// outlive it. The holder ends it with Release.
class AttrIter final : public IAttributeIter {
public:
    using Entries = std::map<std::string, std::string>;

    explicit AttrIter(const Entries& entries) : position(entries.begin()), end(entries.end()) {}

    void Release() override { delete this; }
    void Next() override {
        if (position != end)
            ++position;
    }
    bool IsEnd() const override { return position == end; }
    const char* GetName() const override { return position != end ? position->first.c_str() : nullptr; }
    const char* GetValue() const override { return position != end ? position->second.c_str() : nullptr; }

private:
    Entries::const_iterator position;
    Entries::const_iterator end;
};

// A null text reads as the empty one.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

void Attribute::SetAttribute(const char* name, const char* value) { entries[Text(name)] = Text(value); }

const char* Attribute::GetAttribute(const char* name) const {
    auto found = entries.find(Text(name));
    return found != entries.end() ? found->second.c_str() : nullptr;
}

void Attribute::RemoveAttribute(const char* name) { entries.erase(Text(name)); }

IAttributeIter* Attribute::CreateIterator() const { return new AttrIter(entries); }

}  // namespace zubo::world
