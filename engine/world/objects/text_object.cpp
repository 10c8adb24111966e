/*
 * Measures a text once, in the constructor, and on each draw projects its node's position to the
 * screen and queues the text centred on that point, with an optional background image behind the
 * same centre. Sizes are kept as halves at scale 1, so changing a scale needs no new measurement.
 * The factory lists an object from Create until its Release, and Shutdown destroys those still
 * listed.
 */
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/objects/text_object.h"

#include <cmath>

#include "engine/game/engine_interfaces.h"
#include "engine/math3d/vector2.h"
#include "engine/render/i_font.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_texture.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_object_scene.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
TextObject::TextObject(const char* value, render::IFont* font, uint32_t flags)
    : text(value != nullptr ? value : ""), flags(flags) {
    // Without a font both half sizes stay 0, so GetWidth and GetHeight return 0.
    if (font == nullptr)
        return;
    fontName = font->GetName() != nullptr ? font->GetName() : "";
    // A text 120 wide and 20 high at scale 1 is kept as 60 and 10.
    halfHeight = font->GetHeight(1.0f) * 0.5f;
    int32_t lines = 0;
    halfWidth = font->MeasureText(text.c_str(), 1.0f, static_cast<int32_t>(flags), 0.0f, &lines) * 0.5f;
}

TextObject::~TextObject() {
    if (background != nullptr)
        background->Release();
}

void TextObject::Release() {
    // Leaves the set first, since the object may be gone once the base Release returns.
    TextObjectFactory::Instance().Forget(this);
    VisibleObject<ITextObject>::Release();
}

void TextObject::SetScale(float x, float y) {
    scaleX = x;
    scaleY = y;
}

void TextObject::GetScale(float* x, float* y) const {
    *x = scaleX;
    *y = scaleY;
}

void TextObject::SetBackground(render::ITexture* image) {
    // The new image is retained before the old one is released, so setting the same image again
    // cannot drop its last reference. Null just removes the background.
    if (image != nullptr)
        image->AddRef();
    if (background != nullptr)
        background->Release();
    background = image;
}

void TextObject::SetBackgroundScale(float x, float y) {
    backgroundScaleX = x;
    backgroundScaleY = y;
}

void TextObject::GetBackgroundScale(float* x, float* y) const {
    *x = backgroundScaleX;
    *y = backgroundScaleY;
}

void TextObject::Draw() {
    auto* node = static_cast<SpaceNode*>(GetSpaceNode());
    auto* scene = node != nullptr ? dynamic_cast<IObjectScene*>(node->GetScene()) : nullptr;
    ICamera* camera = scene != nullptr ? scene->GetActiveCamera() : nullptr;
    render::IRenderer* renderer = EngineRenderer();
    if (camera == nullptr || renderer == nullptr)
        return;
    render::IFont* font = renderer->FindFont(fontName.c_str());
    Vector2 screen;
    int32_t width = 0, height = 0;
    // The node is not null here, because the camera was reached through it.
    if (font == nullptr || !camera->WorldToScreen(node->GetWorldPosition(), screen, kMainRenderTarget) ||
        !renderer->GetViewportSize(&width, &height))
        return;
    // Whole offsets from the centre: 60.5 at scale 1.5 is 90.75 and becomes 90.
    const float hw = std::trunc(halfWidth * scaleX);
    const float hh = std::trunc(halfHeight * scaleY);
    float extentX = hw, extentY = hh;
    // The extents serve only the visibility test. A background scale of 1 or less stays within the
    // text's box; 1.5 widens a half width of 60 to 90.
    if (background != nullptr) {
        if (backgroundScaleX > 1.0f)
            extentX = backgroundScaleX * hw;
        if (backgroundScaleY > 1.0f)
            extentY = backgroundScaleY * hh;
    }
    // Skips the text only when its box is wholly outside. In a viewport 800 wide, an extent of 90
    // still draws for x from -90 to 890.
    if (screen.x - extentX > static_cast<float>(width) || screen.x + extentX < 0.0f ||
        screen.y - extentY > static_cast<float>(height) || screen.y + extentY < 0.0f)
        return;
    uint32_t imageWidth = 0, imageHeight = 0;
    if (background != nullptr)
        background->GetSize(&imageWidth, &imageHeight);
    // An image without size would scale by a division by zero: the text draws alone.
    render::ITexture* image = imageWidth != 0 && imageHeight != 0 ? background : nullptr;
    const float halfImageWidth = static_cast<float>(imageWidth) / 2.0f;
    const float halfImageHeight = static_cast<float>(imageHeight) / 2.0f;
    // Fits the image to the text's box before the scales apply: a half width of 60 over an image
    // 64 wide gives 60 / 32 = 1.875.
    const float imageScaleX = image != nullptr ? halfWidth / halfImageWidth * backgroundScaleX * scaleX : 0.0f;
    const float imageScaleY = image != nullptr ? halfHeight / halfImageHeight * backgroundScaleY * scaleY : 0.0f;
    font->QueueDraw(text.c_str(), screen.x - hw, screen.y - hh, color, scaleX, scaleY, image,
                    screen.x - backgroundScaleX * hw, screen.y - backgroundScaleY * hh, imageScaleX, imageScaleY,
                    static_cast<int32_t>(flags));
}

TextObjectFactory& TextObjectFactory::Instance() {
    static TextObjectFactory factory;
    return factory;
}

TextObject* TextObjectFactory::Create(const char* text, render::IFont* font, uint32_t flags) {
    auto* object = new TextObject(text, font, flags);
    live.Add(object);
    return object;
}

void TextObjectFactory::Shutdown() {
    // The cast matches %d, as size_t can be wider than int.
    if (const size_t left = live.Count(); left != 0)
        common::LogError("There're %d text objects in the factory!", static_cast<int32_t>(left));
    live.DestroyAll();
}

}  // namespace zubo::world
