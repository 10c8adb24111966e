#pragma once

#include <google/protobuf/message.h>

#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace zorodero::testing {

// What protoc made for one case at build time (tests/fixtures/zorodero/make_protocol_expectations.py).
struct WireExpectation {
    std::string_view name;
    std::string_view typeName;
    std::string_view wire;
    std::string_view decodedText;
};

// Our side of one case: whether its bytes make a complete message, how our classes build the same
// message through their setters (empty where no setter can: undeclared fields and values), and
// what the parsed message reads.
struct WireCase {
    std::string_view name;
    bool complete;
    std::function<void(google::protobuf::Message&)> build;
    std::function<void(const google::protobuf::Message&)> check;
};

template <typename T>
WireCase Case(std::string_view name, bool complete, std::function<void(T&)> build,
              std::function<void(const T&)> check = {}) {
    WireCase c{name, complete, {}, {}};
    if (build) {
        c.build = [build](google::protobuf::Message& m) { build(static_cast<T&>(m)); };
    }
    if (check) {
        c.check = [check](const google::protobuf::Message& m) { check(static_cast<const T&>(m)); };
    }
    return c;
}

// For every case: our build writes protoc's bytes; protoc's bytes parse (fully only when complete)
// and read as the case checks; and what we write again from them reads, by protoc --decode and by
// python3-protobuf, as protoc's own bytes do. Every expectation needs a case and every case one.
void CheckWireCases(std::string_view protocolDir, std::span<const WireExpectation> expectations,
                    std::span<const WireCase> cases);

}  // namespace zorodero::testing
