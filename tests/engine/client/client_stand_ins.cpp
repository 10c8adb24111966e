/*
 * Turns calls made on the client's surroundings into text entries in one shared journal, so that a
 * test can compare both what happened and in which order across objects. An entry is written
 * before the call is passed on, so whatever an inner module, an opened output or the base game
 * does comes after it. Answers are fixed values or come from public fields that a test sets
 * beforehand. The journal is a plain vector without a lock, so entries must come from one thread
 * at a time.
 */
#include "tests/engine/client/client_stand_ins.h"

#include <algorithm>
#include <cstdio>

#include "engine/client/client2.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::client::testing {

// Both strings are joined on directly and must be non-null; an output named "file" gives "file
// option FileName=log.txt".
void JournalOutput::SetOption(const char* option, const char* value) {
    journal->push_back(name + " option " + option + "=" + value);
}

int32_t JournalOutput::Open() {
    journal->push_back(name + " open");
    return 0;
}

// A null name is written as an empty one, which leaves the entry ending in a space: "log channel 3
// ".
void JournalLog::SetChannelName(int32_t channel, const char* name) {
    journal->push_back("log channel " + std::to_string(channel) + " " + (name != nullptr ? name : ""));
}

// The second value is dropped, so the entry reads the same whatever the caller passes there.
void JournalLog::SetThreadTag(int32_t kind, uint32_t) { journal->push_back("log thread tag " + std::to_string(kind)); }

// Recognises its own two outputs by address, not by name. The output is opened at once, so adding
// the file gives "log add file" and then "file open". Null is journaled as "log add other" and not
// opened, and no added output is remembered.
void JournalLog::AddOutput(common::ILogOutput* output) {
    journal->push_back(output == &file ? "log add file" : output == &window ? "log add window" : "log add other");
    if (output != nullptr) {
        output->Open();
    }
}

common::ILogOutput* JournalLog::GetOutput(int32_t kind) {
    return kind == 0 ? static_cast<common::ILogOutput*>(&file) : kind == 1 ? &window : nullptr;
}

// A line with channel 2, level 1 and text "ready" becomes "2 1 ready", in the order RawLines
// gives.
std::vector<std::string> JournalLog::RawTexts() const {
    std::vector<std::string> texts;
    for (const Line& line : RawLines()) {
        texts.push_back(std::to_string(line.channel) + " " + std::to_string(line.level) + " " + line.text);
    }
    return texts;
}

void JournalLog::SetMinLevel(int32_t level) { journal->push_back("log min level " + std::to_string(level)); }

// The log is registered before the inner module runs, so that module can already look it up. A
// failing inner module ends Init with false whatever initResult says; otherwise initResult
// decides, even though the inner module has by then been initialised.
bool JournalModule::Init(IInterfaceMgr* registry) {
    journal->push_back("Init " + name);
    if (log != nullptr) {
        registry->RegisterInterface("ILog_1.6", log);
    }
    if (inner != nullptr && !inner->Init(registry)) {
        return false;
    }
    return initResult;
}

// Without an inner module the start succeeds; initResult plays no part here.
bool JournalModule::Start(IInterfaceMgr* registry) {
    journal->push_back("Start " + name);
    return inner == nullptr || inner->Start(registry);
}

// Looks up with find, so asking for an absent key does not add it to params. The answer is copied
// into lastParam, and the returned pointer is good only until the next getParam call. A null key
// is looked up as the empty one.
const char* JournalReporter::getParam(const char* key) {
    auto found = params.find(key != nullptr ? key : "");
    lastParam = found != params.end() ? found->second : "unkown";
    return lastParam.c_str();
}

// Appends instead of assigning, so a string holding "ab" ends as "abclip". The entry tells whether
// the caller handed over an empty string; a null pointer is journaled as "filled".
bool RecordingApp::GetClipboardText(std::string* text) {
    Note("GetClipboardText " + std::string(text != nullptr && text->empty() ? "empty" : "filled"));
    if (text != nullptr) {
        *text += "clip";
    }
    return true;
}

// Answers 7 for any arguments, so a test can follow that number through the caller.
int32_t RecordingApp::ScheduleNotice(int32_t delay, int32_t badge, const char* text, const char* sound) {
    Note("ScheduleNotice " + std::to_string(delay) + " " + std::to_string(badge) + " " + Text(text) + " " +
         Text(sound));
    return 7;
}

// A key missing from infoPlist still gets a non-empty answer, "plist".
std::string RecordingApp::GetInfoPlist(const char* key) {
    Note("GetInfoPlist " + Text(key));
    auto found = infoPlist.find(Text(key));
    return found != infoPlist.end() ? found->second : "plist";
}

// Only added is written; the other counts keep what the caller put there.
void RecordingApp::HandleArkitEvents(toolkit::ArkitEventCounts* counts) {
    Note("HandleArkitEvents");
    if (counts != nullptr) {
        counts->added = 1;
    }
}

// Sets the length to exactly two: an empty list gains two default planes, while a longer one is
// cut to its first two.
void RecordingApp::GetArkitAnchors(std::vector<toolkit::ArkitPlane>* planes) {
    Note("GetArkitAnchors");
    if (planes != nullptr) {
        planes->resize(2);
    }
}

