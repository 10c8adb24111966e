#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zubo::utils {

// TinyXML reads, copies, prints and frees an element's children by recursion, and its parse time
// grows with the square of the nesting: text XML documents are held to this many levels of
// elements before the parser sees them. The engine's documents are a few levels deep.
inline constexpr uint32_t kMaxXmlNesting = 256;

// Both parsers compare each new attribute of an element with all its earlier ones, so one element
// with tens of thousands costs seconds: elements are held to this many, far more than any of the
// engine's documents gives one element.
inline constexpr uint32_t kMaxXmlAttributes = 1024;

// Where a text first nests elements deeper than the limit or first gives an element more
// attributes than the limit, counted from 1 as the parser counts.
struct XmlNestingExcess {
    enum class Kind { kNone, kNesting, kAttributes };
    bool found = false;
    int32_t row = 0;
    int32_t column = 0;
    Kind kind = Kind::kNone;
};

// One pass over the text, in the parser's terms: comments, CDATA sections, declarations and
// other "<!" and "<?" items hold no elements, quoted attribute values may hold any character, an
// element ending in "/>" holds nothing and an end tag closes one level. Malformed text is the
// parser's to refuse; this only counts.
XmlNestingExcess FindXmlNestingExcess(std::string_view text, uint32_t limit = kMaxXmlNesting,
                                      uint32_t attributeLimit = kMaxXmlAttributes);

// The line a reader logs for an excess: what the text holds past which limit.
const char* XmlExcessMessage(const XmlNestingExcess& excess);

// For readers over tinyxml2, which bounds its own nesting: the text's first element with more
// attributes than the limit, as "<message> row R col C", or empty when there is none.
std::string FindXmlAttributeExcessLine(std::string_view text, uint32_t attributeLimit = kMaxXmlAttributes);

}  // namespace zubo::utils
