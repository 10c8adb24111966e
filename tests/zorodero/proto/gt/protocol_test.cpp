#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include "tests/zorodero/proto/support/service_tables.h"
#include "tests/zorodero/proto/support/wire_cases.h"
#include "zorodero/proto/gt/mb.pb.h"
#include "zorodero/proto/gt/mbcommon.pb.h"
#include "zorodero/proto/mobile/common.pb.h"
#include "zorodero/common/message_writer.h"

namespace {

using namespace gt::mb;
using zorodero::testing::Case;
using zorodero::testing::MakeStub;
using zorodero::testing::ServiceTable;
using zorodero::testing::WireCase;
using zorodero::testing::WireExpectation;

constexpr WireExpectation kExpectations[] = {
#include "protocol_expectations.inc"
};

void FillAllButRequest(MBGameRequest& m) {
    m.set_server("s");
    m.set_clientid("c");
    m.set_entityid("e");
    m.set_host("h");
    m.set_method("m");
}

const WireCase kCases[] = {
    Case<Void>("gt_void_empty", true, [](Void&) {}),
    Case<RegMBGameRequest>("reg_mb_game_request_abc", true, [](RegMBGameRequest& m) { m.set_host("abc"); }),
    Case<MBGameRequest>(
        "mb_game_request_empty_request", true,
        [](MBGameRequest& m) {
            FillAllButRequest(m);
            m.set_request("");
        },
        [](const MBGameRequest& m) { EXPECT_TRUE(m.has_request()); }),
    Case<MBGameRequest>("mb_game_request_without_request", false, FillAllButRequest),
};

TEST(GtProtocolWireTest, BytesMatchProtocAndReadBackInProtocAndPython) {
    zorodero::testing::CheckWireCases(ZUBO_PROTOCOL_DIR, kExpectations, kCases);
}

TEST(GtProtocolWireTest, EmptyVoidReadsAsTheVoidOfEitherPackage) {
    std::string bytes = "stale";
    ASSERT_TRUE(async::serialize_message(Void(), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(Void::descriptor(), mobile::server::Void::descriptor());
    EXPECT_TRUE(Void().ParseFromString(bytes));
    EXPECT_TRUE(mobile::server::Void().ParseFromString(bytes));
}

TEST(GtProtocolDescriptorTest, SerialisedFileDescriptorsHaveThePeersSizes) {
    zorodero::testing::CheckFileDescriptor("mbcommon.proto", 155);
    zorodero::testing::CheckFileDescriptor("mb.proto", 296);
    const google::protobuf::FileDescriptor* mb = RegMBGameRequest::descriptor()->file();
    ASSERT_EQ(mb->dependency_count(), 1);
    EXPECT_EQ(mb->dependency(0)->name(), "mbcommon.proto");
    EXPECT_EQ(mb->package(), "gt.mb");
}

TEST(GtProtocolDescriptorTest, TheTwoServicesOrderTheirMethodsDifferently) {
    const ServiceTable tables[] = {
        {"gt.mb.MBService",
         "gt.mb.Void",
         {{"RegMBGame", "gt.mb.RegMBGameRequest"}, {"MBGame", "gt.mb.MBGameRequest"}},
         MakeStub<MBService_Stub>},
        {"gt.mb.MBClient",
         "gt.mb.Void",
         {{"OnMBGame", "gt.mb.MBGameRequest"}, {"OnRegMBGame", "gt.mb.RegMBGameRequest"}},
         MakeStub<MBClient_Stub>},
    };
    for (const ServiceTable& table : tables) {
        zorodero::testing::CheckServiceTable(table);
    }
}

}  // namespace
