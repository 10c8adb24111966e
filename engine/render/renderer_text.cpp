/*
 * Passes the renderer's text and font calls on to the text services, converting arguments where
 * the two interfaces differ. Without services, creation and lookup return null and the other calls
 * have no effect. Texts and fonts are released through the same services that created them.
 */
#include "engine/render/i_text_services.h"
#include "engine/render/renderer.h"

namespace zubo::render {

// The result is 0 whether or not anything was drawn, so it can't be used to detect missing text
// services.
int32_t Renderer::DrawText() {
    if (textServices != nullptr) {
        textServices->DrawFrameText();
    }
    return 0;
}

ITextObject* Renderer::CreateText(const char* text, uint32_t color, float x, float y, int32_t visible,
                                  int32_t encoding) {
    // The integer flag becomes a bool here: 0 is hidden, and any other value, such as 2 or -1, is
    // visible.
    return textServices != nullptr ? textServices->CreateText(text, color, x, y, visible != 0, encoding) : nullptr;
}

void Renderer::ReleaseText(ITextObject* text) {
    if (textServices != nullptr) {
        textServices->ReleaseText(text);
    }
}

// The unnamed integer parameter is accepted but ignored; changing it at a call site has no effect
// on the font.
IFont* Renderer::CreateFont(const char* fontName, const char* faceName, float size, bool antiAliased, int32_t,
                            int32_t weight) {
    return textServices != nullptr ? textServices->CreateFont(fontName, faceName, "", size, antiAliased, weight)
                                   : nullptr;
}

IFont* Renderer::CreateFontFromFile(const char* fontName, const char* fileName, float size, bool antiAliased, int32_t,
                                    const char* faceName) {
    constexpr int32_t kRegularWeight = 400;
    // The service takes the face name before the file name, the reverse of this method's order.
    // Callers can't choose a weight on this path, so the constant 400 is passed.
    return textServices != nullptr
               ? textServices->CreateFont(fontName, faceName, fileName, size, antiAliased, kRegularWeight)
               : nullptr;
}

IFont* Renderer::FindFont(const char* name) { return textServices != nullptr ? textServices->FindFont(name) : nullptr; }

void Renderer::ReleaseFont(IFont* font) {
    if (textServices != nullptr) {
        textServices->ReleaseFont(font);
    }
}

void Renderer::SetTextQueue(uint8_t queue) {
    if (textServices != nullptr) {
        textServices->SetTextQueue(queue);
    }
}

void Renderer::DrawTextRecord(ITextObject* text) {
    if (textServices != nullptr) {
        textServices->DrawRecord(text);
    }
}

void Renderer::ReloadTextTechnique() {
    if (textServices != nullptr) {
        textServices->ReloadTextTechnique();
    }
}

}  // namespace zubo::render
