#pragma once

#include <string>
#include <string_view>

namespace zorodero::testing {

// `protoc --decode=<typeName>` of wire bytes, with the protocol files of `protocolDir`: the text it
// prints (an incomplete message is printed too; protoc only warns about it).
std::string DecodeWithProtoc(std::string_view protocolDir, std::string_view typeName, std::string_view wire);

struct PythonReading {
    bool complete = false;
    std::string text;
};

// python3-protobuf's reading of wire bytes as <typeName>: whether the message is complete, and its
// text format with the unknown fields.
PythonReading ReadWithPython(std::string_view typeName, std::string_view wire);

}  // namespace zorodero::testing
