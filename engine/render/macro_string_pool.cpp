/*
 * Macro texts are interned: equal texts give the same index and the same character copy, so
 * entries can be compared without reading characters. Keys and Values are separate pools with
 * their own index sequences, so an index means something only together with its pool.
 */
#include "engine/render/macro_string_pool.h"

#include <cstring>
#include <mutex>

namespace zubo::render {

// Never destroyed: macro sets may still be released by other objects' destructors at exit.
MacroStringPool& MacroStringPool::Keys() {
    static auto* pool = new MacroStringPool;
    return *pool;
}

MacroStringPool& MacroStringPool::Values() {
    static auto* pool = new MacroStringPool;
    return *pool;
}

// Takes no lock itself; the caller must hold one, shared or exclusive. Index -1 in the result
// marks an unknown text.
MacroString MacroStringPool::EntryOf(std::string_view text) const {
    const auto found = indices.find(text);
    if (found == indices.end()) {
        return {};
    }
    return {this, found->second, texts[static_cast<size_t>(found->second)].get()};
}

MacroString MacroStringPool::Intern(const char* text) {
    if (text == nullptr) {
        return {};
    }
    const std::string_view view(text);
    {
        // Known texts need just the shared lock. It is released at the end of this block because
        // it cannot be upgraded, and waiting for the exclusive lock while holding it would
        // deadlock.
        std::shared_lock guard(lock);
        if (const MacroString entry = EntryOf(view); entry.index >= 0) {
            return entry;
        }
    }
    std::unique_lock guard(lock);
    // Another thread may have added it between the two locks.
    if (const MacroString entry = EntryOf(view); entry.index >= 0) {
        return entry;
    }
    auto copy = std::make_unique<char[]>(view.size() + 1);
    // The extra byte copies the terminator, so the copy works as a C string.
    std::memcpy(copy.get(), view.data(), view.size() + 1);
    const auto index = static_cast<int32_t>(texts.size());
    texts.push_back(std::move(copy));
    const char* owned = texts.back().get();
    // The view refers to the pool's copy, not the caller's buffer, which may vanish after the
    // call.
    indices.emplace(std::string_view(owned, view.size()), index);
    return {this, index, owned};
}

MacroString MacroStringPool::Find(const char* text) const {
    if (text == nullptr) {
        return {};
    }
    std::shared_lock guard(lock);
    return EntryOf(text);
}

const char* MacroStringPool::GetText(int32_t index) const {
    std::shared_lock guard(lock);
    return index >= 0 && static_cast<size_t>(index) < texts.size() ? texts[static_cast<size_t>(index)].get() : nullptr;
}

size_t MacroStringPool::GetCount() const {
    std::shared_lock guard(lock);
    return texts.size();
}

}  // namespace zubo::render
