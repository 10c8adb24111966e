#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The attribute texts of the serializer's value kinds.
namespace zubo::render::serializer_values {

// Attribute texts are handled in a buffer of this size, terminator included.
inline constexpr size_t kAttributeTextSize = 1024;

// The text of a value reached through a pointer; nothing for a kind without a text form.
std::optional<std::string> FormatValue(int32_t kind, const void* value);
// The text of a basic kind's 32-bit word (a float's bits for kind 5).
std::optional<std::string> FormatBasicValue(int32_t kind, uint32_t word);
// Parses the text by kind into out; a text the kind cannot read leaves out unchanged, except
// that floats read like atof. Kinds 9 and 10 copy into kAttributeTextSize bytes.
void ParseValue(int32_t kind, const char* text, void* out);

}  // namespace zubo::render::serializer_values
