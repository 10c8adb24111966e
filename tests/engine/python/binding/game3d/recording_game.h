/*
 * Lets a test drive the game3d binding and see what reached the game. Event calls are forwarded to
 * the queue given at construction, state calls read and write public fields, and one-way commands
 * become lines of text, appended in call order through Note or NoteShow. A test sets the fields
 * first, runs its script, then compares fields and lines. Several members do nothing or answer a
 * constant, and those leave no trace here.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/event_queue.h"
#include "engine/game/i_game.h"
#include "engine/render/interface/i_renderer.h"
#include "tests/support/null_game.h"

namespace zubo::python::testing {

// The game as game3d sees it: its event operations go to the harness's real event queue, its
// values are fields the test sets and reads, and every other call it answers is written into `calls`.
class RecordingGame final : public zubo::testing::NullGame {
public:
    // Keeps a reference and owns nothing, so the queue must outlive this object.
    explicit RecordingGame(game::EventQueue& queue) : queue(queue) {}

    bool SetFrameRate(int32_t fps) override;
    int32_t GetFrameRate() override { return frameRate; }
    // The comma operator records the call first and then yields true, so a script sees success for
    // every interval, negative ones included.
    bool SetRenderInterval(int32_t n) override { return Note("render interval " + std::to_string(n)), true; }
    void HideWorld(bool hide) override { Note(std::string("hide world ") + (hide ? "1" : "0")); }
    // Accepted without a line in `calls`, so a test cannot tell from this object that it was
    // called.
    void SetSecondDisplayFlag(bool) override {}
    float GetFrameInterval() override { return frameInterval; }
    // Shares its field with GetFrameInterval, so setting frameInterval in a test changes both
    // answers.
    float GetDeltaTime() override { return frameInterval; }
    // std::to_string prints a float with six decimals, so 0.5 is recorded as "notify 0.500000" and
    // tests must expect that form.
    void NotifyFrameListeners(float value) override { Note("notify " + std::to_string(value)); }
    void SetDefaultBoneUpdateInterval(int32_t) override {}
    int32_t GetDefaultBoneUpdateInterval() override { return 0; }
    double GetStartTime() override { return 0.0; }
    uint32_t GetTickCount() override { return 0; }
    void ShowLogCounts(bool show) override { Note(std::string("log counts ") + (show ? "1" : "0")); }
    // Showing at 10, 20 is recorded as "frame stats 1 10 20".
    void ShowFrameStats(bool show, int32_t x, int32_t y) override { NoteShow("frame stats", show, x, y); }
    void ShowPerfStats(bool show, int32_t x, int32_t y) override { NoteShow("perf stats", show, x, y); }
    void EnableOcclusionStats(bool enable) override { Note(std::string("occlusion ") + (enable ? "1" : "0")); }
    uint32_t GetOcclusionCount() override { return occlusionCount; }
    float GetFrameTime() override { return 0.0f; }
    int32_t GetSfxTriggerCount() override { return 0; }
    void CountFirstPersonEffect() override {}
    void SetSkillSfxProfile(bool) override {}
    bool IsSkillSfxProfile() override { return false; }

    void PostEvent(common::IEvent* event) override { queue.PostEvent(event); }
    void RemoveEvent(common::IEvent* event) override { queue.RemoveEvent(event); }
    void DumpEvents(utils::IXmlDoc* node) override { queue.DumpEvents(node); }
    void RemoveEventById(uint32_t id) override { queue.RemoveEventById(id); }
    void RemoveAllEvents() override { queue.RemoveAllEvents(); }
    void RemoveEventsFor(const void* object) override { queue.RemoveEventsFor(object); }
    common::IEvent* FindEvent(const void* key) override { return queue.FindEvent(key); }
    common::IEvent* GetEventById(uint32_t id) override { return queue.GetEventById(id); }
    void QueryEvents(const void* object, IQuery* query) override { queue.QueryEvents(object, query); }
    // Answers 0 without consulting the queue, unlike the event calls above.
    uint32_t AllocateId() override { return 0; }

    render::RenderMode GetRenderMode() override { return renderMode; }
    bool SetRenderMode(const render::RenderMode& mode) override;
    void GetWindowClientSize(int32_t* width, int32_t* height) override;
    void SetTimeScale(float factor, int32_t index) override;
    // The three scales multiply: 2, 0.5 and 1 give 1. A single zero scale makes the result zero
    // whatever the others hold.
    float GetTimeScale() override { return timeScales[0] * timeScales[1] * timeScales[2]; }
    void SetCapture(int32_t start, int32_t interval, int32_t count) override {
        Note("capture " + std::to_string(start) + " " + std::to_string(interval) + " " + std::to_string(count));
    }
    int32_t GetFrameCount() override { return frameCount; }
    int32_t GetRenderFrameCount() override { return renderFrameCount; }
    int32_t GetRecordMode() override { return recordMode; }
    // The pointer belongs to the string field and goes stale once a test assigns a new value to
    // it; the same holds for the other text getters that return c_str().
    const char* GetWorkDir() override { return workDir.c_str(); }
    const char* GetAppDir() override { return appDir.c_str(); }
    const char* GetExeName() override { return exeName.c_str(); }
    const char* GetScriptRoot() override { return scriptRoot.c_str(); }
    void Quit() override { Note("quit"); }
    // Null is stored as empty text, because assigning a null pointer to std::string is undefined.
    // SetTagText keeps the same rule.
    void SetPlayerInfo(const char* text) override { playerInfo = text != nullptr ? text : ""; }
    const char* GetPlayerInfo() override { return playerInfo.c_str(); }
    void SetTagText(const char* text) override { tagText = text != nullptr ? text : ""; }
    const char* GetTagText() override { return tagText.c_str(); }
    void SetRunLimit(int32_t seconds) override { Note("run limit " + std::to_string(seconds)); }
    float GetGameSpeed() override { return gameSpeed; }
    void SetGameSpeed(float speed) override { gameSpeed = speed; }
    const char* GetLaunchText() override { return ""; }

    game::EventQueue& queue;
    // Lines are only appended here, so a test that wants just the latest calls has to clear the
    // vector itself.
    std::vector<std::string> calls;
    int32_t frameRate = 60;
    float frameInterval = 16.0f;
    int32_t frameCount = 0;
    int32_t renderFrameCount = 0;
    uint32_t occlusionCount = 0;
    // All ones, so the product in GetTimeScale starts at 1 and changing one entry shows up
    // unmixed.
    float timeScales[3] = {1.0f, 1.0f, 1.0f};
    float gameSpeed = 1.0f;
    int32_t recordMode = 0;
    // The modes SetRenderMode accepts; any other is refused.
    std::vector<render::RenderMode> supportedModes;
    // Its width and height also serve as the client size as long as clientSize is empty.
    render::RenderMode renderMode{800, 600, 800, 600, 32, true, 0, true};
    // The window's client area when it differs from the render mode's size.
    std::optional<std::pair<int32_t, int32_t>> clientSize;
    std::string workDir;
    std::string appDir;
    std::string exeName;
    std::string scriptRoot;
    std::string tagText;
    std::string playerInfo;

private:
    void Note(const std::string& call) { calls.push_back(call); }
    void NoteShow(const char* what, bool show, int32_t x, int32_t y);
};

}  // namespace zubo::python::testing
