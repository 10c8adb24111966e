/*
 * Maps normalised folder names to packages and resolves a resource name through its deepest linked
 * folder. Add and Remove normalise their argument, while Resolve expects a normalised name. The
 * count is updated under the lock with the map, and Resolve reads it first without locking.
 */
#include "engine/game/symbol_links.h"

#include "engine/filesystem/normalize_name.h"

namespace zubo::game {

bool SymbolLinks::Add(const char* link, std::shared_ptr<filesystem::ZBPackage> package) {
    std::string name;
    if (link == nullptr || package == nullptr || !filesystem::NormalizeName(link, name) || name.empty())
        return false;
    std::lock_guard<std::mutex> guard(lock);
    links[name] = std::move(package);
    count.store(links.size(), std::memory_order_release);
    return true;
}

bool SymbolLinks::Remove(const char* link) {
    std::string name;
    if (link == nullptr || !filesystem::NormalizeName(link, name))
        return false;
    std::lock_guard<std::mutex> guard(lock);
    const bool removed = links.erase(name) != 0;
    count.store(links.size(), std::memory_order_release);
    return removed;
}

std::shared_ptr<filesystem::ZBPackage> SymbolLinks::Resolve(const std::string& name, std::string& inner) {
    if (Empty())
        return nullptr;
    const std::string_view whole(name);
    std::lock_guard<std::mutex> guard(lock);
    // Walk from the whole name up through its folders so the deepest link is found first.
    for (size_t end = name.size(); end != std::string::npos && end != 0; end = name.rfind('\\', end - 1)) {
        // With "ui\\skin\\a.png" the keys tried are the whole name, "ui\\skin" and "ui". A hit on
        // the second leaves "a.png" as inner; a hit on the whole name leaves it empty.
        auto found = links.find(whole.substr(0, end));
        if (found != links.end()) {
            inner = end < name.size() ? name.substr(end + 1) : std::string();
            return found->second;
        }
    }
    return nullptr;
}

}  // namespace zubo::game
