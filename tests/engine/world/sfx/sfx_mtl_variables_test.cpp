/*
 * Reads one shader component from a description, hands it to SfxMtlVariables and checks what
 * reaches a material at given times. Recording stands in for the material and turns each call into
 * a line of text, so both values and order can be compared. The fixture parses the document, fills
 * the component and assigns it to the variables before each test. Apply serves a material, ApplyTo
 * serves other targets, and ApplyAlpha and ResetAlpha act only after BindMaterial.
 */
#include "engine/world/sfx/sfx_mtl_variables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/utils/hashing.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/sfx/effect_component.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// Alpha 1 → 0 over one second; a colour red → blue; a keyless float and colour; two "Glow" floats;
// "AlphaMtl" twice (the first wins); a texture nobody can load; a bool curve and a vector. Curves are
// elements beside the list that names them.
constexpr const char* kDescription = R"(<Effect>
  <ShaderComponent>
    <Uniforms>
      <Variables>
        <Var Type="FloatKeyFrame" Name="AlphaMtl" Value="Fade"/>
        <Var Type="ColorKeyFrame" Name="Tint" Value="RedToBlue"/>
        <Var Type="FloatKeyFrame" Name="Glow" Value="Ramp"/>
        <Var Type="FloatKeyFrame" Name="Glow" Value="Fade"/>
        <Var Type="FloatKeyFrame" Name="Keyless" Value="NoKeys"/>
        <Var Type="ColorKeyFrame" Name="White" Value="NoColorKeys"/>
        <Var Type="FloatKeyFrame" Name="AlphaMtl" Value="Ramp"/>
        <Var Type="String" Name="Tex0" Value="fx/tex/missing.dds"/>
        <Var Type="BoolKeyFrame" Name="Blink" Value="Blink"/>
        <Var Type="Vector" Name="Offset" Value="1,2,3"/>
      </Variables>
      CURVES
    </Uniforms>
    <Macros>
      <Variables>
        <Var Type="Bool" Name="USE_GLOW" Value="TRUE"/>
        <Var Type="BoolKeyFrame" Name="USE_BLINK" Value="Blink"/>
      </Variables>
      CURVES
    </Macros>
  </ShaderComponent>
</Effect>)";

class Recording : public ISfxMaterialParams {
public:
    // The answer tells the caller whether four floats were accepted; on false it is expected to
    // send the packed form. The refused call is recorded as well.
    bool SetColor(uint32_t id, const float* rgba, const char* name) override {
        Add("color %s %.3f %.3f %.3f %.3f", name, rgba[0], rgba[1], rgba[2], rgba[3]);
        (void)id;
        return takesFourFloats;
    }
    void SetPackedColor(uint32_t, uint32_t argb, const char* name) override { Add("packed %s %08X", name, argb); }
    void SetFloat(uint32_t id, float value, const char* name) override {
        // Checks on each float that the id is the hash of the name it travels with.
        EXPECT_EQ(id, common::HashString(name));
        Add("float %s %.3f", name, value);
    }
    void SetBool(uint32_t, bool value, const char* name) override { Add("bool %s %d", name, value ? 1 : 0); }
    void SetVector(uint32_t, const Vector3& v, const char* name) override {
        Add("vector %s %.1f %.1f %.1f", name, v.x, v.y, v.z);
    }
    void SetTexture(uint32_t, render::ITexture* texture, const char* name) override {
        // Only null or set is recorded, since an address would differ between runs.
        Add("texture %s %s", name, texture == nullptr ? "null" : "set");
    }
    void SetMacro(const char* name, const char* value) override { Add("macro %s %s", name, value); }
    void RefreshMacros() override { calls.push_back("refresh"); }
    void SetAlpha(float alpha) override { Add("alpha %.3f", alpha); }

    template <typename... Args>
    void Add(const char* format, Args... args) {
        // Longer lines are cut to 159 characters and still terminated. The arguments go through a
        // C format, so pass plain numbers and C strings, not std::string.
        char line[160];
        std::snprintf(line, sizeof(line), format, args...);
        calls.push_back(line);
    }
    bool Has(const std::string& call) const {
        // Matches whole lines, so an expected text needs the exact number of decimals that the
        // recording method writes.
        for (const std::string& c : calls) {
            if (c == call)
                return true;
        }
        return false;
    }

    bool takesFourFloats = true;
    std::vector<std::string> calls;
};

class SfxMtlVariablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string text = kDescription;
        // Puts the curves into both the uniforms and the macros, since each list looks up its own
        // neighbours. The loop ends because the inserted text does not contain the marker itself.
        for (size_t at = text.find("CURVES"); at != std::string::npos; at = text.find("CURVES"))
            text.replace(at, 6, kCurves);
        ASSERT_TRUE(document.LoadBuffer(text.data(), text.size()));
        ASSERT_TRUE(ReadEffectComponent(*document.Get(), "ShaderComponent", component));
        variables.Assign(component);
    }

    // Over one second Fade is 1 - t and Ramp is 10t, which gives the numbers expected in the
    // tests. Blink turns on at 0.5.
    static constexpr const char* kCurves = R"(<Fade><Key Time="0" Value="1"/><Key Time="1" Value="0"/></Fade>
  <Ramp><Key Time="0" Value="0"/><Key Time="1" Value="10"/></Ramp>
  <NoKeys/><NoColorKeys/>
  <RedToBlue><Key Time="0" Value="255,255,0,0"/><Key Time="1" Value="255,0,0,255"/></RedToBlue>
  <Blink><Key Time="0" Value="false"/><Key Time="0.5" Value="true"/></Blink>)";

    utils::XmlDocHandle document;
    EffectComponent component;
    SfxMtlVariables variables;
};

