/*
 * Draws a ribbon between the effect's node and its end point as one or more flat strips crossing
 * along the same axis. Initialising copies the description, takes the texture and sizes the
 * arrays. Each frame update then rebuilds the strip edges relative to the node, straight or as a
 * Bezier curve, and rendering copies them into a vertex block moved to the node's position. The
 * ribbon, curve points and sideways offsets share one point count per strip, so a change to the
 * segment count means resizing all three.
 */
#include "engine/world/effects/leading_fx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math3d/matrix4.h"
#include "engine/render/i_texture.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/sfx/curve_life_time.h"
#include "engine/world/sfx/leading_fx_data.h"

namespace zubo::world {
namespace {

constexpr float kLeadingPi = 3.14159265358979f;
// Distances at or below this, and frame rates below it, stop the per-frame rebuild; the straight
// ribbon also uses it to recognise an axis lying along x.
constexpr float kNear = 0.0001f;

// Takes the pointer by reference and moves it past what was written, so successive calls append:
// nine words advance it by 36 bytes.
void PutWords(uint8_t*& at, const float* words, size_t count) {
    std::memcpy(at, words, 4 * count);
    at += 4 * count;
}

}  // namespace

bool LeadingFx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    // The kind is tested first because the static_cast below is valid only for leading data.
    if (data == nullptr || data->GetKind() != SfxBaseData::kLeading || !LeadingFxBase::InitFromData(data, flags))
        return false;
    const auto& described = *static_cast<const LeadingFxData*>(data);
    faceCamera = described.faceCamera;
    // A camera-facing ribbon gets its orientation from the view, so start angle and spin are
    // dropped. Both stay in degrees until used, whereas the twist is converted to radians here.
    startAngle = faceCamera ? 0.0f : described.startAngle;
    rotSpeed = faceCamera ? 0.0f : described.rotSpeed;
    twist = described.twistAngle * kLeadingPi / 180.0f;
    pieceCount = described.pieceCount;
    segCount = described.segCount;
    torqueAmount = described.torquePercent;
    torqueInterval = described.torqueInterval;
    uvSpeed = described.uvSpeed;
    width = described.width;
    blendMode = described.blendMode;
    texStyle = described.texStyle;
    textureRotation = described.textureClockRotate;
    sprSpeed = described.sprSpeed;
    roundRadius = described.roundRadius;
    zBuffer = true;

    render::ITexture* loaded = described.loadedTexture.Prepare(described.texture);
    if (!described.loadedTexture.IsPrepared()) {
        common::LogError("Failed to create Leading-fx, no virtual texture!");
        return false;
    }
    if (loaded == nullptr) {
        common::LogError("Failed to create Leading-fx, no texture!");
        return false;
    }
    KeepTexture(loaded, described.loadedTexture);
    const bool animated = texture->GetTextureType() == render::kTextureTypeSprite;
    if (animated) {
        texture->SetSpeedRate(sprSpeed);
        if (described.sprRandom && group != nullptr)
            texture->SetCurTime(group->random.GetFloat(0.0f, texture->GetDuration()));
    }
    // A description asking for more quads than a vertex pool holds draws nothing rather than overrun it.
    const uint64_t quads = (static_cast<uint64_t>(segCount) + 1) * pieceCount;
    // With 9 segments and 2 pieces this is (9 + 1) x 2 = 20 quads. Zero segments still give one
    // quad per strip, so only a piece count of zero makes the total zero.
    if (quads == 0 || quads > kMaxQuads) {
        common::LogError("Failed to create Leading-fx");
        return false;
    }
    PrepareDraw(blendMode);
    rotation = 0.0f;
    scroll = 0.0f;
    torqueTime = 0.0f;
    ribbon.clear();
    // Two edge points per cross-section. Reserving them now lets the resize in UpdateFrame run
    // without allocating.
    ribbon.reserve(2 * pieceCount * GetPointCount());
    BuildPointArrays();
    color = described.color;
    lenUvScale = described.lenUvScale;
    UpdateBoundsRadius();
    return true;
}

// Zeroes every offset. Later redraws touch only the inner points, so both ends stay on the axis.
void LeadingFx::BuildPointArrays() {
    points.assign(GetPointCount(), Vector3{});
    torque.assign(GetPointCount(), 0.0f);
}

void LeadingFx::SetActive(bool on) {
    LeadingFxBase::SetActive(on);
    if (on)
        torqueTime = 0.0f;
}

void LeadingFx::Shutdown(bool directly) {
    EndPosDetach();
    LeadingFxBase::Shutdown(directly);
}

void LeadingFx::SetFrameRate(float rate) {
    LeadingFxBase::SetFrameRate(rate);
    if (texture != nullptr && texture->GetTextureType() == render::kTextureTypeSprite)
        texture->SetSpeedRate(sprSpeed * rate);
}

