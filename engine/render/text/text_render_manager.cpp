#include "engine/render/text/text_render_manager.h"

#include "engine/device/zubo_device.h"
#include "engine/render/text/font.h"
#include "engine/render/text/text_record.h"

namespace zubo::render {
namespace {

constexpr uint32_t kAtlasSize = 256;

}  // namespace

bool TextRenderManager::Ready() {
    if (!drawer.IsInitialised() && device::ZuboDevice::GetInstance() != nullptr) {
        drawer.Init(services);
    }
    return drawer.IsInitialised();
}

void TextRenderManager::OnFrameStart() {
    if (Ready()) {
        drawer.BeginFrame();
    }
}

ITextObject* TextRenderManager::CreateText(const char* text, uint32_t color, float x, float y, bool visible,
                                           int32_t encoding) {
    if (!Ready()) {
        return nullptr;
    }
    TextRecord* record = drawer.AddText(text, color, x, y, true, encoding);
    record->SetVisible(visible);
    return record;
}

void TextRenderManager::ReleaseText(ITextObject* text) {
    if (text != nullptr) {
        drawer.RemoveText(static_cast<TextRecord*>(text));
    }
}

IFont* TextRenderManager::CreateFont(const char* fontName, const char* faceName, const char* fileName, float size,
                                     bool antiAliased, int32_t weight) {
    if (!Ready()) {
        return nullptr;
    }
    const size_t before = drawer.GetFontCount();
    Font* font = drawer.CreateFont(fontName, faceName, fileName, size, antiAliased, kAtlasSize);
    // A name already in use gives the font as it is.
    if (font != nullptr && drawer.GetFontCount() != before) {
        font->SetWeight(weight);
    }
    return font;
}

IFont* TextRenderManager::FindFont(const char* name) {
    if (Font* font = drawer.FindFont(name)) {
        return font;
    }
    return drawer.FindFont(nullptr);
}

void TextRenderManager::DrawFrameText() {
    drawer.DrawAll();
    drawer.EndFrame();
}

void TextRenderManager::SetTextQueue(uint8_t queue) {
    drawer.Flush();
    drawer.SetQueue(queue);
}

void TextRenderManager::DrawRecord(ITextObject* text) { drawer.DrawRecord(static_cast<TextRecord*>(text)); }

}  // namespace zubo::render
