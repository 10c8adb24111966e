#include "engine/world/space/attribute.h"

namespace zubo::world {
namespace {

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
    const char* GetKey() const override { return position != end ? position->first.c_str() : nullptr; }
    const char* GetValue() const override { return position != end ? position->second.c_str() : nullptr; }

private:
    Entries::const_iterator position;
    Entries::const_iterator end;
};

// A null text reads as the empty one.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

void Attribute::SetAttr(const char* key, const char* value) { entries[Text(key)] = Text(value); }

const char* Attribute::GetAttr(const char* key) const {
    auto found = entries.find(Text(key));
    return found != entries.end() ? found->second.c_str() : nullptr;
}

void Attribute::RemoveAttr(const char* key) { entries.erase(Text(key)); }

IAttributeIter* Attribute::CreateIterator() const { return new AttrIter(entries); }

}  // namespace zubo::world
