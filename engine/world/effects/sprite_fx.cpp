/*
 * Draws a textured quad turned to the camera or along a direction, or shows it as a decal.
 * InitFromData loads the texture, settles the vertex format and prepares the material; UpdateFrame
 * moves smoothing, state and orientation on; Render then either joins the merger, for which
 * WriteMerged and QueueMerged supply the data, or fills a vertex block of its own. The corners are
 * cached in placement until the node's stamp changes or nodeStamp is cleared. The merge key is
 * cached too, and whatever changes the material or its values has to clear mergeKeyComputed.
 */
#include "engine/world/effects/sprite_fx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math3d/bounding_box.h"
#include "engine/render/i_material.h"
#include "engine/render/i_texture.h"
#include "engine/render/vertex/vertex_pool_dynamic.h"
#include "engine/utils/block_pool.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/space/i_sfx_decals.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/effects/particle_poly.h"
#include "engine/world/effects/scene_sfx_decals.h"
#include "engine/world/effects/sfx_own_material.h"
#include "engine/world/effects/sfx_merge_key.h"
#include "engine/world/effects/sprite_blend_check.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/sfx/curve_life_time.h"
#include "engine/world/sfx/fx_texture.h"
#include "engine/world/sfx/sfx_render_res.h"
#include "engine/world/sfx/sfx_vertex_pools.h"
#include "engine/world/sfx/sprite_fx_data.h"
#include "engine/world/sfx/texture_trim_info.h"
#include "engine/world/sfx/track_math.h"

