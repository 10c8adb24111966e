#include "engine/utils/string_utils.h"

#include <cstring>
#include <locale>

namespace zubo::common {
namespace {

const std::ctype<char>& CharacterClass(const std::locale& locale) { return std::use_facet<std::ctype<char>>(locale); }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    const std::locale locale;
    const std::ctype<char>& ctype = CharacterClass(locale);
    for (size_t i = 0; i < a.size(); ++i) {
        if (ctype.tolower(a[i]) != ctype.tolower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool SplitString(std::string_view text, const char* delimiters, std::vector<std::string>& output) {
    output.clear();
    if (text.empty() || delimiters == nullptr) {
        return false;
    }
    const std::string_view delimiterList(delimiters);
    for (char delimiter : delimiterList) {
        if (static_cast<unsigned char>(delimiter) >= 0x80) {
            return false;
        }
    }
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (delimiterList.find(text[i]) != std::string_view::npos) {
            output.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    output.emplace_back(text.substr(start));
    return true;
}

void StringToLower(char* text) {
    const std::locale locale;
    CharacterClass(locale).tolower(text, text + std::strlen(text));
}

std::string ToLowerCopy(std::string_view text) {
    std::string result(text);
    const std::locale locale;
    CharacterClass(locale).tolower(result.data(), result.data() + result.size());
    return result;
}

bool IStartsWith(std::string_view a, std::string_view b) {
    return a.size() >= b.size() && EqualIgnoringCase(a.substr(0, b.size()), b);
}

bool IEndsWith(std::string_view a, std::string_view b) {
    return a.size() >= b.size() && EqualIgnoringCase(a.substr(a.size() - b.size()), b);
}

bool StartsWith(std::string_view a, std::string_view b) { return a.starts_with(b); }

bool EndsWith(std::string_view a, std::string_view b) { return a.ends_with(b); }

void TrimString(std::string& text) {
    const std::locale locale;
    const std::ctype<char>& ctype = CharacterClass(locale);
    size_t end = text.size();
    while (end > 0 && ctype.is(std::ctype_base::space, text[end - 1])) {
        --end;
    }
    size_t begin = 0;
    while (begin < end && ctype.is(std::ctype_base::space, text[begin])) {
        ++begin;
    }
    text = text.substr(begin, end - begin);
}

std::string ReplaceAll(std::string_view text, std::string_view search, std::string_view replacement) {
    if (search.empty()) {
        return std::string(text);
    }
    std::string result;
    size_t start = 0;
    for (size_t found = text.find(search); found != std::string_view::npos; found = text.find(search, start)) {
        result.append(text.substr(start, found - start));
        result.append(replacement);
        start = found + search.size();
    }
    result.append(text.substr(start));
    return result;
}

}  // namespace zubo::common
