#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace zubo::filesystem {
class ZBPackage;
}

namespace zubo::game {

// Virtual folders of the resource file system that lead into a loaded package: with the link
// "ui\\skin" on a package, "ui\\skin\\a.png" is the package's "a.png". Links are normalised
// resource names; the deepest link holding a name wins.
class SymbolLinks {
public:
    // Adds or replaces the link; false for a name that is no resource name or a null package.
    bool Add(const char* link, std::shared_ptr<filesystem::ZBPackage> package);
    // False when there is no such link.
    bool Remove(const char* link);
    // The package behind the normalised name and the name inside it; null when no link holds it.
    std::shared_ptr<filesystem::ZBPackage> Resolve(const std::string& name, std::string& inner);
    bool Empty() const { return count.load(std::memory_order_acquire) == 0; }

private:
    std::mutex lock;
    // Transparent so a lookup by a folder prefix needs no copy of it.
    std::map<std::string, std::shared_ptr<filesystem::ZBPackage>, std::less<>> links;
    // Lets the common case, no link at all, pass without the lock.
    std::atomic<size_t> count{0};
};

}  // namespace zubo::game
