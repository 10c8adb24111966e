#pragma once

#include <cstdint>
#include <string>

namespace zubo::utils {
class XmlDocHandle;
}

namespace zubo::game {

class FrameLoop;
class GameLoader;
class IEventRecorder;
class IGameWindow;

// What the client hands the game at initialisation. The client keeps ownership of everything.
struct GameParams {
    using QuitCallback = void (*)();
    // Width, height, full screen; false refuses the mode.
    using ModeCheckCallback = bool (*)(int32_t width, int32_t height, bool fullScreen);
    using SizeChangedCallback = void (*)(int32_t width, int32_t height, bool fullScreen);

    IGameWindow* window = nullptr;
    std::string name;
    // Also handed to the loader.
    utils::XmlDocHandle* config = nullptr;
    GameLoader* loader = nullptr;
    // Null: the game makes its own.
    FrameLoop* frameLoop = nullptr;
    // Null: the program's null recorder.
    IEventRecorder* recorder = nullptr;
    QuitCallback onQuitRequest = nullptr;
    ModeCheckCallback onModeCheck = nullptr;
    SizeChangedCallback onSizeChanged = nullptr;
};

}  // namespace zubo::game
