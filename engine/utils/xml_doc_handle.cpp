#include "engine/utils/xml_doc_handle.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/utils/binary_xml_doc.h"
#include "engine/utils/bxml_format.h"
#include "engine/utils/paths.h"
#include "engine/utils/tiny_xml_doc.h"

namespace zubo::utils {
namespace {

bool StartsWithBinaryMagic(const void* data, size_t length) {
    if (data == nullptr || length < 4) {
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    const uint32_t magic = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return magic == bxml::kMagic;
}

bool ReadWholeFile(const char* fileName, std::vector<uint8_t>* bytes) {
    if (fileName == nullptr) {
        return false;
    }
    FILE* file = std::fopen(common::ToSystemPath(fileName).c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    uint8_t chunk[64 * 1024];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        bytes->insert(bytes->end(), chunk, chunk + count);
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

}  // namespace

XmlDocHandle::~XmlDocHandle() { Reset(nullptr, false); }

void XmlDocHandle::Reset(IXmlDoc* document, bool owns) {
    if (doc != nullptr && owned && doc != document) {
        doc->Release();
    }
    doc = document;
    owned = owns;
}

void XmlDocHandle::CreateTextDoc() { Reset(new TinyXmlDoc(), true); }

void XmlDocHandle::CreateBinaryDoc() { Reset(new BinaryXmlDoc(), true); }

void XmlDocHandle::Attach(IXmlDoc* document, bool owns) { Reset(document, owns); }

bool XmlDocHandle::NewDocument(const char* rootName) {
    if (doc == nullptr) {
        CreateTextDoc();
    }
    return doc->NewDocument(rootName);
}

bool XmlDocHandle::LoadFile(const char* fileName) {
    if (doc != nullptr) {
        return doc->LoadFile(fileName);
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, &bytes)) {
        return false;
    }
    // An empty file is still data: the text parser refuses it with its own message.
    static const uint8_t kNoBytes = 0;
    return LoadBuffer(bytes.empty() ? &kNoBytes : bytes.data(), bytes.size());
}

bool XmlDocHandle::LoadBuffer(const void* data, size_t length) {
    if (doc == nullptr) {
        if (StartsWithBinaryMagic(data, length)) {
            CreateBinaryDoc();
        } else {
            CreateTextDoc();
        }
    }
    return doc->Parse(data, length);
}

}  // namespace zubo::utils