uint32_t LeadingFx::GetMemSize() const {
    // Counted in four-byte words, three per point. The ribbon counts by size, not capacity, so the
    // result grows once the first frame is built.
    const size_t words = 3 * (points.size() + ribbon.size()) +
                         2 * (color.GetKeyCount() + 8 * points.size() + lenUvScale.GetKeyCount() + 10) + torque.size();
    return LeadingFxBase::GetMemSize() + 216 + static_cast<uint32_t>(4 * words);
}

void LeadingFx::ReleaseResources() {
    ReleaseDraw();
    EndPosDetach();
    LeadingFxBase::ReleaseResources();
}

// An early return leaves the last ribbon, length, rotation and scroll as they were.
void LeadingFx::UpdateFrame() {
    LeadingFxBase::UpdateFrame();
    ISpaceNode* node = GetSpaceNode();
    // Without a description read there are no point arrays to build on.
    if (node == nullptr || frameRate < kNear || points.empty())
        return;
    const Vector3 toEnd = worldEndPos - node->GetWorldPosition();
    // Written as a negated comparison so that a NaN distance also returns.
    if (!(toEnd.Length() > kNear))
        return;
    length = toEnd.Length();
    const float dt = curTime - prevTime;
    // Degrees per second to radians: 90 over half a second adds about 0.785.
    rotation += dt * rotSpeed * kLeadingPi / 180.0f;
    UpdateTorqueAndScroll(dt);
    ribbon.resize(2 * pieceCount * GetPointCount());
    // Must stay the same test as hasEnd in BuildCurved, which otherwise would bend the ribbon
    // towards an unset control point.
    const bool endTangent = alongEndDir != 0.0f && !endDir.IsZero();
    // With neither tangent there is no control point: the ribbon stays straight.
    if (alongStartDir == 0.0f && !endTangent)
        BuildStraight(toEnd);
    else
        BuildCurved(toEnd);
    UpdateBoundingBox();
}

void LeadingFx::UpdateTorqueAndScroll(float dt) {
    scroll += dt * uvSpeed;
    // Takes off one whole texture repeat, so 0.95 plus 0.1 continues at 0.05 without a visible
    // jump on a repeating texture.
    if (scroll > 1.0f)
        scroll -= 1.0f;
    // Times are in seconds, the interval in milliseconds. With an interval of 50 and the last draw
    // at 2.00, the offsets hold at 2.04 and change at 2.06.
    if (segCount == 0 || !(torqueTime == 0.0f || (curTime - torqueTime) * 1000.0f > torqueInterval))
        return;
    torqueTime = curTime;
    for (uint32_t j = 1; j <= segCount; ++j)
        torque[j] = group != nullptr ? group->random.GetFloat(-1.0f, 1.0f) * torqueAmount : 0.0f;
}

// Places the two edges at the offset minus and plus the width, along a direction turned by the
// angle, so the offset slides the strip sideways within its own plane. The straight form runs
// along local x and uses y and z; the curved form uses x and y. Twist counts from j + 1: 90
// degrees over 3 segments turns the first point by 22.5 and each next one by 22.5 more.
void LeadingFx::CrossSection(uint32_t j, float baseAngle, bool curved, Vector3& inner, Vector3& outer) const {
    const float angle = baseAngle + static_cast<float>(j + 1) * twist / static_cast<float>(segCount + 1);
    const float o = torque[j];
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    if (curved) {
        inner = {(o - width) * c, (o - width) * s, 0.0f};
        outer = {(o + width) * c, (o + width) * s, 0.0f};
    } else {
        inner = {0.0f, (o - width) * s, (o - width) * c};
        outer = {0.0f, (o + width) * s, (o + width) * c};
    }
    // Both ends narrow to a third.
    if (j == 0 || j == segCount + 1) {
        // The offset is zero at both ends, so scaling narrows the strip about the axis without
        // shifting it.
        inner = inner * (1.0f / 3.0f);
        outer = outer * (1.0f / 3.0f);
    }
}

