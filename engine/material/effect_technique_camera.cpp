// The effect technique's transform, camera and sun writers.
#include <emmintrin.h>

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/fx/effect.h"
#include "engine/material/effect_technique.h"
#include "engine/material/i_draw_host.h"
#include "engine/material/semantic_ids.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/render_context.h"

namespace zubo::render {
namespace {

// The camera position must stay last: SetCameraMatrixSemantics passes this same list cut to its
// first six ids.
constexpr uint32_t kCameraIds[] = {semantic::kView,          semantic::kProjection, semantic::kViewProjection,
                                   semantic::kInverseView,   semantic::kCameraInfo, semantic::kZBufferParams,
                                   semantic::kCameraPosition};
constexpr uint32_t kCameraMatrixIdCount = 6;

Matrix FromFloats(const float* values) {
    Matrix out;
    // Copies 64 bytes, so the source must hold 16 floats; going through memcpy it may have any
    // alignment the pointer type allows.
    std::memcpy(out.Data(), values, sizeof out);
    return out;
}

bool AllFinite(const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

// (1 - y, y, (1 - y) / B, y / B) from the projection's depth terms; false when a divisor is 0.
bool ZBufferParams(const Matrix& projection, bool glDepth, float out[4]) {
    // Computed in double and narrowed at the end, since the differences and quotients lose
    // precision when the two depth terms are close to their limits.
    const double m22 = projection.m[2][2];
    const double m32 = projection.m[3][2];
    const double divisorA = glDepth ? m22 : m22 + 1.0;
    const double divisorB = glDepth ? m22 : 1.0 - m22;
    if (divisorA == 0.0 || divisorB == 0.0) {
        return false;
    }
    const double a = glDepth ? (-1.0 - m32) / divisorA : -(m32 / divisorA);
    const double b = glDepth ? (1.0 - m32) / divisorB : m32 / divisorB;
    // Both values are divided by below. With a = 1 and b = 1000, y is 1000 and the result is
    // (-999, 1000, -0.999, 1).
    if (a == 0.0 || b == 0.0) {
        return false;
    }
    const double y = b / a;
    out[0] = static_cast<float>(1.0 - y);
    out[1] = static_cast<float>(y);
    out[2] = static_cast<float>((1.0 - y) / b);
    out[3] = static_cast<float>(y / b);
    // Narrowing to float can overflow, so the results are checked once more; out may already be
    // filled when this returns false.
    return AllFinite(out, 4);
}

// Bit for bit, in four 16-byte compares: a 64-byte memcmp stays a call at -O2.
bool SameBits(const float* a, const float* b) {
    __m128i differ = _mm_setzero_si128();
    for (int i = 0; i < 16; i += 4) {
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        // Gathers every differing bit, so a single difference anywhere leaves a nonzero byte.
        // Comparing bits makes 0.0 and -0.0 differ, which only costs a remake, and lets equal NaN
        // patterns match, which a float compare would not.
        differ = _mm_or_si128(differ, _mm_xor_si128(left, right));
    }
    // All 16 mask bits are set only when every gathered byte is zero.
    return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
}

using Memo = RenderContext::TransformMemo;

void Keep(RenderContext::Matrix& into, const Matrix& value) { std::memcpy(into.data(), value.Data(), sizeof(Matrix)); }

// The world as the semantics see it: rows' y negated while the world is drawn flipped.
Matrix WorldOf(const float* source, bool flipped) {
    Matrix world = FromFloats(source);
    if (flipped) {
        // Negating column 1 is the same as multiplying by a y mirror on the right, so products
        // made from this world carry the flip too. A row (1, 2, 3, 0) becomes (1, -2, 3, 0).
        for (auto& row : world.m) {
            row[1] = -row[1];
        }
    }
    return world;
}

// The sub-mesh bounds words in the order the shaders read them.
std::array<uint32_t, 4> BoundsWords(const std::array<uint32_t, 4>& bounds) {
    // Rotates the words by one: {10, 11, 12, 13} becomes {11, 12, 13, 10}.
    return {bounds[1], bounds[2], bounds[3], bounds[0]};
}

// Brings the memo's world up to the record's, forgetting what was made from another world or camera.
void Refresh(Memo& memo, const float* source, bool flipped, uint64_t cameraKey) {
    static_assert(sizeof(Matrix) == sizeof(RenderContext::Matrix));
    // The comparison is with the source as handed over, before any flip, so the flip state has to
    // match separately.
    const bool sameWorld =
        (memo.known & Memo::kWorld) != 0 && memo.flipped == flipped && SameBits(memo.source.data(), source);
    if (!sameWorld) {
        std::memcpy(memo.source.data(), source, sizeof(Matrix));
        Keep(memo.world, WorldOf(source, flipped));
        memo.flipped = flipped;
        // Assigned, not added: every product and inverse of the former world is forgotten at once.
        memo.known = Memo::kWorld;
        memo.invertible = 0;
    }
    if (!sameWorld || cameraKey == 0 || memo.cameraKey != cameraKey) {
        // A new camera with an unchanged world costs only the view products; the world and its
        // inverse stay. Key 0 names no camera, so it drops them on every call, even when the
        // memo's key is 0 as well.
        memo.known &= Memo::kWorld | Memo::kInverseWorld;
        memo.cameraKey = cameraKey;
    }
}

// The memo's inverse of `of` into `into`, made when not known; false when it has none.
bool InverseOf(Memo& memo, Memo::Part part, const RenderContext::Matrix& of, RenderContext::Matrix& into) {
    if ((memo.known & part) == 0) {
        Matrix inverse = FromFloats(of.data());
        const bool valid = inverse.Inverse();
        Keep(into, inverse);
        // Marked as known even when the inversion fails. A singular matrix is thus tried once, and
        // later draws learn from the invertible bit that there is no inverse.
        memo.known |= part;
        // The bit is written both ways, because Refresh can forget a product and leave its old
        // invertible bit behind.
        memo.invertible = valid ? memo.invertible | part : memo.invertible & ~part;
    }
    return (memo.invertible & part) != 0;
}

}  // namespace

void EffectTechnique::SetTransformSemantics(const TransformRecord& record, const Matrix* view,
                                            const Matrix* viewProjection) {
    // Without a world nothing is written, the sub-mesh bounds included.
    if (record.world == nullptr) {
        return;
    }
    // Both paths write the same semantics; the memo only saves remaking products for an item drawn
    // again.
    if (record.memo == nullptr) {
        WriteMadeTransforms(record, view, viewProjection);
    } else {
        WriteTransformSemantics(record, *record.memo, view, viewProjection);
    }
}

void EffectTechnique::WriteMadeTransforms(const TransformRecord& record, const Matrix* view,
                                          const Matrix* viewProjection) {
    IDrawHost* host = IDrawHost::Get();
    const Matrix world = WorldOf(record.world, host != nullptr && host->IsWorldFlipped());
    WriteSemantic(semantic::kWorld, world.Data(), semantic::kMatrixBytes);
    if (record.previousWorld != nullptr) {
        WriteSemantic(semantic::kWorldLastFrame, record.previousWorld, semantic::kMatrixBytes);
    }
    // The combined world-view-projection is inside this block too, so a null view leaves it out
    // even when a view-projection is given.
    if (view != nullptr) {
        const Matrix worldView = world * *view;
        WriteSemantic(semantic::kWorldView, worldView.Data(), semantic::kMatrixBytes);
        // The semantic is looked up first, so the product is not computed for an effect that does
        // not read it.
        if (viewProjection != nullptr && GetSemanticItem(semantic::kWorldViewProjection) != nullptr) {
            const Matrix worldViewProjection = world * *viewProjection;
            WriteSemantic(semantic::kWorldViewProjection, worldViewProjection.Data(), semantic::kMatrixBytes);
        }
        Matrix inverseWorldView = worldView;
        // The inversion works in place on the copy and runs only when the semantic is declared. If
        // it fails, the parameter keeps its earlier value.
        if (GetSemanticItem(semantic::kInverseWorldView) != nullptr && inverseWorldView.Inverse()) {
            WriteSemantic(semantic::kInverseWorldView, inverseWorldView.Data(), semantic::kMatrixBytes);
        }
    }
    Matrix inverseWorld = world;
    if (GetSemanticItem(semantic::kInverseWorld) != nullptr && inverseWorld.Inverse()) {
        WriteSemantic(semantic::kInverseWorld, inverseWorld.Data(), semantic::kMatrixBytes);
    }
    const std::array<uint32_t, 4> bounds = BoundsWords(record.submeshBounds);
    WriteSemantic(semantic::kSubmeshBoundsInfo, bounds.data(), sizeof bounds, semantic::kVectorBytes);
}

void EffectTechnique::WriteTransformSemantics(const TransformRecord& record, RenderContext::TransformMemo& memo,
                                              const Matrix* view, const Matrix* viewProjection) {
    IDrawHost* host = IDrawHost::Get();
    const bool flipped = host != nullptr && host->IsWorldFlipped();
    // Without a view the key is passed as 0, so the memo does not claim products for a camera that
    // took no part in this draw.
    Refresh(memo, record.world, flipped, view != nullptr ? record.cameraKey : 0);
    WriteSemantic(semantic::kWorld, memo.world.data(), semantic::kMatrixBytes);
    if (record.previousWorld != nullptr) {
        WriteSemantic(semantic::kWorldLastFrame, record.previousWorld, semantic::kMatrixBytes);
    }
    if (view != nullptr) {
        // Made even when the effect declares no world-view, because the inverse below is taken
        // from it. Refresh has already cleared the bit if the world or the camera changed.
        if ((memo.known & Memo::kWorldView) == 0) {
            Keep(memo.worldView, FromFloats(memo.world.data()) * *view);
            memo.known |= Memo::kWorldView;
        }
        WriteSemantic(semantic::kWorldView, memo.worldView.data(), semantic::kMatrixBytes);
        // The render methods hand the view-projection: the view enters the product once.
        if (viewProjection != nullptr && GetSemanticItem(semantic::kWorldViewProjection) != nullptr) {
            if ((memo.known & Memo::kWorldViewProjection) == 0) {
                // Validity rests on the camera key alone, so a key must name the view and the
                // view-projection together; the same key with another view-projection would reuse
                // the old product.
                Keep(memo.worldViewProjection, FromFloats(memo.world.data()) * *viewProjection);
                memo.known |= Memo::kWorldViewProjection;
            }
            WriteSemantic(semantic::kWorldViewProjection, memo.worldViewProjection.data(), semantic::kMatrixBytes);
        }
        if (GetSemanticItem(semantic::kInverseWorldView) != nullptr &&
            InverseOf(memo, Memo::kInverseWorldView, memo.worldView, memo.inverseWorldView)) {
            WriteSemantic(semantic::kInverseWorldView, memo.inverseWorldView.data(), semantic::kMatrixBytes);
        }
    }
    // Needs no view and survives a change of camera, so an item drawn by several cameras inverts
    // its world once while that world stays the same.
    if (GetSemanticItem(semantic::kInverseWorld) != nullptr &&
        InverseOf(memo, Memo::kInverseWorld, memo.world, memo.inverseWorld)) {
        WriteSemantic(semantic::kInverseWorld, memo.inverseWorld.data(), semantic::kMatrixBytes);
    }
    const std::array<uint32_t, 4> bounds = BoundsWords(record.submeshBounds);
    // Written on every draw and not kept in the memo, since the bounds come with the record.
    WriteSemantic(semantic::kSubmeshBoundsInfo, bounds.data(), sizeof bounds, semantic::kVectorBytes);
}

void EffectTechnique::SetCameraSemanticList(ICameraBase* camera, bool current, float w, const uint32_t* ids,
                                            uint32_t count) {
    if (camera == nullptr) {
        return;
    }
    // A caller passing current promises that the matrices are up to date. Otherwise the call is
    // made for its effect alone, and it has to come before the references below are read.
    if (!current) {
        // Brings the camera's cached matrices up to date.
        camera->GetEffectiveView();
    }
    IDrawHost* host = IDrawHost::Get();
    const bool glDepth = host != nullptr && host->IsGLDepth();
    const Matrix& view = camera->GetViewMatrix();
    const Matrix& projection = camera->GetProjection(false);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = ids[i];
        // Undeclared semantics are skipped before the switch, so their products are not computed.
        if (GetSemanticItem(id) == nullptr) {
            continue;
        }
        switch (id) {
            case semantic::kView:
                WriteSemantic(id, view.Data(), semantic::kMatrixBytes);
                break;
            case semantic::kProjection:
                WriteSemantic(id, projection.Data(), semantic::kMatrixBytes);
                break;
            case semantic::kViewProjection: {
                const Matrix product = view * projection;
                WriteSemantic(id, product.Data(), semantic::kMatrixBytes);
                break;
            }
            case semantic::kInverseView:
                // The camera's world matrix serves as the inverse of its view, which saves an
                // inversion.
                WriteSemantic(id, camera->GetWorldMatrix().Data(), semantic::kMatrixBytes);
                break;
            case semantic::kCameraInfo: {
                const float info[4] = {projection.m[0][0], projection.m[1][1], projection.m[2][2], projection.m[3][2]};
                WriteSemantic(id, info, sizeof info, semantic::kVectorBytes);
                break;
            }
            case semantic::kZBufferParams: {
                float params[4];
                // When the depth terms give no finite result, the parameter keeps its previous
                // value.
                if (ZBufferParams(projection, glDepth, params)) {
                    WriteSemantic(id, params, sizeof params);
                }
                break;
            }
            case semantic::kCameraPosition: {
                const Matrix& world = camera->GetWorldMatrix();
                // The translation is row 3, as vectors are rows here; w is whatever the caller
                // wants the shader to find there.
                const float position[4] = {world.m[3][0], world.m[3][1], world.m[3][2], w};
                WriteSemantic(id, position, sizeof position);
                break;
            }
            default:
                break;
        }
    }
}

void EffectTechnique::SetCameraSemantics(ICameraBase* camera, bool current, float w) {
    SetCameraSemanticList(camera, current, w, kCameraIds, std::size(kCameraIds));
}

void EffectTechnique::SetCameraMatrixSemantics(ICameraBase* camera, bool current) {
    // The w of 0 is never used, because the cut list ends before the camera position.
    SetCameraSemanticList(camera, current, 0.0f, kCameraIds, kCameraMatrixIdCount);
}

void EffectTechnique::SetCameraPosition(ICameraBase* camera, bool current, float w) {
    const uint32_t id = semantic::kCameraPosition;
    SetCameraSemanticList(camera, current, w, &id, 1);
}

void EffectTechnique::SetSunPosition(const Matrix& view, const Matrix& viewProjection, const Matrix* knownInverse) {
    if (GetSemanticItem(semantic::kSunPosition) == nullptr) {
        return;
    }
    IDrawHost* host = IDrawHost::Get();
    // Without a sun the light points straight down.
    std::array<double, 3> d{0.0, -1.0, 0.0};
    if (host != nullptr && host->GetEnvironment().hasSunLight) {
        const std::array<float, 3>& sun = host->GetEnvironment().sunLightDirection;
        d = {sun[0], sun[1], sun[2]};
    }
    // Far along the light, so that the sun projects like a point at infinity.
    std::array<double, 4> c{};
    for (int column = 0; column < 4; ++column) {
        // Row 3 is the share of the point's w of 1. The loop adds the rest, so c is the clip
        // position of the point -1e9 * d: light going down, (0, -1, 0), puts the sun at (0, 1e9,
        // 0).
        c[column] = viewProjection.m[3][column];
        for (int row = 0; row < 3; ++row) {
            c[column] += -1e9 * d[row] * viewProjection.m[row][column];
        }
    }
    Matrix inverseView = knownInverse != nullptr ? *knownInverse : view;
    // An inverse handed over is taken as valid without a test; otherwise a copy of the view is
    // inverted in place.
    const bool invertible = knownInverse != nullptr || inverseView.Inverse();
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    double towardsCamera = 0.0;
    // A singular view or a zero direction leaves the last component at 0 instead of dividing by
    // zero.
    if (invertible && length > 0.0) {
        for (int i = 0; i < 3; ++i) {
            towardsCamera += d[i] / length * -inverseView.m[3][i];
        }
    }
    // The small term avoids a zero divisor when c[3] is 0. The division maps clip -1..1 to 0..1: c
    // = (0, 5e8, z, 1e9) gives x = 0.5 and y = 0.75.
    const double denominator = -c[3] + 1e-6;
    const float sun[4] = {static_cast<float>(0.5 * (-c[3] - c[0]) / denominator),
                          static_cast<float>(0.5 * (-c[3] - c[1]) / denominator), 0.0f,
                          static_cast<float>(towardsCamera)};
    // A divisor that still cancels to zero, or a bad input matrix, yields a value that is not
    // finite; the semantic then keeps its earlier value.
    if (AllFinite(sun, 4)) {
        WriteSemantic(semantic::kSunPosition, sun, sizeof sun, semantic::kVectorBytes);
    }
}

}  // namespace zubo::render