TEST_F(SfxMtlVariablesTest, TheMaterialTakesMacrosColoursFloatsAndTheAlpha) {
    Recording material;
    variables.Apply(0.75f, material, 0.5f);
    // At 0.75 Fade gives 0.25, and times the scale of 0.5 that is 0.125. Red falls to 63.75, is
    // cut to 63 and becomes 63 / 255 = 0.247; blue is 191 / 255 = 0.749. The second AlphaMtl is
    // sent too, as 7.5 * 0.5 = 3.75. Macros and their refresh come first, then the uniforms in
    // list order.
    const std::vector<std::string> expected = {
        "macro USE_GLOW TRUE",
        "macro USE_BLINK TRUE",
        "refresh",
        "alpha 0.125",  // the first "AlphaMtl" at 0.75 times the scale, never a float
        "color Tint 0.247 0.000 0.749 1.000",
        "float Glow 7.500",
        "float Glow 0.250",
        "color White 1.000 1.000 1.000 1.000",  // a keyless colour is opaque white
        "alpha 3.750",
        "bool Blink 1"};
    EXPECT_EQ(material.calls, expected) << "the keyless float is skipped, the vector is not the material's";

    Recording packed;
    packed.takesFourFloats = false;
    variables.Apply(0.0f, packed, 1.0f);
    EXPECT_TRUE(packed.Has("packed Tint FFFF0000")) << "a refused four-float colour goes packed";
}

TEST_F(SfxMtlVariablesTest, OtherTargetsTakeEveryFloatAndTheVector) {
    Recording target;
    variables.ApplyTo(0.5f, target);
    // Here AlphaMtl is an ordinary float under its own name, and no scale is applied.
    EXPECT_TRUE(target.Has("float AlphaMtl 0.500"));
    EXPECT_TRUE(target.Has("vector Offset 1.0 2.0 3.0"));
    EXPECT_FALSE(target.Has("float Keyless 0.000"));
    // The time is exactly that of the second key, so a key counts from its own time on.
    EXPECT_TRUE(target.Has("bool Blink 1"));
    // A reverse search from position 0 can match only at the very start, so this asserts that no
    // line begins with "macro".
    for (const std::string& call : target.calls)
        EXPECT_EQ(call.rfind("macro", 0), std::string::npos) << call;
}

TEST_F(SfxMtlVariablesTest, CopiesAreDeepAndTheAlphaNeedsABoundMaterial) {
    EXPECT_TRUE(variables.IsAnimated());
    // Emptying the source lists shows that the variables hold their own copies and do not point
    // into the component.
    component.uniforms.clear();
    component.macros.clear();

    Recording material;
    variables.ApplyAlpha(0.5f, material);
    variables.ResetAlpha(material);
    EXPECT_TRUE(material.calls.empty()) << "nothing before BindMaterial";

    variables.BindMaterial(material);
    EXPECT_TRUE(material.calls.empty()) << "a texture that did not load binds nothing";
    // Fade at 0.25 is 0.75, sent without a scale; the reset then puts the alpha back to 1.
    variables.ApplyAlpha(0.25f, material);
    variables.ResetAlpha(material);
    EXPECT_EQ(material.calls, (std::vector<std::string>{"alpha 0.750", "alpha 1.000"}))
        << "the first AlphaMtl, still there after the description lost its lists";

    float glow = -1.0f;
    // The result says whether the name exists. Of two entries with one name the first answers, so
    // this is Ramp at 0.5 and not Fade.
    EXPECT_TRUE(variables.GetFloat(0.5f, "Glow", glow));
    EXPECT_FLOAT_EQ(glow, 5.0f) << "the first of the two";
    EXPECT_FALSE(variables.GetFloat(0.5f, "glow", glow)) << "names match exactly";
    // Just a recognisable non-null address to detect a write; it is compared but not used as a
    // texture.
    render::ITexture* texture = reinterpret_cast<render::ITexture*>(&material);
    // True means that the name was found, even though it is no texture, so callers have to look at
    // the pointer as well. A texture that failed to load is found too, and it does write null.
    EXPECT_TRUE(variables.GetTexture("Glow", texture));
    EXPECT_EQ(texture, reinterpret_cast<render::ITexture*>(&material)) << "not a texture: out untouched";
    EXPECT_TRUE(variables.GetTexture("Tex0", texture));
    EXPECT_EQ(texture, nullptr);
    EXPECT_FALSE(variables.GetTexture("None", texture));

    EffectComponent plain;
    // Assigning an empty component drops the earlier variables together with the alpha that was
    // bound, so a new BindMaterial would be needed after each Assign.
    variables.Assign(plain);
    material.calls.clear();
    variables.ApplyAlpha(0.5f, material);
    variables.Apply(0.5f, material, 1.0f);
    EXPECT_TRUE(material.calls.empty()) << "Assign forgets the alpha; no macros, no refresh";
    EXPECT_FALSE(variables.IsAnimated());
}

TEST(SfxMtlVariablesOldFormatTest, AnOldDescriptionIsRefused) {
    const std::string text = "<Effect><VariableProps/><ShaderComponent/></Effect>";
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.LoadBuffer(text.data(), text.size()));
    // The log has to exist before the read in order to catch its message.
    zubo::testing::EngineWideLog log;
    EffectComponent component;
    EXPECT_FALSE(ReadEffectComponent(*document.Get(), "ShaderComponent", component));
    EXPECT_TRUE(log.Contains("sfx version too old!"));
    // A refused description leaves the component empty, although the document does contain the
    // element asked for.
    EXPECT_TRUE(component.IsEmpty());
}

}  // namespace
}  // namespace zubo::world
