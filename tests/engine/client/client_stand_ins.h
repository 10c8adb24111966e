/*
 * Declares replacements for the log, modules, crash reporter, application, game, display and
 * script host that the client talks to. Each is handed a pointer to a journal that it does not
 * own, so the journal must outlive them all. Sharing one journal among them is what makes the
 * order of calls across objects testable. Public fields serve two ends: a test sets some to steer
 * the answers and reads others to see what arrived. Operations with no journal entry either do
 * nothing, give a fixed answer or only store or read a field.
 */
#pragma once

#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/client/display_settings.h"
#include "engine/client/zubo_app.h"
#include "engine/crashreport/i_kestrix_reporter.h"
#include "engine/game/game.h"
#include "engine/game/i_module.h"
#include "engine/python/i_python.h"
#include "tests/support/idle_script_host.h"
#include "engine/utils/i_log.h"
#include "engine/utils/i_log_output.h"
#include "tests/support/recording_log.h"

// Stand-ins around the client that write what happens to them into one journal.
namespace zubo::client::testing {

using Journal = std::vector<std::string>;

// A log output that journals its options and opening under its own name, so two outputs in one
// journal can be told apart.
class JournalOutput final : public common::ILogOutput {
public:
    JournalOutput(std::string name, Journal* journal) : name(std::move(name)), journal(journal) {}
    // Log text is discarded here, which keeps the journal to settings and steps.
    void Write(int32_t, const char*, const char*) override {}
    void SetOption(const char* option, const char* value) override;
    int32_t Open() override;
    int32_t Close() override { return 0; }
    void Update() override {}
    // Points into path, so the pointer is good only while path is unchanged; an unset path gives
    // an empty string, not null.
    const char* GetPath() override { return path.c_str(); }

    // Set by the test before the client asks for it; opening the output does not fill it in.
    std::string path;

private:
    std::string name;
    Journal* journal;
};

// The log module's log: kind 2, its settings journaled, its lines kept.
class JournalLog final : public zubo::testing::RecordingLog {
    // First, for the outputs below.
    Journal* journal;

public:
    // The 2 goes to the base as this log's kind. The outputs get their journal through their own
    // initialisers, which run after this one.
    explicit JournalLog(Journal* journal) : RecordingLog(2), journal(journal) {}

    void SetChannelName(int32_t channel, const char* name) override;
    void SetThreadTag(int32_t kind, uint32_t) override;
    void AddOutput(common::ILogOutput* output) override;
    common::ILogOutput* GetOutput(int32_t kind) override;
    // Follows the file output, so a test that sets file.path changes this answer too.
    const char* GetLogFilePath() override { return file.GetPath(); }
    void SetMinLevel(int32_t level) override;

    // Raw lines as "channel level text".
    std::vector<std::string> RawTexts() const;

    // The log recognises its outputs by the addresses of these two members, so a test must use
    // them in place and not copies.
    JournalOutput file{"file", journal};
    JournalOutput window{"window", journal};
};

// A module that journals its steps and answers as told; a real module may stand behind it.
class JournalModule final : public IModule {
public:
    // The inner module is borrowed and must outlive this one; null means there is none to pass
    // calls to.
    JournalModule(std::string name, Journal* journal, IModule* inner = nullptr)
        : name(std::move(name)), journal(journal), inner(inner) {}
    bool Init(IInterfaceMgr* registry) override;
    bool Start(IInterfaceMgr* registry) override;
    // Neither this nor Release reaches the inner module, so whoever supplied it has to take it
    // down.
    void Prerelease() override {}
    void Release() override {}

