/*
 * Gives the audio tests an audio object with controlled surroundings: files from a folder, a game
 * that stores posted events and a clock that the test moves. The constructor selects the
 * non-realtime output and registers game and clock before a test calls Init, and the destructor
 * undoes these process-wide settings. Tests advance sound time with Render and judge the result
 * with Amplitude or by the log.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/module/audio.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_event.h"
#include "platform/fmod/fmod_system.h"
#include "platform/fmod/stand_in_settings.h"
#include "platform/fmod/system_core.h"
#include "tests/support/idle_utils.h"
#include "tests/support/null_game.h"
#include "tests/support/res_folder_files.h"

namespace zubo::testing {

// The amplitude of one frequency on the left of interleaved stereo at 48 kHz, by correlation.
inline double Amplitude(const std::vector<float>& frames, double frequency) {
    double real = 0.0;
    double imaginary = 0.0;
    const size_t count = frames.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / 48000.0;
        real += frames[i * 2] * std::cos(phase);
        imaginary += frames[i * 2] * std::sin(phase);
    }
    // A sine of amplitude 0.5 over whole periods correlates to 0.5 * count / 2, and the factor 2 /
    // count brings back 0.5. The input must not be empty, since the count divides.
    return 2.0 * std::sqrt(real * real + imaginary * imaginary) / static_cast<double>(count);
}

// A game that keeps what is posted to it.
class PostingGame : public NullGame {
public:
    // The game owns what was posted, whether or not a test executed it, so tests must not destroy
    // these events themselves.
    ~PostingGame() override {
        for (common::IEvent* event : posted)
            event->Destroy();
    }
    void PostEvent(common::IEvent* event) override { posted.push_back(event); }
    std::vector<common::IEvent*> posted;
};

// A clock the test sets.
class SetClock : public IdleUtils {
public:
    double GetTimeMs() override { return now; }
    double now = 0.0;
};

// An audio object over the sound fixtures, its system mixing only when the test renders.
class AudioFixture : public ::testing::Test {
protected:
    explicit AudioFixture(const std::string& folder = ZUBO_SOUND_FIXTURES) : files(folder.c_str()) {
        fmodstandin::SetDefaultOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT);
        SetEngineInterface(EngineInterface::kGame, &game);
        SetEngineInterface(EngineInterface::kUtils, &clock);
    }
    ~AudioFixture() override {
        // Runs first, while the game and the clock are still registered for anything the release
        // asks of them.
        audio.ReleaseAll();
        SetEngineInterface(EngineInterface::kGame, nullptr);
        SetEngineInterface(EngineInterface::kUtils, nullptr);
        fmodstandin::SetReportedVersion(FMOD_VERSION);
        fmodstandin::SetDefaultOutput(FMOD_OUTPUTTYPE_AUTODETECT);
    }

    std::vector<float> Render(size_t frames) {
        std::vector<float> out(frames * 2);
        // Needs a running system: GetFModSystem is null before Init and after Purge.
        fmodstandin::RenderMix(audio.GetFModSystem()->Core(), out.data(), frames);
        return out;
    }
    bool Logged(const std::string& fragment) const { return files.log.Contains(fragment); }
    size_t LoggedCount(const std::string& fragment) const { return files.log.Count(fragment); }

    // Declared first and so destroyed last: the audio object goes before the files, game and clock
    // it works with.
    ResFolderFiles files;
    PostingGame game;
    SetClock clock;
    audio::Audio audio;
};

}  // namespace zubo::testing
