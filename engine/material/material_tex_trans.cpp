/*
 * Turns the speeds, offsets, rotation, scale and mirroring of one texture stage into a texture
 * matrix. Setters store into settings and, where the derived flags depend on the value, call
 * Recompute, which also raises the changed byte. AdvanceClocks steps the clocks, and ComputeMatrix
 * reads their times: an offset is clock time times a signed rate, or a curve's value at that time.
 * The clocks get the size of a speed and the rate keeps its sign, so a new length or speed needs a
 * matching rate unless a curve supplies the offset.
 */
#include "engine/material/material_tex_trans.h"

#include <cmath>
#include <limits>

#include "engine/material/uv_offset_curve.h"

namespace zubo::render {
namespace {

// Fits the default rates in Settings: 0.01 per ms over 100 ms makes an offset of 1 per clock
// length.
constexpr double kClockLengthMs = 100.0;
constexpr float kFullTurn = 6.28f;

// Bit 0 mirrors u and bit 1 mirrors v; higher bits are ignored.
bool MirrorBitSet(uint8_t bits) { return (bits & 3) != 0; }

// While the offset lies beyond the end offset, the end offset is taken off towards zero: what is
// left keeps the sign and lies within the end offset, 0 not included. An end offset of 0 sets no
// limit (else the wrap never ends); the remainder is computed at once, so a far offset costs no
// more than a near one.
float WrapOffset(float offset, float end) {
    const float limit = std::fabs(end);
    // Written as a negated comparison so that a NaN offset is also returned as it is instead of
    // reaching fmod.
    if (limit == 0.0f || !(std::fabs(offset) > limit)) {
        return offset;
    }
    // With an end of 1, an offset of -2.5 leaves 0.5 and returns -0.5, while 3 leaves 0, which
    // becomes the full limit 1.
    float left = std::fmod(std::fabs(offset), limit);
    if (left == 0.0f) {
        left = limit;
    }
    return std::copysign(left, offset);
}

// Past the limit the result is end itself, with end's own sign: offset 3 with end 2 gives 2. An
// end of 0 sets no limit.
float ClampOffset(float offset, float end) { return end != 0.0f && std::fabs(offset) > std::fabs(end) ? end : offset; }

}  // namespace

// The largest float serves as "no end offset", since no finite offset exceeds it in WrapOffset or
// ClampOffset.
MaterialTexTrans::Settings::Settings()
    : uEndOffset(std::numeric_limits<float>::max()), vEndOffset(std::numeric_limits<float>::max()) {}

// The changed byte is stored but not raised here; a controller that makes a stage raises it
// itself. The rotation clock keeps its own starting state.
MaterialTexTrans::MaterialTexTrans(const FrameTimeControl* frameTime, uint8_t* changed)
    : uClock(frameTime), vClock(frameTime), rotationClock(frameTime), changed(changed) {
    uClock.SetLength(kClockLengthMs);
    uClock.SetPlaying(false);
    vClock.SetLength(kClockLengthMs);
    vClock.SetPlaying(false);
}

void MaterialTexTrans::PlayFromStart(utils::TimeLine& clock) {
    if (clock.Playing()) {
        clock.SetPlaying(false);
        clock.SetTime(0.0);
    }
    clock.Play();
}

// The clock gets the magnitude and the rate the direction: length 100 and speed -2 give clock
// speed 2 and rate -0.01, so clock time 50 means an offset of -0.5. A speed of 0 leaves both
// alone, and the offset stays where it was because AdvanceClocks then skips the clock.
void MaterialTexTrans::ApplySpeed(float speed, utils::TimeLine& clock, float& rate) {
    if (speed == 0.0f) {
        return;
    }
    clock.SetSpeed(std::fabs(speed));
    rate = static_cast<float>(1.0 / clock.Length()) * (speed < 0.0f ? -1.0f : 1.0f);
}

void MaterialTexTrans::ApplyTime(float ms, float speed, utils::TimeLine& clock, float& rate) {
    // The clock keeps its length for a time it refuses, and so does the rate, which would
    // otherwise turn infinite or flip its direction.
    if (!(ms > utils::TimeLine::kEpsilon)) {
        return;
    }
    // A time of 2000 ms gives a rate of 0.0005, so the offset is still 1 at the end of the clock.
    // A speed of 0 counts as forward here; a later ApplySpeed sets the sign again.
    clock.SetLength(ms);
    rate = (1.0f / ms) * (speed < 0.0f ? -1.0f : 1.0f);
}

void MaterialTexTrans::SetUSpeed(float speed) {
    settings.uSpeed = speed;
    ApplySpeed(speed, uClock, settings.uRate);
    Recompute();
}

void MaterialTexTrans::SetVSpeed(float speed) {
    settings.vSpeed = speed;
    ApplySpeed(speed, vClock, settings.vRate);
    Recompute();
}

void MaterialTexTrans::SetRotateSpeed(float speed) {
    settings.rotateSpeed = speed;
    // The length is the time of one turn: speed -0.00628 radians per ms gives 1000 ms. The sign is
    // left out because ComputeMatrix multiplies the time by the signed speed. A speed of 0 would
    // divide by zero, so the old length stays.
    if (speed != 0.0f) {
        rotationClock.SetLength(std::fabs(kFullTurn / speed));
    }
    Recompute();
}

void MaterialTexTrans::SetUVOffsetCurve(const char* path) {
    settings.curvePath = path != nullptr ? path : "";
    // Cleared before loading so that the previous curve's name is not passed along with the new
    // path.
    settings.curveName.clear();
    LoadCurve();
    if (settings.offsetCurve != nullptr) {
        settings.curveName = settings.offsetCurve->name;
        // The duration is in seconds and the clocks run in ms, so 2.5 becomes 2500. The rates need
        // no update because ComputeMatrix does not read them while a curve is set.
        const double length = static_cast<double>(UVOffsetCurveDuration(*settings.offsetCurve)) * 1000.0;
        uClock.SetLength(length);
        vClock.SetLength(length);
    }
}

void MaterialTexTrans::LoadCurve() {
    settings.offsetCurve =
        settings.curvePath.empty() ? nullptr : LoadUVOffsetCurve(settings.curvePath, settings.curveName);
}

void MaterialTexTrans::SetOffset(float u, float v) {
    settings.uOffset = u;
    settings.vOffset = v;
    Recompute();
}

void MaterialTexTrans::GetOffset(float& u, float& v) const {
    u = settings.uOffset;
    v = settings.vOffset;
}

void MaterialTexTrans::SetRotation(float angle, const float center[2]) {
    settings.rotateAngle = angle;
    settings.rotateCenter[0] = center[0];
    settings.rotateCenter[1] = center[1];
    Recompute();
}

void MaterialTexTrans::GetRotation(float& angle, float center[2]) const {
    angle = settings.rotateAngle;
    center[0] = settings.rotateCenter[0];
    center[1] = settings.rotateCenter[1];
}

void MaterialTexTrans::SetMirrorRepeat(uint8_t bits) {
    settings.mirrorRepeat = bits;
    Recompute();
}

void MaterialTexTrans::SetScale(float u, float v) {
    settings.uScale = u;
    settings.vScale = v;
    Recompute();
}

void MaterialTexTrans::GetScale(float& u, float& v) const {
    u = settings.uScale;
    v = settings.vScale;
}

void MaterialTexTrans::SetUTime(float ms) { ApplyTime(ms, settings.uSpeed, uClock, settings.uRate); }

void MaterialTexTrans::SetVTime(float ms) { ApplyTime(ms, settings.vSpeed, vClock, settings.vRate); }

// Turning looping on discards the end offset, and turning it off does not bring it back. An end
// offset set before looping is lost; one set afterwards holds.
void MaterialTexTrans::ApplyLoop(bool loop, utils::TimeLine& clock, float& endOffset) {
    clock.SetLoop(loop);
    if (loop) {
        endOffset = std::numeric_limits<float>::max();
    }
}

bool MaterialTexTrans::SeekClock(float ms, float speed, utils::TimeLine& clock) {
    // Both ends of the range are accepted, 0 and 100 for a length of 100, and the negated test
    // refuses NaN too. A refused seek leaves the clock's time alone.
    if (clock.Looping() || !(ms >= 0.0f && ms <= clock.Length()) || speed == 0.0f) {
        return false;
    }
    clock.SetTime(ms);
    return true;
}

void MaterialTexTrans::SetULoop(bool loop) { ApplyLoop(loop, uClock, settings.uEndOffset); }

void MaterialTexTrans::SetVLoop(bool loop) { ApplyLoop(loop, vClock, settings.vEndOffset); }

bool MaterialTexTrans::SeekU(float ms) { return SeekClock(ms, settings.uSpeed, uClock); }

bool MaterialTexTrans::SeekV(float ms) { return SeekClock(ms, settings.vSpeed, vClock); }

// A clock without autoplay is stopped where it stands and keeps its time, so its offset is not
// rewound. The rotation clock is not touched.
void MaterialTexTrans::Restart() {
    for (auto [clock, autoPlay] : {std::pair{&uClock, settings.uAutoPlay}, std::pair{&vClock, settings.vAutoPlay}}) {
        if (autoPlay) {
            clock->SetTime(0.0);
            clock->Play();
        } else {
            clock->SetPlaying(false);
        }
    }
    Recompute();
}

void MaterialTexTrans::Recompute() {
    Settings& s = settings;
    s.animated = s.uSpeed != 0.0f || s.vSpeed != 0.0f || s.rotateSpeed != 0.0f;
    // The rotation centre is not tested: with no angle, the shifts to the centre and back cancel
    // out.
    s.hasTransform = s.rotateAngle != 0.0f || s.uOffset != 0.0f || s.vOffset != 0.0f || s.animated ||
                     MirrorBitSet(s.mirrorRepeat) || s.uScale != 1.0f || s.vScale != 1.0f;
    // A speed on any axis, or a rotation speed, forces mode 1 on both axes. With mirror bits 3 and
    // no speeds both modes are 2; with bits 1 only u gets 2.
    s.uAddressMode = !s.animated && (s.mirrorRepeat & 1) != 0 ? 2 : 1;
    s.vAddressMode = !s.animated && (s.mirrorRepeat & 2) != 0 ? 2 : 1;
    if (changed != nullptr) {
        *changed = 1;
    }
}

// Writes the derived fields directly instead of calling Recompute, so the changed byte is not
// raised and the caller must do it. Autoplay, rates, end offsets and the stage index also keep
// their values.
void MaterialTexTrans::ResetToDefaults() {
    Settings& s = settings;
    s.uSpeed = s.vSpeed = s.rotateSpeed = 0.0f;
    s.baseUSpeed = s.baseVSpeed = s.baseRotateSpeed = 0.0f;
    s.offsetCurve.reset();
    s.curvePath.clear();
    s.curveName.clear();
    s.uOffset = s.vOffset = s.rotateAngle = 0.0f;
    s.rotateCenter[0] = s.rotateCenter[1] = 0.5f;
    s.uScale = s.vScale = 1.0f;
    s.mirrorRepeat = 0;
    s.hasTransform = s.animated = false;
    s.uAddressMode = s.vAddressMode = 1;
}

// Needs a curve, which ComputeMatrix checks before calling. Component 0 is u and 1 is v; a clock
// time of 1500 ms is looked up at 1.5 seconds.
float MaterialTexTrans::OffsetFromCurve(double clockMs, int component, float offset) const {
    curve::C_Vector4 value;
    EvaluateUVOffsetCurve(*settings.offsetCurve, static_cast<float>(clockMs / 1000.0), value);
    return value[component] + offset;
}

void MaterialTexTrans::ComputeMatrix(Matrix& out) {
    const Settings& s = settings;
    if (s.offsetCurve == nullptr) {
        currentU = static_cast<float>(uClock.Time() * s.uRate + s.uOffset);
        currentV = static_cast<float>(vClock.Time() * s.vRate + s.vOffset);
    } else {
        // Only curve offsets are wrapped; the clamp below then finds nothing to cut. Offsets from
        // a rate are just clamped and so stop at the end offset.
        currentU = WrapOffset(OffsetFromCurve(uClock.Time(), 0, s.uOffset), s.uEndOffset);
        currentV = WrapOffset(OffsetFromCurve(vClock.Time(), 1, s.vOffset), s.vEndOffset);
    }
    currentU = ClampOffset(currentU, s.uEndOffset);
    currentV = ClampOffset(currentV, s.vEndOffset);
    const float angle = static_cast<float>(rotationClock.Time() * s.rotateSpeed + s.rotateAngle);
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);