// The coordinates are cut toward zero for the entry, so 3.7 is written as 3. The transform is not
// filled in; the result tells only whether a pointer was given.
bool RecordingApp::ArkitHittestByTypes(float x, float y, int32_t types, float* transform) {
    Note("ArkitHittestByTypes " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)) +
         " " + std::to_string(types));
    return transform != nullptr;
}

bool RecordingApp::AddCoreSpotlight(const char* type, const char* title, const char* description, const char* image,
                                    const char* uniqueIdentifier, const char* keywords) {
    Note("AddCoreSpotlight " + Text(type) + " " + Text(title) + " " + Text(description) + " " + Text(image) + " " +
         Text(uniqueIdentifier) + " " + Text(keywords));
    return true;
}

bool RecordingApp::SetUserActivity(const char* type, const char* title, const char* description, const char* image,
                                   const char* userInfo, const char* keywords) {
    Note("SetUserActivity " + Text(type) + " " + Text(title) + " " + Text(description) + " " + Text(image) + " " +
         Text(userInfo) + " " + Text(keywords));
    return true;
}

// Both lookups come before Game::Init, so the flags show what was published before the game's own
// start could change the registry.
void RecordingGame::Init(const game::GameParams& params) {
    received = params;
    clientPublished = Registry().GetInterface("IClient_1.26") != nullptr;
    configPublished = Registry().GetInterface("Config") != nullptr;
    journal->push_back("game init " + params.name);
    Game::Init(params);
}

bool RecordingGame::SetRenderMode(const render::RenderMode& mode) {
    journal->push_back("game render mode " + std::to_string(mode.width) + "x" + std::to_string(mode.height));
    return Game::SetRenderMode(mode);
}

// Journaled first, so the entry stands ahead of any that the base shutdown causes.
void RecordingGame::Shutdown() {
    journal->push_back("game shutdown");
    Game::Shutdown();
}

// Both strings must be non-null, and the call ends here without reaching the base game.
void RecordingGame::OnRegisterPushService(const char* token, const char* kind) {
    journal->push_back(std::string("game push ") + token + " " + kind);
}

void RecordingGame::OnNetworkChanged(int32_t state, int32_t kind) {
    journal->push_back("game network " + std::to_string(state) + " " + std::to_string(kind));
}

void RecordingGame::OnQuickAction(const char* action, int32_t value) {
    journal->push_back(std::string("game quick action ") + action + " " + std::to_string(value));
}

void RecordingGame::OnBackgroundFetch(const char* kind, const char* data, bool success) {
    journal->push_back(std::string("game fetch ") + kind + " " + data + " " + std::to_string(success));
}

void RecordingGame::OnSearchItem(const char* item) { journal->push_back(std::string("game search ") + item); }

// Each number is cut toward zero, so 31.9 is written as 31; the timestamp must fit an int.
void RecordingGame::OnLocation(double latitude, double longitude, double timestamp) {
    journal->push_back("game location " + std::to_string(static_cast<int>(latitude)) + " " +
                       std::to_string(static_cast<int>(longitude)) + " " + std::to_string(static_cast<int>(timestamp)));
}

bool FakeDisplay::ReadCurrent(DisplayMode* mode) {
    *mode = current;
    return true;
}

// The entry is written even when the change is refused. Width, height and depth must all match an
// offered mode: with 1280x720x32 offered, a request for 1280x720x16 returns false and leaves
// current alone.
bool FakeDisplay::ChangeForFullScreen(const DisplayMode& mode) {
    journal->push_back("display change " + std::to_string(mode.width) + "x" + std::to_string(mode.height) + "x" +
                       std::to_string(mode.bitsPerPixel));
    for (const DisplayMode& candidate : offered) {
        if (candidate.width == mode.width && candidate.height == mode.height &&
            candidate.bitsPerPixel == mode.bitsPerPixel) {
            current = mode;
            return true;
        }
    }
    return false;
}

// Goes back to desktop as it stands now, whether or not a change came before.
void FakeDisplay::Restore() {
    journal->push_back("display restore");
    current = desktop;
}

// Variadic arguments can be read only when their types are known, so just the format "(ii)" is
// unpacked: 800 and 600 give an entry ending in "(ii) 800 600". For other formats the entry stops
// after the format text. The result is left unwritten and the call reports 0.
int32_t FakeScriptHost::CallFunction(const char* module, const char* function, const char* resultFormat, void* result,
                                     const char* argumentFormat, ...) {
    std::string entry = std::string("script ") + module + "." + function + " " + argumentFormat;
    if (std::string(argumentFormat) == "(ii)") {
        va_list arguments;
        va_start(arguments, argumentFormat);
        const int first = va_arg(arguments, int);
        const int second = va_arg(arguments, int);
        va_end(arguments);
        entry += " " + std::to_string(first) + " " + std::to_string(second);
    }
    journal->push_back(entry);
    return 0;
}

// The count rises before the peak is taken, so two nested calls leave mostLocksHeld at 2. It is
// also raised before the hook runs, which means a hook sees itself counted.
int32_t FakeScriptHost::EnsureGIL() {
    mostLocksHeld = std::max(mostLocksHeld, ++locksHeld);
    return ensure != nullptr ? ensure() : 0;
}

// The state matters only to the hook; without one it is ignored and just the count drops.
void FakeScriptHost::ReleaseGIL(int32_t state) {
    --locksHeld;
    if (release != nullptr) {
        release(state);
    }
}

}  // namespace zubo::client::testing
