#include "tests/zorodero/proto/support/wire_cases.h"

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/zorodero/proto/support/protocol_peers.h"
#include "zorodero/common/message_writer.h"

namespace zorodero::testing {
namespace {

std::unique_ptr<google::protobuf::Message> NewMessage(std::string_view typeName) {
    const google::protobuf::Descriptor* type =
        google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(std::string(typeName));
    if (type == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<google::protobuf::Message>(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
}

void CheckOne(std::string_view protocolDir, const WireExpectation& expected, const WireCase& c) {
    std::unique_ptr<google::protobuf::Message> built = NewMessage(expected.typeName);
    ASSERT_NE(built, nullptr) << expected.typeName;
    const std::string wire(expected.wire);
    const std::string text(expected.decodedText);

    if (c.build) {
        c.build(*built);
        std::string ours;
        ASSERT_TRUE(async::serialize_message(*built, ours));
        EXPECT_EQ(ours, wire) << "built: " << built->ShortDebugString();
        EXPECT_EQ(built->IsInitialized(), c.complete);
    }

    std::unique_ptr<google::protobuf::Message> parsed(built->New());
    EXPECT_EQ(parsed->ParseFromString(wire), c.complete);
    ASSERT_TRUE(parsed->ParsePartialFromString(wire));
    EXPECT_EQ(parsed->IsInitialized(), c.complete);
    if (c.check) {
        c.check(*parsed);
    }

    // Written again from what was read, unknown fields included.
    std::string again;
    ASSERT_TRUE(async::serialize_message(*parsed, again));
    EXPECT_EQ(DecodeWithProtoc(protocolDir, expected.typeName, again), text);
    const PythonReading python = ReadWithPython(expected.typeName, again);
    EXPECT_EQ(python.complete, c.complete);
    EXPECT_EQ(python.text, text);
}

}  // namespace

void CheckWireCases(std::string_view protocolDir, std::span<const WireExpectation> expectations,
                    std::span<const WireCase> cases) {
    std::set<std::string_view> covered;
    for (const WireExpectation& expected : expectations) {
        SCOPED_TRACE(std::string(expected.name));
        const WireCase* match = nullptr;
        for (const WireCase& c : cases) {
            if (c.name == expected.name) {
                match = &c;
            }
        }
        if (match == nullptr) {
            ADD_FAILURE() << "no case for the expectation";
            continue;
        }
        covered.insert(expected.name);
        CheckOne(protocolDir, expected, *match);
    }
    for (const WireCase& c : cases) {
        EXPECT_TRUE(covered.contains(c.name)) << c.name << " has no expectation";
    }
}

}  // namespace zorodero::testing
