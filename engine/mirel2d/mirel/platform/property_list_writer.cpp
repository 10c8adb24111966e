/*
 * Builds an XML property list in memory from a tree of values and saves it in one go. dictElement
 * and elementOf call each other, so the recursion goes as deep as the values are nested. Each node
 * is created by, and belongs to, the one document, which must outlive them; nothing here is freed
 * by hand.
 */
#include <tinyxml2.h>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/platform/property_list.h"

namespace mirel2d {
namespace {

// Declared ahead because dictionaries contain values and values may be dictionaries.
tinyxml2::XMLElement* elementOf(tinyxml2::XMLDocument& document, const Value& value);

// The text is passed raw: tinyxml2 escapes characters such as & and < when it prints, so escaping
// here would double it.
tinyxml2::XMLElement* textElement(tinyxml2::XMLDocument& document, const char* name, const std::string& text) {
    tinyxml2::XMLElement* element = document.NewElement(name);
    element->InsertEndChild(document.NewText(text.c_str()));
    return element;
}

tinyxml2::XMLElement* dictElement(tinyxml2::XMLDocument& document, const ValueMap& map) {
    tinyxml2::XMLElement* dict = document.NewElement("dict");
    // Keys and values are written as alternating siblings, not nested: {"a": 1} becomes a key
    // element "a" followed by an integer element "1". A reader pairs them by order.
    for (const auto& [key, value] : map) {
        dict->InsertEndChild(textElement(document, "key", key));
        if (tinyxml2::XMLElement* element = elementOf(document, value)) {
            dict->InsertEndChild(element);
        }
    }
    return dict;
}

// Returns an element not yet attached to a parent, or null for a type a property list cannot
// express; callers must test for null before inserting.
tinyxml2::XMLElement* elementOf(tinyxml2::XMLDocument& document, const Value& value) {
    switch (value.getType()) {
        case Value::Type::STRING:
            return textElement(document, "string", value.asString());
        case Value::Type::INTEGER:
            return textElement(document, "integer", value.asString());
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            return textElement(document, "real", value.asString());
        case Value::Type::BOOLEAN:
            // A boolean is carried by the element's name alone, with no text inside.
            return document.NewElement(value.asBool() ? "true" : "false");
        case Value::Type::VECTOR: {
            tinyxml2::XMLElement* array = document.NewElement("array");
            for (const Value& element : value.asValueVector()) {
                if (tinyxml2::XMLElement* child = elementOf(document, element)) {
                    array->InsertEndChild(child);
                }
            }
            return array;
        }
        case Value::Type::MAP:
            return dictElement(document, value.asValueMap());
        default:
            logWithLevel(0, "This type cannot appear in property list");
            return nullptr;
    }
}

}  // namespace

bool writePropertyList(const ValueMap& dictionary, const std::string& fullPath) {
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
    // tinyxml2 prints an unknown node between "<!" and ">", which is how the DOCTYPE line is made.
    document.InsertEndChild(document.NewUnknown(
        "DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\""));
    tinyxml2::XMLElement* root = document.NewElement("plist");
    root->SetAttribute("version", "1.0");
    document.InsertEndChild(root);
    root->InsertEndChild(dictElement(document, dictionary));
    // The false asks for indented output rather than the compact form.
    return document.SaveFile(fullPath.c_str(), false) == tinyxml2::XML_SUCCESS;
}

}  // namespace mirel2d