void LeadingFx::BuildStraight(const Vector3& toEnd) {
    const float step = toEnd.Length() / static_cast<float>(segCount + 1);
    Vector3 rows[3];
    Vector3 view;
    if (faceCamera && GetCameraDirection(view)) {
        Vector3 along = toEnd.Normalized();
        // The small z keeps a part of the axis perpendicular to the view even when the camera
        // looks straight along x.
        if (std::fabs(std::fabs(along.x) - 1.0f) <= kNear && std::fabs(along.y) <= kNear && std::fabs(along.z) <= kNear)
            along = {along.x, 0.0f, 0.001f};
        Vector3 side = view.Cross(along - view * along.Dot(view));
        // Looking exactly down the axis gives a zero side. It is left unnormalised, avoiding a
        // division by zero, and the strips collapse onto the axis.
        if (!side.IsZero())
            side.Normalize();
        rows[0] = along;
        rows[1] = along.Cross(side);
        rows[2] = side;
    } else {
        const Matrix turn = Matrix::MakeRotationBetween({1.0f, 0.0f, 0.0f}, toEnd);
        for (int i = 0; i < 3; ++i)
            rows[i] = turn.GetRow(i);
    }
    // Before twist, a single strip gets 90 + 90 = 180 degrees, which lies along the side vector
    // and so faces the camera. Two strips get 135 and 225, evenly about it.
    const float cameraTurn =
        faceCamera ? kLeadingPi / (2.0f * static_cast<float>(pieceCount)) + kLeadingPi / 2.0f : 0.0f;
    for (uint32_t r = 0; r < pieceCount; ++r) {
        // Strips spread over half a turn because each extends to both sides of the axis: three
        // stand at 0, 60 and 120 degrees.
        const float base = startAngle * kLeadingPi / 180.0f + rotation +
                           static_cast<float>(r) * kLeadingPi / static_cast<float>(pieceCount) + cameraTurn;
        for (uint32_t j = 0; j < GetPointCount(); ++j) {
            Vector3 inner, outer;
            CrossSection(j, base, false, inner, outer);
            // Set after CrossSection, whose narrowing would otherwise pull the last point back to
            // a third of the distance.
            inner.x = outer.x = static_cast<float>(j) * step;
            Vector3* pair = &ribbon[2 * (r * GetPointCount() + j)];
            pair[0] = rows[0] * inner.x + rows[1] * inner.y + rows[2] * inner.z;
            pair[1] = rows[0] * outer.x + rows[1] * outer.y + rows[2] * outer.z;
        }
    }
}

// The curve starts at the node, which is the origin here, so the first Bezier term drops out.
// Points and frames are computed once in the first loop and shared by every strip in the second.
void LeadingFx::BuildCurved(const Vector3& toEnd) {
    const float l = toEnd.Length();
    const bool hasStart = alongStartDir != 0.0f;
    const bool hasEnd = alongEndDir != 0.0f && !endDir.IsZero();
    Vector3 c1, c2;
    if (hasStart)
        c1 = GetSpaceNode()->GetWorldMatrix().GetRow(2).Normalized() * (l * alongStartDir);
    // The end tangent's length follows AlongStartDir too; shipped files were tuned to it.
    if (hasEnd)
        c2 = toEnd + endDir.Normalized() * (l * alongStartDir);
    const Vector3 control = hasStart ? c1 : c2;
    Vector3 view;
    const bool turnToCamera = faceCamera && GetCameraDirection(view);
    std::vector<Vector3> frames(2 * GetPointCount());
    for (uint32_t j = 0; j < GetPointCount(); ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(segCount + 1);
        const float s = 1.0f - t;
        Vector3 tangent;
        if (hasStart && hasEnd) {
            // Cubic when both tangents exist: halfway, the weights are 0.375, 0.375 and 0.125. The
            // tangent below is its derivative and is not unit length.
            points[j] = c1 * (3.0f * s * s * t) + c2 * (3.0f * s * t * t) + toEnd * (t * t * t);
            tangent = c1 * (3.0f * s * s) + (c2 - c1) * (6.0f * s * t) + (toEnd - c2) * (3.0f * t * t);
        } else {
            // With a single tangent the curve is quadratic: halfway, the control point weighs 0.5
            // and the end 0.25.
            points[j] = control * (2.0f * s * t) + toEnd * (t * t);
            tangent = control * (2.0f * s) + (toEnd - control) * (2.0f * t);
        }
        Matrix frame;
        if (turnToCamera) {
            const Vector3 forward = tangent.Normalized();
            frame = Matrix::FromDirectionAndUp(forward, forward - view * forward.Dot(view));
        } else {
            frame = Matrix::MakeRotationBetween({0.0f, 1.0f, 0.0f}, tangent);
        }
        // Two rows are enough, since the curved cross-section has no z.
        frames[2 * j] = frame.GetRow(0);
        frames[2 * j + 1] = frame.GetRow(1);
    }
    for (uint32_t r = 0; r < pieceCount; ++r) {
        const float base = startAngle * kLeadingPi / 180.0f + rotation +
                           static_cast<float>(r) * kLeadingPi / static_cast<float>(pieceCount);
        for (uint32_t j = 0; j < GetPointCount(); ++j) {
            Vector3 inner, outer;
            CrossSection(j, base, true, inner, outer);
            Vector3* pair = &ribbon[2 * (r * GetPointCount() + j)];
            pair[0] = points[j] + frames[2 * j] * inner.x + frames[2 * j + 1] * inner.y;
            pair[1] = points[j] + frames[2 * j] * outer.x + frames[2 * j + 1] * outer.y;
        }
    }
}