namespace zubo::world {
namespace {

constexpr float kSpritePi = 3.14159265358979f;
constexpr uint32_t kSpriteWhite = 0xFFFFFFFF;
constexpr float kSpriteBoundsGrowth = 1.415f;

ISfxDecals* installedDecals = &SceneSfxDecals::Instance();
// Shared by all sprites. While it is off, the modes listed in IsUnsortedMode report a sort depth
// and distance of 0, so their place among other effects does not depend on the camera.
bool sortAdditiveModes = false;

int32_t SortClassOf(int32_t blendMode) {
    if (blendMode == 5 || blendMode == 6)
        return 4;
    if (blendMode == 7 || blendMode == 8)
        return 2;
    return 1;
}

bool IsUnsortedMode(int32_t blendMode) { return blendMode == 2 || blendMode == 4 || blendMode == 5 || blendMode == 8; }

// Takes one 8-bit channel out of the colour, scales it and puts it back in its own place. For
// 0x00800000, shift 16 and factor 0.5 the channel 128 becomes 64 and the result is 0x00400000. The
// clamp keeps a large factor from spilling into the next channel.
uint32_t Scaled(uint32_t color, int shift, float factor) {
    const float channel = static_cast<float>((color >> shift) & 0xFF) * factor;
    return static_cast<uint32_t>(std::clamp(channel, 0.0f, 255.0f)) << shift;
}

// Repeats a byte four times, so 0x40 gives 0x40404040; a value above 0xFF would carry into its
// neighbours.
uint32_t SameInAllBytes(uint32_t byte) { return byte * 0x01010101u; }

// The words of the vertices, written in turn. The place is handed in and back by value so that it stays
// in a register: a writer object shared with a helper is reloaded and stored again for every word.
uint8_t* Put(uint8_t* at, float value) {
    std::memcpy(at, &value, 4);
    return at + 4;
}

uint8_t* Put(uint8_t* at, uint32_t value) {
    std::memcpy(at, &value, 4);
    return at + 4;
}

uint8_t* Put(uint8_t* at, const Vector3& v) {
    std::memcpy(at, &v.x, 4);
    std::memcpy(at + 4, &v.y, 4);
    std::memcpy(at + 8, &v.z, 4);
    return at + 12;
}

uint8_t* PutPlainCorner(uint8_t* at, const Vector3& position, const Vector3& normal, uint32_t argb, float u, float v) {
    at = Put(at, position);
    at = Put(at, normal);
    at = Put(at, argb);
    at = Put(at, u);
    return Put(at, v);
}

// What every vertex of one sprite shares besides its place and texture coordinates.
struct SharedWords {
    int32_t format;
    Vector3 normal;
    uint32_t argb;
    Vector3 centre;
    float scaledRadius;
    std::array<uint32_t, 4> slots;
};

// Writes 36 bytes for a plain vertex: position 12, normal 12, colour 4, texture coordinates 8. The
// soft and layered formats add 16 bytes each, for 52. The order and size have to agree with the
// stride used for the format, or the following vertices land in the wrong place.
uint8_t* PutPlainVertex(uint8_t* at, const SharedWords& shared, const Vector3& position, float u, float v) {
    at = Put(at, position);
    at = Put(at, shared.normal);
    at = Put(at, shared.argb);
    at = Put(at, u);
    at = Put(at, v);
    if (shared.format == SpriteFx::kSoft) {
        at = Put(at, shared.centre);
        at = Put(at, shared.scaledRadius);
    } else if (shared.format == SpriteFx::kLayered) {
        for (uint32_t slot : shared.slots)
            at = Put(at, slot);
    }
    return at;
}

}  // namespace

// Returns the earlier provider so that a caller can put it back. Null is allowed and turns decals
// off, since SceneSupportsDecals checks for it.
ISfxDecals* SetSfxDecals(ISfxDecals* decals) {
    ISfxDecals* previous = installedDecals;
    installedDecals = decals;
    return previous;
}

ISfxDecals* GetSfxDecals() { return installedDecals; }

void SpriteFx::SetSortAdditiveModes(bool on) { sortAdditiveModes = on; }

SpriteFx* SpriteFx::Create() { return BlockPool<SpriteFx, 256>::Instance().New(); }

// Sprites come from the block pool in Create, so they have to go back to it here and not through a
// plain delete.
void SpriteFx::Destroy() { BlockPool<SpriteFx, 256>::Instance().Delete(this); }

SpriteFx::~SpriteFx() { ReleaseDrawing(); }

float SpriteFx::GetSortDepth(const Vector3& point, const Vector3& viewDirection) {
    return IsUnsortedMode(blendMode) && !sortAdditiveModes ? 0.0f : SfxBase::GetSortDepth(point, viewDirection);
}

float SpriteFx::GetSortDistance(const Vector3& point) {
    return IsUnsortedMode(blendMode) && !sortAdditiveModes ? 0.0f : SfxBase::GetSortDistance(point);
}

bool SpriteFx::IsAnimatedTexture() const {
    return texture != nullptr && texture->GetTextureType() == render::kTextureTypeSprite;
}

bool SpriteFx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (data == nullptr || data->GetKind() != SfxBaseData::kSprite || !SfxBase::InitFromData(data, flags))
        return false;
    const auto& described = *static_cast<const SpriteFxData*>(data);
    dirType = described.dirType;
    // A zero direction has no unit vector, so up stands in for it.
    direction = described.direction.IsZero() ? Vector3{0.0f, 1.0f, 0.0f} : described.direction.Normalized();
    // Degrees become radians: 90 gives about 1.571.
    directionRotate = described.directionRotate * kSpritePi * 0.005556f;
    radius = described.radius;
    blendMode = described.blendMode;
    decal = described.isDecal;
    decalYMax = described.decalYMax;
    decalTech = described.decalTech;
    decalColorName = described.decalColorName;
    decalColorHash = decalColorName[0] != '\0' ? common::HashString(decalColorName) : 0;
    roundRadius = described.roundRadius;
    sprWorkMode = described.sprWorkMode;
    sprSpeedRate = described.sprSpeedRate;
    // One step is a quarter turn, so 3 gives 1.5 pi.
    textureRotation = described.textureClockRotate * 0.5f * kSpritePi;
    textureFlip = described.textureFlip;
    facingCaster = described.isFacingCaster;
    math3d::Random* stream = group != nullptr ? &group->random : nullptr;
    // The random values come from the group's own stream. A sprite without a group has no stream
    // and starts unrotated at the beginning of its sheet.
    randomRotation = described.randomOrig && stream != nullptr ? stream->GetFloat(0.0f, 1.0f) * kSpritePi : 0.0f;
    randomStart = described.randomStartSpr && stream != nullptr ? stream->GetFloat(0.0f, 1.0f) : 0.0f;
    color = described.color;
    colorSpan = {};
    // The radius and aspect ratio may differ from the last description while the node's stamp is
    // the same, so the cached corners have to go.
    placement.nodeStamp = 0;
    smooth.SetUp(described.smoothStartTime, described.smoothStopTime, lifeSpan, endless);
    smooth.SetCurves(described.smoothStart, described.smoothStop);

