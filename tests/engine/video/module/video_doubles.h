#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/video/module/video.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_audio/recording_audio.h"
#include "tests/support/recording_log.h"

namespace zubo::testing {

inline std::string VideoFixture(const char* name) { return std::string(ZUBO_VIDEO_FIXTURES) + "/" + name; }

// A texture whose rows lie further apart than its pixels need: every lock hands out rows filled
// with 0xCD, so a picture must write each of its own bytes and none of the rows' padding.
class PitchedTexture final : public NullTexture {
public:
    static constexpr uint32_t kRowPadding = 13;
    static constexpr uint8_t kFill = 0xCD;

    PitchedTexture(int32_t width, int32_t height, uint64_t format)
        : width(static_cast<uint32_t>(width)),
          height(static_cast<uint32_t>(height)),
          format(format),
          pitch(this->width * 3 + kRowPadding),
          pixels(static_cast<size_t>(pitch) * this->height) {}

    void AddRef() override { ++references; }
    void Release() override { --references; }
    bool Lock(void** data, uint32_t* rowPitch, bool read, uint32_t, uint32_t, const math3d::_Rect<int32_t>*,
              uint32_t) override {
        if (locked || read) {
            return false;
        }
        std::memset(pixels.data(), kFill, pixels.size());
        locked = true;
        ++locks;
        *data = pixels.data();
        *rowPitch = pitch;
        return true;
    }
    void Unlock(uint32_t, uint32_t) override {
        locked = false;
        picture.resize(static_cast<size_t>(width) * 3 * height);
        for (uint32_t row = 0; row < height; ++row) {
            std::memcpy(picture.data() + static_cast<size_t>(row) * width * 3, pixels.data() + row * pitch, width * 3);
            for (uint32_t pad = width * 3; pad < pitch; ++pad) {
                paddingKept = paddingKept && pixels[row * pitch + pad] == kFill;
            }
        }
    }

    const uint32_t width;
    const uint32_t height;
    const uint64_t format;
    const uint32_t pitch;
    std::vector<uint8_t> pixels;
    // The rows of the last unlock, packed.
    std::vector<uint8_t> picture;
    bool paddingKept = true;
    bool locked = false;
    int locks = 0;
    int references = 1;
};

// Makes pitched textures, or refuses to.
class TextureRenderer final : public NullRenderer {
public:
    render::ITexture* CreateEmptyTexture(const char* name, int32_t width, int32_t height, uint64_t format, bool,
                                         int32_t, int32_t, int32_t) override {
        names.push_back(name != nullptr ? name : "");
        if (refuse) {
            return nullptr;
        }
        textures.push_back(std::make_unique<PitchedTexture>(width, height, format));
        return textures.back().get();
    }

    bool refuse = false;
    std::vector<std::string> names;
    std::vector<std::unique_ptr<PitchedTexture>> textures;
};

// The clock the players read: milliseconds the test moves by hand.
inline uint32_t g_videoTicks = 0;
inline uint32_t VideoTicks() { return g_videoTicks; }

// The video manager over the doubles for one test: the renderer, the recording audio service and
// log, the test's clock; every player left is destroyed at the end.
class VideoServices {
public:
    VideoServices() {
        SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(&renderer));
        SetEngineInterface(EngineInterface::kAudio, static_cast<audio::IAudio*>(&audio));
        g_videoTicks = 1000;
        video::Video::Instance().SetClock(&VideoTicks);
        video::Video::Instance().Init();
    }
    ~VideoServices() {
        video::Video::Instance().Shutdown();
        video::Video::Instance().SetClock(nullptr);
        ClearEngineInterfaces();
    }
    VideoServices(const VideoServices&) = delete;
    VideoServices& operator=(const VideoServices&) = delete;

    // Moves the clock and updates the players.
    void Advance(uint32_t milliseconds) {
        g_videoTicks += milliseconds;
        video::Video::Instance().Update();
    }

    EngineWideLog log;
    TextureRenderer renderer;
    std::vector<std::string> journal;
    RecordingAudio audio{&journal};
};

}  // namespace zubo::testing