    out = Matrix();
    // Row 2 holds the translation because the third component of the row vector is 1.
    out.m[2][0] = -s.rotateCenter[0];
    out.m[2][1] = -s.rotateCenter[1];
    Matrix rotation;
    rotation.m[0][0] = cosine;
    rotation.m[0][1] = -sine;
    rotation.m[1][0] = sine;
    rotation.m[1][1] = cosine;
    out *= rotation;
    out.m[2][0] += s.rotateCenter[0];
    out.m[2][1] += s.rotateCenter[1];
    Matrix scale;
    scale.m[0][0] = s.uScale;
    scale.m[1][1] = s.vScale;
    out *= scale;
    out.m[2][0] += currentU;
    out.m[2][1] += currentV;
    if (MirrorBitSet(s.mirrorRepeat)) {
        Matrix mirror;
        if ((s.mirrorRepeat & 1) != 0) {
            mirror.m[0][0] = 2.0f;
        }
        if ((s.mirrorRepeat & 2) != 0) {
            // A mirrored v becomes 2v + 1, so 0.25 turns into 1.5; a mirrored u is only doubled.
            mirror.m[1][1] = 2.0f;
            mirror.m[2][1] = 1.0f;
        }
        out *= mirror;
    }
}

void MaterialTexTrans::CopyClock(utils::TimeLine& clock, const utils::TimeLine& from, bool takeTime) {
    clock.SetLength(from.Length());
    clock.SetSpeed(from.Speed());
    clock.SetLoop(from.Looping());
    if (takeTime) {
        clock.SetTime(from.Time());
    }
}

// The changed pointer lies outside Settings, so this stage goes on reporting to its own
// controller. The stage index does come across. Whether the other's u and v clocks were playing is
// not taken over: both are stopped, and autoplay decides which start.
void MaterialTexTrans::CopyFrom(const MaterialTexTrans& other) {
    settings = other.settings;
    // A clock whose axis has no speed keeps its own time.
    CopyClock(uClock, other.uClock, settings.uSpeed != 0.0f);
    CopyClock(vClock, other.vClock, settings.vSpeed != 0.0f);
    CopyClock(rotationClock, other.rotationClock, settings.rotateSpeed != 0.0f);
    Recompute();
    StopU();
    StopV();
    if (settings.uAutoPlay) {
        uClock.Play();
    }
    if (settings.vAutoPlay) {
        vClock.Play();
    }
}

void MaterialTexTrans::AdvanceClocks() {
    if (settings.uSpeed != 0.0f) {
        uClock.Update();
    }
    if (settings.vSpeed != 0.0f) {
        vClock.Update();
    }
    if (settings.rotateSpeed != 0.0f) {
        rotationClock.Update();
    }
}

}  // namespace zubo::render