    // Consulted at the end of Init, so setting it to false gives a module that fails after its
    // entry is written and its log is registered.
    bool initResult = true;
    // Published under "ILog_1.6" at Init when set.
    common::ILog* log = nullptr;

private:
    std::string name;
    Journal* journal;
    IModule* inner;
};

// A crash reporter that installs no handler: it keeps the settings given to it for the test to
// read, and journals only its start.
class JournalReporter final : public crashreport::IKestrixReporter {
public:
    explicit JournalReporter(Journal* journal) : journal(journal) {}
    // A null value is stored as an empty string, so the key still counts as present. Setting a key
    // again replaces its value. The key itself must be non-null.
    void setParam(const char* key, const char* value) override { params[key] = value != nullptr ? value : ""; }
    const char* getParam(const char* key) override;
    // Tests presence, not content: a key stored with an empty value answers true.
    bool hasParam(const char* key) override { return params.count(key != nullptr ? key : "") != 0; }
    void setDebugMode(bool) override {}
    bool getDebugMode() override { return false; }
    void setBranch(const char*) override {}
    bool safelyBindCondition(const char*, const char*) override { return false; }
    bool safelyUnbindCondition(const char*, const char*) override { return false; }
    void setAutoUpload(bool on) override { autoUpload = on; }
    bool getAutoUpload() override { return autoUpload; }
    void setFullDump(bool) override {}
    bool getFullDump() override { return false; }
    void setUploadUrl(const char* url) override { uploadUrl = url != nullptr ? url : ""; }
    const char* getUploadUrl() override { return uploadUrl.c_str(); }
    // Gives the same folder as getCrashDumpFolder, so both follow dumpFolder.
    const char* getDumpPath() override { return dumpFolder.c_str(); }
    const char* getCrashDumpFolder() override { return dumpFolder.c_str(); }
    void setUploadCallback(UploadCallback) override {}
    // Only kept, never called from here; a test plays the crash by calling crashCallback itself,
    // after checking that it is set.
    void setCrashCallback(CrashCallback callback) override { crashCallback = callback; }
    // The entry is the whole effect; it shows where in the start sequence the reporter was
    // switched on.
    void startCrashHandle() override { journal->push_back("crash reporter started"); }
    bool postOtherData(const void*, int32_t, const char*) override { return false; }
    bool postScriptErrorData(const void*, int32_t, const char*) override { return false; }
    void postFiles(const char* const*, int32_t) override {}

    // Open to tests both ways: they can read what the client stored or put in values for getParam
    // to find.
    std::map<std::string, std::string> params;
    bool autoUpload = false;
    std::string uploadUrl;
    CrashCallback crashCallback = nullptr;
    // Where the crash callback copies the client's files; empty for no copies.
    std::string dumpFolder;

private:
    Journal* journal;
    // Owns the text behind the pointer getParam returns, since the "unkown" answer has no entry in
    // params to point into.
    std::string lastParam;
};

// The application object with every forwarded operation journaled as "Name arguments".
class RecordingApp final : public toolkit::ZuboApp {
public:
    // The command line goes to the real base class, so whatever is not overridden here works from
    // it.
    RecordingApp(const char* commandLine, Journal* journal) : ZuboApp(commandLine), journal(journal) {}