    if (described.texture[0] == '\0') {
        common::LogWarning("Sprite's texture is empty!");
        return false;
    }
    render::ITexture* loaded = described.loadedTexture.Prepare(described.texture, described.decalTech);
    if (!described.loadedTexture.IsPrepared()) {
        common::LogError("Failed to load particle's virtual texture file %s!", described.texture);
        return false;
    }
    if (loaded == nullptr) {
        common::LogError("Failed to load particle's texture file %s!", described.texture);
        return false;
    }
    // ReleaseDrawing clears loadedTexture and the layered material, so it has to run before both
    // are set below. By this point the new texture has loaded.
    ReleaseDrawing();
    texture = loaded;
    texture->AddRef();
    atlasArea = described.loadedTexture.GetAtlasArea();
    // Mapped once here; FrameAt and FillAt reuse it for textures that do not animate.
    wholeInAtlas = InAtlas(Frame{}.rect);
    loadedTexture = &described.loadedTexture;
    layeredMaterial.Hold(described.loadedTexture.GetMaterial());
    layeredMaterial.SetComponent(&described.shader);
    const bool animated = IsAnimatedTexture();
    spriteDuration = animated ? static_cast<int32_t>(texture->GetDuration()) : 0;
    // A sheet of 10 ms or less would leave no life at all.
    if (lifeSpan < 0.01f)
        lifeSpan = std::max(0.01f, static_cast<float>(spriteDuration - 10) / 1000.0f);
    uint32_t width = 0;
    uint32_t height = 0;
    texture->GetSize(&width, &height);
    // The ratio is height over width, so a texture of 256 by 128 gives 0.5 and radius stays the
    // half width. A described ratio above 0 wins, and an unknown width gives a square.
    aspectRatio = described.textureRatio > 0.0f ? described.textureRatio
                  : width > 0                   ? static_cast<float>(height) / static_cast<float>(width)
                                                : 1.0f;
    if (animated)
        texture->SetCurTime(0.0f);
    spriteBlend = described.isSprBlend && animated && texture->GetFrameCount() >= 2;
    if (spriteBlend)
        CheckSpriteBlend(sprWorkMode != 0, *texture, lifeSpan, sprSpeedRate, *this);
    // Only a sprite that fully faces the camera can be soft.
    soft = described.softSprite && dirType == 0 && SfxSoftParticlesSupported();
    sortClass = SortClassOf(blendMode);
    // FillVertices knows a trimmed outline only for the plain and soft formats, so blended and
    // layered sprites must keep trim null. Otherwise GetVertexCount would promise another number
    // of vertices than the four that are written.
    trim = !described.trim.IsEmpty() && !spriteBlend && layeredMaterial.Get() == nullptr ? &described.trim : nullptr;
    // Has to follow the lines that settle spriteBlend, soft and the layered material, since the
    // format is chosen from them.
    TakeVertexFormat();
    mergeKeyComputed = false;
    // Without a renderer's material the sprite lives but draws nothing.
    if (draw.Prepare(texture, blendMode, spriteBlend, layeredMaterial.Get(), soft)) {
        ApplyFogSky(IsFogOn(), IsSkyOn());
        SetRenderObject(&drawObject);
        WriteLevel(true);
    }
    if (ISpaceNode* node = GetSpaceNode()) {
        // A square of half side 1 has its corners about 1.4142 from its centre, so this half size
        // encloses a square sprite however it is turned.
        const float half = radius * kSpriteBoundsGrowth;
        node->SetBoundingBox(math3d::BoundingBox::FromCenter({}, {half, half, half}), kLocalSpace);
    }
    return true;
}

void SpriteFx::ReleaseDrawing() {
    loadedTexture = nullptr;
    // The merger lets go of the sprite before its material and texture are released, so no waiting
    // batch still refers to them through it.
    SfxRenderMerger::Instance().Forget(*this);
    ReleaseSfxDrawing(*this, draw, drawObject, texture);
    layeredMaterial.Release();
    // With the layered material gone the old format could still say kLayered, so it is chosen
    // again.
    TakeVertexFormat();
}

void SpriteFx::OnSceneMacros(const SceneMacro* macros, uint32_t count) {
    if (!layeredMaterial.TakeSceneMacros(draw.GetMaterial(), macros, count))
        return;
    // The level the sprite was given (2D, fake decal, post process) stands; only the merge key goes.
    const bool placed = GetRenderObject() != nullptr;
    if (draw.Prepare(texture, blendMode, spriteBlend, layeredMaterial.Get(), soft)) {
        ApplyFogSky(IsFogOn(), IsSkyOn());
        SetRenderObject(&drawObject);
    }
    // A sprite that already had a render object keeps its level; one that had none gets its level
    // written as in InitFromData.
    if (placed)
        mergeKeyComputed = false;
    else
        WriteLevel(true);
}

const std::array<uint32_t, 4>& SpriteFx::GetLayeredSlots() { return layeredMaterial.GetSlots(draw.GetMaterial()); }

void SpriteFx::SetActive(bool on) {
    SfxBase::SetActive(on);
    if (!on)
        return;
    // UpdateFrame counts the sheet's position from this moment, while the drawn frame in FrameAt
    // follows the life fraction.
    spriteStartTime = curTime;
    smooth.Start(curTime);
    if (IsAnimatedTexture())
        texture->SetCurTime(0.0f);
}

// Ends at once whichever way it is asked; the smooth stop begins in SetState. The decal object
// lives on until ReleaseResources, so it is shrunk to nothing here.
void SpriteFx::Shutdown(bool) {
    if (decalObject != nullptr)
        decalObject->SetNodeScale({0.0f, 0.0f, 0.0f});
    ChangeState(kShutdown);
}

void SpriteFx::SetState(int32_t newState) {
    const int32_t before = state;
    SfxBase::SetState(newState);
    // The state is read back after the base has handled the request. Only the change into shutting
    // down starts the stop, so a repeated request does not begin it again.
    if (state == kShuttingDown && before != kShuttingDown)
        smooth.BeginStop(curTime);
}

void SpriteFx::SetFrameRate(float rate) {
    SfxBase::SetFrameRate(rate);
    if (IsAnimatedTexture())
        texture->SetSpeedRate(rate);
}

