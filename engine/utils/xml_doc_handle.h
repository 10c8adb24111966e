#pragma once

#include <cstddef>

namespace zubo::utils {

class IXmlDoc;

// Owner of one XML document; the loaders pick binary or text from the first four bytes.
class XmlDocHandle {
public:
    XmlDocHandle() = default;
    ~XmlDocHandle();
    XmlDocHandle(const XmlDocHandle&) = delete;
    XmlDocHandle& operator=(const XmlDocHandle&) = delete;

    // Each replaces (and releases, when owned) the document held before.
    void CreateTextDoc();
    void CreateBinaryDoc();
    void Attach(IXmlDoc* document, bool owns);

    // Creates a text document when the handle holds none.
    bool NewDocument(const char* rootName);
    // With a document held, that document loads; otherwise the file's bytes choose the kind.
    bool LoadFile(const char* fileName);
    bool LoadBuffer(const void* data, size_t length);

    IXmlDoc* Get() const { return doc; }
    IXmlDoc* operator->() const { return doc; }
    bool IsOwned() const { return owned; }

private:
    void Reset(IXmlDoc* document, bool owns);

    IXmlDoc* doc = nullptr;
    bool owned = false;
};

}  // namespace zubo::utils
