#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace zubo::utils {

class IXmlDoc;

// Categories of loading scopes, each written as an element of that name.
enum MemScopeCategory : int32_t {
    kMemShareObject = 0,
    kMemModel = 1,
    kMemSfx = 2,
    kMemTexture = 3,
    kMemRoot = 4,
};

const char* MemScopeCategoryName(int32_t category);

struct MemScope {
    std::string name;
    // the open scopes' names, each followed by ';', then this name (at most 2,048 bytes)
    std::string path;
    int32_t category = kMemRoot;
    uint64_t startBytes = 0;
    // this scope's bytes less its children's
    int64_t allocSize = 0;
    // this scope's bytes with its children's
    int64_t sumAllocSize = 0;
    uint32_t threadId = 0;
    uint32_t loadTime = 0;
    MemScope* firstChild = nullptr;
    MemScope* lastChild = nullptr;
    MemScope* next = nullptr;
    MemScope* previous = nullptr;
};

// One thread's tree of loading scopes with the bytes each allocated.
class MemLoaderInfo {
public:
    static constexpr size_t kMaxPath = 2048;

    explicit MemLoaderInfo(uint32_t threadId);

    void Begin(const char* name, const char* detail, uint64_t startBytes, int32_t category, uint32_t loadTime);
    // Closes the innermost scope; answers its own bytes (0 with none open).
    int64_t End(uint64_t currentBytes);
    // Closes the innermost scope without a reading: one without children is forgotten.
    void Drop();
    // Adds the thread's element (and its scopes) under the given element.
    void Write(IXmlDoc* parent) const;
    void SetThreadId(uint32_t id) { threadId = id; }
    void Clear();

    // The bytes of the scopes closed at the top level.
    int64_t TotalAllocSize() const;
    const MemScope& Root() const { return root; }
    size_t OpenScopes() const { return stack.size(); }

private:
    void Close(MemScope* scope);
    static void WriteScope(IXmlDoc* parent, const MemScope& scope);

    uint32_t threadId;
    MemScope root;
    std::vector<MemScope*> stack;
    std::list<MemScope> scopes;
};

}  // namespace zubo::utils
