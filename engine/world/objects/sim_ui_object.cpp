/*
 * Holds the images and texts of one object in a multimap keyed by render order and draws them at
 * the point its manager computed. DrawItems skips items off the screen, reserves batch room for
 * the rest and calls their Draw. Images become quads in the shared batch, while texts go straight
 * to their font and take no quads. Callers address items by the id an Add method returned, and the
 * setters only change stored state that the next draw reads.
 */
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/objects/sim_ui_object.h"

#include <algorithm>
#include <cmath>

#include "engine/game/engine_interfaces.h"
#include "engine/math3d/rect.h"
#include "engine/render/i_font.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_texture.h"
#include "engine/render/i_texture_group.h"
#include "engine/utils/log_front.h"
#include "engine/world/objects/sim_ui_batch.h"
#include "engine/world/objects/sim_ui_factory.h"
#include "engine/world/objects/sim_ui_mgr.h"

namespace zubo::world {
namespace {

// Null without a renderer or for an empty name, which both callers treat as nothing to measure or
// draw.
render::IFont* FindFont(const std::string& name) {
    auto* renderer = EngineRenderer();
    return renderer != nullptr && !name.empty() ? renderer->FindFont(name.c_str()) : nullptr;
}

}  // namespace

bool SimUiObject::Item::IsOnScreen(float width, float height, const Vector2& point, const Vector2& objectScale) const {
    // Width plus height is at least the diagonal, so the test needs no rotation. A 100 by 20 item
    // at scale 1 reaches 120: it is skipped at x = -130 but kept at x = -110.
    const float reach = (localScale.y * size.y + localScale.x * size.x) * std::max(objectScale.x, objectScale.y);
    return !(point.x + reach < 0.0f || point.x - reach > width || point.y + reach < 0.0f || point.y - reach > height);
}

void SimUiObject::Image::Draw(const SimUiFrame& frame, const Vector2& point, const Vector2& objectScale, float rotation,
                              float itemDepth) {
    const float z = fillZ ? itemDepth : 0.0f;
    // The start and end fractions cut the texture range, and the unrotated quad below is cut by
    // the same fractions, so a partial image is cropped, not squeezed.
    const float ua = uv.x + uvExtent.x * horizontalStart;
    const float ub = uv.x + uvExtent.x * horizontalEnd;
    const float va = uv.y + uvExtent.y * verticalStart;
    const float vb = uv.y + uvExtent.y * verticalEnd;
    const float w = localScale.x * size.x;
    const float h = localScale.y * size.y;
    const float k = frame.resolutionScale;
    if (rotation == 0.0f) {
        // With width 100, align 0, position 0, scale 1, point 200 and a horizontal end of 0.5, the
        // quad runs from 200 to 250 and shows the left half of the image.
        const float x0 = ((position.x - (align.x - horizontalStart) * w) * objectScale.x + point.x) * k;
        const float y0 = ((position.y - (align.y - verticalStart) * h) * objectScale.y + point.y) * k;
        const float x1 = (((horizontalEnd - align.x) * w + position.x) * objectScale.x + point.x) * k;
        const float y1 = (((verticalEnd - align.y) * h + position.y) * objectScale.y + point.y) * k;
        frame.batch->AddQuad(x0, y0, x1, y1, ua, va, ub, vb, color, z);
        return;
    }
    // These corners are relative to the object's point, which is added only after the turn, so the
    // items of an object rotate together about that point.
    const float x0 = (position.x - align.x * w) * objectScale.x * k;
    const float y0 = (position.y - align.y * h) * objectScale.y * k;
    const float x1 = ((1.0f - align.x) * w + position.x) * objectScale.x * k;
    const float y1 = ((1.0f - align.y) * h + position.y) * objectScale.y * k;
    const float c = std::cos(rotation), s = std::sin(rotation);
    // Turns the x axis towards the y axis: at 90 degrees (10, 0) becomes (0, 10). The angle is in
    // radians.
    auto turn = [&](float x, float y) {
        return SimUiBatch::Corner{x * c - y * s + point.x * k, x * s + y * c + point.y * k};
    };
    frame.batch->AddQuad({turn(x0, y0), turn(x0, y1), turn(x1, y1), turn(x1, y0)}, ua, va, ub, vb, color, z);
}

// Has to run after each change of text or encoding, as Draw aligns by the stored size. Without a
// font the size is zero until the next layout.
void SimUiObject::Text::Layout() {
    render::IFont* font = FindFont(fontName);
    if (font == nullptr) {
        size = {};
        return;
    }
    const float lineHeight = font->GetHeight(1.0f);
    int32_t lines = 0;
    // Three wrapped lines of height 20 give a size 60 high; the item's scale is applied only when
    // drawing.
    const float width = font->MeasureText(text.c_str(), 1.0f, static_cast<int32_t>(encoding), maxWidth, &lines);
    size = {width, static_cast<float>(lines) * lineHeight};
}

void SimUiObject::Text::Draw(const SimUiFrame& frame, const Vector2& point, const Vector2& objectScale, float rotation,
                             float itemDepth) {
    const float z = fillZ ? itemDepth : 0.0f;
    // Text scales by localScale alone, unlike images, which also multiply by the object's scale.
    // Auto scaling therefore copies the object's scale here, replacing what SetUiScale stored.
    if (autoScaled)
        localScale = objectScale;
    // Rotated text is not drawn.
    render::IFont* font = rotation == 0.0f ? FindFont(fontName) : nullptr;
    if (font == nullptr)
        return;
    const float k = frame.resolutionScale;
    // The wrap width is scaled like the glyphs, so lines break where Layout measured them: a
    // maximum of 200 at scale 0.5 and resolution scale 1 is passed as 100.
    font->DrawText(text.c_str(), ((position.x - align.x * size.x * localScale.x) + point.x) * k,
                   ((position.y - align.y * size.y * localScale.y) + point.y) * k, color, z, 0.0f, localScale.x * k,
                   localScale.y * k, static_cast<int32_t>(encoding), maxWidth * localScale.x * k);
}

SimUiObject::SimUiObject(render::ITexture* texture, render::ITextureGroup* group, int32_t depth)
    : texture(texture), group(group), depth(depth) {
    // A group overrides the texture argument. The parameter hides the member of the same name,
    // hence this->texture.
    if (group != nullptr) {
        group->AddRef();
        this->texture = group->GetTexture(0);
    }
    if (this->texture != nullptr)
        this->texture->AddRef();
}

SimUiObject::~SimUiObject() {
    items.clear();
    if (texture != nullptr)
        texture->Release();
    if (group != nullptr)
        group->Release();
}

// Leaves the factory's set before the base release, so Shutdown cannot reach an object that has
// already been released.
void SimUiObject::Release() {
    SimUiObjectFactory::Instance().Forget(this);
    VisibleObject<ISimUiObject>::Release();
}

// A linear search, since the map is keyed by render order and not by id. Ids count up from 1, so 0
// and the -1 of a failed add find nothing.
SimUiObject::Item* SimUiObject::Find(int32_t id) const {
    for (const auto& [order, item] : items) {
        if (item->id == id)
            return item.get();
    }
    return nullptr;
}

// Null for a text too, which keeps the cast to Image valid.
SimUiObject::Image* SimUiObject::FindImage(int32_t id) const {
    Item* item = Find(id);
    return item != nullptr && item->IsImage() ? static_cast<Image*>(item) : nullptr;
}

// Items of equal order are drawn in the order they were added, because a multimap puts a new equal
// key behind the others. The id is read first, as the pointer is moved away.
int32_t SimUiObject::Insert(std::unique_ptr<Item> item) {
    const int32_t id = item->id;
    const int32_t order = item->order;
    items.emplace(order, std::move(item));
    return id;
}

int32_t SimUiObject::AddImageUi(const Vector2& origin, const Vector2& itemSize, const Vector2& itemPosition,
                                int32_t order) {
    auto image = std::make_unique<Image>();
    image->id = ++lastId;
    uint32_t tw = 0, th = 0;
    if (texture != nullptr)
        texture->GetSize(&tw, &th);
    // A texture without size leaves the image without texture coordinates rather than dividing by zero.
    if (tw != 0 && th != 0) {
        const float w = static_cast<float>(tw), h = static_cast<float>(th);
        // Moved in by half a texel so that filtering does not pick up neighbouring pixels. A 64
        // wide cut at 0 in a 128 wide texture runs from 0.5 / 128 to 63.5 / 128, an extent of 63 /
        // 128.
        const float ua = (origin.x + 0.5f) / w, va = (origin.y + 0.5f) / h;
        const float ub = (origin.x + itemSize.x - 0.5f) / w, vb = (origin.y + itemSize.y - 0.5f) / h;
        image->uv = {ua, va};
        image->uvExtent = {ub - ua, vb - va};
    }
    image->position = itemPosition;
    image->size = itemSize;
    image->order = order;
    return Insert(std::move(image));
}

int32_t SimUiObject::AddImageUiByClip(const char* clipName, const Vector2& itemPosition, int32_t order) {
    // Clips exist only in a group; a failure returns before an id is used up.
    render::ITexture* clip = group != nullptr && clipName != nullptr ? group->GetClip(clipName) : nullptr;
    if (clip == nullptr) {
        common::LogError("is not a texture group resource, or texture clip name is not exit, AddImageUi failed");
        return -1;
    }
    auto image = std::make_unique<Image>();
    image->id = ++lastId;
    uint32_t tw = 0, th = 0;
    if (texture != nullptr)
        texture->GetSize(&tw, &th);
    const math3d::_Rect<float>& rect = clip->GetUVRect();
    // The clip's rectangle is already in texture coordinates, so only the half texel inset needs
    // the texture's size; a zero size means no inset.
    const float halfU = tw != 0 ? 0.5f / static_cast<float>(tw) : 0.0f;
    const float halfV = th != 0 ? 0.5f / static_cast<float>(th) : 0.0f;
    const float ua = rect.left + halfU, va = rect.top + halfV;
    image->uv = {ua, va};
    image->uvExtent = {rect.right - halfU - ua, rect.bottom - halfV - va};
    uint32_t cw = 0, ch = 0;
    clip->GetSize(&cw, &ch);
    image->size = {static_cast<float>(cw), static_cast<float>(ch)};
    image->position = itemPosition;
    image->order = order;
    return Insert(std::move(image));
}

int32_t SimUiObject::AddTextUi(const char* value, render::IFont* font, const Vector2& itemPosition, uint32_t encoding,
                               int32_t order, float maxWidth) {
    auto text = std::make_unique<Text>();
    text->id = ++lastId;
    text->position = itemPosition;
    text->order = order;
    text->maxWidth = maxWidth;
    // Only the name is kept and no reference is taken. A null font or null text is stored as an
    // empty string, and the item still gets an id.
    text->fontName = font != nullptr && font->GetName() != nullptr ? font->GetName() : "";
    text->text = value != nullptr ? value : "";
    text->encoding = encoding;
    text->Layout();
    return Insert(std::move(text));
}

// Ids are unique, so the first match ends the search; returning at once also avoids using the
// erased iterator.
bool SimUiObject::RemoveUi(int32_t id) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->second->id == id) {
            items.erase(it);
            return true;
        }
    }
    return false;
}