uint32_t LeadingFx::ColorAt(float u) const {
    const uint32_t curve = color.Evaluate(u);
    const float alpha = static_cast<float>(curve >> 24) * alphaPercent * GetDistanceAlpha();
    // Clamped before the cast because converting an out-of-range float to an integer is undefined.
    // Curve alpha 200 with both factors at 0.5 gives 50; the colour bits pass through unchanged.
    return (static_cast<uint32_t>(std::clamp(alpha, 0.0f, 255.0f)) << 24) | (curve & 0x00FFFFFF);
}

// Writes four 36-byte vertices per quad, so the buffer must hold pieceCount x (segCount + 1) x 144
// bytes.
void LeadingFx::FillVertices(void* vertices, const math3d::_Rect<float>& rect) const {
    if (!HasGeometry())
        return;
    const float u = LifeFraction(curTime, lifeSpan);
    const uint32_t argb = ToDeviceColor(ColorAt(u));
    float colorWord;
    // Copies the bits, not the value, so the packed colour can travel in the float array.
    std::memcpy(&colorWord, &argb, 4);
    const float quadsPerRibbon = static_cast<float>(segCount + 1);
    // Style 0 stretches one texture over the whole ribbon, 0.25 per quad with 3 segments. Style 2
    // repeats it by length: scale 1 at length 100 gives 2 repeats in total. Other styles put a
    // whole texture on each quad.
    const float step = texStyle == 0   ? 1.0f / quadsPerRibbon
                       : texStyle == 2 ? lenUvScale.Evaluate(u) * length * 0.02f / quadsPerRibbon
                                       : 1.0f;
    auto* at = static_cast<uint8_t*>(vertices);
    for (uint32_t r = 0; r < pieceCount; ++r) {
        for (uint32_t s = 0; s <= segCount; ++s) {
            const float a = static_cast<float>(s) * step - scroll;
            const float b = static_cast<float>(s + 1) * step - scroll;
            // Corners go round the quad, and the texture coordinates below use the same order.
            const Vector3* corners[4] = {&GetInner(r, s), &GetInner(r, s + 1), &GetOuter(r, s + 1), &GetOuter(r, s)};
            float uv[4][2];
            // Cases 1 and 3 run the ribbon's length along v, the others along u.
            switch (textureRotation) {
                case 1:
                    uv[0][0] = uv[1][0] = rect.right;
                    uv[2][0] = uv[3][0] = rect.left;
                    uv[0][1] = uv[3][1] = rect.bottom - a;
                    uv[1][1] = uv[2][1] = rect.bottom - b;
                    break;
                case 2:
                    uv[0][0] = uv[3][0] = rect.right - a;
                    uv[1][0] = uv[2][0] = rect.right - b;
                    uv[0][1] = uv[1][1] = rect.top;
                    uv[2][1] = uv[3][1] = rect.bottom;
                    break;
                case 3:
                    uv[0][0] = uv[1][0] = rect.left;
                    uv[2][0] = uv[3][0] = rect.right;
                    uv[0][1] = uv[3][1] = rect.top + a;
                    uv[1][1] = uv[2][1] = rect.top + b;
                    break;
                default:
                    uv[0][0] = uv[3][0] = rect.left + a;
                    uv[1][0] = uv[2][0] = rect.left + b;
                    uv[0][1] = uv[1][1] = rect.bottom;
                    uv[2][1] = uv[3][1] = rect.top;
                    break;
            }
            for (int k = 0; k < 4; ++k) {
                const float words[9] = {corners[k]->x, corners[k]->y, corners[k]->z, 0.0f,    0.0f,
                                        0.0f,          colorWord,     uv[k][0],      uv[k][1]};
                PutWords(at, words, 9);
            }
        }
    }
}

void LeadingFx::Render(render::ISceneContext& queue, bool visible) {
    ISpaceNode* node = GetSpaceNode();
    // All tests come before the block request, so a ribbon with nothing to show takes no room in
    // the pool.
    if (!CanRender(visible) || GetDistanceAlpha() == 0.0f || node == nullptr || !HasGeometry())
        return;
    const uint32_t quads = GetQuadCount();
    void* vertices = nullptr;
    int32_t block = -1;
    render::VertexPoolDynamic* pool = RequestBlock(quads, 4, 1, "LeadingFx", &vertices, &block);
    if (pool == nullptr)
        return;
    FillVertices(vertices, GetTextureRect());
    const Vector3& at = node->GetWorldPosition();
    // Only a translation is applied: the edges already follow world axes, and the node's rotation
    // would turn them a second time.
    QueueBlock(queue, pool, block, Matrix::MakeTranslation(at.x, at.y, at.z), quads);
}

}  // namespace zubo::world
