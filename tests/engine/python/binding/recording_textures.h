#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/async_data.h"
#include "engine/render/i_texture.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/render/i_texture_group.h"
#include "engine/zbdyntex/i_data_provider.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_texture.h"

// Recording stand-ins of the renderer's texture services, textures and texture groups, as the
// render module's texture types call them. Calls are journalled as "<name> <call> <arguments>".
namespace zubo::python::testing {

using TextureJournal = std::vector<std::string>;

inline std::string Hex(uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

class RecordingScriptTexture final : public zubo::testing::NullTexture {
public:
    RecordingScriptTexture(TextureJournal& journal, std::string name) : journal(journal), name(std::move(name)) {}

    void AddRef() override { ++references; }
    void Release() override { --references; }
    const char* GetName() override { return name.c_str(); }
    uint32_t GetTextureType() override { return type; }
    void GetSize(uint32_t* outWidth, uint32_t* outHeight) override {
        *outWidth = width;
        *outHeight = height;
    }
    void GetSurfaceSize(uint32_t* outWidth, uint32_t* outHeight) override {
        *outWidth = surfaceWidth;
        *outHeight = surfaceHeight;
    }
    uint32_t GetBitsPerPixel() override { return bitsPerPixel; }
    image::PixelFormat GetFormat() override { return image::PixelFormat(format); }
    // Hands out the texture's own pixels: what the script writes is there at Unlock.
    bool Lock(void** data, uint32_t* outPitch, bool read, uint32_t level, uint32_t face,
              const math3d::_Rect<int32_t>* rect, uint32_t) override {
        Note("Lock " + std::to_string(read) + " " + std::to_string(level) + " " + std::to_string(face) +
             (rect != nullptr ? " rect" : ""));
        if (lockFails || locked) {
            return false;
        }
        locked = true;
        *data = pixels.data();
        *outPitch = pitch;
        return true;
    }
    void Unlock(uint32_t level, uint32_t face) override {
        Note("Unlock " + std::to_string(level) + " " + std::to_string(face));
        locked = false;
    }
    uint32_t GetPixelColor(int32_t x, int32_t y) override {
        Note("GetPixelColor " + std::to_string(x) + " " + std::to_string(y));
        return pixelColor;
    }
    void GenerateMipmap() override { Note("GenerateMipmap"); }
    void FillColor(uint32_t color) override { Note("FillColor " + Hex(color)); }
    void SetId(const char* id) override { Note("SetId " + std::string(id)); }
    bool Play() override {
        Note("Play");
        playing = true;
        return true;
    }
    void Stop() override {
        Note("Stop");
        playing = false;
    }
    bool IsPlaying() override { return playing; }
    void SetCurTime(float time) override { Note("SetCurTime " + std::to_string(time)); }
    float GetCurTime() override { return curTime; }
    void SetSpeedRate(float rate) override { Note("SetSpeedRate " + std::to_string(rate)); }
    float GetSpeedRate() override { return speedRate; }
    void SetReverse(bool value) override { Note("SetReverse " + std::to_string(value)); }
    bool IsReverse() override { return reverse; }
    void SetRetain(bool value) override {
        Note("SetRetain " + std::to_string(value));
        retain = value;
    }
    bool IsRetain() override { return retain; }
    void SetLoop(bool value) override { Note("SetLoop " + std::to_string(value)); }
    bool IsLoop() override { return loop; }
    float GetTimeLength() override { return timeLength; }
    bool IsAtEnd() override { return atEnd; }
    bool IsJustEnded() override { return endNotice; }
    void AcknowledgeEnd() override { endNotice = false; }
    uint32_t GetFrameCount() override { return frameCount; }
    void SetCurFrame(uint32_t index) override { Note("SetCurFrame " + std::to_string(index)); }
    uint32_t GetCurFrame() override { return curFrame; }

    void Note(const std::string& call) { journal.push_back(name + " " + call); }
    // Pixels of the given row pitch, each texel its index plus the given base.
    void FillPixels(uint32_t rowPitch, uint32_t base) {
        pitch = rowPitch;
        pixels.assign(static_cast<size_t>(pitch) * height, 0);
        for (size_t i = 0; i < pixels.size() / 4; ++i) {
            const uint32_t value = base + static_cast<uint32_t>(i);
            std::memcpy(pixels.data() + 4 * i, &value, 4);
        }
    }
    uint32_t TexelAt(size_t index) const {
        uint32_t value = 0;
        std::memcpy(&value, pixels.data() + 4 * index, 4);
        return value;
    }

    // What the double answers and records.
    TextureJournal& journal;
    std::string name;
    int32_t references = 1;
    uint32_t width = 64;
    uint32_t height = 32;
    uint32_t surfaceWidth = 64;
    uint32_t surfaceHeight = 32;
    uint32_t bitsPerPixel = 32;
    uint64_t format = 0;
    uint32_t type = render::kTextureTypeNormal;
    std::vector<uint8_t> pixels;
    uint32_t pitch = 0;
    bool lockFails = false;
    bool locked = false;
    uint32_t pixelColor = 0xFF123456u;
    bool playing = false;
    float curTime = 0.0f;
    float speedRate = 1.0f;
    bool reverse = false;
    bool retain = false;
    bool loop = false;
    float timeLength = 0.0f;
    bool atEnd = false;
    bool endNotice = false;
    uint32_t frameCount = 1;
    uint32_t curFrame = 0;
};

class RecordingTextureGroup final : public render::ITextureGroup {
public:
    void AddRef() override { ++references; }
    void Release() override { --references; }
    int32_t GetTextureCount() override { return 0; }
    render::ITexture* GetTexture(const char*) override { return nullptr; }
    render::ITexture* GetTexture(int32_t) override { return nullptr; }
    int32_t GetClipCount() override { return static_cast<int32_t>(clips.size()); }
    render::ITexture* GetClip(const char* clipName) override {
        for (RecordingScriptTexture* clip : clips) {
            if (clip->name == clipName) {
                return clip;
            }
        }
        return nullptr;
    }
    render::ITexture* GetClip(int32_t index) override {
        return index >= 0 && index < GetClipCount() ? clips[static_cast<size_t>(index)] : nullptr;
    }

    std::vector<RecordingScriptTexture*> clips;
    int32_t references = 1;
};

// A load task the test finishes by hand.
class RecordingLoadTask final : public common::AsyncData {
public:
    int32_t GetProgress() override { return progress; }
    void Start() override { ++starts; }
    int32_t Load() override { return 0; }
    void Release() override { ++releases; }

    int32_t progress = 1;
    int32_t starts = 0;
    int32_t releases = 0;
};

class TextureRecordingRenderer : public zubo::testing::NullRenderer {
public:
    RecordingScriptTexture& NewTexture(const std::string& textureName) {
        return textures.emplace_back(journal, textureName);
    }

    render::ITexture* LoadTexture(const char* path, int32_t mipCount, int32_t type, int32_t asyncPriority,
                                  common::AsyncData** task, int32_t flag) override {
        journal.push_back("renderer LoadTexture " + std::string(path) + " " + std::to_string(mipCount) + " " +
                          std::to_string(type) + " " + std::to_string(asyncPriority) + " " + TaskText(task) + " " +
                          std::to_string(flag));
        return Loaded(path, task);
    }
    render::ITexture* LoadTextureEx(const char* path, uint64_t format, int32_t a, int32_t b, int32_t c,
                                    int32_t mipCount, int32_t type, int32_t filter, int32_t d, int32_t asyncPriority,
                                    common::AsyncData** task, bool fullLoadMipmap) override {
        journal.push_back("renderer LoadTextureEx " + std::string(path) + " " + Hex(format) + " " + std::to_string(a) +
                          " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(mipCount) + " " +
                          std::to_string(type) + " " + std::to_string(filter) + " " + std::to_string(d) + " " +
                          std::to_string(asyncPriority) + " " + TaskText(task) + " " + std::to_string(fullLoadMipmap));
        return Loaded(path, task);
    }
    render::ITexture* CreateEmptyTexture(const char* trackingName, int32_t width, int32_t height, uint64_t format,
                                         bool renderTarget, int32_t mipLevels, int32_t a, int32_t b) override {
        journal.push_back("renderer CreateEmptyTexture " + std::string(trackingName) + " " + std::to_string(width) +
                          " " + std::to_string(height) + " " + Hex(format) + " " + std::to_string(renderTarget) + " " +
                          std::to_string(mipLevels) + " " + std::to_string(a) + " " + std::to_string(b));
        return Made("empty");
    }
    render::ITexture* CreateColorTexture(int32_t width, int32_t height, uint32_t color, uint64_t format,
                                         bool flag) override {
        journal.push_back("renderer CreateColorTexture " + std::to_string(width) + " " + std::to_string(height) + " " +
                          Hex(color) + " " + Hex(format) + " " + std::to_string(flag));
        return Made("color");
    }
    render::ITexture* CreateDynamicTexture(const std::shared_ptr<dyntex::IDataProvider>& provider) override {
        journal.push_back("renderer CreateDynamicTexture");
        provided = provider;
        return Made("dynamic");
    }
    render::ITexture* CreateNoiseTexture(int32_t seed, float frequency, uint64_t format, int32_t width,
                                         int32_t height) override {
        journal.push_back("renderer CreateNoiseTexture " + std::to_string(seed) + " " + std::to_string(frequency) +
                          " " + Hex(format) + " " + std::to_string(width) + " " + std::to_string(height));
        return Made("noise");
    }
    render::ITextureGroup* CreateTextureGroup(common::AsyncData* resource) override {
        journal.push_back("renderer CreateTextureGroup " + std::string(resource->GetName().c_str()));
        return MadeGroup();
    }
    render::ITextureGroup* LoadTextureGroup(const char* path, int32_t a, int32_t b, int32_t c) override {
        journal.push_back("renderer LoadTextureGroup " + std::string(path) + " " + std::to_string(a) + " " +
                          std::to_string(b) + " " + std::to_string(c));
        return MadeGroup();
    }

    TextureJournal journal;
    std::deque<RecordingScriptTexture> textures;
    // Every creation answers null.
    bool failCreation = false;
    // Handed out as the running load task of the next load, when set.
    common::AsyncData* nextTask = nullptr;
    std::shared_ptr<dyntex::IDataProvider> provided;
    RecordingTextureGroup group;

private:
    render::ITextureGroup* MadeGroup() {
        if (failCreation) {
            return nullptr;
        }
        group.AddRef();
        return &group;
    }
    static std::string TaskText(common::AsyncData** task) { return task != nullptr ? "task" : "null"; }
    render::ITexture* Loaded(const char* path, common::AsyncData** task) {
        if (task != nullptr) {
            *task = failCreation ? nullptr : std::exchange(nextTask, nullptr);
        }
        return Made(path);
    }
    render::ITexture* Made(const std::string& textureName) { return failCreation ? nullptr : &NewTexture(textureName); }
};

}  // namespace zubo::python::testing
