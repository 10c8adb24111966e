/*
 * Builds a document for tests from XML text, either by parsing the text directly or by converting
 * it to binary bytes and loading those. On the binary path Load parses with TinyXML, TreeOf walks
 * the elements, ValueOf picks a type for each attribute, and the written bytes go to the same
 * handle the text path uses. Root dereferences that handle, so Load has to succeed first.
 */
#pragma once

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/utils/bxml_writer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::world::testing {

// A scene description in either form. The binary form is the text's tree written by the binary
// writer with typed values as the engine's documents store them: comma lists of 2, 3, 4, 9 or 16
// numbers as float arrays, whole numbers as ints, other numbers as floats, true/false as bools,
// and colours, integer triples and everything else as texts.
class DescriptionDoc {
public:
    bool Load(const std::string& text, bool binary) {
        if (!binary) {
            handle.CreateTextDoc();
            return handle->ParseText(text.c_str());
        }
        TiXmlDocument parsed;
        parsed.Parse(text.c_str());
        if (parsed.Error() || parsed.RootElement() == nullptr) {
            return false;
        }
        bytes = bxml::WriteDocument(TreeOf(*parsed.RootElement()));
        // IsBinary makes Load fail when the buffer was not taken as a binary document.
        return handle.LoadBuffer(bytes.data(), bytes.size()) && handle->IsBinary();
    }
    utils::IXmlDoc& Root() { return *handle.Get(); }

    std::vector<uint8_t> bytes;

private:
    static bool IsNumber(const std::string& text) {
        // On an empty string strtod leaves end at the terminator, which would pass the check
        // below.
        if (text.empty()) {
            return false;
        }
        char* end = nullptr;
        std::strtod(text.c_str(), &end);
        return *end == '\0';
    }

    static bxml::WriterValue ValueOf(const std::string& name, const std::string& text) {
        using bxml::WriterValue;
        static const std::set<std::string> texts = {"Color", "TintColor", "ChunkLod"};
        // The name decides before the text does: a Color of "255,128,0" would otherwise become an
        // array of three floats. The rfind from position 0 is a prefix test.
        if (texts.count(name) != 0 || name.rfind("lod", 0) == 0) {
            return WriterValue::Text(text);
        }
        if (text == "true" || text == "false") {
            return WriterValue::Bool(text == "true");
        }
        if (IsNumber(text)) {
            // "5" becomes an int, while "5.0" and "5e1" become floats.
            if (text.find_first_of(".eE") == std::string::npos) {
                return WriterValue::Int(static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)));
            }
            return WriterValue::Float(std::strtof(text.c_str(), nullptr));
        }
        std::vector<float> floats;
        size_t start = 0;
        bool numbers = text.find(',') != std::string::npos;
        while (numbers) {
            const size_t comma = text.find(',', start);
            const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // The first part that is not a number ends the loop and leaves the whole value as
            // text. "1,2," fails on its empty last part, and five valid numbers still fail the
            // size check below.
            numbers = IsNumber(part);
            floats.push_back(std::strtof(part.c_str(), nullptr));
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
        const std::set<size_t> sizes = {2, 3, 4, 9, 16};
        if (numbers && sizes.count(floats.size()) != 0) {
            return WriterValue::FloatArray(floats);
        }
        return WriterValue::Text(text);
    }

    static bxml::WriterElement TreeOf(const TiXmlElement& element) {
        bxml::WriterElement out{element.Value(), {}, bxml::WriterValue::Typeless(0), {}};
        for (const TiXmlAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
            out.attributes.push_back({a->Name(), ValueOf(a->Name(), a->Value())});
        }
        // Element text skips ValueOf, so a body of "5" stays text where an attribute of "5"
        // becomes an int. Without text the element keeps the typeless value.
        if (element.GetText() != nullptr) {
            out.value = bxml::WriterValue::Text(element.GetText());
        }
        for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            out.children.push_back(TreeOf(*child));
        }
        return out;
    }

    utils::XmlDocHandle handle;
};

}  // namespace zubo::world::testing
