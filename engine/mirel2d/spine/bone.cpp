/*
 * Turns a bone's local pose into its world transform, a 2x2 matrix and a position. The parent's
 * matrix is read as it stands, so parents must be updated before their children. The position
 * takes in the whole parent matrix in every inherit mode; the modes differ only in how the 2x2
 * part is combined.
 */
#include "engine/mirel2d/spine/bone.h"

#include <cmath>
#include <numbers>

#include "engine/mirel2d/spine/skeleton.h"

namespace spine {

namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

}  // namespace

// Copies only the BoneLocal part of the setup data; the world fields keep their old values until
// updateWorldTransform runs.
void Bone::setToSetupPose() { static_cast<BoneLocal&>(*this) = data; }

void Bone::updateWorldTransform() {
    // The local linear part: the x axis turned by rotation + shearX, the y axis by
    // rotation + 90 + shearY, each scaled.
    const float rotationX = (rotation + shearX) * kRadians;
    const float rotationY = (rotation + 90.0f + shearY) * kRadians;
    const float la = std::cos(rotationX) * scaleX;
    const float lb = std::cos(rotationY) * scaleY;
    const float lc = std::sin(rotationX) * scaleX;
    const float ld = std::sin(rotationY) * scaleY;
    // A root has no matrix to combine with, so its inherit mode is not consulted and the
    // skeleton's own position is added here.
    if (parent == nullptr) {
        a = la;
        b = lb;
        c = lc;
        d = ld;
        worldX = x + skeleton.x;
        worldY = y + skeleton.y;
        return;
    }
    // Copies, not references: one mode below rewrites these values, and the parent must stay as it
    // is for its other children.
    float pa = parent->a;
    float pb = parent->b;
    float pc = parent->c;
    float pd = parent->d;
    worldX = pa * x + pb * y + parent->worldX;
    worldY = pc * x + pd * y + parent->worldY;
    switch (data.inherit) {
        case Inherit::kNormal:
            a = pa * la + pb * lc;
            b = pa * lb + pb * ld;
            c = pc * la + pd * lc;
            d = pc * lb + pd * ld;
            return;
        case Inherit::kOnlyTranslation:
            a = la;
            b = lb;
            c = lc;
            d = ld;
            return;
        case Inherit::kNoRotationOrReflection: {
            // The parent's scale and shear without its turn: its x axis laid on the world's.
            float s = pa * pa + pc * pc;
            float parentRotation = 0.0f;
            if (s > 0.0001f) {
                // Rebuilds the parent's y axis at right angles to its x axis, keeping the area but
                // not the sign. For a parent turned by 90 degrees (pa 0, pb -1, pc 1, pd 0), s is
                // 1, pb becomes 1 and pd 0; an unturned child then gets a = 1, b = 0, c = 0, d =
                // 1.
                s = std::fabs(pa * pd - pb * pc) / s;
                pb = pc * s;
                pd = pa * s;
                parentRotation = std::atan2(pc, pa) * kDegrees;
            } else {
                pa = 0.0f;
                pc = 0.0f;
                parentRotation = 90.0f - std::atan2(pd, pb) * kDegrees;
            }
            const float rx = (rotation + shearX - parentRotation) * kRadians;
            const float ry = (rotation + shearY - parentRotation + 90.0f) * kRadians;
            const float na = std::cos(rx) * scaleX;
            const float nb = std::cos(ry) * scaleY;
            const float nc = std::sin(rx) * scaleX;
            const float nd = std::sin(ry) * scaleY;
            a = pa * na - pb * nc;
            b = pa * nb - pb * nd;
            c = pc * na + pd * nc;
            d = pc * nb + pd * nd;
            return;
        }
        case Inherit::kNoScale:
        case Inherit::kNoScaleOrReflection: {
            // The parent's turn applied to the bone's rotation, its scale taken out.
            const float cosine = std::cos(rotation * kRadians);
            const float sine = std::sin(rotation * kRadians);
            float za = pa * cosine + pb * sine;
            float zc = pc * cosine + pd * sine;
            float s = std::sqrt(za * za + zc * zc);
            // A length near zero is left alone, which avoids dividing by it.
            if (s > 0.00001f) {
                s = 1.0f / s;
            }
            za *= s;
            zc *= s;
            s = std::sqrt(za * za + zc * zc);
            const float r = std::numbers::pi_v<float> / 2.0f + std::atan2(zc, za);
            float zb = std::cos(r) * s;
            float zd = std::sin(r) * s;
            const float sa = std::cos(shearX * kRadians) * scaleX;
            const float sb = std::cos((90.0f + shearY) * kRadians) * scaleY;
            const float sc = std::sin(shearX * kRadians) * scaleX;
            const float sd = std::sin((90.0f + shearY) * kRadians) * scaleY;
            // A negative determinant means the parent mirrors. The y axis built above is always a
            // quarter turn from x, so kNoScale has to flip it to keep the mirroring.
            if (data.inherit == Inherit::kNoScale && pa * pd - pb * pc < 0.0f) {
                zb = -zb;
                zd = -zd;
            }
            a = za * sa + zb * sc;
            b = za * sb + zb * sd;
            c = zc * sa + zd * sc;
            d = zc * sb + zd * sd;
            return;
        }
    }
}

}  // namespace spine
