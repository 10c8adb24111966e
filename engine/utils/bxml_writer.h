#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/utils/bxml_format.h"

namespace bxml {

// A typed value as the writer stores it; a type byte outside 1 to 6 stands for no value.
struct WriterValue {
    uint8_t type = kTypeNone;
    std::string text;
    // int, uint and bool values, and the bits of a float.
    uint32_t bits = 0;
    std::vector<float> floats;

    static WriterValue Text(std::string text);
    static WriterValue Int(int32_t value);
    static WriterValue Bool(bool value);
    static WriterValue UInt(uint32_t value);
    static WriterValue Float(float value);
    static WriterValue FloatArray(std::vector<float> values);
    static WriterValue Typeless(uint8_t type = kTypeNone);
};

struct WriterElement {
    std::string name;
    std::vector<std::pair<std::string, WriterValue>> attributes;
    WriterValue value;
    std::vector<WriterElement> children;
};

// The whole file for a tree: nodes breadth-first, attributes sorted by name, names tabled in
// order of first use. Empty when a name holds a zero byte or an element repeats an attribute.
std::vector<uint8_t> WriteDocument(const WriterElement& root);

}  // namespace bxml
