/*
 * Converts between loosely typed Values and vectors or colours, checking type and size before
 * elements are read.
 */
#include "engine/mirel2d/mirel/mirelbuilder/ccb_values.h"

namespace mirelbuilder {

using mirel2d::Value;

std::optional<mirel2d::Vec2> pairOf(const Value& value) {
    // The type test comes first, so asValueVector() is reached only for a vector. The elements
    // (10, 20, 2) give the pair (10, 20).
    if (value.getType() != Value::Type::VECTOR || value.asValueVector().size() < 2) {
        return std::nullopt;
    }
    const mirel2d::ValueVector& elements = value.asValueVector();
    return mirel2d::Vec2(elements[0].asFloat(), elements[1].asFloat());
}

// The elements (10, 20, 2) give 2; (10, 20) gives 0, just as an explicit 0 would.
int32_t typeOf(const Value& value) {
    if (value.getType() != Value::Type::VECTOR || value.asValueVector().size() < 3) {
        return 0;
    }
    return value.asValueVector()[2].asInt();
}

std::optional<mirel2d::Color3B> colourOf(const Value& value) {
    if (value.getType() != Value::Type::MAP) {
        return std::nullopt;
    }
    const mirel2d::ValueMap& map = value.asValueMap();
    // A missing key counts as 0, so r=255 and g=128 alone become (255, 128, 0).
    auto channel = [&map](const char* key) {
        auto found = map.find(key);
        return found == map.end() ? uint8_t{0} : found->second.asByte();
    };
    return mirel2d::Color3B(channel("r"), channel("g"), channel("b"));
}

// Writes the same three keys that colourOf() looks up, so the two must change together.
Value colourValue(const mirel2d::Color3B& colour) {
    mirel2d::ValueMap map;
    map["r"] = Value(colour.r);
    map["g"] = Value(colour.g);
    map["b"] = Value(colour.b);
    return Value(map);
}

}  // namespace mirelbuilder
