#include "zorodero/common/message_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "zorodero/proto/mobile/common.pb.h"

namespace {

// An entity message without its required method: sent as it is, refused by its receiver.
mobile::server::EntityMessage IncompleteEntityMessage() {
    mobile::server::EntityMessage message;
    message.set_id("e");
    message.set_parameters("p");
    return message;
}

TEST(MessageWriterTest, WritesAnIncompleteMessageWithTheFieldsItHas) {
    const mobile::server::EntityMessage message = IncompleteEntityMessage();
    ASSERT_FALSE(message.IsInitialized());
    const std::string expected(
        "\x12\x01"
        "e\x22\x01p",
        6);

    std::string bytes = "stale";
    EXPECT_TRUE(async::serialize_message(message, bytes));
    EXPECT_EQ(bytes, expected);

    std::ostringstream stream;
    stream << "head";
    EXPECT_TRUE(async::serialize_message(message, stream));
    EXPECT_EQ(stream.str(), "head" + expected);

    mobile::server::EntityMessage read;
    EXPECT_FALSE(read.ParseFromString(bytes));
    EXPECT_TRUE(read.ParsePartialFromString(bytes));
    EXPECT_EQ(read.id(), "e");
    EXPECT_FALSE(read.has_method());
}

TEST(MessageWriterTest, StreamThatCannotTakeTheBytesFails) {
    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_FALSE(async::serialize_message(IncompleteEntityMessage(), broken));

    // A stream that takes the library's block and fails to write it (unbuffered, so at once).
    std::ofstream full;
    full.rdbuf()->pubsetbuf(nullptr, 0);
    full.open("/dev/full", std::ios::binary);
    ASSERT_TRUE(full.is_open());
    EXPECT_FALSE(async::serialize_message(IncompleteEntityMessage(), full));
}

}  // namespace
