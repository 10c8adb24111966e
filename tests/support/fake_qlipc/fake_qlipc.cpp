// The live-streaming application's IPC library for the tests, built as "qlipc.so" in several
// variants, each in a folder of its own: every entry is exported except those a variant leaves
// out (FAKE_QLIPC_OMIT_<entry>). The called entries write each call into a journal and answer
// what the test set through the FakeQlipc* functions; the version starts as FAKE_QLIPC_VERSION,
// else 600, and the message as the text of FAKE_QLIPC_MESSAGE, else {"event":"ready"}.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define FAKE_QLIPC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct State {
    int32_t version = 600;
    int32_t controlResult = 0;
    int32_t messageResult = 1;
    std::string message;
    std::vector<std::string> journal;
};

State& Fake() {
    static State state = [] {
        State made;
        const char* message = std::getenv("FAKE_QLIPC_MESSAGE");
        made.message = message != nullptr ? message : "{\"event\":\"ready\"}";
        if (const char* version = std::getenv("FAKE_QLIPC_VERSION")) {
            made.version = std::atoi(version);
        }
        return made;
    }();
    return state;
}

}  // namespace

FAKE_QLIPC_EXPORT void FakeQlipcSetVersion(int32_t version) { Fake().version = version; }
FAKE_QLIPC_EXPORT void FakeQlipcSetControlResult(int32_t result) { Fake().controlResult = result; }
// The message's bytes as given (no zero needed), and the result IPCGetJsonData answers with it.
FAKE_QLIPC_EXPORT void FakeQlipcSetMessage(const char* bytes, int32_t size, int32_t result) {
    Fake().message.assign(bytes, static_cast<size_t>(size));
    Fake().messageResult = result;
}
FAKE_QLIPC_EXPORT std::vector<std::string>* FakeQlipcJournal() { return &Fake().journal; }

#ifndef FAKE_QLIPC_OMIT_IPCGetVersion
FAKE_QLIPC_EXPORT int32_t IPCGetVersion() {
    Fake().journal.push_back("IPCGetVersion");
    return Fake().version;
}
#endif

FAKE_QLIPC_EXPORT int32_t IPCStartVERivi(const char* exePath, const char* tag) {
    Fake().journal.push_back(std::string("IPCStartVERivi ") + exePath + " " + tag);
    return 7;
}

FAKE_QLIPC_EXPORT int32_t IPCControlMini(const char* command, int32_t context) {
    Fake().journal.push_back(std::string("IPCControlMini ") + command + " " + std::to_string(context));
    return Fake().controlResult;
}

FAKE_QLIPC_EXPORT int32_t IPCGetJsonData(char* buffer, int32_t capacity, int32_t* aux) {
    Fake().journal.push_back("IPCGetJsonData " + std::to_string(capacity));
    const std::string& message = Fake().message;
    std::memcpy(buffer, message.data(), std::min(message.size(), static_cast<size_t>(capacity)));
    if (aux != nullptr) {
        *aux = 1;
    }
    return Fake().messageResult;
}

FAKE_QLIPC_EXPORT int32_t IPCCloseVERivi() {
    Fake().journal.push_back("IPCCloseVERivi");
    return 9;
}

// Bound and never called.
#define FAKE_QLIPC_UNCALLED(name) \
    FAKE_QLIPC_EXPORT int32_t name() { return 0; }

FAKE_QLIPC_UNCALLED(IPCCloseQL)
FAKE_QLIPC_UNCALLED(IPCStartQL)
FAKE_QLIPC_UNCALLED(IPCStartQL_Slient)
FAKE_QLIPC_UNCALLED(IPCLoginQL)
FAKE_QLIPC_UNCALLED(IPCGetQLChannelId)
FAKE_QLIPC_UNCALLED(IPCGetQLLoginStatus)
FAKE_QLIPC_UNCALLED(IPCCreateQLChannel)
FAKE_QLIPC_UNCALLED(IPCCreateQLTeamChannel)
FAKE_QLIPC_UNCALLED(IPCJoinQLChannel)
FAKE_QLIPC_UNCALLED(IPCJoinQLChannelNotAuth)
FAKE_QLIPC_UNCALLED(IPCJoinQLChannelByForceId)
FAKE_QLIPC_UNCALLED(IPCJoinQLChannelByTag)
FAKE_QLIPC_UNCALLED(IPCJoinQLTeamChannel)
FAKE_QLIPC_UNCALLED(IPCCloseQLChannel)
FAKE_QLIPC_UNCALLED(IPCSetTempRoomOwner)
FAKE_QLIPC_UNCALLED(IPCSetDockWnd)
FAKE_QLIPC_UNCALLED(IPCGetOwnRoomBySelf)
FAKE_QLIPC_UNCALLED(IPCIsStartQL)
FAKE_QLIPC_UNCALLED(IPCCheckRoomId)
FAKE_QLIPC_UNCALLED(IPCGetGameUserList)
FAKE_QLIPC_UNCALLED(IPCShowRoomForm)
#ifndef FAKE_QLIPC_OMIT_IPCSetRoomConfig
FAKE_QLIPC_UNCALLED(IPCSetRoomConfig)
#endif
FAKE_QLIPC_UNCALLED(IPCGetGameRoomList)
FAKE_QLIPC_UNCALLED(IPCPreStartQL)
#ifndef FAKE_QLIPC_OMIT_IPCQLControl
FAKE_QLIPC_UNCALLED(IPCQLControl)
#endif
FAKE_QLIPC_UNCALLED(IPCResetQL)
FAKE_QLIPC_UNCALLED(IPCStartQLEx)
FAKE_QLIPC_UNCALLED(IPCGetQLStatus)
FAKE_QLIPC_UNCALLED(IPCCheckUpdate)
FAKE_QLIPC_UNCALLED(IPCGetQLNotify)
FAKE_QLIPC_UNCALLED(IPCGetMiniStartStatus)
