/*
 * Checks how the service manager lends out login encrypters and takes them back. An encrypter that
 * is given back can be lent again only while the key path it was made for is still current and its
 * key has loaded. Setting a path empties the pool, and encrypters still out at that moment are
 * turned away on their return. The last test does the same from several threads while the path is
 * being set.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "zorodero/encrypter/encrypter_algorithm.h"
#include "zorodero/io/service_manager.h"

namespace {

// RSA key files as the openssl tool writes them.
std::string MakeKey(const std::string& name) {
    const std::string path = zubo::testing::TempPath(name);
    // A key of 1024 bits is 128 bytes long, the size the tests expect from get_key_size().
    zubo::testing::CommandOutput(std::string(ZUBO_OPENSSL) + " genrsa -out " + path + " 1024 2>/dev/null");
    return path;
}

TEST(LoginEncrypterPoolTest, ReusesReleasedEncryptersOfTheCurrentKeyOnly) {
    async::service_manager services;
    const std::string first = MakeKey("pool-key-first.pem");
    const std::string second = MakeKey("pool-key-second.pem");
    services.set_login_path(first);

    auto a = services.acquire_login_encrypter();
    auto b = services.acquire_login_encrypter();  // the pool is empty: a new one each time
    ASSERT_TRUE(a.encrypter && b.encrypter);
    EXPECT_NE(a.encrypter.get(), b.encrypter.get());
    EXPECT_EQ(a.encrypter->get_key_size(), 128);
    // The address is kept before the move, to show that the next loan is the same object and not
    // an equal one.
    const auto* released = a.encrypter.get();
    services.release_login_encrypter(std::move(a));
    EXPECT_EQ(services.pooled_login_encrypters(), 1u);
    auto again = services.acquire_login_encrypter();
    EXPECT_EQ(again.encrypter.get(), released);

    // A new path drops the pool; encrypters of the old key do not come back into it.
    services.release_login_encrypter(std::move(again));
    // The encrypter given back just above is in the pool now, so there is something to drop.
    services.set_login_path(second);
    EXPECT_EQ(services.pooled_login_encrypters(), 0u);
    // This one was lent under the first path and comes back under the second.
    services.release_login_encrypter(std::move(b));
    EXPECT_EQ(services.pooled_login_encrypters(), 0u);
    auto fresh = services.acquire_login_encrypter();
    EXPECT_EQ(fresh.encrypter->get_key_size(), 128);
    services.release_login_encrypter(std::move(fresh));
    EXPECT_EQ(services.pooled_login_encrypters(), 1u);

    // An encrypter whose key did not load is never pooled.
    services.set_login_path(zubo::testing::TempPath("no-such-key.pem"));
    // A loan is made even when the key file is missing; a key size of 0 is the sign that nothing
    // was loaded.
    auto broken = services.acquire_login_encrypter();
    ASSERT_TRUE(broken.encrypter);
    EXPECT_EQ(broken.encrypter->get_key_size(), 0);
    services.release_login_encrypter(std::move(broken));
    // An empty loan is accepted and adds nothing.
    services.release_login_encrypter({});
    EXPECT_EQ(services.pooled_login_encrypters(), 0u);
}

TEST(LoginEncrypterPoolThreadsTest, ThreadsTakeAndGiveBackWhileThePathChanges) {
    async::service_manager services;
    const std::string key = MakeKey("pool-key-threads.pem");
    services.set_login_path(key);
    constexpr int kThreads = 4;
    constexpr int kRounds = 40;
    std::vector<std::thread> workers;
    // Each thread writes only its own element, and the counts are read after the joins, so no lock
    // is needed.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                auto lent = services.acquire_login_encrypter();
                if (!lent.encrypter || lent.encrypter->get_key_size() != 128) {
                    ++failures[t];
                }
                services.release_login_encrypter(std::move(lent));
            }
        });
    }
    for (int i = 0; i < 10; ++i) {
        // The path stays the same, so a loan has a 128-byte key whenever it is made, while each
        // call still competes with the threads for the pool.
        services.set_login_path(key);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (int count : failures) {
        EXPECT_EQ(count, 0);
    }
    // A thread holds one encrypter at a time, so no more than four are ever out together to come
    // back.
    EXPECT_LE(services.pooled_login_encrypters(), static_cast<std::size_t>(kThreads));
}

}  // namespace
