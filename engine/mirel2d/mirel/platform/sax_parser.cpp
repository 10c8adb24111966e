/*
 * Offers a SAX-style interface on top of tinyxml2, which builds a full tree. The bytes are scanned
 * for excess attributes, parsed into a document, and only then walked by a visitor that turns
 * nodes into delegate calls. The whole tree is in memory during the callbacks.
 */
#include "engine/mirel2d/mirel/platform/sax_parser.h"

#include <tinyxml2.h>

#include <vector>

#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/utils/xml_nesting.h"

namespace mirel2d {
namespace {

// Forwards elements and text; comments and declarations fall to the base visitor and are ignored.
// Returning true from each method keeps the walk going.
class XmlSaxHander final : public tinyxml2::XMLVisitor {
public:
    explicit XmlSaxHander(SAXParser& parser) : parser(parser) {}

    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* attribute) override {
        // Gives {"x", "1", nullptr} for an element with x="1", and just {nullptr} for one without
        // attributes. The array dies with this call and the strings with the document, so a
        // delegate must copy what it keeps.
        std::vector<const char*> attributes;
        for (; attribute != nullptr; attribute = attribute->Next()) {
            attributes.push_back(attribute->Name());
            attributes.push_back(attribute->Value());
        }
        attributes.push_back(nullptr);
        // Looked up for each event, so having no delegate is allowed and simply drops the events.
        if (SAXDelegator* delegator = parser.getDelegator()) {
            delegator->startElement(&parser, element.Name(), attributes.data());
        }
        return true;
    }

    bool VisitExit(const tinyxml2::XMLElement& element) override {
        if (SAXDelegator* delegator = parser.getDelegator()) {
            delegator->endElement(&parser, element.Name());
        }
        return true;
    }

    bool Visit(const tinyxml2::XMLText& text) override {
        if (SAXDelegator* delegator = parser.getDelegator()) {
            const char* value = text.Value();
            // The length counts bytes, not characters. CDATA sections arrive here too, as tinyxml2
            // treats them as text.
            delegator->textHandler(&parser, value, static_cast<int>(std::char_traits<char>::length(value)));
        }
        return true;
    }

private:
    SAXParser& parser;
};

}  // namespace

bool SAXParser::parse(const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr) {
        return false;
    }
    Data data = files->readFileData(filename);
    if (data.isNull()) {
        return false;
    }
    return parse(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

bool SAXParser::parse(const char* bytes, size_t length) {
    if (bytes != nullptr) {
        // Runs before tinyxml2 sees the data, so a refused document never gets a tree. A non-empty
        // result is the log message itself.
        const std::string refused = zubo::utils::FindXmlAttributeExcessLine(std::string_view(bytes, length));
        if (!refused.empty()) {
            logWithLevel(0, "mirel2d: SAXParser: %s", refused.c_str());
            return false;
        }
    }
    // Entities are decoded, and runs of spaces and line breaks within a text are kept instead of
    // being collapsed.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (bytes == nullptr || document.Parse(bytes, length) != tinyxml2::XML_SUCCESS) {
        logWithLevel(0, "mirel2d: SAXParser: %s", document.ErrorStr() != nullptr ? document.ErrorStr() : "no data");
        return false;
    }
    XmlSaxHander handler(*this);
    return document.Accept(&handler);
}

}  // namespace mirel2d
