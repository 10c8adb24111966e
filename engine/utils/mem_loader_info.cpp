/*
 * Records the memory growth of nested loading scopes on one thread as a tree and writes it out as
 * XML. Begin pushes a scope on the stack with a byte reading; End or Drop pops it, settles its
 * sizes and has Close link it below the scope then on top, or below the root. The scopes container
 * owns the nodes while the stack and the tree links point into it, so nodes must keep their
 * addresses when others are added or erased.
 */
#include "engine/utils/mem_loader_info.h"

#include <string>

#include "engine/utils/i_xml_doc.h"

namespace zubo::utils {
namespace {

// Adds direct children only, since each child's sum already covers its own descendants.
int64_t ChildrenSum(const MemScope& scope) {
    int64_t sum = 0;
    for (const MemScope* child = scope.firstChild; child != nullptr; child = child->next)
        sum += child->sumAllocSize;
    return sum;
}

void SetNumber(IXmlDoc* element, const char* name, long long value) {
    const std::string text = std::to_string(value);
    element->SetAttrString(nullptr, name, text.c_str());
}

}  // namespace

const char* MemScopeCategoryName(int32_t category) {
    switch (category) {
        case kMemShareObject:
            return "ShareObject";
        case kMemModel:
            return "Model";
        case kMemSfx:
            return "SFX";
        case kMemTexture:
            return "Texture";
        case kMemRoot:
            return "Root";
        default:
            return "Undefined";
    }
}

MemLoaderInfo::MemLoaderInfo(uint32_t threadId) : threadId(threadId) { root.threadId = threadId; }

void MemLoaderInfo::Begin(const char* name, const char* detail, uint64_t startBytes, int32_t category,
                          uint32_t loadTime) {
    MemScope& scope = scopes.emplace_back();
    scope.name = name != nullptr ? name : "";
    for (const MemScope* open : stack)
        scope.path += open->name + ";";
    // The open scopes' names come first, outermost at the front: beginning c inside b inside a
    // gives "a;b;c". The scope is pushed only afterwards, so its own name appears once.
    scope.path += scope.name;
    if (scope.path.size() > kMaxPath)
        scope.path.resize(kMaxPath);
    scope.category = category;
    scope.startBytes = startBytes;
    scope.threadId = threadId;
    scope.loadTime = loadTime;
    stack.push_back(&scope);
}

// Returns the scope's own growth without its children, or 0 when nothing is open. If a scope
// starts at 1000 and ends at 1800, with a child that grew by 300, its sum is 800 and its own size
// 500.
int64_t MemLoaderInfo::End(uint64_t currentBytes) {
    if (stack.empty()) {
        return 0;
    }
    MemScope* scope = stack.back();
    stack.pop_back();
    // The unsigned difference is turned into a signed one, so memory that shrank from 1000 to 900
    // counts as -100.
    scope->sumAllocSize += static_cast<int64_t>(currentBytes - scope->startBytes);
    scope->allocSize = scope->sumAllocSize - ChildrenSum(*scope);
    Close(scope);
    return scope->allocSize;
}

// Ends the innermost scope when there is no byte reading. An empty one vanishes; one with children
// stays, so that their records keep a parent.
void MemLoaderInfo::Drop() {
    if (stack.empty()) {
        return;
    }
    MemScope* scope = stack.back();
    stack.pop_back();
    if (scope->firstChild == nullptr && scope->sumAllocSize == 0) {
        // The stack holds a plain pointer, so the list position is found by address. Erasing is
        // possible here because the scope is off the stack and not yet linked into the tree.
        for (auto it = scopes.begin(); it != scopes.end(); ++it) {
            if (&*it == scope) {
                scopes.erase(it);
                break;
            }
        }
        return;
    }
    // without a closing reading it holds at least what its children hold
    const int64_t children = ChildrenSum(*scope);
    if (scope->sumAllocSize < children)
        scope->sumAllocSize = children;
    scope->allocSize = scope->sumAllocSize - children;
    Close(scope);
}

// The scope must already be popped, or it would become its own parent. Siblings therefore stand in
// the order in which they closed.
void MemLoaderInfo::Close(MemScope* scope) {
    MemScope* parent = stack.empty() ? &root : stack.back();
    scope->previous = parent->lastChild;
    scope->next = nullptr;
    if (parent->lastChild != nullptr) {
        parent->lastChild->next = scope;
    } else {
        parent->firstChild = scope;
    }
    parent->lastChild = scope;
}

int64_t MemLoaderInfo::TotalAllocSize() const {
    int64_t sum = 0;
    for (const MemScope* child = root.firstChild; child != nullptr; child = child->next)
        sum += child->allocSize;
    return sum;
}

// Scopes still open are not linked yet and do not appear, nor do closed ones beneath them.
void MemLoaderInfo::Write(IXmlDoc* parent) const {
    IXmlDoc* element = parent->AddChild(MemScopeCategoryName(kMemRoot));
    if (element == nullptr) {
        return;
    }
    element->SetAttrString(nullptr, "name", "root");
    SetNumber(element, "sum_alloc_size", TotalAllocSize());
    SetNumber(element, "thread_id", threadId);
    for (const MemScope* child = root.firstChild; child != nullptr; child = child->next)
        WriteScope(element, *child);
    element->Release();
}

void MemLoaderInfo::WriteScope(IXmlDoc* parent, const MemScope& scope) {
    IXmlDoc* element = parent->AddChild(MemScopeCategoryName(scope.category));
    // Without an element the whole subtree is skipped, while the siblings are still written.
    if (element == nullptr) {
        return;
    }
    element->SetAttrString(nullptr, "name", scope.name.c_str());
    SetNumber(element, "alloc_size", scope.allocSize);
    SetNumber(element, "sum_alloc_size", scope.sumAllocSize);
    SetNumber(element, "load_time", scope.loadTime);
    for (const MemScope* child = scope.firstChild; child != nullptr; child = child->next)
        WriteScope(element, *child);
    element->Release();
}

void MemLoaderInfo::Clear() {
    stack.clear();
    scopes.clear();
    // The root's child links point into the scopes just destroyed, so it is replaced too; that
    // also resets its thread id, which is set again below.
    root = MemScope{};
    root.threadId = threadId;
}

}  // namespace zubo::utils
