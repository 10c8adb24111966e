// A platform SDK for the tests and for the sample game, built as "TmPluvexZpay.so" in a folder of
// its own, so that the client finds it by its Windows name only where that folder is on the
// library path: it exports the SDK's three entries, writes every call into a journal the test
// reads through FakePluvexJournal, and answers the program's requests with events delivered from
// the next update, as the SDK pumped by the frame does.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/client/tm_pluvex.h"

namespace {

// A function-local static, built by the first call to reach it, so an entry can be written before
// the SDK object exists: getPluvexInstance journals its call before it asks for the instance.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Keeps a null pointer apart from an empty text in the journal: null is written without quotes, an
// empty text as ''.
std::string Quoted(const char* text) { return text != nullptr ? "'" + std::string(text) + "'" : "null"; }

class FakePluvex final : public TmPluvex::ITmPluvex {
public:
    void setDelegate(TmPluvex::ITmPluvexDelgate* newDelegate) override {
        delegate = newDelegate;
        Journal().push_back(newDelegate != nullptr ? "setDelegate" : "setDelegate null");
    }
    void update(float seconds) override {
        char text[64];
        std::snprintf(text, sizeof(text), "update %.3f", seconds);
        Journal().push_back(text);
        // The queue is moved into a local before an event runs. A delegate that calls login() from
        // inside onInitFinish therefore adds to the emptied queue, and that answer waits for the
        // next update; pushing into the deque being walked would invalidate the loop's iterators.
        std::deque<std::function<void()>> due;
        due.swap(pending);
        for (const std::function<void()>& event : due) {
            // Asked again before each event, since a handler may call setDelegate(nullptr). Events
            // met without a delegate are dropped, not kept for later, and their state changes go
            // with them: a login dropped here leaves loggedIn false.
            if (delegate != nullptr) {
                event();
            }
        }
    }
    void onQuitRequest() override { Journal().push_back("onQuitRequest"); }

    bool isLogin() override {
        Journal().push_back("isLogin");
        // Changes only when a queued login or logout event runs, so right after login() this still
        // answers the old state.
        return loggedIn;
    }
    const char* getChannelName() override { return Answer("getChannelName", "fake_channel"); }
    const char* getSdkVersion() override { return Answer("getSdkVersion", "3.2.1"); }
    const char* getPlatform() override { return Answer("getPlatform", "win32"); }
    // Products whose id begins with "free" have no pay channel.
    const char* getPayChannelByPid(const char* productId) override {
        const std::string id = productId;
        // The search is tried at position 0 only, so "free_gift" answers an empty text while
        // "gold_free" answers "pay_gold_free".
        return Answer("getPayChannelByPid " + id, id.rfind("free", 0) == 0 ? "" : "pay_" + id);
    }
    void setLogFunction(TmPluvex::PluvexLogFunction newLog) override {
        Journal().push_back(newLog != nullptr ? "setLogFunction" : "setLogFunction null");
        log = newLog;
    }
    const char* getUdid() override { return Answer("getUdid", "udid-0001"); }
    int32_t getPropInt(const char* name, int32_t defaultValue) override {
        Journal().push_back("getPropInt " + std::string(name) + " " + std::to_string(defaultValue));
        const auto found = intProps.find(name);
        // The default is returned but not stored, and a stored value wins even when it is 0.
        return found != intProps.end() ? found->second : defaultValue;
    }
    void setPropInt(const char* name, int32_t value) override {
        Journal().push_back("setPropInt " + std::string(name) + " " + std::to_string(value));
        intProps[name] = value;
    }
    const char* getPropStr(const char* name) override {
        const auto found = textProps.find(name);
        // A name never set answers an empty text, not null.
        return Answer("getPropStr " + std::string(name), found != textProps.end() ? found->second : "");
    }
    void setPropStr(const char* name, const char* value) override {
        Journal().push_back("setPropStr " + std::string(name) + " " + value);
        textProps[name] = value;
    }
    void init() override {
        Journal().push_back("init");
        // Queued so that the delegate is not entered from inside init(). Both log and delegate are
        // read when the event runs, so one set between init() and the next update is still used,
        // and the log line comes before onInitFinish.
        pending.push_back([this] {
            if (log != nullptr) {
                log("fake sdk initialised");
            }
            delegate->onInitFinish(0);
        });
    }
    void login() override {
        Journal().push_back("login");
        pending.push_back([this] {
            // Set before the delegate is told, so that isLogin() called from inside onLoginFinish
            // already answers true; logout keeps the same order.
            loggedIn = true;
            delegate->onLoginFinish(0);
        });
    }
    void logout() override {
        Journal().push_back("logout");
        pending.push_back([this] {
            loggedIn = false;
            delegate->onLogoutFinish(0);
        });
    }
    void gameLoginSuccess() override { Journal().push_back("gameLoginSuccess"); }
    // The order comes back checked, with status 2 and the text "checked".
    void orderProduct(const TmPluvex::PluvexOrderRecord* order) override {
        Journal().push_back("orderProduct order=" + Quoted(order->orderId) + " product=" + Quoted(order->productId) +
                            " count=" + std::to_string(order->count) + " description=" + Quoted(order->description) +
                            " extra=" + Quoted(order->extra) + " flag=" + std::to_string(order->flag));
        // The event runs after this call has returned, when the caller's record and its texts may
        // be gone, so the two ids are copied into the event.
        const std::string orderId = order->orderId;
        const std::string productId = order->productId;
        pending.push_back([this, orderId, productId] {
            TmPluvex::PluvexOrderRecord checked;
            // These point into the event's own copies, and the record is a local: a delegate that
            // wants either after onOrderCheck returns has to copy it.
            checked.orderId = orderId.c_str();
            checked.productId = productId.c_str();
            checked.status = 2;
            checked.text = "checked";
            delegate->onOrderCheck(&checked);
        });
    }
    void openManager() override { Journal().push_back("openManager"); }
    void openWebView(const char* url) override { Journal().push_back("openWebView " + std::string(url)); }
    void showUserAgreement(bool oneButton) override {
        Journal().push_back(std::string("showUserAgreement ") + (oneButton ? "one" : "two"));
    }
    int32_t drpf(const char* json) override {
        Journal().push_back("drpf " + std::string(json));
        return 4;
    }
    void extendFunc(const char* text) override { Journal().push_back("extendFunc " + std::string(text)); }

