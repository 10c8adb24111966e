#pragma once

#include <cstdint>
#include <vector>

#include "engine/material/xml_serializer.h"

namespace zubo::render {

// The serializer over the packed form: the document's text compressed with zlib in a "ZXML"
// container. The packed bytes are made again after every change of the document.
class XmlZLibSerializer final : public XmlSerializer {
public:
    XmlZLibSerializer();
    ~XmlZLibSerializer() override;

    bool Open(const void* data, uint32_t size) override;
    bool OpenFile(const char* path) override;
    int32_t Save(const char* path) override;
    void Close() override;
    // The bare zlib stream, without the container's header.
    uint32_t GetDataSize() override;
    const void* GetData() override;

protected:
    void OnDocumentChanged() override { packed = false; }

private:
    bool Pack();

    bool packed = false;
    uint32_t plainSize = 0;
    std::vector<uint8_t> packedBytes;
};

}  // namespace zubo::render