bool SimUiObject::SetUiPos(int32_t id, const Vector2& value) {
    Item* item = Find(id);
    if (item != nullptr)
        item->position = value;
    return item != nullptr;
}

// For an unknown id the result is false and the output is left as it was, as in the other item
// getters.
bool SimUiObject::GetUiColor(int32_t id, uint32_t* value) {
    Item* item = Find(id);
    if (item != nullptr)
        *value = item->color;
    return item != nullptr;
}

bool SimUiObject::SetUiColor(int32_t id, uint32_t value) {
    Item* item = Find(id);
    if (item != nullptr)
        item->color = value;
    return item != nullptr;
}

bool SimUiObject::SetUiSaturate(int32_t id, int32_t saturate) {
    Item* item = Find(id);
    // Only a flag is kept: 254 and 0 have the same effect, 255 and above leave the colours alone.
    // Items with different flags cannot share a batch.
    if (item != nullptr)
        item->desaturate = saturate < 255;
    return item != nullptr;
}

bool SimUiObject::SetUiTextureFlip(int32_t id, bool horizontal, bool vertical) {
    Image* image = FindImage(id);
    if (image != nullptr) {
        image->flipHorizontal = horizontal;
        image->flipVertical = vertical;
    }
    return image != nullptr;
}

bool SimUiObject::SetUiScale(int32_t id, const Vector2& value) {
    Item* item = Find(id);
    if (item != nullptr)
        item->localScale = value;
    return item != nullptr;
}

