#pragma once

#include <cstddef>
#include <mutex>
#include <set>

#include "engine/world/space/i_space_node.h"

namespace zubo::world {

// The objects a factory made that are still alive. An object leaves the set in its own release; at
// the world's end the ones left are destroyed, through their nodes when they hang on one. Objects
// may be made on loader threads, so the set is locked.
template <typename T>
class LiveObjectSet {
public:
    void Add(T* object) {
        std::lock_guard<std::mutex> guard(lock);
        objects.insert(object);
    }
    void Remove(T* object) {
        std::lock_guard<std::mutex> guard(lock);
        objects.erase(object);
    }
    size_t Count() const {
        std::lock_guard<std::mutex> guard(lock);
        return objects.size();
    }
    void DestroyAll() {
        for (;;) {
            T* object = nullptr;
            {
                std::lock_guard<std::mutex> guard(lock);
                if (objects.empty())
                    return;
                object = *objects.begin();
            }
            if (ISpaceNode* node = object->GetSpaceNode())
                node->Release();
            else
                object->Release();
            // A node that would not let its object go leaves it to its own release.
            bool left = false;
            {
                std::lock_guard<std::mutex> guard(lock);
                left = objects.count(object) != 0;
            }
            if (left)
                object->Release();
        }
    }

private:
    mutable std::mutex lock;
    std::set<T*> objects;
};

}  // namespace zubo::world