uint32_t SpriteFx::GetMemSize() const {
    return SfxBase::GetMemSize() + static_cast<uint32_t>(sizeof(SpriteFx) - sizeof(SfxBase)) +
           static_cast<uint32_t>(8 * (color.GetKeyCount() + smooth.GetKeyCount()));
}

void SpriteFx::ReleaseResources() {
    if (decalObject != nullptr)
        decalObject->Release();
    decalObject = nullptr;
    ReleaseDrawing();
    SfxBase::ReleaseResources();
}

void SpriteFx::UpdateFrame() {
    SfxBase::UpdateFrame();
    // White means no tint in ColorAt. It is set afresh each frame so that the tint of the frame
    // before cannot linger when the smooth curves have nothing to say.
    smoothColor = kSpriteWhite;
    smooth.Evaluate(curTime, state, endless, smoothColor);
    layeredMaterial.ApplyComponent(draw.GetMaterial(), LifeFraction(curTime, lifeSpan),
                                   alphaPercent * GetDistanceAlpha());
    // Milliseconds into the current run of the sheet: started at 1 s, now at 2.3 s, with a sheet
    // of 500 ms, this is 1300 modulo 500, or 300. Without a sheet it stays 0.
    const int32_t position =
        spriteDuration > 0
            ? static_cast<int32_t>(std::fmod((curTime - spriteStartTime) * 1000.0f, static_cast<float>(spriteDuration)))
            : 0;
    if (state == kShuttingDown) {
        // A position lower than that of the last frame, such as 20 after 480, means the sheet has
        // begun again. A smooth stop ends only on such a turn, so the animation is not cut
        // halfway. A texture without a sheet counts as wrapped every frame, and without a stop
        // time the sprite ends straight away.
        const bool wrapped = position < previousFrameTime || spriteDuration == 0;
        if (smooth.GetSmoothStopTime() <= 0.0f || (wrapped && smooth.IsStopFinished(curTime)))
            ChangeState(kShutdown);
    }
    previousFrameTime = position;
    // Comes before the decal update, which builds its box from the orientation.
    UpdateOrientation();
    if (decal && SceneSupportsDecals())
        UpdateDecal();
}

// The decal object stays in the scene between calls to Render, so a sprite that may not be drawn
// has to hide it here as well.
bool SpriteFx::IsRenderable() {
    const bool renderable = SfxBase::IsRenderable();
    if (!renderable && decalObject != nullptr && decalObject->IsVisible())
        decalObject->SetVisible(false);
    return renderable;
}

bool SpriteFx::SceneSupportsDecals() const {
    ISpaceNode* node = GetSpaceNode();
    ISfxDecals* decals = GetSfxDecals();
    return node != nullptr && node->GetScene() != nullptr && decals != nullptr &&
           decals->SupportsDecals(node->GetScene());
}

// Creates the decal object on the first draw that needs it; later draws find it and return, and
// UpdateDecal keeps it current from UpdateFrame. When creation fails the pointer stays null, so
// the next draw tries again.
void SpriteFx::DrawDecal() {
    if (!decal || decalObject != nullptr || !SceneSupportsDecals())
        return;
    ISpaceNode* node = GetSpaceNode();
    decalObject = GetSfxDecals()->CreateDecal(node->GetScene(), texture, *node);
    if (decalObject == nullptr) {
        common::LogMessage(-20, "Create decal_obj failed in SpriteFx\n");
        return;
    }
    decalObject->SetTexture(texture);
    decalObject->SetTechnique(decalTech, blendMode, texture != nullptr && texture->HasSeparateAlpha());
    decalObject->SetBlendMode(blendMode);
    decalObject->SetRenderBias(renderBias);
}

void SpriteFx::UpdateDecal() {
    if (decalObject == nullptr)
        return;
    // Visibility is touched only when it changes, and a hidden decal skips the rest of the work.
    const bool shown = state != kInactive && state != kShutdown && CanDrawInScene() && GetDistanceAlpha() != 0.0f;
    if (shown != decalObject->IsVisible())
        decalObject->SetVisible(shown);
    if (!shown)
        return;
    const float u = LifeFraction(curTime, lifeSpan);
    // The colour is read at the end of its curve at most, while FrameAt gets the plain fraction
    // because it wraps the position over the sheet itself.
    const uint32_t argb = ColorAt(std::min(u, 1.0f));
    const Frame frame = FrameAt(u);
    ISpaceNode* node = GetSpaceNode();
    const Vector3 scale = node->GetWorldScale();
    math3d::Matrix3 axes = orientation;
    // The box wants its depth as the second axis, so rows 1 and 2 change places and the sizes
    // follow the same order. With radius 1, scale 1, aspect ratio 0.5 and decalYMax 0.3 the size
    // is {2, 0.3, -1}. Exchanging two rows mirrors the axes, and the negative third size mirrors
    // them back.
    axes.SetRow(1, orientation.GetRow(2));
    axes.SetRow(2, orientation.GetRow(1));
    decalObject->SetBox(node->GetWorldPosition(), axes,
                        {2.0f * radius * scale.x, std::min(2.0f * radius * scale.z, decalYMax),
                         -2.0f * scale.y * radius * aspectRatio});
    decalObject->SetTexture(texture);
    decalObject->SetTextureRect(frame.rect);
    const float rect[4] = {frame.rect.left, frame.rect.top, frame.rect.right, frame.rect.bottom};
    decalObject->SetVector("texuv_clamp", rect);
    // Reorders ARGB bytes to red, green, blue, alpha between 0 and 1: 0x80FF0000 becomes {1, 0, 0,
    // 0.502}.
    const float rgba[4] = {static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                           static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
                           static_cast<float>(argb >> 24) / 255.0f};
    decalObject->SetVector("blend_color", rgba);
    if (decalTech[0] != '\0' && decalColorName[0] != '\0')
        decalObject->SetVector(decalColorName, rgba);
    decalObject->SetColor(argb);
    decalObject->SetSortBias(GetBiasOffset());
}

