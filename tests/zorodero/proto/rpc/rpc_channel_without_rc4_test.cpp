#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "tests/zorodero/proto/rpc/recording_owner.h"
#include "zorodero/common/log_cache.h"
#include "zorodero/encrypter/encrypter_algorithm.h"
#include "zorodero/proto/mobile/client_gate.pb.h"
#include "zorodero/proto/rpc/rpc_channel.h"

namespace {

using namespace mobile::server;

// Without OpenSSL's legacy provider there is no RC4: switching encryption on says so and leaves
// the sub-channel as it was. The provider is kept from loading by pointing OpenSSL at a folder
// without it, before the engine's library context is first made.
TEST(RpcChannelWithoutRc4Test, EnablingEncryptionLogsAndChangesNothing) {
    setenv("OPENSSL_MODULES", "/nonexistent-openssl-modules", 1);
    if (async::arc4_crypter("probe").ready()) {
        GTEST_SKIP() << "the library context was made earlier in this process";
    }
    zorodero::testing::RecordingOwner<IGateClient> owner;
    async::rpc_channel channel(owner);
    IGateService_Stub toGate(&channel);
    std::vector<std::string> lines;
    async::log_cache_instance().take_all(lines);

    channel.enable_encrypter("0123456789abcdef", 0);
    PingTimestamp ping;
    ping.set_ts(1);
    toGate.ping_gate(nullptr, &ping, nullptr, nullptr);

    async::log_cache_instance().take_all(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("async::rpc_channel::enable_encrypter RC4 is not available")) << lines[0];
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent[0].bytes, std::string("\x04\x00\x00\x00\x07\x00\x08\x01", 8));
}

}  // namespace
