#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zubo::utils {

// TinyXML reads, copies, prints and frees an element's children by recursion, and its parse time
// grows with the square of the nesting: text XML documents are held to this many levels of
// elements before the parser sees them. The engine's documents are a few levels deep.
inline constexpr uint32_t kMaxXmlNesting = 256;

// Where a text first nests elements deeper than the limit, counted from 1 as the parser counts.
struct XmlNestingExcess {
    bool found = false;
    int32_t row = 0;
    int32_t column = 0;
};

// One pass over the text, in the parser's terms: comments, CDATA sections, declarations and
// other "<!" and "<?" items hold no elements, quoted attribute values may hold any character, an
// element ending in "/>" holds nothing and an end tag closes one level. Malformed text is the
// parser's to refuse; this only counts.
XmlNestingExcess FindXmlNestingExcess(std::string_view text, uint32_t limit = kMaxXmlNesting);

}  // namespace zubo::utils
