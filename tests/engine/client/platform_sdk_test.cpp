/*
 * Checks the client's link to the SDK library: loading it, passing on frame time and quit
 * requests, and carrying the SDK's events to the window's channel listener. A fake library writes
 * the calls it receives to a journal, which the test reads through its own handle. The client has
 * to be destroyed while that handle is still open, since its last call to the SDK is checked
 * afterwards. The delegate is also tested on its own, with and without a listener or a window.
 */
#include "engine/client/platform_sdk.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/client/client2.h"
#include "engine/client/interface/i_channel_listener.h"
#include "engine/client/pluvex_memory.h"
#include "engine/client/sdk_delegate.h"
#include "engine/client/win32_window.h"
#include "platform/win32/win32_library.h"
#include "tests/engine/client/client_harness.h"

namespace zubo::client::testing {
namespace {

// The test's own handle on the SDK library the client loads: the same loaded copy, so its
// journal is the one the client's calls write to.
class FakePluvexLibrary {
public:
    // Opening a library that is already loaded returns the same copy and raises its reference
    // count, so the order in which test and client open it does not matter.
    FakePluvexLibrary() : handle(dlopen(winapi::SharedObjectName(FAKE_PLUVEX_LIBRARY).c_str(), RTLD_NOW)) {
        if (handle != nullptr) {
            // The journal lives inside the library, so this pointer is valid only while the
            // library stays loaded.
            journal = reinterpret_cast<std::vector<std::string>* (*)()>(dlsym(handle, "FakePluvexJournal"))();
            delegate = reinterpret_cast<TmPluvex::ITmPluvexDelgate* (*)()>(dlsym(handle, "FakePluvexDelegate"));
            journal->clear();
        }
    }
    ~FakePluvexLibrary() {
        if (handle != nullptr) {
            dlclose(handle);
        }
    }

    // Null when the library could not be opened. The pointers below then stay null too, so a test
    // checks the handle before using them.
    void* handle;
    std::vector<std::string>* journal = nullptr;
    TmPluvex::ITmPluvexDelgate* (*delegate)() = nullptr;
};

TEST(PlatformSdkTest, AMissingLibraryGivesNoInstanceAndNoCalls) {
    ClientHarness harness;
    harness.MakeClient(nullptr, "TmPluvexZpay.dll");
    ASSERT_TRUE(harness.Start());
    Client2& client = *harness.client;
    EXPECT_EQ(client.GetSdkInstance(), nullptr);
    EXPECT_EQ(PluvexAllocate(16), nullptr);
    // Without the library there is nothing to release into, and the call has to cope with a null
    // block.
    PluvexRelease(nullptr);
    harness.nowMs = 500.0;
    client.Tick();
    harness.game->received.onQuitRequest();
    EXPECT_EQ(harness.journal.back(), "Quit") << "the application still hears the quit request";
}

TEST(PlatformSdkTest, ThePresentSdkHearsTheFramesTimeAndTheQuitRequest) {
    FakePluvexLibrary library;
    ASSERT_NE(library.handle, nullptr) << dlerror();
    {
        // The harness sits in an inner scope so that the client is destroyed before the library
        // handle, which keeps the journal readable for the final check.
        ClientHarness harness;
        harness.MakeClient(nullptr, FAKE_PLUVEX_LIBRARY);
        Client2& client = *harness.client;
        ASSERT_NE(client.GetSdkInstance(), nullptr);
        // The delegate is set as soon as the client is made, before Start is called.
        EXPECT_EQ(*library.journal, (std::vector<std::string>{"getPluvexInstance 0", "setDelegate"}));
        EXPECT_NE(library.delegate(), nullptr);

        void* block = PluvexAllocate(24);
        EXPECT_NE(block, nullptr);
        PluvexRelease(block);

        // The first tick hands over the time since the end of the initialisation, in seconds.
        harness.nowMs = 1000.0;
        ASSERT_TRUE(harness.Start());
        library.journal->clear();
        harness.nowMs = 1250.0;
        client.Tick();
        harness.nowMs = 1250.0;
        client.Tick();
        // Start ended at 1000 ms and the first tick comes at 1250, which gives 0.250 s. The second
        // tick comes at the same time and still reports, with 0.000.
        EXPECT_EQ(*library.journal, (std::vector<std::string>{"update 0.250", "update 0.000"}));
        // A clock past 32 bits of milliseconds wraps; the time between stays what it was.
        harness.nowMs = 4294967000.0;
        // This tick moves the previous time close to the 32-bit limit; its own large step is of no
        // interest and is cleared away.
        client.Tick();
        library.journal->clear();
        harness.nowMs = 4294967296.0 + 296.0;
        client.Tick();
        harness.game->received.onQuitRequest();
        // The clock goes from 4294967000 to 4294967592 ms. In 32 bits the second value is 296, and
        // the unsigned difference 296 - 4294967000 wraps to 592, hence 0.592 s.
        EXPECT_EQ(*library.journal, (std::vector<std::string>{"update 0.592", "onQuitRequest"}));
        EXPECT_EQ(harness.journal.back(), "Quit");
        library.journal->clear();
    }
    EXPECT_EQ(*library.journal, (std::vector<std::string>{"setDelegate null"})) << "the client leaves the SDK";
    EXPECT_EQ(PluvexAllocate(16), nullptr) << "its allocation functions go with it";
}

// Callbacks that the SDK's events should not reach are noted as well, so a wrongly forwarded event
// would spoil the exact journal comparison.
class JournalChannel final : public toolkit::IChannelListener {
public:
    void OnInitFinish(int32_t code) override { Note("init " + std::to_string(code)); }
    void OnLeaveSdk(int32_t) override { Note("leave"); }
    void OnLogin(int32_t code) override { Note("login " + std::to_string(code)); }
    void OnLogout(int32_t code) override { Note("logout " + std::to_string(code)); }
    void OnRealnameVerify(int32_t) override { Note("realname"); }
    void OnRealExtendFunc(const char*) override { Note("extend"); }
    void OnOrderCheck(const char* orderId, int32_t status, const char* text) override {
        Note(std::string("order ") + orderId + " " + std::to_string(status) + " " + text);
    }
    void OnPexenUpdated(bool) override { Note("pexen"); }
    void OnWebView(const char*, const char*) override { Note("web view"); }
    void OnManagerViewClose() override { Note("manager view"); }
    bool IsInitFinished() override { return false; }
    void OnShare(bool) override { Note("share"); }
    void OnCodeScan(int32_t, const char*) override { Note("code scan"); }
    void OnExitApp() override { Note("exit app"); }
    void OnDownload(const char*, bool) override { Note("download"); }
    void OnFyrosResult(int32_t, const char*) override { Note("fyros"); }

