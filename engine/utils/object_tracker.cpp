#include "engine/utils/object_tracker.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace zubo::utils {

ObjectTracker& ObjectTracker::Instance() {
    static ObjectTracker tracker;
    return tracker;
}

void ObjectTracker::Add(TrackedObject* object) {
    std::lock_guard<SpinLock> guard(lock);
    objects.push_back(object);
}

void ObjectTracker::Remove(TrackedObject* object) {
    std::lock_guard<SpinLock> guard(lock);
    auto found = std::find(objects.rbegin(), objects.rend(), object);
    if (found != objects.rend()) {
        objects.erase(std::next(found).base());
    }
}

std::vector<std::pair<uint64_t, std::string>> ObjectTracker::FindByType(const std::string& className) {
    std::vector<std::pair<uint64_t, std::string>> found;
    std::lock_guard<SpinLock> guard(lock);
    for (TrackedObject* object : objects) {
        std::string name = object->GetClassName();
        if (name == className) {
            found.emplace_back(reinterpret_cast<uintptr_t>(object), std::move(name));
        }
    }
    return found;
}

std::vector<std::pair<std::string, int32_t>> ObjectTracker::CountByType() {
    std::unordered_map<std::string, int32_t> counts;
    {
        std::lock_guard<SpinLock> guard(lock);
        for (TrackedObject* object : objects) {
            ++counts[object->GetClassName()];
        }
    }
    return {counts.begin(), counts.end()};
}

std::string TrackedObject::GetClassName() const {
    const char* mangled = madeAs->name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    return name;
}

}  // namespace zubo::utils
