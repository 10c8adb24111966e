#include "engine/utils/xml_nesting.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string_view>

namespace zubo::utils {
namespace {

// The scan follows TinyXML's own reading of a text, so that the nesting it counts is the one the
// parser would build: an item the parser would take differently could hide elements from the
// count. Where the parser would fail, the scan stops, as the parser goes no deeper than that.
class NestingScan {
public:
    NestingScan(std::string_view text, uint32_t limit, uint32_t attributeLimit)
        : text(text), limit(limit), attributeLimit(attributeLimit) {}

    XmlNestingExcess Run() {
        while (at < text.size()) {
            const size_t open = text.find('<', at);
            if (open == std::string_view::npos) {
                break;
            }
            at = open;
            if (!Node()) {
                break;
            }
            if (excess.found) {
                return excess;
            }
        }
        return {};
    }

private:
    static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    // Bytes from 127 up count as letters, as the parser takes them.
    static bool IsAlpha(char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 127 || std::isalpha(byte) != 0;
    }
    static bool IsNameChar(char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 127 || std::isalnum(byte) != 0 || c == '_' || c == '-' || c == '.' || c == ':';
    }

    bool StartsWith(std::string_view prefix, bool ignoreCase = false) const {
        if (text.size() - at < prefix.size()) {
            return false;
        }
        for (size_t i = 0; i < prefix.size(); ++i) {
            const char c = text[at + i];
            if (ignoreCase ? std::tolower(static_cast<unsigned char>(c)) != prefix[i] : c != prefix[i]) {
                return false;
            }
        }
        return true;
    }
    char Current() const { return at < text.size() ? text[at] : '\0'; }
    void SkipSpace() {
        while (at < text.size() && IsSpace(text[at])) {
            ++at;
        }
    }
    // Past the end mark, or false (the parser fails) when the text ends first.
    bool SkipPast(std::string_view end) {
        const size_t found = text.find(end, at);
        if (found == std::string_view::npos) {
            at = text.size();
            return false;
        }
        at = found + end.size();
        return true;
    }

    // One item at a '<', as the parser identifies it; false where the parser would fail.
    bool Node() {
        if (StartsWith("</")) {
            depth -= depth > 0 ? 1 : 0;
            return SkipPast(">");
        }
        if (StartsWith("<?xml", true)) {
            return Declaration();
        }
        if (StartsWith("<!--")) {
            at += 4;
            return SkipPast("-->");
        }
        if (StartsWith("<![CDATA[")) {
            at += 9;
            return SkipPast("]]>");
        }
        if (at + 1 < text.size() && (IsAlpha(text[at + 1]) || text[at + 1] == '_')) {
            return Element();
        }
        // Anything else, "<!" items included, reads as an unknown item up to its '>'.
        ++at;
        return SkipPast(">");
    }

    bool Declaration() {
        at += 5;
        while (at < text.size()) {
            if (Current() == '>') {
                ++at;
                return true;
            }
            SkipSpace();
            if (StartsWith("version", true) || StartsWith("encoding", true) || StartsWith("standalone", true)) {
                if (!Attribute()) {
                    return false;
                }
            } else {
                while (at < text.size() && Current() != '>' && !IsSpace(Current())) {
                    ++at;
                }
            }
        }
        return false;
    }

    bool Name() {
        if (!IsAlpha(Current()) && Current() != '_') {
            return false;
        }
        while (at < text.size() && IsNameChar(Current())) {
            ++at;
        }
        return true;
    }

    bool Attribute() {
        SkipSpace();
        if (!Name()) {
            return false;
        }
        SkipSpace();
        if (Current() != '=') {
            return false;
        }
        ++at;
        SkipSpace();
        const char quote = Current();
        if (quote == '\'' || quote == '"') {
            ++at;
            SkipPast(std::string_view(&quote, 1));
            return true;
        }
        while (at < text.size() && !IsSpace(Current()) && Current() != '/' && Current() != '>') {
            if (Current() == '\'' || Current() == '"') {
                return false;
            }
            ++at;
        }
        return true;
    }

    bool Element() {
        const size_t start = at;
        ++at;
        if (!Name()) {
            return false;
        }
        uint32_t attributes = 0;
        while (at < text.size()) {
            SkipSpace();
            if (Current() == '/') {
                ++at;
                if (Current() != '>') {
                    return false;
                }
                ++at;
                return true;
            }
            if (Current() == '>') {
                ++at;
                if (++depth > limit) {
                    Exceeded(start, XmlNestingExcess::Kind::kNesting);
                }
                return true;
            }
            if (at < text.size() && !Attribute()) {
                return false;
            }
            if (++attributes > attributeLimit) {
                Exceeded(start, XmlNestingExcess::Kind::kAttributes);
                return true;
            }
        }
        return false;
    }

    void Exceeded(size_t position, XmlNestingExcess::Kind kind) {
        const std::string_view before = text.substr(0, position);
        const size_t lineStart = before.rfind('\n');
        const size_t column = lineStart == std::string_view::npos ? position : position - lineStart - 1;
        excess = {true, static_cast<int32_t>(std::count(before.begin(), before.end(), '\n') + 1),
                  static_cast<int32_t>(column + 1), kind};
    }

    std::string_view text;
    uint32_t limit;
    uint32_t attributeLimit;
    size_t at = 0;
    uint32_t depth = 0;
    XmlNestingExcess excess;
};

}  // namespace

XmlNestingExcess FindXmlNestingExcess(std::string_view text, uint32_t limit, uint32_t attributeLimit) {
    return NestingScan(text, limit, attributeLimit).Run();
}

const char* XmlExcessMessage(const XmlNestingExcess& excess) {
    return excess.kind == XmlNestingExcess::Kind::kAttributes
               ? "An element holds more attributes than the documents may"
               : "Elements nest deeper than the documents may";
}

std::string FindXmlAttributeExcessLine(std::string_view text, uint32_t attributeLimit) {
    const XmlNestingExcess excess = FindXmlNestingExcess(text, std::numeric_limits<uint32_t>::max(), attributeLimit);
    if (!excess.found) {
        return {};
    }
    return std::string(XmlExcessMessage(excess)) + " row " + std::to_string(excess.row) + " col " +
           std::to_string(excess.column);
}

}  // namespace zubo::utils