void SpriteFx::UpdateOrientation() {
    const float angle = textureRotation + randomRotation;
    ISpaceNode* node = GetSpaceNode();
    ISfxSceneServices* services = GetSceneServices();
    if ((dirType == 0 || dirType == 1) && !decal) {
        math3d::Matrix3 camera;
        // Without a node or a camera the sprite keeps its last orientation.
        if (node == nullptr || services == nullptr || !services->GetCameraRotation(camera))
            return;
        if (dirType == 1) {
            // Direction type 1 stays upright: the camera's up row is replaced by the world's
            // vertical, with its sign kept so that a camera on its head does not turn the picture
            // over. An up value of -0.2 gives the row {0, -1, 0}.
            const float up = camera.m[1][1];
            camera.SetRow(1, {0.0f, up < 0.0f ? -1.0f : 1.0f, 0.0f});
        }
        // Corners are row vectors multiplied by this matrix, so the factor on the left acts first:
        // the picture turns in its own plane and is then turned to the camera.
        SetOrientation(math3d::MakeAxisAngleRotation({0.0f, 0.0f, 1.0f}, -angle) * camera);
        return;
    }
    const math3d::Matrix3 world = node != nullptr ? node->GetWorldRotation() : math3d::Matrix3::Identity();
    // The same order applies here: first the described direction, then the spin, then the node's
    // world rotation.
    SetOrientation(math3d::Matrix3FromDirection(direction, {0.0f, 1.0f, 0.0f}) *
                   math3d::MakeAxisAngleRotation({0.0f, 1.0f, 0.0f}, directionRotate + angle) * world);
}

void SpriteFx::SetOrientation(const math3d::Matrix3& turned) {
    // Compared bit for bit: a zero of the other sign gives corners of other bits.
    if (std::memcmp(&turned, &orientation, sizeof(orientation)) == 0)
        return;
    orientation = turned;
    // The node's stamp does not change with the sprite's own orientation, so the cached corners
    // are dropped by hand.
    placement.nodeStamp = 0;
}

// Multiplies the curve's alpha by the effect's alpha, the distance fade and the smooth tint, and
// rounds down once at the end. A curve value of 0x80FFFFFF with alphaPercent 0.5 and no fade gives
// 0x40FFFFFF. The smooth tint also scales the three colour channels, and white skips that step so
// their bits stay as they are.
uint32_t SpriteFx::ColorAt(float u) const {
    const uint32_t curve = color.Evaluate(u, colorSpan);
    float alpha = static_cast<float>(curve >> 24) * alphaPercent * GetDistanceAlpha();
    uint32_t rgb = curve & 0x00FFFFFF;
    if (smoothColor != kSpriteWhite) {
        rgb = Scaled(curve, 16, static_cast<float>((smoothColor >> 16) & 0xFF) / 255.0f) |
              Scaled(curve, 8, static_cast<float>((smoothColor >> 8) & 0xFF) / 255.0f) |
              Scaled(curve, 0, static_cast<float>(smoothColor & 0xFF) / 255.0f);
        alpha *= static_cast<float>(smoothColor >> 24) / 255.0f;
    }
    return (static_cast<uint32_t>(std::clamp(alpha, 0.0f, 255.0f)) << 24) | rgb;
}

