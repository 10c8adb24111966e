#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/i_serializer.h"

namespace zubo::utils {
class IXmlDoc;
class XmlDocHandle;
}  // namespace zubo::utils

namespace zubo::render {

// The serializer over an engine XML document, text or binary (binary documents are read only).
// The cursor starts above the root element, whose only child is the root; entering it by name
// gives the root, and on a text document without a root, EnterOrAddChild makes one.
class XmlSerializer : public ISerializer {
public:
    XmlSerializer();
    ~XmlSerializer() override;
    XmlSerializer(const XmlSerializer&) = delete;
    XmlSerializer& operator=(const XmlSerializer&) = delete;

    bool NewDocument(const char* rootName) override;
    bool Open(const void* data, uint32_t size) override;
    bool OpenFile(const char* path) override;
    int32_t Save(const char* path) override;
    void Close() override;
    uint32_t GetDataSize() override;
    const void* GetData() override;
    bool HasChild(const char* name) override;
    bool EnterChild(uint32_t index) override;
    bool EnterOrAddChild(const char* name) override;
    void LeaveChild() override;
    uint32_t GetChildCount() override;
    void GetChildName(uint32_t index, char* out, uint32_t outSize) override;
    bool HasAttribute(const char* name) override;
    void SetValue(int32_t kind, const char* name, const void* value) override;
    void SetBasicValue(int32_t kind, const char* name, uint32_t value) override;
    void GetString(const char* name, char* out, uint32_t outSize) override;
    void GetValue(int32_t kind, const char* name, void* out) override;
    void GetBasicValue(int32_t kind, const char* name, void* out) override;

protected:
    // Prints the document into the text; null without a document or for a binary one.
    const std::string* PrintDocument();
    // Every change of the document comes through here.
    virtual void OnDocumentChanged() {}

private:
    struct ViewReleaser {
        void operator()(utils::IXmlDoc* view) const;
    };
    using View = std::unique_ptr<utils::IXmlDoc, ViewReleaser>;

    bool Adopt(std::unique_ptr<utils::XmlDocHandle> loaded);
    bool AtDocumentLevel() const { return cursor == nullptr; }
    bool HasRoot() const;
    std::string RootName() const;
    // A new view on the child, or null when there is none.
    View ChildView(uint32_t index) const;
    // The first child with the name, or null.
    View NamedChildView(const char* name) const;
    View CopyOfCursor() const;
    // The name of the child at the index, whole; empty when there is none.
    std::string ChildName(uint32_t index) const;
    void PushCursor(View next);
    void SetAttribute(const char* name, const std::optional<std::string>& text);
    std::string ReadAttribute(const char* name) const;

    std::unique_ptr<utils::XmlDocHandle> document;
    // Null while a document is open: above the root element.
    View cursor;
    std::vector<View> savedCursors;
    std::string text;
};

}  // namespace zubo::render