    // The comma operator runs Note first and then yields the right-hand value as the result; the
    // one-line overrides below that return a value use the same form.
    std::string GetMacAddress() override { return Note("GetMacAddress"), "mac"; }
    std::vector<std::string> GetIpInfo() override { return Note("GetIpInfo"), std::vector<std::string>{"ip"}; }
    bool OpenUrl(const char* address) override { return Note("OpenUrl " + Text(address)), true; }
    void OpenWebPage(const char* address) override { Note("OpenWebPage " + Text(address)); }
    void CloseWebPage() override { Note("CloseWebPage"); }
    std::string GetMacAddressString() override { return Note("GetMacAddressString"), "mac text"; }
    std::string GetDeviceInfo() override { return Note("GetDeviceInfo"), "device"; }
    void SetClipboardText(const char* text) override { Note("SetClipboardText " + Text(text)); }
    bool GetClipboardText(std::string* text) override;
    bool Restart() override { return Note("Restart"), true; }
    void Quit() override { Note("Quit"); }
    // A fixed value, as in the other queries, so a test can tell that the answer came through this
    // object.
    float GetBatteryLevel() override { return Note("GetBatteryLevel"), 55.0f; }
    bool IsOutlawDevice() override { return Note("IsOutlawDevice"), true; }
    // Returns exactly one element, enough to show that a list is carried back to the caller.
    std::vector<std::string> GetRunningProcess() override {
        return Note("GetRunningProcess"), std::vector<std::string>{"p"};
    }
    bool IsBluetoothHeadsetConnected() override { return Note("IsBluetoothHeadsetConnected"), true; }
    std::string GetAppMetaData(const char* first, const char* second) override {
        return Note("GetAppMetaData " + Text(first) + " " + Text(second)), "meta";
    }
    int32_t ScheduleNotice(int32_t delay, int32_t badge, const char* text, const char* sound) override;
    bool CancelNotice(int32_t id) override { return Note("CancelNotice " + std::to_string(id)), true; }
    void RequestPushService() override { Note("RequestPushService"); }
    void CancelAllNotifications() override { Note("CancelAllNotifications"); }
    void OpenGmWebView(const char* roleId, const char* reference) override {
        Note("OpenGmWebView " + Text(roleId) + " " + Text(reference));
    }
    void SetRoleId(const char* roleId) override { Note("SetRoleId " + Text(roleId)); }
    void ShowAppstoreRatebox(const char* appId) override { Note("ShowAppstoreRatebox " + Text(appId)); }
    // The flag is written as 1 or 0, so showing the button for role "r" with a null message gives
    // "ShowGmFloatButton 1 r (null)".
    void ShowGmFloatButton(bool show, const char* roleId, const char* message) override {
        Note("ShowGmFloatButton " + std::to_string(show) + " " + Text(roleId) + " " + Text(message));
    }
    void SetKobridgeToken(const char* token) override { Note("SetKobridgeToken " + Text(token)); }
    void StartVibrate(int32_t milliseconds) override { Note("StartVibrate " + std::to_string(milliseconds)); }
    void StopVibrate() override { Note("StopVibrate"); }
    std::string GetInfoPlist(const char* key) override;
    int32_t GetNetworkType() override { return Note("GetNetworkType"), 3; }
    bool StartUpdatingLocation() override { return Note("StartUpdatingLocation"), true; }
    void StopUpdatingLocation() override { Note("StopUpdatingLocation"); }
    void OpenLocationSetting() override { Note("OpenLocationSetting"); }
    bool IsRunningOnEmulator() override { return Note("IsRunningOnEmulator"), true; }
    void SetKeepScreenOn(bool on) override { Note("SetKeepScreenOn " + std::to_string(on)); }
    std::string GetDistroId() override { return Note("GetDistroId"), "distro"; }
    std::string GetGovernorInfo() override { return Note("GetGovernorInfo"), "governor"; }
    bool StartScreenRecording() override { return Note("StartScreenRecording"), true; }
    bool StopScreenRecording() override { return Note("StopScreenRecording"), true; }
    bool StartArkit() override { return Note("StartArkit"), true; }
    bool StopArkit() override { return Note("StopArkit"), true; }
    bool UpdateArkit() override { return Note("UpdateArkit"), true; }
    void HandleArkitEvents(toolkit::ArkitEventCounts* counts) override;
    void GetArkitAnchors(std::vector<toolkit::ArkitPlane>* planes) override;
    // The matrix is left untouched; true means only that the caller passed a non-null pointer.
    // GetArkitTransform works alike.
    bool GetArkitProjection(float* matrix) override { return Note("GetArkitProjection"), matrix != nullptr; }
    bool GetArkitTransform(float* matrix) override { return Note("GetArkitTransform"), matrix != nullptr; }
    bool ArkitHittestByTypes(float x, float y, int32_t types, float* transform) override;
    // Both flags appear in parameter order, so microphone on and camera off reads
    // "StartBroadcastLive 1 0".
    bool StartBroadcastLive(bool microphone, bool camera) override {
        return Note("StartBroadcastLive " + std::to_string(microphone) + " " + std::to_string(camera)), true;
    }
    bool StopBroadcastLive() override { return Note("StopBroadcastLive"), true; }
    bool IsSupportBroadcastLive() override { return Note("IsSupportBroadcastLive"), true; }
    bool IsMicInBroadcastLiveEnabled() override { return Note("IsMicInBroadcastLiveEnabled"), true; }
    bool IsCamInBroadcastLiveEnabled() override { return Note("IsCamInBroadcastLiveEnabled"), true; }
    void EnableMicInBroadcastLive(bool enable) override { Note("EnableMicInBroadcastLive " + std::to_string(enable)); }
    void EnableCamInBroadcastLive(bool enable) override { Note("EnableCamInBroadcastLive " + std::to_string(enable)); }
    void SetCoreSpotlightDomainIdentifier(const char* id) override {
        Note("SetCoreSpotlightDomainIdentifier " + Text(id));
    }
    bool AddCoreSpotlight(const char* type, const char* title, const char* description, const char* image,
                          const char* uniqueIdentifier, const char* keywords) override;
    void RemoveCoreSpotlightWithDomainIdentifier(const char* id) override {
        Note("RemoveCoreSpotlightWithDomainIdentifier " + Text(id));
    }
    void RemoveCoreSpotlightWithUniqueIdentifier(const char* id) override {
        Note("RemoveCoreSpotlightWithUniqueIdentifier " + Text(id));
    }
    void RemoveAllCoreSpotlight() override { Note("RemoveAllCoreSpotlight"); }
    void SetUserActivityType(const char* type) override { Note("SetUserActivityType " + Text(type)); }
    bool SetUserActivity(const char* type, const char* title, const char* description, const char* image,
                         const char* userInfo, const char* keywords) override;
    void StartDownloadSession(const char* id) override { Note("StartDownloadSession " + Text(id)); }
    void StartDownloadSessionWithoutCancel(const char* id) override {
        Note("StartDownloadSessionWithoutCancel " + Text(id));
    }
    void FetchFile(const char* url, const char* to) override { Note("FetchFile " + Text(url) + " " + Text(to)); }
    void ResumeFetch() override { Note("ResumeFetch"); }
    void CancelFetch() override { Note("CancelFetch"); }
    void StoreSession(const char* session) override { Note("StoreSession " + Text(session)); }
    std::string GetSession() override { return Note("GetSession"), "session"; }

