/*
 * Gathers text and images during a frame and turns them into glyph quads for one shared batch.
 * Init must succeed first: it keeps the services, loads the technique and makes the batch, and
 * without a batch glyphs are dropped. A frame runs BeginFrame, DrawAll, EndFrame; DrawAll leaves
 * the queues as they are, so ClearQueues has to empty them. Fonts and records belong to this
 * object and are handed out as raw pointers. A recursive lock guards both lists, but QueueText,
 * QueueImage and AddGlyph take no lock and belong on the thread that draws.
 */
#include "engine/render/text/font_mgr.h"

#include <algorithm>
#include <string_view>

#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_system_fonts.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_step.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_context.h"
#include "engine/render/shader_macro.h"
#include "engine/render/text/font.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/render/text/glyph_batch.h"
#include "engine/render/text/text_encoding.h"
#include "engine/render/text/text_record.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

constexpr const char* kDefaultFontName = "default_font";
constexpr float kDefaultFontSize = 9.0f;
constexpr uint32_t kDefaultAtlasSize = 256;
constexpr const char* kTechniqueFile = "common\\shader\\simpletech.fx";
constexpr const char* kReloadedTechniqueFile = "common\\shader\\simpletech_sp.fx";
constexpr const char* kTechniqueName = "TShader";
constexpr const char* kTechniqueLabel = "Windows Font Technique";
constexpr const char* kTechniqueMacros[] = {"POSI_SCREEN", "MUL_DIFFUSE", "MUL_TEXTURE_A8"};

// A copy of the bytes followed by zero bytes enough to end a text of any unit width.
std::string Terminated(std::string_view bytes) {
    std::string text(bytes);
    // c_str() adds a single zero byte, too few to end text of two- or four-byte units; four zeros
    // end either.
    text.append(4, '\0');
    return text;
}

}  // namespace

// Made at the first call and shared by later ones; the language makes that first construction
// thread-safe.
FontMgr& FontMgr::Instance() {
    static FontMgr drawer;
    return drawer;
}

// Constructor and destructor are defined here, where the types held by unique_ptr are complete;
// the header just forward-declares them, and they could not be deleted there.
FontMgr::FontMgr() = default;

// Does not release the technique, a raw pointer; Release does that and must run while the renderer
// still exists.
FontMgr::~FontMgr() = default;

void FontMgr::Init(const TextDrawerServices& given) {
    if (given.renderer == nullptr || given.textures == nullptr) {
        common::LogError("FontMgr: no renderer or textures, not started");
        return;
    }
    services = given;
    if (services.fonts == nullptr) {
        services.fonts = ISystemFonts::Get();
    }
    LoadTechnique(kTechniqueFile);
    batch = std::make_unique<GlyphBatch>(*services.renderer);
    // On a first start LoadTechnique had no batch to tell, so the technique is passed on here, as
    // is a queue chosen before the start.
    batch->SetTechnique(technique);
    batch->SetQueue(currentQueue);
    sceneContext = std::make_unique<SceneContext>();
}

// Lets go of the old technique before asking for the new one, so a failed load leaves none rather
// than the former one.
void FontMgr::LoadTechnique(const char* file) {
    if (services.renderer == nullptr) {
        common::LogError("FontMgr: no renderer, technique %s not loaded", file);
        return;
    }
    if (technique != nullptr) {
        technique->Release();
        technique = nullptr;
    }
    ShaderMacro* macros = ShaderMacro::Create();
    if (macros != nullptr) {
        for (const char* name : kTechniqueMacros) {
            macros->DeclareMacro(name, "TRUE");
        }
    }
    technique = services.renderer->CreateTechnique(file, kTechniqueName, macros, false, "");
    if (macros != nullptr) {
        macros->Release();
    }
    if (technique != nullptr) {
        technique->SetName(kTechniqueLabel);
    }
    // Also runs when the load failed: the batch must not keep a pointer to the technique released
    // above.
    if (batch != nullptr) {
        batch->SetTechnique(technique);
    }
}

void FontMgr::ReloadTechnique() { LoadTechnique(kReloadedTechniqueFile); }

