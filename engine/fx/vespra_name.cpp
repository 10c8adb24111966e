#include "engine/fx/vespra_name.h"

#include <mutex>
#include <unordered_map>

namespace Vespra {

class NameImple {
public:
    explicit NameImple(std::string text) : text(std::move(text)) {}
    ~NameImple();

    const std::string text;
};

namespace {

// Shader maps are read on loader threads, so the process-wide pool takes a lock.
struct NamePool {
    std::mutex lock;
    std::unordered_map<std::string, std::weak_ptr<const NameImple>> names;
};

NamePool& Pool() {
    static NamePool pool;
    return pool;
}

}  // namespace

NameImple::~NameImple() {
    NamePool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    const auto found = pool.names.find(text);
    // A newer object may already have taken the text over.
    if (found != pool.names.end() && found->second.expired()) {
        pool.names.erase(found);
    }
}

Name::Name() : Name(std::string()) {}

Name::Name(const std::string& text) {
    NamePool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    std::weak_ptr<const NameImple>& slot = pool.names[text];
    object = slot.lock();
    if (object == nullptr) {
        object = std::make_shared<const NameImple>(text);
        slot = object;
    }
}

const std::string& Name::Text() const { return object->text; }

}  // namespace Vespra