    // Versions that GetInfoPlist answers, by key.
    std::map<std::string, std::string> infoPlist;

protected:
    // Returns at once, so running the application in a test does not block on an event loop.
    int32_t RunLoop() override { return 0; }

private:
    // Building a std::string from a null pointer is undefined, so null gets a visible mark. It
    // also stays distinct from an empty string, which adds nothing after the separating space.
    static std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }
    void Note(const std::string& entry) { journal->push_back(entry); }

    Journal* journal;
};

// The game object with its moments journaled; the rest is the engine-neutral game's own.
class RecordingGame final : public game::Game {
public:
    // The registry reference goes to the base, and Init reads it back through Registry() to see
    // what is published.
    RecordingGame(IInterfaceMgr& registry, Journal* journal) : Game(registry), journal(journal) {}

    void Init(const game::GameParams& params) override;
    bool SetRenderMode(const render::RenderMode& mode) override;
    // Stops here: like Pause, Resume and EnterBackground, it does not call the base game, whereas
    // Init, SetRenderMode and Shutdown do.
    void OnExit() override { journal->push_back("game exit"); }
    void Shutdown() override;
    void Pause() override { journal->push_back("game pause"); }
    void Resume() override { journal->push_back("game resume"); }
    void EnterBackground() override { journal->push_back("game background"); }
    void OnRegisterPushService(const char* token, const char* kind) override;
    void OnNetworkChanged(int32_t state, int32_t kind) override;
    void OnQuickAction(const char* action, int32_t value) override;
    void OnBackgroundFetch(const char* kind, const char* data, bool success) override;
    void OnSearchItem(const char* item) override;
    void OnLocation(double latitude, double longitude, double timestamp) override;
    void OnMemoryWarning() override { journal->push_back("game memory warning"); }
    // A logic frame, journaled instead of run.
    void Update(float) override { journal->push_back("game update"); }

    // A copy of the parameters of the latest Init, taken before the base game sees them.
    game::GameParams received;
    // What the registry held when Init ran.
    bool clientPublished = false;
    bool configPublished = false;

private:
    Journal* journal;
};

// The display with the modes a test offers.
class FakeDisplay final : public IDisplaySettings {
public:
    // Starts with no offered modes, so every full-screen change is refused until a test fills
    // offered.
    explicit FakeDisplay(Journal* journal) : journal(journal) {}
    bool ReadCurrent(DisplayMode* mode) override;
    bool ChangeForFullScreen(const DisplayMode& mode) override;
    void Restore() override;

    // The mode that Restore returns to. It starts equal to current, and a test that changes one
    // before the run usually needs to set the other as well.
    DisplayMode desktop{1920, 1080, 32};
    DisplayMode current{1920, 1080, 32};
    // Matched on width, height and depth together, so each depth a test wants accepted needs an
    // entry of its own.
    std::vector<DisplayMode> offered;

private:
    Journal* journal;
};

// The script host as the client reaches it: calls journaled, the lock counted.
class FakeScriptHost final : public zubo::testing::IdleScriptHost {
public:
    explicit FakeScriptHost(Journal* journal) : journal(journal) {}

    // The variadic tail must match argumentFormat, since that text alone decides how the arguments
    // are read.
    int32_t CallFunction(const char* module, const char* function, const char* resultFormat, void* result,
                         const char* argumentFormat, ...) override;
    int32_t EnsureGIL() override;
    void ReleaseGIL(int32_t state) override;
    // Reports the field as it is now, so a test can present a host that has not been started by
    // clearing initialized.
    bool IsInitialized() override { return initialized; }

    bool initialized = true;
    // Stand-ins for the real lock: EnsureGIL and ReleaseGIL through these when set.
    int32_t (*ensure)() = nullptr;
    // Gets the state that its caller hands to ReleaseGIL. Set it together with ensure, or the real
    // lock would be taken without being given back, or the reverse.
    void (*release)(int32_t) = nullptr;
    // Back at 0 once each EnsureGIL has had its ReleaseGIL; any other value at the end of a test
    // means the two were not paired.
    int32_t locksHeld = 0;
    // The highest count reached, which releasing does not lower. A value of 0 therefore proves
    // that the lock was not asked for at all, which locksHeld alone could not show.
    int32_t mostLocksHeld = 0;

private:
    Journal* journal;
};

}  // namespace zubo::client::testing
