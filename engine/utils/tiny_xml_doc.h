/*
 * Gives access to an XML tree through views, each pairing a share of the whole tree with a plain
 * pointer to one element in it. Calls name their target by a path, by a child index or by both,
 * and the private Resolve and ResolveChild turn these into an element. Because several views can
 * edit one tree, each view's remembered child is tied to an edit count, and edits have to be
 * recorded before another view walks its children again.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/utils/i_xml_doc.h"

// Only pointers to these types appear below, so a declaration is enough and this header need not
// include TinyXML's.
class TiXmlElement;
class TiXmlPrinter;

namespace zubo::utils {

// Left incomplete here: a shared_ptr can hold such a type because its deleter is fixed where the
// tree is created.
struct TinyXmlTree;

// A view on one element of an XML text document held by TinyXML. Every view made from a
// document shares its tree, so a view stays usable after the one that loaded it is released.
// Elements removed from the tree (Clear, RemoveNode) must have no views left on them.
class TinyXmlDoc final : public IXmlDoc {
public:
    TinyXmlDoc();

    // The destructor is private, so outside code gives up a view here; delete on a TinyXmlDoc
    // pointer does not compile there.
    void Release() override;
    void Clear() override;
    IXmlDoc* GetChild(const char* path, int index) override;
    IXmlDoc* GetNode(const char* path) override;
    bool LoadFile(const char* fileName) override;
    bool Parse(const void* data, size_t length) override;
    bool NewDocument(const char* rootName) override;
    bool SaveFile(const char* fileName) override;
    // No length is passed, so the text has to end with a zero byte; Parse takes a length instead.
    bool ParseText(const char* text) override;
    // The pointer carries neither length nor ownership; copy the text if it must outlive this view
    // or a later change.
    const char* ToText() override;
    bool GetName(char* out, size_t size, const char* defaultValue) override;
    bool GetFloatArray(const char* path, float* out, uint32_t capacity, uint32_t* count) override;
    bool GetBool(const char* path, bool* out, bool defaultValue) override;
    bool GetFloat(const char* path, float* out, float defaultValue) override;
    bool GetInt(const char* path, int32_t* out, int32_t defaultValue) override;
    // Writes into the caller's buffer of the given size, while the overload below fills a string
    // that can grow.
    bool GetString(const char* path, char* out, size_t size, const char* defaultValue) override;
    bool GetString(const char* path, std::string* out, const char* defaultValue) override;
    bool GetAttrFloatArray(const char* path, const char* name, float* out, uint32_t capacity, uint32_t* count) override;
    // Takes no path, so the attribute is picked by position on the view's own element.
    bool GetAttrByIndex(int index, char* out, size_t size, const char* defaultValue) override;
    bool GetAttrNameByIndex(int index, std::string* out, const char* defaultValue) override;
    bool GetAttrBool(const char* path, const char* name, bool* out, bool defaultValue) override;
    bool GetAttrFloat(const char* path, const char* name, float* out, float defaultValue) override;
    bool GetAttrUInt(const char* path, const char* name, uint32_t* out, uint32_t defaultValue) override;
    bool GetAttrInt(const char* path, const char* name, int32_t* out, int32_t defaultValue) override;
    bool GetAttrString(const char* path, const char* name, char* out, size_t size, const char* defaultValue) override;
    bool GetAttrString(const char* path, const char* name, std::string* out, const char* defaultValue) override;
    int GetAttrCount() override;
    int GetChildCount(const char* path) override;
    bool GetChildName(const char* path, int index, char* out, size_t size, const char* defaultValue) override;
    bool GetChildName(const char* path, int index, std::string* out, const char* defaultValue) override;
    bool GetChildFloatArray(const char* path, int index, float* out, uint32_t capacity, uint32_t* count) override;
    bool GetChildBool(const char* path, int index, bool* out, bool defaultValue) override;
    bool GetChildFloat(const char* path, int index, float* out, float defaultValue) override;
    bool GetChildInt(const char* path, int index, int32_t* out, int32_t defaultValue) override;
    bool GetChildString(const char* path, int index, char* out, size_t size, const char* defaultValue) override;
    bool GetChildAttrFloatArray(const char* path, int index, const char* name, float* out, uint32_t capacity,
                                uint32_t* count) override;
    bool GetChildAttrBool(const char* path, int index, const char* name, bool* out, bool defaultValue) override;
    bool GetChildAttrFloat(const char* path, int index, const char* name, float* out, float defaultValue) override;
    bool GetChildAttrInt(const char* path, int index, const char* name, int32_t* out, int32_t defaultValue) override;
    bool GetChildAttrString(const char* path, int index, const char* name, char* out, size_t size,
                            const char* defaultValue) override;
    bool GetChildAttrString(const char* path, int index, const char* name, std::string* out,
                            const char* defaultValue) override;
    bool SetName(const char* name) override;
    // The value comes by pointer, so a call can carry null as something distinct from false; the
    // number setters have the same form.
    bool SetBool(const char* path, const bool* value) override;
    bool SetFloat(const char* path, const float* value) override;
    bool SetInt(const char* path, const int32_t* value) override;
    bool SetString(const char* path, const char* text) override;
    bool SetAttrBool(const char* path, const char* name, const bool* value) override;
    bool SetAttrFloat(const char* path, const char* name, const float* value) override;
    bool SetAttrUInt(const char* path, const char* name, const uint32_t* value) override;
    bool SetAttrInt(const char* path, const char* name, const int32_t* value) override;
    bool SetAttrString(const char* path, const char* name, const char* text) override;
    bool SetChildName(const char* path, int index, const char* name) override;
    bool SetChildBool(const char* path, int index, const bool* value) override;
    bool SetChildFloat(const char* path, int index, const float* value) override;
    bool SetChildInt(const char* path, int index, const int32_t* value) override;
    bool SetChildString(const char* path, int index, const char* text) override;
    bool SetChildAttrBool(const char* path, int index, const char* name, const bool* value) override;
    bool SetChildAttrFloat(const char* path, int index, const char* name, const float* value) override;
    bool SetChildAttrInt(const char* path, int index, const char* name, const int32_t* value) override;
    bool SetChildAttrString(const char* path, int index, const char* name, const char* text) override;
    IXmlDoc* AddChild(const char* name) override;
    bool HasAttribute(const char* path, const char* name) override;
    bool HasChildAttribute(const char* path, int index, const char* name) override;
    bool RemoveNode(const char* path) override;
    bool CopyChildrenFrom(IXmlDoc* other) override;
    bool AppendChildrenFrom(IXmlDoc* other) override;
    bool AttributesDiffer(IXmlDoc* other) override;

private:
    // Callers walk children by index; remembering the last child reached keeps such a walk linear.
    // Any edit of the shared tree, through any view, makes the remembered place stale.
    struct ChildCursor {
        // Null while no place is remembered.
        const TiXmlElement* parent = nullptr;
        // The tree's edit count when the place was stored. If that was 7 and another view's edit
        // makes it 8, the child pointer below may no longer be valid and must not be used.
        uint64_t treeEdits = 0;
        // Position of the child under its parent; -1 before one was reached, since 0 is the first
        // child.
        int index = -1;
        // With index 4 remembered, reaching index 5 takes one step to the next sibling instead of
        // a walk from the first.
        TiXmlElement* child = nullptr;
        // -1 means not counted yet, because 0 is a real answer for an element without children.
        int count = -1;
    };

    // The node has to belong to the given tree, whose shared ownership is what keeps the node's
    // memory alive.
    TinyXmlDoc(std::shared_ptr<TinyXmlTree> tree, TiXmlElement* node);
    // Only declared here: destroying the printer's unique_ptr needs the complete TiXmlPrinter
    // type.
    ~TinyXmlDoc() override;

    // The view stays unchanged, but the element comes back writable, so setters can use the same
    // lookup as getters.
    TiXmlElement* Resolve(const char* path) const;
    TiXmlElement* ResolveChild(const char* path, int index) const;
    // The first child element of that name: the first few by comparison, the rest by the tree's
    // index, so looking many siblings up by name stays linear.
    TiXmlElement* FirstChildNamed(TiXmlElement* parent, std::string_view name) const;
    TiXmlElement* ChildAt(TiXmlElement* parent, int index) const;
    int CountChildren(const TiXmlElement* parent) const;
    // The parent's address is not enough by itself: a new element may get the address of a removed
    // one, so the edit count has to match too.
    bool CursorValidFor(const TiXmlElement* parent) const;
    // Changes to the tree have to be recorded here, or cursors in other views would go on using
    // children that may be gone.
    void MarkEdited();
    bool RenameElement(TiXmlElement* element, const char* name);
    // Moves this view alone; other views hold their own share of the old tree and stay on it.
    void StandOn(std::shared_ptr<TinyXmlTree> newTree);
    // Takes the parsed tree on success; logs the parser's complaint and stands on nothing otherwise.
    bool Adopt(std::shared_ptr<TinyXmlTree> parsed);
    void PrintTree();
    bool AppendCopies(IXmlDoc* other, bool onlyIntoEmpty);

    // Declared before the printer, so it is destroyed after it.
    std::shared_ptr<TinyXmlTree> tree;
    // Not owned. The shared pointer keeps the tree alive but not a single element removed from it,
    // hence the rule about views on removed elements.
    TiXmlElement* node = nullptr;
    std::unique_ptr<TiXmlPrinter> printer;
    // Mutable because const lookups update it. Even reads through one view therefore write here,
    // and threads sharing a view need a lock.
    mutable ChildCursor cursor;
};

}  // namespace zubo::utils