bool SimUiObject::GetUiScale(int32_t id, Vector2* value) {
    Item* item = Find(id);
    if (item != nullptr)
        *value = item->localScale;
    return item != nullptr;
}

// Takes fractions of the width, not percentages: 0 and 0.25 show the left quarter. The values are
// stored unclamped.
bool SimUiObject::SetImageUiHorPercent(int32_t id, float start, float end) {
    Image* image = FindImage(id);
    if (image != nullptr) {
        image->horizontalStart = start;
        image->horizontalEnd = end;
    }
    return image != nullptr;
}

bool SimUiObject::SetImageUiVerPercent(int32_t id, float start, float end) {
    Image* image = FindImage(id);
    if (image != nullptr) {
        image->verticalStart = start;
        image->verticalEnd = end;
    }
    return image != nullptr;
}

bool SimUiObject::SetText(int32_t id, const char* value, uint32_t encoding) {
    Item* item = Find(id);
    if (item == nullptr || item->IsImage())
        return false;
    auto* text = static_cast<Text*>(item);
    text->text = value != nullptr ? value : "";
    text->encoding = encoding;
    text->Layout();
    return true;
}

// The size before any scale: pixels of the cut for an image, the measured size at scale 1 for a
// text.
bool SimUiObject::GetUiSize(int32_t id, Vector2* value) {
    Item* item = Find(id);
    if (item != nullptr)
        *value = item->size;
    return item != nullptr;
}

