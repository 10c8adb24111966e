#include "engine/utils/xml_nesting.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace zubo::utils {
namespace {

bool StartsElementName(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_' || byte >= 0x80;
}

// The position after the first `end` from `from`, or the text's end.
size_t After(std::string_view text, size_t from, std::string_view end) {
    const size_t found = text.find(end, from);
    return found == std::string_view::npos ? text.size() : found + end.size();
}

// The position after the '>' closing a tag, passing over quoted values; sets `empty` when the tag
// ends in "/>".
size_t AfterTag(std::string_view text, size_t from, bool& empty) {
    char quote = 0;
    for (size_t at = from; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            empty = at > from && text[at - 1] == '/';
            return at + 1;
        }
    }
    return text.size();
}

}  // namespace

XmlNestingExcess FindXmlNestingExcess(std::string_view text, uint32_t limit) {
    uint32_t depth = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('<', at);
        if (open == std::string_view::npos) {
            break;
        }
        const std::string_view rest = text.substr(open);
        if (rest.starts_with("<!--")) {
            at = After(text, open + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            at = After(text, open + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            at = After(text, open + 2, ">");
        } else if (rest.starts_with("<!")) {
            at = After(text, open + 2, ">");
        } else if (rest.starts_with("</")) {
            depth -= depth > 0 ? 1 : 0;
            at = After(text, open + 2, ">");
        } else if (rest.size() > 1 && StartsElementName(rest[1])) {
            bool empty = false;
            at = AfterTag(text, open + 1, empty);
            if (!empty && ++depth > limit) {
                const std::string_view before = text.substr(0, open);
                const size_t lineStart = before.rfind('\n');
                const size_t column = lineStart == std::string_view::npos ? open : open - lineStart - 1;
                return {true, static_cast<int32_t>(std::count(before.begin(), before.end(), '\n') + 1),
                        static_cast<int32_t>(column + 1)};
            }
        } else {
            at = open + 1;
        }
    }
    return {};
}

}  // namespace zubo::utils
