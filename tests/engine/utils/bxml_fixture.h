#pragma once

#include <cstdint>
#include <vector>

#include "engine/utils/bxml_writer.h"

namespace zubo::utils::xml_test {

// A binary XML document laid out by hand, byte by byte, holding every value type:
//   <r a="hi" b=-5 c=true d=4000000000u e=1.5f f=[1, 2.5]>"root"
//     <x>7 <z a="TRUE"/> </x>
//     <y/> (type byte 9: no value)
//   </r>
// Nodes breadth-first: r 0, x 1, y 2, z 3 (z's own value has type 0).
inline std::vector<uint8_t> HandMadeBinaryDocument() {
    return {
        0xC1, 0x59, 0x41, 0x0D,                          // magic
        0x73, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // total size 115
        // element names: 4, "r" "x" "y" "z"
        0x04, 'r', 0x00, 'x', 0x00, 'y', 0x00, 'z', 0x00,
        // attribute names: 6, "a" to "f"
        0x06, 'a', 0x00, 'b', 0x00, 'c', 0x00, 'd', 0x00, 'e', 0x00, 'f', 0x00,
        // value stream at payload offset 39
        0x27, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        // structure: 4 nodes, (name, children): r 2, x 1, y 0, z 0
        0x04, 0x00, 0x02, 0x01, 0x01, 0x02, 0x00, 0x03, 0x00,
        // r: 6 attributes
        0x06, 0x00, 0x01, 'h', 'i', 0x00,                  // a: text "hi"
        0x01, 0x02, 0xFB, 0xFF, 0xFF, 0xFF,                // b: int -5
        0x02, 0x03, 0x01,                                  // c: bool true
        0x03, 0x04, 0x00, 0x28, 0x6B, 0xEE,                // d: uint 4000000000
        0x04, 0x05, 0x00, 0x00, 0xC0, 0x3F,                // e: float 1.5
        0x05, 0x06, 0x02, 0x00, 0x00, 0x00,                // f: float array of 2
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0x40,    //    1.0, 2.5
        0x01, 'r', 'o', 'o', 't', 0x00,                    // r's text "root"
        0x00, 0x02, 0x07, 0x00, 0x00, 0x00,                // x: no attributes, int 7
        0x00, 0x09,                                        // y: no attributes, type 9
        0x01, 0x00, 0x01, 'T', 'R', 'U', 'E', 0x00, 0x00,  // z: a "TRUE", type 0
    };
}

// The same tree as the writer takes it; attributes listed out of order on purpose.
inline bxml::WriterElement HandMadeTree() {
    using bxml::WriterElement;
    using bxml::WriterValue;
    WriterElement z{"z", {{"a", WriterValue::Text("TRUE")}}, WriterValue::Typeless(0), {}};
    WriterElement x{"x", {}, WriterValue::Int(7), {z}};
    WriterElement y{"y", {}, WriterValue::Typeless(9), {}};
    return WriterElement{"r",
                         {{"f", WriterValue::FloatArray({1.0f, 2.5f})},
                          {"c", WriterValue::Bool(true)},
                          {"a", WriterValue::Text("hi")},
                          {"e", WriterValue::Float(1.5f)},
                          {"b", WriterValue::Int(-5)},
                          {"d", WriterValue::UInt(4000000000u)}},
                         WriterValue::Text("root"),
                         {x, y}};
}

}  // namespace zubo::utils::xml_test
