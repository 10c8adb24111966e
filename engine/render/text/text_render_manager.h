#pragma once

#include "engine/render/i_render_manager.h"
#include "engine/render/i_text_services.h"
#include "engine/render/text/font_mgr.h"

namespace zubo::render {

// The text drawer as the renderer drives it: the frame's start and end, the text flush, and the
// font and text operations the renderer offers.
class TextRenderManager final : public IRenderManager, public ITextServices {
public:
    // The drawer starts on first need once the device exists: its pages live in device buffers.
    explicit TextRenderManager(const TextDrawerServices& services, FontMgr& drawer = FontMgr::Instance())
        : services(services), drawer(drawer) {}

    void OnFrameStart() override;
    void OnFrameEnd() override { drawer.ClearQueues(); }
    void OnDeviceLost() override { drawer.OnDeviceLost(); }
    void Shutdown() override { drawer.Release(); }

    ITextObject* CreateText(const char* text, uint32_t color, float x, float y, bool visible,
                            int32_t encoding) override;
    void ReleaseText(ITextObject* text) override;
    IFont* CreateFont(const char* fontName, const char* faceName, const char* fileName, float size, bool antiAliased,
                      int32_t weight) override;
    IFont* FindFont(const char* name) override;
    void ReleaseFont(IFont* font) override { drawer.ReleaseFont(font); }
    void DrawFrameText() override;
    void SetTextQueue(uint8_t queue) override;
    void DrawRecord(ITextObject* text) override;
    void ReloadTextTechnique() override { drawer.ReloadTechnique(); }

private:
    // False while there is no device to start on.
    bool Ready();

    TextDrawerServices services;
    FontMgr& drawer;
};

}  // namespace zubo::render