// The name alone decides: asking for an existing name at size 20 returns the font already made,
// say at size 9, and ignores the other arguments. The result stays owned by the drawer and is
// valid until ReleaseFont or Release.
Font* FontMgr::CreateFont(const char* name, const char* family, const char* fontFile, float size, bool smoothing,
                          uint32_t atlasSize) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (Font* existing = FindFontLocked(name != nullptr ? name : "")) {
        return existing;
    }
    // A stopped drawer has no textures to hold the glyphs.
    if (services.textures == nullptr) {
        return nullptr;
    }
    FontParams params;
    params.name = name != nullptr ? name : "";
    params.family = family != nullptr ? family : "";
    params.fontFile = fontFile != nullptr ? fontFile : "";
    params.size = size;
    params.smoothing = smoothing;
    params.atlasSize = atlasSize;
    fonts.push_back(std::make_unique<Font>(*services.textures, services.fonts, params));
    return fonts.back().get();
}

// The caller holds the lock and passes a non-null name, as the comparison reads it as a C string.
Font* FontMgr::FindFontLocked(const char* name) {
    for (const auto& font : fonts) {
        if (std::string_view(font->GetName()) == name) {
            return font.get();
        }
    }
    return nullptr;
}

Font* FontMgr::FindFont(const char* name) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (name == nullptr) {
        name = kDefaultFontName;
        common::LogMessage(common::kLogLevelVerbose, "Default font is used!");
    }
    return FindFontLocked(name);
}

// A font that is not in the list, null included, is ignored.
void FontMgr::ReleaseFont(IFont* font) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    auto found = std::find_if(fonts.begin(), fonts.end(), [font](const auto& owned) { return owned.get() == font; });
    if (found == fonts.end()) {
        return;
    }
    // Queued text and records refer to the font by raw pointer, so both let go before the erase
    // below destroys it. The queued text is lost; records stay but draw nothing until they get
    // another font.
    queuedText.erase(found->get());
    for (const auto& record : records) {
        if (record->GetFont() == font) {
            record->SetFont(nullptr);
        }
    }
    fonts.erase(found);
}

void FontMgr::GetBackBufferSize(int32_t* width, int32_t* height) {
    *width = 0;
    *height = 0;
    if (services.renderer != nullptr) {
        services.renderer->GetViewportSize(width, height);
    }
}

size_t FontMgr::GetFontCount() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    return fonts.size();
}

// On a stopped drawer CreateFont returns null and the record is kept without a font, so
// DrawRecordText skips it. The record belongs to the drawer and its pointer is valid until
// RemoveText or Release.
TextRecord* FontMgr::AddText(const char* text, uint32_t color, float x, float y, bool overlay, int32_t encoding) {
    Font* font = FindFont(nullptr);
    if (font == nullptr) {
        const char* family = services.fonts != nullptr ? services.fonts->GetDefaultFamily() : "";
        font = CreateFont(kDefaultFontName, family, "", kDefaultFontSize, false, kDefaultAtlasSize);
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    records.push_back(std::make_unique<TextRecord>(font, text, color, x, y, overlay, encoding));
    return records.back().get();
}

void FontMgr::RemoveText(TextRecord* record) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::erase_if(records, [record](const auto& owned) { return owned.get() == record; });
}

// A cut text has no terminator at the cut, so the wanted bytes are copied and ended before the
// font reads them as a C string. A count beyond the text takes all of it.
void FontMgr::DrawRecordText(TextRecord& record, size_t bytes) {
    if (IFont* font = record.GetFont()) {
        const std::string text = Terminated(record.GetBytes().substr(0, bytes));
        font->DrawText(text.c_str(), record.GetX(), record.GetY(), record.GetColor(), 0.0f, 0.0f, 1.0f, 1.0f,
                       record.GetEncoding(), 0.0f);
    }
}

// Draws at once, so it belongs between BeginFrame and EndFrame, and takes the whole text without
// DrawAll's 2000-byte limit. The record's queue becomes the current one.
void FontMgr::DrawRecord(TextRecord* record) {
    if (record == nullptr || !record->IsVisible()) {
        return;
    }
    SetQueue(record->GetQueue());
    DrawRecordText(*record, record->GetBytes().size());
}

// Before Init the queue is just remembered; Init then hands it to the new batch.
void FontMgr::SetQueue(uint8_t queue) {
    previousQueue = currentQueue;
    currentQueue = queue;
    if (batch != nullptr) {
        batch->SetQueue(queue);
    }
}

// The text is copied, so the caller's buffer may go at once. The font is kept as a raw pointer
// that DrawAll calls through; ReleaseFont drops its entry.
void FontMgr::QueueText(Font* font, const char* text, float x, float y, uint32_t color, float scaleX, float scaleY,
                        int32_t encoding) {
    queuedText[font].push_back({Terminated(TextBytes(text, encoding)), x, y, color, scaleX, scaleY, encoding});
}

