#pragma once

#include <concepts>
#include <sstream>
#include <string>

namespace zubo::python {

// A callback type says that its work is script code with `static constexpr bool kIsScript`.
template <typename Callback>
constexpr bool IsScriptCallback() {
    if constexpr (requires { Callback::kIsScript; }) {
        return Callback::kIsScript;
    } else {
        return false;
    }
}

// Matching keys is the callback's own business; a callback without Matches matches nothing.
template <typename Callback>
bool CallbackMatches(const Callback& callback, const void* key) {
    if constexpr (requires {
                      { callback.Matches(key) } -> std::convertible_to<bool>;
                  }) {
        return callback.Matches(key);
    } else {
        return false;
    }
}

// Debug texts list "Label: value" pairs joined by ", ", numbers as a stream writes them.
class DebugText {
public:
    template <typename T>
    DebugText& Add(const char* label, const T& value) {
        if (!first) {
            stream << ", ";
        }
        first = false;
        stream << label << value;
        return *this;
    }
    std::string Text() const { return stream.str(); }

private:
    std::ostringstream stream;
    bool first = true;
};

}  // namespace zubo::python