    // Not owned, and public so that FakePluvexDelegate can read it.
    TmPluvex::ITmPluvexDelgate* delegate = nullptr;

private:
    // The text lives until the next answer of the same kind.
    const char* Answer(const std::string& call, const std::string& text) {
        Journal().push_back(call);
        // The key is the call's first word: "getPropStr a" and "getPropStr b" share the slot
        // "getPropStr", so the second answer replaces the first one's text. A call without a
        // space, such as "getUdid", is its own key. A std::map does not move its elements, so
        // answers of other kinds leave a returned pointer valid.
        std::string& kept = answers[call.substr(0, call.find(' '))];
        kept = text;
        return kept.c_str();
    }

    TmPluvex::PluvexLogFunction log = nullptr;
    bool loggedIn = false;
    std::map<std::string, int32_t> intProps;
    std::map<std::string, std::string> textProps;
    std::map<std::string, std::string> answers;
    // The events capture this, which holds because the one instance is a static that lives until
    // the program ends.
    std::deque<std::function<void()>> pending;
};

FakePluvex& Instance() {
    static FakePluvex instance;
    return instance;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) TmPluvex::ITmPluvex* getPluvexInstance(int32_t flags) {
    // The flags are only journalled: whatever they are, the same object comes back, with its
    // properties and login state kept from earlier calls.
    Journal().push_back("getPluvexInstance " + std::to_string(flags));
    return &Instance();
}

__attribute__((visibility("default"))) void* PluvexMalloc(size_t bytes) {
    Journal().push_back("PluvexMalloc " + std::to_string(bytes));
    return std::malloc(bytes);
}

__attribute__((visibility("default"))) void PluvexFree(void* block) {
    Journal().push_back("PluvexFree");
    std::free(block);
}

// Hands out the live vector, so later calls show up through the same pointer; asking for it adds
// no entry.
__attribute__((visibility("default"))) std::vector<std::string>* FakePluvexJournal() { return &Journal(); }

// Null until setDelegate has been given one; a test can use it to call the delegate directly,
// without waiting for an update. Leaves no entry either.
__attribute__((visibility("default"))) TmPluvex::ITmPluvexDelgate* FakePluvexDelegate() { return Instance().delegate; }
}
