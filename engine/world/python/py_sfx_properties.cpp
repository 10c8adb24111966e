// world.sfx: the effect's clock, appearance, particles, shake, end point, loop and track properties.
#include <Python.h>

#include "engine/math3d/matrix3.h"
#include "engine/python/bind/class_type.h"
#include "engine/python/bind/target_property.h"
#include "engine/world/python/py_sfx.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/python/sfx_members.h"
#include "engine/utils/log_front.h"

namespace zubo::world {
namespace sfx_properties {
namespace {

using python::bind::kEndOfProperties;
using python::bind::TargetProperty;

// The TypeError text a script sees when it assigns something other than a math3d.vector to a
// vector property here.
constexpr const char* kVectorRequired = "a math3d.vector is required!";

// The interpreter's conversions; false with its error.
bool FloatOf(PyObject* value, float& out) {
    // PyFloat_AsDouble returns -1.0 both on failure and for a genuine -1.0, so only the pending
    // error tells them apart: assigning -1.0 succeeds, assigning a string fails with the
    // interpreter's own error left set.
    const double converted = PyFloat_AsDouble(value);
    if (converted == -1.0 && PyErr_Occurred())
        return false;
    out = static_cast<float>(converted);
    return true;
}

bool LongOf(PyObject* value, long& out) {
    // Uses the same -1 convention as FloatOf. The result is stored before the error test, so after
    // a failure out holds -1 and must not be used.
    out = PyInt_AsLong(value);
    return !(out == -1 && PyErr_Occurred());
}

bool VectorOf(PyObject* value, Vector3& out) {
    // The type test has to come before ScriptVectorValue reads the wrapper. On failure out keeps
    // its old value and the error is set here.
    if (!IsScriptVector(value)) {
        PyErr_SetString(PyExc_TypeError, kVectorRequired);
        return false;
    }
    out = ScriptVectorValue(value);
    return true;
}

// A float setter over the effect's operation; on every member too where the kinds' settings must reach a
// group's members (the particle kinds').
template <void (SfxBase::*Set)(float), bool kMembers = false>
bool SetFloat(SfxBase& effect, PyObject* value) {
    // The value is converted once, before any effect is touched, so a bad value leaves the whole
    // group as it was.
    float converted = 0.0f;
    if (!FloatOf(value, converted))
        return false;
    // The branch is chosen at compile time. In the table below only sprite_percent passes true;
    // the other float setters act on the given effect alone.
    if constexpr (kMembers)
        ForEachEffect(effect, [&](SfxBase& one) { (one.*Set)(converted); });
    else
        (effect.*Set)(converted);
    return true;
}

double GetLifeSpan(SfxBase& effect) { return effect.GetLifeSpan(); }

// Returning true makes the assignment a logged no-op instead of a Python exception. The value is
// never looked at, so its type does not matter.
bool SetLifeSpan(SfxBase&, PyObject*) {
    common::LogWarning("sfx set life_span is invalid");
    return true;
}

double GetCurTime(SfxBase& effect) { return effect.GetCurTime(); }

bool SetCurTime(SfxBase& effect, PyObject* value) {
    if (!SetFloat<&SfxBase::SetCurTime>(effect, value))
        return false;
    common::LogWarning("sfx set cur_time is invalid");
    return true;
}

double GetFrameRate(SfxBase& effect) { return effect.GetFrameRate(); }

bool SetEmitterSpeed(SfxBase& effect, PyObject* value) {
    Vector3 speed;
    if (!VectorOf(value, speed))
        return false;
    // The walk starts only after the vector has been read, so each member gets the same speed or
    // none is changed.
    ForEachEffect(effect, [&](SfxBase& one) { one.SetEmitterSpeed(speed); });
    return true;
}

// The first leading member's offset; zero without one.
PyObject* GetEndPos(SfxBase& effect) {
    Vector3 end;
    bool found = false;
    ForEachLeading(effect, [&](LeadingFxBase& leading) {
        // The walk has no early exit, so found keeps later members from overwriting the first:
        // with offsets (1, 0, 0) and (2, 0, 0) the script reads (1, 0, 0).
        if (!found)
            end = leading.GetEndPos();
        found = true;
    });
    return NewScriptVector(end);
}

bool SetEndPos(SfxBase& effect, PyObject* value) {
    Vector3 end;
    if (!VectorOf(value, end))
        return false;
    // Writes to each leading member although the getter reports just the first, so offsets that
    // differed become equal. Without a leading member the assignment still succeeds.
    ForEachLeading(effect, [&](LeadingFxBase& leading) { leading.SetEndPos(end); });
    return true;
}

double GetAlphaPercent(SfxBase& effect) { return effect.GetAlphaPercent(); }

double GetSpritePercent(SfxBase& effect) { return effect.GetSpritePercent(); }

long GetRenderLevel(SfxBase& effect) { return effect.GetRenderLevelCap(); }

bool SetRenderLevel(SfxBase& effect, PyObject* value) {
    long level = 0;
    if (!LongOf(value, level))
        return false;
    effect.SetRenderLevelCap(static_cast<int32_t>(level));
    return true;
}

long GetRenderBias(SfxBase& effect) { return effect.GetRenderBias(); }

bool SetRenderBias(SfxBase& effect, PyObject* value) {
    long bias = 0;
    if (!LongOf(value, bias))
        return false;
    // The bias is passed on as a signed byte, which gives a range of -128 to 127; 200 would arrive
    // as -56.
    effect.SetRenderBias(static_cast<int8_t>(bias));
    return true;
}

bool SetEnableGlow(SfxBase& effect, PyObject* value) {
    // Compares identity with the True object, not truth, so 1 or a non-empty string turns glow
    // off. No conversion takes place and the setter cannot raise.
    const bool on = value == Py_True;
    ForEachEffect(effect, [&](SfxBase& one) { one.EnableGlow(on); });
    return true;
}

bool GetLoop(SfxBase& effect) { return effect.IsLoop(); }

bool SetLoop(SfxBase& effect, PyObject* value) {
    // The same identity test as for glow, but applied to this effect alone, without a walk over
    // members.
    effect.SetLoop(value == Py_True);
    return true;
}

bool IsMode2D(SfxBase& effect) { return effect.IsMode2D(); }

bool GetScriptCreated(SfxBase& effect) { return effect.IsScriptCreated(); }

bool SetScriptCreated(SfxBase& effect, PyObject* value) {
    effect.SetScriptCreated(value == Py_True);
    return true;
}

// Without a track the placement is the identity.
PyObject* GetTrackPos(SfxBase& effect) {
    Vector3 position;
    // Null pointers mark the parts of the transform that are not wanted; only the position is
    // filled in.
    effect.GetTrackTransform(&position, nullptr, nullptr);
    return NewScriptVector(position);
}

PyObject* GetTrackScale(SfxBase& effect) {
    // Starts at one rather than at the vector's default, so that a call that writes nothing reads
    // as unscaled instead of as a zero scale.
    Vector3 scale{1.0f, 1.0f, 1.0f};
    effect.GetTrackTransform(nullptr, nullptr, &scale);
    return NewScriptVector(scale);
}

// A null getter makes a property write only, and leaving out the setter makes it read only. Python
// walks the table until the end marker, so kEndOfProperties must stay last.
PyGetSetDef g_properties[] = {
    TargetProperty<"life_span", SfxOwner, &GetLifeSpan, &SetLifeSpan>(
        "life_span (float): the effect's life span in seconds; read only."),
    TargetProperty<"cur_time", SfxOwner, &GetCurTime, &SetCurTime>("cur_time (float): the effect's clock in seconds."),
    TargetProperty<"frame_rate", SfxOwner, &GetFrameRate, &SetFloat<&SfxBase::SetFrameRate>>(
        "frame_rate (float): how fast the clock runs."),
    TargetProperty<"emitter_speed", SfxOwner, nullptr, &SetEmitterSpeed>(
        "emitter_speed (math3d.vector): the emitters' velocity spreading the particles born in one frame; write "
        "only."),
    TargetProperty<"end_pos", SfxOwner, &GetEndPos, &SetEndPos>(
        "end_pos (math3d.vector): the leading members' end point offset."),
    TargetProperty<"shake_percent", SfxOwner, nullptr, &SetFloat<&SfxBase::SetShakePercent>>(
        "shake_percent (float): the camera shakes' strength; write only."),
    TargetProperty<"shake_duration", SfxOwner, nullptr, &SetFloat<&SfxBase::SetShakeDuration>>(
        "shake_duration (float): the camera shakes' duration; write only."),
    TargetProperty<"shake_frequence", SfxOwner, nullptr, &SetFloat<&SfxBase::SetShakeFrequence>>(
        "shake_frequence (float): the camera shakes' frequency; write only."),
    TargetProperty<"alpha_percent", SfxOwner, &GetAlphaPercent, &SetFloat<&SfxBase::SetAlphaPercent>>(
        "alpha_percent (float): the effect's opacity."),
    TargetProperty<"sprite_percent", SfxOwner, &GetSpritePercent, &SetFloat<&SfxBase::SetSpritePercent, true>>(
        "sprite_percent (float): the share of particles born."),
    TargetProperty<"render_level", SfxOwner, &GetRenderLevel, &SetRenderLevel>(
        "render_level (int): a level above the global effect level hides the effect."),
    TargetProperty<"render_bias", SfxOwner, &GetRenderBias, &SetRenderBias>(
        "render_bias (int): forces the drawing order among effects."),
    TargetProperty<"enable_glow", SfxOwner, nullptr, &SetEnableGlow>(
        "enable_glow (bool): True turns glow on, anything else off; write only."),
    TargetProperty<"loop", SfxOwner, &GetLoop, &SetLoop>("loop (bool): True loops, anything else does not."),
    TargetProperty<"is_mode_2d", SfxOwner, &IsMode2D>("is_mode_2d (bool): whether the effect is drawn in 2D."),
    TargetProperty<"script_created", SfxOwner, &GetScriptCreated, &SetScriptCreated>(
        "script_created (bool): whether a script made the effect; only True sets it."),
    TargetProperty<"track_pos", SfxOwner, &GetTrackPos>(
        "track_pos (math3d.vector): the position of the effect's motion track; read only."),
    TargetProperty<"track_scale", SfxOwner, &GetTrackScale>(
        "track_scale (math3d.vector): the scale of the effect's motion track; read only."),
    kEndOfProperties,
};

}  // namespace
}  // namespace sfx_properties

// The table has static storage. That matters because Python's attribute descriptors keep pointers
// to the entries and do not copy them.
const PyGetSetDef* SfxProperties() { return sfx_properties::g_properties; }

}  // namespace zubo::world