// Takes no reference to the texture: it must be non-null and stay alive until ClearQueues, because
// DrawAll asks it for its size.
void FontMgr::QueueImage(ITexture* texture, float x, float y, uint32_t color, float scaleX, float scaleY) {
    queuedImages[texture].push_back({x, y, color, scaleX, scaleY});
}

void FontMgr::AddGlyph(ITexture* texture, const std::array<int32_t, 4>& source, const std::array<float, 4>& destination,
                       uint32_t color, float depth) {
    if (batch != nullptr) {
        batch->Add(texture, source, destination, color, depth);
    }
}

void FontMgr::Flush() {
    if (batch != nullptr) {
        batch->Flush();
    }
}

void FontMgr::BeginFrame() {
    if (batch != nullptr) {
        batch->Begin();
    }
}

void FontMgr::DrawAll() {
    if (batch == nullptr) {
        return;
    }
    services.renderer->AddRenderStep(kUIStepKind, kBackBufferTargetId, sceneContext.get(), nullptr);
    sceneContext->Clear();
    // Grouping by texture spares texture changes between images that share one. Groups follow the
    // order of the pointers in the map, not the order of queueing; within a group the queueing
    // order holds.
    for (const auto& [texture, images] : queuedImages) {
        uint32_t width = 0;
        uint32_t height = 0;
        texture->GetSize(&width, &height);
        const std::array<int32_t, 4> whole = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
        for (const QueuedImage& image : images) {
            // A 64x32 texture at (10, 20) with both scales 2 covers {10, 20, 138, 84}.
            AddGlyph(texture, whole,
                     {image.x, image.y, image.x + static_cast<float>(width) * image.scaleX,
                      image.y + static_cast<float>(height) * image.scaleY},
                     image.color, 0.0f);
        }
    }
    for (const auto& [font, commands] : queuedText) {
        for (const QueuedText& command : commands) {
            font->DrawText(command.text.c_str(), command.x, command.y, command.color, 0.0f, 0.0f, command.scaleX,
                           command.scaleY, command.encoding, 0.0f);
        }
    }
    // Records come after the queued images and texts. The lock is held to the end because both
    // guarded lists are walked.
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (const auto& record : records) {
        if (!record->IsVisible() || record->GetQueue() != TextRecord::kOverlayQueue) {
            continue;
        }
        const std::string_view bytes = record->GetBytes();
        // An overlong text, say 2500 bytes, logs this in each frame that shows it and is still
        // drawn, cut by CutAtCharacter under the same limit.
        if (bytes.size() > kMaxRecordBytes) {
            common::LogError(
                "Length of text string(%d) overstep the max length(%d)! Please cut it to some short strings!",
                static_cast<int>(bytes.size()), static_cast<int>(kMaxRecordBytes));
        }
        DrawRecordText(*record, CutAtCharacter(bytes, kMaxRecordBytes, record->GetEncoding()));
    }
    // Comes after all drawing, so that glyphs added to an atlas's memory copy on the way can reach
    // its texture in this frame.
    for (const auto& font : fonts) {
        font->CommitAtlases();
    }
}

void FontMgr::EndFrame() {
    if (batch != nullptr) {
        batch->End();
    }
}

void FontMgr::ClearQueues() {
    // Text entries stay in the map with their vectors' capacity for the next frame; ReleaseFont
    // keeps their font keys valid. Image entries go entirely, so no texture pointer outlives this
    // call.
    for (auto& entry : queuedText) {
        entry.second.clear();
    }
    queuedImages.clear();
}

// Marks each atlas as changed from top to bottom; nothing is sent here, as GlyphAtlas::Commit
// waits for a valid texture.
void FontMgr::OnDeviceLost() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (const auto& font : fonts) {
        for (const auto& atlas : font->GetAtlases()) {
            atlas->OnDeviceLost();
        }
    }
}

// Users go before what they point to: the batch before the technique it holds, the queues and
// records before the fonts. The renderer must still be alive, as the batch destroys its pages
// through it. Afterwards CreateFont makes no fonts until Init runs again.
void FontMgr::Release() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // The scene context still lists the items of the last frame.
    sceneContext.reset();
    batch.reset();
    if (technique != nullptr) {
        technique->Release();
        technique = nullptr;
    }
    queuedText.clear();
    queuedImages.clear();
    records.clear();
    fonts.clear();
    // The services may not outlive the renderer; a stopped drawer holds none.
    services = TextDrawerServices{};
}

}  // namespace zubo::render