bool SimUiObject::GetUiPos(int32_t id, Vector2* value) {
    Item* item = Find(id);
    if (item != nullptr)
        *value = item->position;
    return item != nullptr;
}

bool SimUiObject::GetUiAlign(int32_t id, Vector2* value) {
    Item* item = Find(id);
    if (item != nullptr)
        *value = item->align;
    return item != nullptr;
}

// The fraction of the item's size that lies before its position: 0 puts the left or top edge
// there, 0.5 the centre, 1 the right or bottom edge.
bool SimUiObject::SetUiAlign(int32_t id, const Vector2& value) {
    Item* item = Find(id);
    if (item != nullptr)
        item->align = value;
    return item != nullptr;
}

bool SimUiObject::SetUiFillZ(int32_t id, bool on) {
    Item* item = Find(id);
    if (item != nullptr)
        item->fillZ = on;
    return item != nullptr;
}

// The position is written in either case; the result tells whether the object is placed by it.
bool SimUiObject::GetScreenPos(Vector2* position) const {
    *position = screenPosition;
    return spaceType == kSpaceScreen;
}

bool SimUiObject::SetDepth(int32_t value) {
    // An unchanged depth keeps the object's place among its equals; a new one moves it behind the
    // others of that depth.
    if (value != depth) {
        depth = value;
        if (manager != nullptr)
            manager->Resort(this);
    }
    return true;
}

bool SimUiObject::SetCullingDist(float distance) {
    cullingDistance = distance;
    return true;
}

// A rate of zero or less turns scaling by distance off. While it is on, the manager overwrites the
// object's scale on each frame it places the object.
bool SimUiObject::SetAutoScaleRate(float rate, float low, float high) {
    autoScaleRate = rate;
    minScale = low;
    maxScale = high;
    return true;
}

void SimUiObject::DrawItems(const SimUiFrame& frame, const Vector2& point, float itemDepth, bool autoScaling) {
    for (auto& [order, item] : items) {
        if (autoScaling)
            item->autoScaled = true;
        if (!item->IsOnScreen(frame.viewportWidth, frame.viewportHeight, point, scale))
            continue;
        // Room must be reserved before Draw adds its quad, and Prepare may flush when the texture
        // or flag changes. When the frame has no batch left, the object's remaining items are
        // dropped, texts included.
        if (!frame.batch->Prepare(texture, item->GetQuadCount(), item->desaturate))
            return;
        item->Draw(frame, point, scale, rotation, itemDepth);
    }
}

}  // namespace zubo::world
