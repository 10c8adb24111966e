#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/battle/i_object.h"

namespace zubo::game {

class BattleField;

// A registry of one kind of battle object by script-chosen id, owning them; iteration and
// destruction go in ascending id order.
template <typename Object>
class ManagerBase : public IObject {
public:
    explicit ManagerBase(BattleField& owner) : field(owner) {}
    ManagerBase(const ManagerBase&) = delete;
    ManagerBase& operator=(const ManagerBase&) = delete;
    ~ManagerBase() override { Clear(); }

    Object* Find(int32_t id) const {
        const auto found = objects.find(id);
        return found == objects.end() ? nullptr : found->second.get();
    }
    // OnRemove, then the object's destruction; false for an id the manager does not hold.
    bool Remove(int32_t id) {
        const auto found = objects.find(id);
        if (found == objects.end()) {
            return false;
        }
        OnRemove(*found->second);
        objects.erase(found);
        return true;
    }
    size_t Count() const { return objects.size(); }
    const std::map<int32_t, std::unique_ptr<Object>>& Objects() const { return objects; }

protected:
    // Told just before a held object is destroyed by Remove.
    virtual void OnRemove(Object&) {}
    // Destroys every object in ascending id order (their destructors undo their grid marks).
    void Clear() {
        while (!objects.empty()) {
            objects.erase(objects.begin());
        }
    }

    BattleField& field;
    std::map<int32_t, std::unique_ptr<Object>> objects;
};

}  // namespace zubo::game
