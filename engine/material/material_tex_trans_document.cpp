/*
 * Reads and writes one stage's texture transform as attributes of the material document. Reading
 * and writing treat the transform and the animation as two separate blocks, each behind its own
 * switch attribute, so a stage may have either, both or neither. Read fills the settings and both
 * clocks from the defaults up and ends with Recompute, while Write takes the settings and clocks
 * as they stand. The small helpers adapt the serializer's typed calls to plain bools, floats and
 * strings.
 */
#include <cmath>
#include <cstring>

#include "engine/material/material_tex_trans.h"
#include "engine/material/serializer_values.h"
#include "engine/math3d/math_text.h"
#include "engine/render/i_serializer.h"

namespace zubo::render {
namespace {

// A field before the comma of "RotateCenter" holds at most 19 characters.
constexpr size_t kCenterFieldLimit = 20;

// The word starts as the fallback, so that is the result when the serializer writes nothing into
// it.
bool ReadBool(ISerializer& serializer, const char* name, bool fallback) {
    int32_t value = fallback ? 1 : 0;
    serializer.GetBasicValue(kValueBool, name, &value);
    return value != 0;
}

// Starts from 0, not from the stage's default; callers that want to keep a default test
// HasAttribute first.
float ReadFloat(ISerializer& serializer, const char* name) {
    float value = 0.0f;
    serializer.GetBasicValue(kValueFloat, name, &value);
    return value;
}

// The buffer is zero-filled, so the result is an empty string when the serializer writes nothing.
std::string ReadText(ISerializer& serializer, const char* name) {
    char text[serializer_values::kAttributeTextSize] = {};
    serializer.GetString(name, text, sizeof(text));
    return text;
}

void WriteBool(ISerializer& serializer, const char* name, bool value) {
    serializer.SetBasicValue(kValueBool, name, value ? 1 : 0);
}

// The word carries the float's bit pattern, not its converted value: 0.5 travels as 0x3F000000,
// where a cast would give 0.
void WriteFloat(ISerializer& serializer, const char* name, float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    serializer.SetBasicValue(kValueFloat, name, word);
}

void WriteText(ISerializer& serializer, const char* name, const std::string& text) {
    serializer.SetValue(kValueText, name, text.c_str());
}

}  // namespace

void MaterialTexTrans::Read(ISerializer& serializer) {
    // A stage can be read more than once, so the settings of an earlier document are dropped
    // before any attribute is looked at.
    ResetToDefaults();
    Settings& s = settings;
    if (ReadBool(serializer, "TextureTrans", false)) {
        s.uScale = ReadFloat(serializer, "UScale");
        s.vScale = ReadFloat(serializer, "VScale");
        s.uOffset = ReadFloat(serializer, "UOffset");
        s.vOffset = ReadFloat(serializer, "VOffset");
        s.rotateAngle = ReadFloat(serializer, "RotateAngle");
        math3d::ParseCommaFloats(ReadText(serializer, "RotateCenter").c_str(), s.rotateCenter, 2, kCenterFieldLimit);
        int32_t mirror = 0;
        serializer.GetBasicValue(kValueInt, "MirrorRepeat", &mirror);
        // Only the low eight bits are kept, so 257 would become 1.
        s.mirrorRepeat = static_cast<uint8_t>(mirror);
        const bool uLoop = ReadBool(serializer, "ULoop", true);
        // Without the attribute the clock keeps the length it has after the reset. The fallbacks
        // for looping differ by axis: U loops, V does not.
        if (serializer.HasAttribute("UTime")) {
            SetUTime(ReadFloat(serializer, "UTime"));
        }
        uClock.SetLoop(uLoop);
        const bool vLoop = ReadBool(serializer, "VLoop", false);
        if (serializer.HasAttribute("VTime")) {
            SetVTime(ReadFloat(serializer, "VTime"));
        }
        vClock.SetLoop(vLoop);
        // The end offsets are read only when present, as ReadFloat would otherwise replace the
        // default with 0.
        if (serializer.HasAttribute("UEndOffset")) {
            s.uEndOffset = ReadFloat(serializer, "UEndOffset");
        }
        if (serializer.HasAttribute("VEndOffset")) {
            s.vEndOffset = ReadFloat(serializer, "VEndOffset");
        }
    }
    if (ReadBool(serializer, "TextureAnim", false)) {
        s.curvePath = ReadText(serializer, "UVOffsetCurvePath");
        s.curveName = ReadText(serializer, "UVOffsetCurveName");
        // LoadCurve takes no arguments, so the path and name must be in the settings before it
        // runs.
        LoadCurve();
        // Without a clock length the document's speeds are per hundredth of the length.
        const float uSpeed = ReadFloat(serializer, "USpeed") * (serializer.HasAttribute("UTime") ? 1.0f : 100.0f);
        // A USpeed of 0.02 becomes 2 when there is no UTime and stays 0.02 when there is one. The
        // same value goes to the current speed and to the base speed.
        SetUSpeed(uSpeed);
        s.baseUSpeed = uSpeed;
        const float vSpeed = ReadFloat(serializer, "VSpeed") * (serializer.HasAttribute("VTime") ? 1.0f : 100.0f);
        SetVSpeed(vSpeed);
        s.baseVSpeed = vSpeed;
        const float rotateSpeed = ReadFloat(serializer, "RotateSpeed");
        SetRotateSpeed(rotateSpeed);
        s.baseRotateSpeed = rotateSpeed;
        s.uAutoPlay = ReadBool(serializer, "UAutoPlay", true);
        s.vAutoPlay = ReadBool(serializer, "VAutoPlay", true);
        // Both clocks get the same treatment: started when their axis plays by itself, stopped
        // otherwise.
        for (auto [clock, autoPlay] : {std::pair{&uClock, s.uAutoPlay}, std::pair{&vClock, s.vAutoPlay}}) {
            if (autoPlay) {
                clock->Play();
            } else {
                clock->SetPlaying(false);
            }
        }
    }
    // Most fields above are stored straight into the settings, so the derived state is brought up
    // to date once here, even when both switches were off.
    Recompute();
}

// A stage with neither block writes nothing, and Read then takes both switches as off.
void MaterialTexTrans::Write(ISerializer& serializer) {
    const Settings& s = settings;
    if (s.hasTransform) {
        WriteBool(serializer, "TextureTrans", true);
        WriteBool(serializer, "TextureTransSlots", true);
        WriteFloat(serializer, "UOffset", s.uOffset);
        WriteFloat(serializer, "VOffset", s.vOffset);
        WriteFloat(serializer, "RotateAngle", s.rotateAngle);
        WriteFloat(serializer, "UScale", s.uScale);
        WriteFloat(serializer, "VScale", s.vScale);
        WriteText(serializer, "RotateCenter", math3d::FloatsToString(s.rotateCenter, 2));
        serializer.SetBasicValue(kValueInt, "MirrorRepeat", s.mirrorRepeat);
        WriteBool(serializer, "ULoop", uClock.Looping());
        WriteBool(serializer, "VLoop", vClock.Looping());
        WriteFloat(serializer, "UTime", GetUTime());
        WriteFloat(serializer, "VTime", GetVTime());
        WriteFloat(serializer, "UEndOffset", s.uEndOffset);
        WriteFloat(serializer, "VEndOffset", s.vEndOffset);
    }
    if (s.animated) {
        WriteBool(serializer, "UAutoPlay", s.uAutoPlay);
        WriteBool(serializer, "VAutoPlay", s.vAutoPlay);
        WriteBool(serializer, "TextureAnim", true);
        WriteText(serializer, "UVOffsetCurvePath", s.curvePath);
        WriteText(serializer, "UVOffsetCurveName", s.curveName);
        WriteFloat(serializer, "USpeed", s.uSpeed);
        WriteFloat(serializer, "VSpeed", s.vSpeed);
        WriteFloat(serializer, "RotateSpeed", s.rotateSpeed);
    }
}

}  // namespace zubo::render
