/*
 * Calls are answered from plain public fields and turned into text lines that tests compare word
 * for word. The font and the texture shader write into a journal the test passes by reference, so
 * their lines mix in call order and that journal must outlive them; the weather keeps a journal of
 * its own. Font setters that go through Set write a line and then store the value for the getter,
 * while many weather setters only store. The shader collects stages and a target until a threaded
 * Shade takes them away.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/render/i_font.h"
#include "engine/render/i_texture_shader.h"
#include "engine/render/i_weather.h"
#include "tests/engine/python/binding/recording_textures.h"
#include "tests/support/recording_text.h"

// Recording stand-ins of the renderer's fonts, texts, texture shaders and weather, as the render
// module's types reach them. Calls are journalled like the texture stand-ins' calls.
namespace zubo::python::testing {

// %g keeps six significant digits and drops trailing zeros, so 1.0 becomes "1" and 128/255 becomes
// "0.501961"; expected lines must be written that way. The longest such text fits well within 32
// characters.
inline std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// Each line starts with the font's name, so several fonts can share one journal and still be told
// apart.
class RecordingFont final : public render::IFont {
public:
    RecordingFont(TextureJournal& journal, std::string name) : journal(journal), name(std::move(name)) {}

    // Drawing leaves no trace in the journal.
    void DrawText(const char*, float, float, uint32_t, float, float, float, float, int32_t, float) override {}
    void QueueDraw(const char*, float, float, uint32_t, float, float, render::ITexture*, float, float, float, float,
                   int32_t) override {}
    void Reset() override {}
    const char* GetName() override { return name.c_str(); }
    float GetHeight(float scale) override { return 16.0f * scale; }
    // Each character is 7.5 texels wide and a line 16 high, at scale 1.
    float MeasureText(const char* text, float scale, int32_t encoding, float, int32_t* lines) override {
        // The fourth argument is not part of the line, so a test cannot see from the journal what
        // was passed for it.
        Note("MeasureText " + std::string(text) + " " + Number(scale) + " " + std::to_string(encoding));
        // Callers that do not want the line count pass null. The count is 1 even for text with
        // line breaks in it.
        if (lines != nullptr) {
            *lines = 1;
        }
        // The length is in bytes, so a character encoded in several bytes counts several times.
        // "abcd" at scale 2 gives 4 * 7.5 * 2 = 60.
        return static_cast<float>(std::string(text).size()) * 7.5f * scale;
    }
    float GetLineSpacing(float scale) override { return 16.0f * scale; }
    float GetAscent(float scale) override { return 12.0f * scale; }
    // Answers the given start index whatever the text and the width are.
    int32_t MeasureFit(const char*, int32_t first, float, float, int32_t) override { return first; }
    float GetSize() override { return size; }
    void SetSize(float value) override { Set("SetSize " + Number(value), size, value); }
    bool GetSmoothing() override { return antiAlias; }
    // std::to_string turns the bool into an integer, so the line ends in 1 or 0, not in true or
    // false.
    void SetSmoothing(bool on) override { Set("SetSmoothing " + std::to_string(on), antiAlias, on); }
    int32_t GetWeight() override { return weight; }
    void SetWeight(int32_t value) override { Set("SetWeight " + std::to_string(value), weight, value); }
    bool GetItalic() override { return italic; }
    void SetItalic(bool on) override { Set("SetItalic " + std::to_string(on), italic, on); }
    int32_t GetBlurRadius() override { return feather; }
    void SetBlurRadius(int32_t value) override { Set("SetBlurRadius " + std::to_string(value), feather, value); }
    void SetBlurTarget(int32_t mode) override { Set("SetBlurTarget " + std::to_string(mode), featherMode, mode); }
    bool GetOutline() override { return stroke; }
    void SetOutline(bool on) override { Set("SetOutline " + std::to_string(on), stroke, on); }
    uint32_t GetOutlineColor() override { return strokeColor; }
    void SetOutlineColor(uint32_t color) override { Set("SetOutlineColor " + Hex(color), strokeColor, color); }
    bool GetShadow() override { return shadow; }
    void SetShadow(bool on) override { Set("SetShadow " + std::to_string(on), shadow, on); }
    uint32_t GetShadowColor() override { return shadowColor; }
    void SetShadowColor(uint32_t color) override { Set("SetShadowColor " + Hex(color), shadowColor, color); }
    bool GetScaleWithScreen() override { return false; }
    void SetScaleWithScreen(bool) override {}
    // Always 640 by 480, whatever SetDesignResolution was given. Both pointers are written
    // unchecked, so neither may be null.
    void GetDesignResolution(float* width, float* height) override {
        *width = 640.0f;
        *height = 480.0f;
    }
    void SetDesignResolution(float, float) override {}
    const render::FontGlyphRecord* GetGlyph(uint16_t) override { return nullptr; }
    render::FontImage* MakeFontImage(render::ITexture*, const int32_t*, const float*) override { return nullptr; }
    // Only sets a flag. The object is not deleted, so a test can still read its fields after the
    // release.
    void Release() override { released = true; }
    render::FontImage* GetLineImage() override { return nullptr; }

    void Note(const std::string& call) { journal.push_back(name + " " + call); }
    // T is deduced from the field and from the value, so both must have exactly the same type; an
    // int passed for a float field does not compile. The line is written even when the value stays
    // the same.
    template <typename T>
    void Set(const std::string& call, T& field, T value) {
        Note(call);
        field = value;
    }

    // A reference to the caller's journal, which must live longer than the font.
    TextureJournal& journal;
    std::string name;
    std::string face;
    float size = 0.0f;
    bool antiAlias = false;
    int32_t weight = 0;
    bool italic = false;
    bool shadow = false;
    uint32_t shadowColor = 0;
    int32_t feather = 0;
    int32_t featherMode = 0;
    bool stroke = false;
    uint32_t strokeColor = 0;
    bool released = false;
};

using zubo::testing::RecordingText;

class RecordingTextureShader final : public render::ITextureShader {
public:
    explicit RecordingTextureShader(TextureJournal& journal) : journal(journal) {}

    // Stages fit a 256 x 256 target.
    bool AddStage(uint32_t operation, const Rect& rect) override {
        // Recorded before the bounds are checked, so refused stages show up in the journal too.
        journal.push_back("shader AddStage " + std::to_string(operation) + " " + RectText(rect));
        // The limits themselves are allowed: right = 256 fits, 257 does not. Only the outer edges
        // are compared, so an empty rectangle inside the target counts as fitting.
        const bool fits = rect.left >= 0 && rect.top >= 0 && rect.right <= 256 && rect.bottom <= 256;
        // A refused stage does not count towards the number that Shade reports.
        stages += fits ? 1 : 0;
        return fits;
    }
    void ClearStages() override {
        journal.push_back("shader ClearStages");
        // The target stays set; only the stages go.
        stages = 0;
    }
    void SetTarget(render::ITexture* texture) override {
        journal.push_back("shader SetTarget " + std::string(texture != nullptr ? texture->GetName() : "null"));
        // Borrowed: Shade reads the texture's name through this pointer, so the texture must still
        // exist then.
        target = texture;
    }
    // A null texture is written as "null" and a null source as "whole", giving lines such as
    // "shader SetTextureParam 0 1 in.png whole".
    void SetTextureParam(uint32_t stage, uint32_t param, render::ITexture* texture, const Rect* source) override {
        Param("Texture", stage, param,
              std::string(texture != nullptr ? texture->GetName() : "null") + " " +
                  (source != nullptr ? RectText(*source) : "whole"));
    }
    void SetColorParam(uint32_t stage, uint32_t param, uint32_t argb) override {
        Param("Color", stage, param, Hex(argb));
    }
    void SetColor4Param(uint32_t stage, uint32_t param, float red, float green, float blue, float alpha) override {
        Param("Color4", stage, param, Number(red) + " " + Number(green) + " " + Number(blue) + " " + Number(alpha));
    }
    void SetHslParam(uint32_t stage, uint32_t param, float hue, float saturation, float luminance) override {
        Param("Hsl", stage, param, Number(hue) + " " + Number(saturation) + " " + Number(luminance));
    }
    void SetFloatParam(uint32_t stage, uint32_t param, float value) override {
        Param("Float", stage, param, Number(value));
    }
    void SetMatrixParam(uint32_t stage, uint32_t param, const math3d::_Matrix4<float>& matrix) override {
        std::string values;
        // The sixteen values follow the order of the matrix's own storage, with commas between
        // them and none at the end.
        for (int i = 0; i < 16; ++i) {
            values += (i > 0 ? "," : "") + Number(matrix.Data()[i]);
        }
        Param("Matrix", stage, param, values);
    }
    // With threading the stages and the target go with the task.
    void Shade(bool threading, common::AsyncData** task) override {
        // Written before the reset below, so the line shows the stage count and target this call
        // worked with.
        journal.push_back("shader Shade " + std::to_string(threading) + " " + std::to_string(stages) + " " +
                          (target != nullptr ? target->GetName() : "null"));
        // Without threading, or without a place for the task, the stages and the target stay for
        // the next Shade.
        if (threading && task != nullptr) {
            *task = &tasks.emplace_back();
            stages = 0;
            target = nullptr;
        }
    }

    static std::string RectText(const Rect& rect) {
        return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " + std::to_string(rect.right) + " " +
               std::to_string(rect.bottom);
    }
    // The kind forms the method's name in the line: "Hsl" with stage 2, parameter 5 and value "0.5
    // 1 0" gives "shader SetHslParam 2 5 0.5 1 0".
    void Param(const char* kind, uint32_t stage, uint32_t param, const std::string& value) {
        journal.push_back("shader Set" + std::string(kind) + "Param " + std::to_string(stage) + " " +
                          std::to_string(param) + " " + value);
    }

    TextureJournal& journal;
    int stages = 0;
    render::ITexture* target = nullptr;
    // Callers keep pointers to these tasks. A deque does not move its elements when one is added
    // at the end; a vector could, and would leave the earlier pointers dangling.
    std::deque<RecordingLoadTask> tasks;
    bool released = false;
};

// Holds what it is given and answers it back.
class RecordingWeather final : public render::IWeather {
public:
    using Color = float[4];

    void SetSkyTexture(const char* file) override {
        Note("SetSkyTexture " + std::string(file != nullptr ? file : "null"));
    }
    // Only stored, without a journal line; tests see it through the getter or the field.
    void SetAdjustColor(const float (&color)[4]) override { Copy(color, adjust); }
    void GetAdjustColor(float (&color)[4]) override { Copy(adjust, color); }
    void SetSkyFogBlend(float blend) override { floats["sky_fog_blend"] = blend; }
    // operator[] adds a missing key with 0, so a value that was never set reads as 0. The same
    // goes for the other getters over this map.
    float GetSkyFogBlend() override { return floats["sky_fog_blend"]; }
    void SetTime(uint32_t seconds) override { time = seconds; }
    uint32_t GetTime() override { return time; }
    void SetUpdateInterval(float sunHeight, int32_t seconds) override {
        Note("SetUpdateInterval " + Number(sunHeight) + " " + std::to_string(seconds));
    }
    // The same material is returned for every type, and it is null until a test sets one; the type
    // shows only in the journal.
    render::IMaterial* GetEffectMaterial(uint32_t type) override {
        Note("GetEffectMaterial " + std::to_string(type));
        return material;
    }
    void EnableEffect(uint32_t type, bool on) override {
        Note("EnableEffect " + std::to_string(type) + " " + std::to_string(on));
        effects[type] = on;
    }
    // An effect that was never switched reads as off, because the map adds it as false.
    bool IsEffectEnabled(uint32_t type) override { return effects[type]; }
    void SetCloudUVScale(uint32_t type, float u, float v) override { Pair("Scale", type, u, v); }
    void GetCloudUVScale(uint32_t type, float& u, float& v) override { Read("Scale", type, u, v); }
    void SetCloudUVSpeed(uint32_t type, float u, float v) override { Pair("Speed", type, u, v); }
    void GetCloudUVSpeed(uint32_t type, float& u, float& v) override { Read("Speed", type, u, v); }
    void SetCloudUVOffset(uint32_t type, float u, float v) override { Pair("Offset", type, u, v); }
    void GetCloudUVOffset(uint32_t type, float& u, float& v) override { Read("Offset", type, u, v); }
    void GetPlanetPosition(float (&position)[3]) override { Copy(planet, position); }
    void GetSunPosition(float (&position)[3]) override { Copy(sun, position); }
    bool IsDaytime() override { return daytime; }
    void GetSunDirectRGB(float (&color)[3]) override { Copy(sunRgb, color); }
    void SetSunDirectRGB(const float (&color)[3]) override {
        Note("SetSunDirectRGB " + Number(color[0]) + " " + Number(color[1]) + " " + Number(color[2]));
        Copy(color, sunRgb);
    }
    // A null direction is allowed and gets its own line; otherwise three floats are read.
    void SetBakeLightDirection(const float* direction) override {
        Note(direction != nullptr ? "SetBakeLightDirection " + Number(direction[0]) + " " + Number(direction[1]) + " " +
                                        Number(direction[2])
                                  : "SetBakeLightDirection null");
    }
    void GetDirectLightColor(float (&color)[4]) override { Copy(direct, color); }
    void SetDirectLightColor(const float (&color)[4]) override { Copy(color, direct); }
    void GetSurroundingLightColor(float (&color)[4]) override { Copy(surrounding, color); }
    void SetSurroundingLightColor(const float (&color)[4]) override { Copy(color, surrounding); }
    float GetSurroundingLightScale() override { return floats["sun_surrounding_scale"]; }
    void SetSurroundingLightScale(float value) override { floats["sun_surrounding_scale"] = value; }
    float GetSurroundingLightIntensity() override { return floats["sun_surrounding_intensity"]; }
    void SetSurroundingLightIntensity(float value) override { floats["sun_surrounding_intensity"] = value; }
    float GetSkyBrightness() override { return floats["sky_lum"]; }
    void SetSkyBrightness(float value) override { floats["sky_lum"] = value; }
    void SetSkyBoxHeightOffset(float value) override { floats["offset"] = value; }
    // The slot indexes a two-element array directly, so it must be 0 or 1.
    void SetCloudColor(uint32_t slot, const float (&color)[4]) override { Copy(color, clouds[slot]); }
    void GetCloudColor(uint32_t slot, float (&color)[4]) override { Copy(clouds[slot], color); }
    // The directory must not be null, since a std::string is built from it; SetSkyTexture above
    // does accept null.
    void LoadAtmosphere(const char* directory) override { Note("LoadAtmosphere " + std::string(directory)); }
    void SetAltitudeScale(float value) override { floats["altitude_scale"] = value; }
    float GetAltitudeScale() override { return floats["altitude_scale"]; }
    void SetDayCircle(float sunrise, float sunset) override {
        floats["sunrise"] = sunrise;
        floats["sunset"] = sunset;
    }
    void GetDayCircle(float& sunrise, float& sunset) override {
        sunrise = floats["sunrise"];
        sunset = floats["sunset"];
    }
    void SetDisplaySunHeight(float value) override { floats["display_sun_height"] = value; }
    float GetDisplaySunHeight() override { return floats["display_sun_height"]; }
    void SetComputeSunHeight(float value) override { floats["compute_sun_height"] = value; }
    float GetComputeSunHeight() override { return floats["compute_sun_height"]; }
    void SetSunAngle(float value) override { floats["sun_angle"] = value; }
    float GetSunAngle() override { return floats["sun_angle"]; }
    // The reference to an array fixes the count at eight, and the colours are written in the order
    // given.
    void SetLensFlareColors(const uint32_t (&colors)[8]) override {
        std::string text = "SetLensFlareColors";
        for (uint32_t color : colors) {
            text += " " + Hex(color);
        }
        Note(text);
    }
    // This value and the two after it have no getter here; a test reads them from the map by key.
    void SetBokehSize(float value) override { floats["bokeh_size"] = value; }
    void SetFlareLength(float value) override { floats["lens_flare_length"] = value; }
    void SetNegativeFlare(float value) override { floats["neg_flare"] = value; }

    // N is deduced from both arrays, so copying between a colour of four and a position of three
    // does not compile.
    template <size_t N>
    static void Copy(const float (&from)[N], float (&to)[N]) {
        for (size_t i = 0; i < N; ++i) {
            to[i] = from[i];
        }
    }
    void Note(const std::string& call) { journal.push_back("weather " + call); }
    // The key joins kind, type and axis, so Scale for type 1 is kept under "Scale1u" and "Scale1v"
    // and cannot overwrite Speed or Offset, or another type.
    void Pair(const std::string& kind, uint32_t type, float u, float v) {
        floats[kind + std::to_string(type) + "u"] = u;
        floats[kind + std::to_string(type) + "v"] = v;
    }
    // Must build its keys just as Pair does, or it would quietly read 0.
    void Read(const std::string& kind, uint32_t type, float& u, float& v) {
        u = floats[kind + std::to_string(type) + "u"];
        v = floats[kind + std::to_string(type) + "v"];
    }

    // Held by value, unlike the reference in the font and the shader, so weather lines do not mix
    // with theirs.
    TextureJournal journal;
    std::map<std::string, float> floats;
    std::map<uint32_t, bool> effects;
    Color adjust = {};
    Color direct = {};
    Color surrounding = {};
    Color clouds[2] = {};
    // The three components differ, here and in the sun's position, so a swapped axis shows up in a
    // test.
    float planet[3] = {1.0f, 2.0f, 3.0f};
    float sun[3] = {-4.0f, 5.5f, 6.0f};
    float sunRgb[3] = {};
    uint32_t time = 0;
    bool daytime = true;
    render::IMaterial* material = nullptr;
};

}  // namespace zubo::python::testing