    std::vector<std::string> journal;

private:
    void Note(const std::string& entry) { journal.push_back(entry); }
};

TEST(SdkDelegateTest, TheSdksEventsReachTheChannelListenerOfTheWindow) {
    ClientHarness harness;
    ASSERT_TRUE(harness.Start());
    SdkDelegate delegate(*harness.client);
    TmPluvex::PluvexOrderRecord order{};
    order.orderId = "order-7";
    order.productId = "product";
    order.text = "paid";
    order.status = 3;

    // Without a listener the events are dropped.
    delegate.onInitFinish(1);
    delegate.onLoginFinish(2);
    delegate.onOrderCheck(&order);

    auto channel = std::make_shared<JournalChannel>();
    harness.client->GetWindow()->SetChannelListener(channel);
    delegate.onInitFinish(5);
    delegate.onLoginFinish(6);
    delegate.onLogoutFinish(7);
    delegate.onOrderCheck(&order);
    // A missing order record is dropped and adds no entry to the journal.
    delegate.onOrderCheck(nullptr);
    // These events have no counterpart in the listener's journal: the four entries expected below
    // come from the calls before them.
    delegate.onPairEventA(1, 2);
    delegate.onPairEventB(1, 2);
    delegate.onSixValueEvent(1, 2, 3, 4, 5, 6);
    delegate.onValueEventA(1);
    delegate.onValueEventB(1);
    delegate.onValueEventC(1);
    EXPECT_EQ(channel->journal, (std::vector<std::string>{"init 5", "login 6", "logout 7", "order order-7 3 paid"}));
    // onInitFinish has been called twice by now, once without a listener and once with one. Both
    // calls leave a log line, so logging does not depend on a listener.
    const std::vector<std::string> lines = harness.log.Texts();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("SdkDelegate onInitFinish : ") != std::string::npos;
                            }),
              2);

    // Shutdown takes the window away but leaves the client object, to which the delegate still
    // holds a reference.
    harness.client->Shutdown();
    delegate.onInitFinish(8);
    EXPECT_EQ(channel->journal.size(), 4u) << "no window, no listener";
}

}  // namespace
}  // namespace zubo::client::testing
