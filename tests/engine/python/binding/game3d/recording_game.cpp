/*
 * Bounds what a caller may set: a frame rate is clamped, a render mode must match a supported one,
 * and a time scale needs an index from 0 to 2. Values that pass land in the fields the getters and
 * tests read back.
 */
#include "tests/engine/python/binding/game3d/recording_game.h"

namespace zubo::python::testing {

bool RecordingGame::SetFrameRate(int32_t fps) {
    if (fps <= 0) {
        return false;
    }
    // A request for 1000 is stored as 350 and still reports success.
    frameRate = fps > 350 ? 350 : fps;
    return true;
}

bool RecordingGame::SetRenderMode(const render::RenderMode& mode) {
    for (const render::RenderMode& supported : supportedModes) {
        // Only these four fields decide the match, but the caller's whole mode is stored. An empty
        // supportedModes refuses every mode.
        if (supported.width == mode.width && supported.height == mode.height &&
            supported.colorDepth == mode.colorDepth && supported.windowed == mode.windowed) {
            renderMode = mode;
            return true;
        }
    }
    return false;
}

void RecordingGame::GetWindowClientSize(int32_t* width, int32_t* height) {
    *width = clientSize ? clientSize->first : renderMode.width;
    *height = clientSize ? clientSize->second : renderMode.height;
}

void RecordingGame::SetTimeScale(float factor, int32_t index) {
    // An index outside the array is dropped silently.
    if (index >= 0 && index < 3) {
        timeScales[index] = factor;
    }
}

void RecordingGame::NoteShow(const char* what, bool show, int32_t x, int32_t y) {
    Note(std::string(what) + " " + (show ? "1" : "0") + " " + std::to_string(x) + " " + std::to_string(y));
}

}  // namespace zubo::python::testing
