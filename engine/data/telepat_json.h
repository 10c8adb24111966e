#pragma once

#include <string>
#include <string_view>

namespace Json {
class Value;
}

namespace telepat {

// Strict parse (no comments, object or array root, repeated keys refused; text after the root is
// left alone). False with the reader's formatted messages in errors.
bool ParseJson(std::string_view text, Json::Value& root, std::string& errors);

// The value as compact JSON text, for error texts.
std::string JsonText(const Json::Value& value);

}  // namespace telepat
