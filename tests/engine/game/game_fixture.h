#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/recording_log.h"
#include "engine/game/cpp_game.h"
#include "engine/game/event_base.h"
#include "engine/game/game_frame_loop.h"
#include "engine/game/game_loader.h"
#include "engine/game/interface_mgr.h"
#include "engine/game/library_mgr.h"
#include "engine/utils/xml_doc_handle.h"
#include "manual_frame_clock.h"
#include "recording_modules.h"

namespace zubo::game::testing {

// Starts the modules as the client's loader would, and says so.
class RecordingLoader final : public GameLoader {
public:
    RecordingLoader(LibraryMgr& libraries, InterfaceMgr& registry, Journal* journal)
        : GameLoader(libraries, registry), journal(journal) {}
    bool Start() override {
        journal->push_back("loader start");
        return startResult;
    }
    void Stop() override { journal->push_back("loader stop"); }
    void SetConfig(utils::XmlDocHandle* newConfig) override { config = newConfig; }
    uint32_t ModuleFlags() const override { return flags; }

    bool startResult = true;
    uint32_t flags = 0x11;
    utils::XmlDocHandle* config = nullptr;

private:
    Journal* journal;
};

// The game with its hooks written into the journal; InitScript answers as the test says.
class RecordingGame final : public CppGame {
public:
    RecordingGame(IInterfaceMgr& registry, Journal* journal) : CppGame(registry), journal(journal) {}

    using CppGame::TakeRecentErrors;
    using CppGame::TakeRecentWarnings;

    bool scriptResult = true;
    std::vector<common::AsyncData*> finishedRequests;

protected:
    bool InitScript() override {
        journal->push_back("script init");
        return scriptResult;
    }
    void OnUpdateBegin() override { journal->push_back("hook update begin"); }
    void OnUpdateModules() override { journal->push_back("hook update modules"); }
    void OnUpdateEnd() override { journal->push_back("hook update end"); }
    void OnEndOfFrame() override { journal->push_back("hook end of frame"); }
    void OnRenderWorld() override { journal->push_back("hook render world"); }
    void OnPostWorldRender() override { journal->push_back("hook post world render"); }
    common::IEvent* MakeCaptureFinishEvent(common::AsyncData* request) override;

private:
    Journal* journal;
};

// An event that runs once and notes it.
class JournalEvent final : public common::EventBase {
public:
    JournalEvent(std::string text, Journal* journal) : text(std::move(text)), journal(journal) {}
    const char* GetName() override { return "JournalEvent"; }
    bool IsReady() override { return true; }
    void Execute() override { journal->push_back(text); }
    bool IsScript() override { return false; }
    bool Matches(const void*) override { return false; }

private:
    std::string text;
    Journal* journal;
};

// A registry with every module stand-in published, a game over it and a work folder of its own.
class GameFixture {
public:
    GameFixture();
    ~GameFixture();

    // Loads the configuration text ("<lmq3d>...</lmq3d>").
    void LoadConfig(const std::string& text);
    void InitGame();
    // Steps the frame loop once per millisecond for the given time.
    void RunFor(uint32_t ms);
    // The engine path of a file in the work folder.
    std::string WorkPath(const std::string& name) const;

    Journal journal;
    zubo::testing::EngineWideLog log;
    InterfaceMgr registry;
    LibraryMgr libraries{&registry};
    RecordingLoader loader{libraries, registry, &journal};
    RecordingUtils utils{&journal};
    RecordingRenderer renderer{&journal};
    RecordingWorld world{&journal};
    RecordingAudio audio{&journal};
    RecordingVideo video{&journal};
    RecordingUI ui{&journal};
    RecordingCollision collision{&journal};
    RecordingServices services{&journal};
    RecordingDevice device;
    RecordingWindow window{&journal};
    utils::XmlDocHandle config;
    ManualFrameClock clock;
    std::unique_ptr<RecordingGame> game;
    std::unique_ptr<GameFrameLoop> frameLoop;
    std::string systemWorkDir;
    std::string workDir;
    static int quitRequests;
};

}  // namespace zubo::game::testing
