#pragma once

#include <cstdint>

namespace zubo::render {

class IFont;
class ITextObject;

// The text drawer's operations that the renderer offers as its own: fonts, text records, the
// frame's text flush and the drawer's queue and technique.
class ITextServices {
public:
    virtual ITextObject* CreateText(const char* text, uint32_t color, float x, float y, bool visible,
                                    int32_t encoding) = 0;
    virtual void ReleaseText(ITextObject* text) = 0;
    virtual IFont* CreateFont(const char* fontName, const char* faceName, const char* fileName, float size,
                              bool antiAliased, int32_t weight) = 0;
    // The font of the name, else the default font (null while there is none).
    virtual IFont* FindFont(const char* name) = 0;
    virtual void ReleaseFont(IFont* font) = 0;
    // Draws the text queued in the frame and the overlay records.
    virtual void DrawFrameText() = 0;
    // Submits what is gathered, then files later glyphs under the queue.
    virtual void SetTextQueue(uint8_t queue) = 0;
    virtual void DrawRecord(ITextObject* text) = 0;
    virtual void ReloadTextTechnique() = 0;

protected:
    ~ITextServices() = default;
};

}  // namespace zubo::render