SpriteFx::Frame SpriteFx::FrameAt(float u) const {
    Frame frame;
    frame.rect = frame.next = wholeInAtlas;
    if (!IsAnimatedTexture())
        return frame;
    const float length = texture->GetDuration();
    // Written as a negation so that a NaN length leaves here too; a length of 0 would make the
    // fmod below meaningless.
    if (!(length > 0.0f))
        return frame;
    float position;
    if (sprWorkMode == 0) {
        // At the end the last frame stays, not the first again.
        if (u >= 1.0f)
            u -= 0.0001f;
        // Work mode 0 spreads the sheet once over the life, shifted by the random start: a length
        // of 800, a start of 0.25 and u of 0.5 give 600.
        position = std::fmod(length * (randomStart + u), length);
    } else {
        // Otherwise the sheet runs at its own speed and repeats: u of 0.5 in a life of 2 seconds
        // at rate 1 is 1000 ms, which in a sheet of 800 ms is position 200.
        position = std::fmod((u + randomStart) * lifeSpan * 1000.0f * sprSpeedRate, length);
    }
    render::ITexture* frameTexture = nullptr;
    const float fraction = texture->GetFrameByTime(position, &frameTexture, &frame.rect);
    texture->GetNextFrameByTime(position, &frameTexture, &frame.next);
    frame.blend = 1.0f - fraction;
    frame.rect = InAtlas(frame.rect);
    frame.next = InAtlas(frame.next);
    // The flip exchanges top and bottom after the mapping, so the mapping still gets an upright
    // rectangle.
    if (textureFlip) {
        std::swap(frame.rect.top, frame.rect.bottom);
        std::swap(frame.next.top, frame.next.bottom);
    }
    return frame;
}

math3d::_Rect<float> SpriteFx::InAtlas(const math3d::_Rect<float>& rect) const {
    const SfxRenderRes::Float4 mapped =
        SfxRenderRes::MapRectToAtlas(atlasArea, {rect.left, rect.top, rect.right, rect.bottom});
    return {mapped[0], mapped[1], mapped[2], mapped[3]};
}

const SpriteFx::Placement& SpriteFx::Place() const {
    ISpaceNode* node = GetSpaceNode();
    // Without a node nothing says when the defaults would change: they are taken every time.
    const uint32_t stamp = node != nullptr ? node->GetWorldStamp() : 0;
    // A stamp of 0 never counts as a match, which is why clearing nodeStamp is enough to force new
    // corners.
    if (stamp != 0 && stamp == placement.nodeStamp)
        return placement;
    const Vector3 scale = node != nullptr ? node->GetWorldScale() : Vector3{1.0f, 1.0f, 1.0f};
    const Vector3 at = node != nullptr ? node->GetWorldPosition() : Vector3{};
    const float w = radius * scale.x;
    const float h = scale.y * radius * aspectRatio;
    // The corners are (+-w, +-h, 0) times the orientation: the products are taken once and only their
    // signs change (negating a product is exact, so the sums are those of the whole products).
    const float(&r)[3][3] = orientation.m;
    const Vector3 across{w * r[0][0], w * r[0][1], w * r[0][2]};
    const Vector3 up{h * r[1][0], h * r[1][1], h * r[1][2]};
    const Vector3 flat{0.0f * r[2][0], 0.0f * r[2][1], 0.0f * r[2][2]};
    Quad& quad = placement.quad;
    // The corners run top left, top right, bottom right, bottom left. The texture coordinates in
    // FillVertices and the triangles in FillAt rely on this order.
    quad.corners[0] = Vector3{-across.x + up.x + flat.x, -across.y + up.y + flat.y, -across.z + up.z + flat.z} + at;
    quad.corners[1] = Vector3{across.x + up.x + flat.x, across.y + up.y + flat.y, across.z + up.z + flat.z} + at;
    quad.corners[2] = Vector3{across.x - up.x + flat.x, across.y - up.y + flat.y, across.z - up.z + flat.z} + at;
    quad.corners[3] = Vector3{-across.x - up.x + flat.x, -across.y - up.y + flat.y, -across.z - up.z + flat.z} + at;
    quad.normal = orientation.GetRow(2) * -1.0f;
    placement.centre = at;
    placement.scaledRadius = radius * scale.x;
    placement.nodeStamp = stamp;
    return placement;
}

// A layered material decides the format before blending and softness are looked at. The stored
// result does not follow its inputs, so this has to be called again after they change.
void SpriteFx::TakeVertexFormat() {
    if (layeredMaterial.Get() != nullptr)
        vertexFormat = kLayered;
    else if (spriteBlend)
        vertexFormat = soft ? kSoftSpriteBlend : kSpriteBlend;
    else
        vertexFormat = soft ? kSoft : kPlain;
}

// Render sizes its vertex block by this number and WriteMerged checks it against the sprite's
// share, so it has to equal what FillVertices writes.
uint32_t SpriteFx::GetVertexCount() const {
    if (trim == nullptr)
        return 4;
    return trim->insideTrimming ? TextureTrimInfo::kInsidePoints : trim->pointsNumPerFrame;
}

uint32_t SpriteFx::GetTriangleCount() const {
    return trim != nullptr ? static_cast<uint32_t>(trim->indices.size() / 3) : 2;
}

