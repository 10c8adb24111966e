/*
 * Files objects under the hash of their names and finds, removes and visits them by it. The map
 * holds plain pointers: removing an object or deleting the manager does not release it.
 */
#include "engine/world/space/simple_mgr.h"

#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/world/space/i_space_object.h"

namespace zubo::world {

ISpaceObject* SimpleMgr::FindByName(const char* name) {
    if (name == nullptr)
        return nullptr;
    // Objects of equal name may be filed together; the one added first is found first.
    auto [first, last] = objects.equal_range(common::HashString(name));
    for (auto it = first; it != last; ++it) {
        if (it->second->GetName() == name)
            return it->second;
    }
    return nullptr;
}

bool SimpleMgr::Add(ISpaceObject* object) {
    if (object == nullptr || (acceptedKind != kAnyKind && static_cast<uint32_t>(object->GetType()) != acceptedKind))
        return false;
    objects.emplace(common::HashStdString(object->GetName()), object);
    return true;
}

bool SimpleMgr::Remove(ISpaceObject* object) {
    if (object == nullptr)
        return false;
    // The key is worked out from the present name, so an object must still have the name it was
    // added under to be found here.
    auto [first, last] = objects.equal_range(common::HashStdString(object->GetName()));
    for (auto it = first; it != last; ++it) {
        if (it->second == object) {
            objects.erase(it);
            return true;
        }
    }
    return false;
}

void SimpleMgr::ForEach(IObjectQuery& query, const char* name) {
    if (name == nullptr) {
        for (auto& [hash, object] : objects) {
            // A false from the query ends the whole visit. The query must not remove the object it
            // is given, as the loop still stands on its entry.
            if (!query.Test(object))
                return;
        }
        return;
    }
    auto [first, last] = objects.equal_range(common::HashString(name));
    for (auto it = first; it != last; ++it) {
        if (it->second->GetName() == name && !query.Test(it->second))
            return;
    }
}

utils::IXmlDoc* SimpleMgr::AddCountElement(utils::IXmlDoc& parent, const char* name) const {
    utils::IXmlDoc* element = parent.AddChild(name);
    if (element != nullptr) {
        const uint32_t count = static_cast<uint32_t>(objects.size());
        element->SetAttrUInt(nullptr, "num", &count);
    }
    return element;
}

}  // namespace zubo::world
