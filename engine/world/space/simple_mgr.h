#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/world/space/i_object_mgr.h"

namespace zubo::world {

// The common object manager: objects keyed by the 32-bit hash of their names, in key order. Names are
// compared as well as hashes, so two names that share a hash stay apart. A manager made for one kind
// refuses objects of any other.
class SimpleMgr : public IObjectMgr {
public:
    static constexpr uint32_t kAnyKind = 0;

    explicit SimpleMgr(std::string typeName, uint32_t acceptedKind = kAnyKind)
        : typeName(std::move(typeName)), acceptedKind(acceptedKind) {}

    const char* GetObjType() const override { return typeName.c_str(); }
    ISpaceObject* FindByName(const char* name) override;
    int32_t GetCount() const override { return static_cast<int32_t>(objects.size()); }
    void Update() override {}
    bool Add(ISpaceObject* object) override;
    bool Remove(ISpaceObject* object) override;
    void Release() override { delete this; }
    void ForEach(IObjectQuery& query, const char* name) override;

protected:
    ~SimpleMgr() override = default;
    // Appends the element with the attribute "num", the object count; null when it cannot be added.
    utils::IXmlDoc* AddCountElement(utils::IXmlDoc& parent, const char* name) const;

private:
    std::string typeName;
    uint32_t acceptedKind;
    std::multimap<uint32_t, ISpaceObject*> objects;
};

}  // namespace zubo::world