void SpriteFx::FillVertices(void* vertices, uint16_t* indices, uint32_t baseVertex, const Quad& quad,
                            const Frame& frame, uint32_t argb) {
    const int32_t format = GetVertexFormat();
    const std::array<uint32_t, 4> slots = format == kLayered ? GetLayeredSlots() : std::array<uint32_t, 4>{};
    const math3d::_Rect<float>& r = frame.rect;
    const math3d::_Rect<float>& n = frame.next;
    const float us[4] = {r.left, r.right, r.right, r.left};
    const float vs[4] = {r.top, r.top, r.bottom, r.bottom};
    const float nextUs[4] = {n.left, n.right, n.right, n.left};
    const float nextVs[4] = {n.top, n.top, n.bottom, n.bottom};
    SharedWords shared{format, quad.normal, argb, {}, 0.0f, slots};
    // Only the soft formats carry the centre and radius.
    if (format == kSoft || format == kSoftSpriteBlend) {
        const Placement& placed = Place();
        shared.centre = placed.centre;
        shared.scaledRadius = placed.scaledRadius;
    }
    // The blend share as a byte: 0.5 gives 127.
    const uint32_t blendByte = static_cast<uint32_t>(std::clamp(frame.blend * 255.0f, 0.0f, 255.0f));
    auto* at = static_cast<uint8_t*>(vertices);
    if (trim != nullptr && (format == kPlain || format == kSoft)) {
        // Outline points are fractions of the quad, and these two edges carry them into the world.
        // The same fractions pick the texture coordinates: x of 0.5 between 0.2 and 0.6 reads at
        // 0.4, so trimming does not shift the picture.
        const Vector3 across = quad.corners[1] - quad.corners[0];
        const Vector3 down = quad.corners[3] - quad.corners[0];
        for (uint32_t i = 0; i < GetVertexCount(); ++i) {
            const Vector2& p = trim->points[i];
            at = PutPlainVertex(at, shared, quad.corners[0] + across * p.x + down * p.y,
                                r.left + p.x * (r.right - r.left), r.top + p.y * (r.bottom - r.top));
        }
        // Indices are 16 bits wide, so the base vertex plus the point's index has to stay below
        // 65536.
        for (size_t i = 0; i < trim->indices.size(); ++i)
            indices[i] = static_cast<uint16_t>(baseVertex + trim->indices[i]);
        return;
    }
    if (format == kSpriteBlend || format == kSoftSpriteBlend) {
        // The two blending formats carry the same two bytes in different places. With a colour of
        // 0x80FFFFFF and a blend byte of 0x40, kSpriteBlend writes 0x40FFFFFF and 0x80808080, and
        // kSoftSpriteBlend writes 0x80FFFFFF and 0x40404040.
        const uint32_t colorWord = format == kSpriteBlend ? (argb & 0x00FFFFFF) | (blendByte << 24) : argb;
        const uint32_t blendWord = format == kSpriteBlend ? SameInAllBytes(argb >> 24) : SameInAllBytes(blendByte);
        for (int c = 0; c < 4; ++c) {
            at = Put(at, quad.corners[c]);
            at = Put(at, quad.normal);
            at = Put(at, colorWord);
            at = Put(at, blendWord);
            at = Put(at, us[c]);
            at = Put(at, vs[c]);
            at = Put(at, nextUs[c]);
            at = Put(at, nextVs[c]);
            if (format == kSoftSpriteBlend) {
                at = Put(at, shared.centre);
                at = Put(at, shared.scaledRadius);
            }
        }
    } else {
        for (int c = 0; c < 4; ++c)
            at = PutPlainVertex(at, shared, quad.corners[c], us[c], vs[c]);
    }
    WriteQuadIndices(indices, baseVertex, 0, nullptr, 1);
}

void SpriteFx::FillAt(void* vertices, uint16_t* indices, uint32_t baseVertex, float u, uint32_t argb) {
    const Placement& placed = Place();
    // A still texture would get wholeInAtlas from FrameAt anyway, so the short path below gives
    // the same vertices.
    if (vertexFormat != kPlain || trim != nullptr || IsAnimatedTexture()) {
        FillVertices(vertices, indices, baseVertex, placed.quad, FrameAt(u), argb);
        return;
    }
    // The common sprite: four plain vertices of the whole texture. Every value is read before the first
    // store, which could otherwise be taken to change the sprite's own values and make them read again.
    const Quad quad = placed.quad;
    const math3d::_Rect<float> r = wholeInAtlas;
    auto* at = static_cast<uint8_t*>(vertices);
    at = PutPlainCorner(at, quad.corners[0], quad.normal, argb, r.left, r.top);
    at = PutPlainCorner(at, quad.corners[1], quad.normal, argb, r.right, r.top);
    at = PutPlainCorner(at, quad.corners[2], quad.normal, argb, r.right, r.bottom);
    PutPlainCorner(at, quad.corners[3], quad.normal, argb, r.left, r.bottom);
    // Two triangles share the edge between corners 1 and 3: with a base of 8 the indices are 8, 9,
    // 11 and 11, 9, 10.
    const auto b = static_cast<uint16_t>(baseVertex);
    const uint16_t triangles[6] = {b,
                                   static_cast<uint16_t>(b + 1),
                                   static_cast<uint16_t>(b + 3),
                                   static_cast<uint16_t>(b + 3),
                                   static_cast<uint16_t>(b + 1),
                                   static_cast<uint16_t>(b + 2)};
    std::memcpy(indices, triangles, sizeof(triangles));
}

