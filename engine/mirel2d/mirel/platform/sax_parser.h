#pragma once

#include <cstddef>
#include <string>

namespace mirel2d {

class SAXParser;

// What a reader of XML data receives, in document order. Attributes come as a null-terminated
// array of alternating names and values.
class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    virtual void startElement(void* context, const char* name, const char** attributes) = 0;
    virtual void endElement(void* context, const char* name) = 0;
    virtual void textHandler(void* context, const char* text, int length) = 0;
};

// Parses a whole document, then replays it to the delegate.
class SAXParser {
public:
    void setDelegator(SAXDelegator* delegator) { this->delegator = delegator; }
    SAXDelegator* getDelegator() const { return delegator; }

    // Reads the file through the file utilities; an unreadable file gives false.
    bool parse(const std::string& filename);
    // A document that does not parse gives false with a log line and no callbacks.
    bool parse(const char* bytes, size_t length);

private:
    SAXDelegator* delegator = nullptr;
};

}  // namespace mirel2d
