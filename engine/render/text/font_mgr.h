#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zubo::render {

class Font;
class GlyphBatch;
class IFont;
class IRenderer;
class ISystemFonts;
class ITechnique;
class ITexture;
class SceneContext;
class TextRecord;
class TextureMgr;

// What the text drawer works through.
struct TextDrawerServices {
    IRenderer* renderer = nullptr;
    TextureMgr* textures = nullptr;
    ISystemFonts* fonts = nullptr;
};

// The text drawer: owns the renderer's fonts and persistent text records, keeps the text and images
// queued in a frame, and batches every glyph into vertex pages drawn with one technique.
class FontMgr {
public:
    static constexpr size_t kMaxRecordBytes = 2000;
    static constexpr uint8_t kDefaultQueue = 0xF0;

    static FontMgr& Instance();

    void Init(const TextDrawerServices& services);
    // Loads the technique again from "common\shader\simpletech_sp.fx".
    void ReloadTechnique();
    // The font of the name when there is one, else a new one.
    Font* CreateFont(const char* name, const char* family, const char* fontFile, float size, bool smoothing,
                     uint32_t atlasSize);
    // A null name stands for "default_font" and logs that the default font is used.
    Font* FindFont(const char* name);
    void ReleaseFont(IFont* font);
    // A visible record in the default font (made on first need); overlay records are drawn every frame.
    TextRecord* AddText(const char* text, uint32_t color, float x, float y, bool overlay, int32_t encoding);
    void RemoveText(TextRecord* record);
    void DrawRecord(TextRecord* record);
    void SetQueue(uint8_t queue);
    uint8_t GetQueue() const { return currentQueue; }
    void QueueText(Font* font, const char* text, float x, float y, uint32_t color, float scaleX, float scaleY,
                   int32_t encoding);
    void QueueImage(ITexture* texture, float x, float y, uint32_t color, float scaleX, float scaleY);
    void AddGlyph(ITexture* texture, const std::array<int32_t, 4>& source, const std::array<float, 4>& destination,
                  uint32_t color, float depth);
    // Submits the glyphs gathered since the last submission.
    void Flush();

    void BeginFrame();
    void DrawAll();
    void EndFrame();
    void ClearQueues();
    // Every atlas sends its pixels again once the device is back.
    void OnDeviceLost();
    // Frees everything Init made and every font and record.
    void Release();

    bool IsInitialised() const { return batch != nullptr; }
    GlyphBatch* GetBatch() const { return batch.get(); }
    SceneContext* GetSceneContext() const { return sceneContext.get(); }
    ITechnique* GetTechnique() const { return technique; }
    size_t GetFontCount();
    // The renderer's back-buffer size; zero before the drawer starts.
    void GetBackBufferSize(int32_t* width, int32_t* height);

private:
    struct QueuedText {
        std::string text;
        float x, y;
        uint32_t color;
        float scaleX, scaleY;
        int32_t encoding;
    };
    struct QueuedImage {
        float x, y;
        uint32_t color;
        float scaleX, scaleY;
    };

    FontMgr();
    ~FontMgr();
    void LoadTechnique(const char* file);
    void DrawRecordText(TextRecord& record, size_t bytes);
    Font* FindFontLocked(const char* name);

    TextDrawerServices services;
    uint8_t currentQueue = kDefaultQueue;
    uint8_t previousQueue = kDefaultQueue;
    ITechnique* technique = nullptr;
    std::unique_ptr<GlyphBatch> batch;
    std::unique_ptr<SceneContext> sceneContext;
    std::vector<std::unique_ptr<Font>> fonts;
    std::vector<std::unique_ptr<TextRecord>> records;
    std::map<Font*, std::vector<QueuedText>> queuedText;
    std::map<ITexture*, std::vector<QueuedImage>> queuedImages;
    std::recursive_mutex lock;
};

}  // namespace zubo::render