uint32_t SpriteFx::GetMergeKey(uintptr_t deviceTexture, uintptr_t material) {
    // The arguments count only when the key is computed; until mergeKeyComputed is cleared, later
    // calls return the stored key whatever they pass.
    if (!mergeKeyComputed) {
        mergeKey = ComputeSfxMergeKey(deviceTexture, material, blendMode, kind, renderBias);
        mergeKeyComputed = true;
    }
    return mergeKey;
}

void SpriteFx::Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>&) {
    Render(context, true);
}

void SpriteFx::OnProjectedSize(float ratio) {
    if (loadedTexture != nullptr)
        loadedTexture->AddProjectedSize(ratio);
}

void SpriteFx::Render(render::ISceneContext& queue, bool visible) {
    // Cleared first, so that a call that draws nothing leaves no count from an earlier frame.
    drawnVertices = 0;
    if (!visible || state == kInactive || state == kShutdown || !IsRenderable() || GetDistanceAlpha() == 0.0f)
        return;
    UpdateProjectedSize();
    if (decal && SceneSupportsDecals()) {
        DrawDecal();
        return;
    }
    if (!draw.IsReady())
        return;
    const float u = LifeFraction(curTime, lifeSpan);
    const uint32_t argb = ColorAt(u);
    // The colour its own material takes this frame is among the values it merges by.
    SetColorParameter(argb);
    // A merged sprite writes no vertices now; WriteMerged does it when the batch is filled.
    // Foreground sprites stay out because QueueMerged queues the batch without the foreground
    // flag.
    if (WorldController::Instance().GetIsSfxMergeRender() && CanMerge() && !IsForegroundBypass()) {
        SfxRenderMerger::Instance().AddSprite(*this, GetMergeKey(), queue);
        return;
    }
    const uint32_t vertexCount = GetVertexCount();
    void* vertices = nullptr;
    int32_t block = -1;
    render::VertexPoolDynamic* pool = SfxVertexPools::Instance().GetVertexBlock(
        static_cast<int32_t>(vertexCount), static_cast<int32_t>(GetTriangleCount()), &vertices, &block,
        GetVertexFormat(), false);
    // When the pool gives no block the sprite is left out for this frame.
    if (pool == nullptr || block < 0 || vertices == nullptr)
        return;
    void* indices = nullptr;
    pool->GetIndexPointer(block, &indices);
    if (indices == nullptr)
        return;
    // The block belongs to this sprite alone, so its indices start at 0. Only the vertices take
    // the device's colour order; the material parameter above was given the plain ARGB value.
    FillAt(vertices, static_cast<uint16_t*>(indices), 0, u, ToDeviceColor(argb));
    // The render object carries the biases into the queue, so they are copied right before
    // queueing.
    drawObject.depthBias = depthBias;
    drawObject.worldBias = worldBias;
    draw.Queue(queue, pool, block, Matrix::Identity(), drawObject, IsForegroundBypass());
    drawnVertices = vertexCount;
}

void SpriteFx::SetColorParameter(uint32_t argb) {
    if (decalColorName[0] == '\0')
        return;
    // Another colour merges with other effects.
    if (draw.SetColorParam(decalColorHash, decalColorName, argb))
        mergeKeyComputed = false;
}

uint32_t SpriteFx::GetMergeKey() {
    // The material's values, not only its shader variant: a batch draws with its first effect's material.
    return GetMergeKey(reinterpret_cast<uintptr_t>(texture), draw.GetMaterialValues());
}

void SpriteFx::WriteMerged(uint8_t* block, uint16_t* indices, uint32_t baseVertex, uint32_t vertexCount) {
    // A sprite whose outline changed since it joined writes nothing rather than past its share.
    if (GetVertexCount() != vertexCount || indices == nullptr)
        return;
    const float u = LifeFraction(curTime, lifeSpan);
    const uint32_t argb = ColorAt(u);
    // The vertex pointer is the start of the whole batch, so the sprite skips the vertices before
    // it: with 36 bytes each, base vertex 8 begins at byte 288. The index pointer already stands
    // at the sprite's own indices.
    FillAt(block + static_cast<size_t>(baseVertex) * ParticlePoly::GetFormatStride(GetVertexFormat()), indices,
           baseVertex, u, ToDeviceColor(argb));
    drawnVertices = vertexCount;
}

// Queues a whole batch with this sprite's material, render object and biases. The identity matrix
// fits because the corners are already in world space.
void SpriteFx::QueueMerged(render::ISceneContext& queue, render::VertexPoolDynamic* pool, int32_t block) {
    drawObject.depthBias = depthBias;
    drawObject.worldBias = worldBias;
    draw.Queue(queue, pool, block, Matrix::Identity(), drawObject, false);
}

void SpriteFx::ApplyFogSky(bool fog, bool sky) { ApplyFogSkyMacros(fog, sky, GetSceneFogType(), draw.GetMaterial()); }

}  // namespace zubo::world
