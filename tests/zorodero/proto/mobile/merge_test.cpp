/*
 * Checks protobuf's MergeFrom on a message with a nested mailbox: fields set in the source win,
 * and unset ones keep the target's value.
 */
#include <gtest/gtest.h>

#include "zorodero/proto/mobile/gamemanager.pb.h"

namespace {

using mobile::server::GlobalEntityRegMsg;

TEST(MobileProtocolMergeTest, SetFieldsReplaceAndTheMailboxMergesFieldByField) {
    GlobalEntityRegMsg target;
    target.set_callback_id(5);
    target.set_entity_uniq_name("old");
    target.mutable_mailbox()->set_entityid("e-old");
    target.mutable_mailbox()->mutable_serverinfo()->set_ip("10.0.0.1");
    target.mutable_mailbox()->mutable_serverinfo()->set_port(4000);

    GlobalEntityRegMsg source;
    source.set_entity_uniq_name("new");
    // An explicit false still counts as present, so the merge carries it over and has_override
    // turns true.
    source.set_override(false);
    // Only the port is set here, so 5000 replaces 4000 while ip and entityid stay.
    source.mutable_mailbox()->mutable_serverinfo()->set_port(5000);

    target.MergeFrom(source);
    EXPECT_EQ(target.callback_id(), 5);  // unset in the source
    EXPECT_EQ(target.entity_uniq_name(), "new");
    EXPECT_TRUE(target.has_override());
    EXPECT_FALSE(target.override());
    EXPECT_EQ(target.mailbox().entityid(), "e-old");
    EXPECT_EQ(target.mailbox().serverinfo().ip(), "10.0.0.1");
    EXPECT_EQ(target.mailbox().serverinfo().port(), 5000);
}

}  // namespace
