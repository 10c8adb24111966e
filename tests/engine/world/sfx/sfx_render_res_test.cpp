/*
 * Checks how SfxRenderRes chooses, creates and caches techniques for a blend mode and its flags,
 * and how it maps atlas rectangles. A fake renderer registers itself as the engine's renderer,
 * records the requests for techniques and textures, and hands out objects that count their
 * release. SfxRenderRes is a singleton that outlives a test while the renderer is new for each
 * one, so the fixture empties it before the renderer goes. The expected numbers of created and
 * released objects hold only from that empty start.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/render/render_state_cache.h"
#include "engine/render/shader_macro.h"
#include "engine/world/sfx/sfx_render_res.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_technique.h"
#include "tests/support/null_texture.h"

namespace zubo::world {
namespace {

// A technique that keeps the macros it was made with and counts its releases.
class MadeTechnique final : public zubo::testing::NullTechnique {
public:
    // Inside the initialiser list the parameters hide the members of the same name, so std::move
    // takes from the parameters. `released` refers to the renderer's counter, so a technique must
    // be released before that renderer is destroyed.
    MadeTechnique(std::string file, std::string name, const render::ShaderMacro* made, int& released)
        : file(std::move(file)), name(std::move(name)), released(released) {
        // The technique fills a macro set of its own because the renderer may release the set it
        // passed as soon as the constructor returns. A null `made` leaves the new set as Create()
        // gave it.
        macros = render::ShaderMacro::Create();
        if (made != nullptr)
            *macros = *made;
    }
    ~MadeTechnique() override { macros->Release(); }
    void Release() override {
        // The count must come before the delete, since the reference member is gone with the
        // object. There is no reference count here: one Release destroys the technique.
        ++released;
        delete this;
    }
    render::ShaderMacro* GetMacros() override { return macros; }
    const char* GetName() override { return name.c_str(); }
    // A macro that is not set reads as "", so the comparison fails normally instead of building a
    // string from a null pointer.
    std::string Macro(const char* key) const {
        const char* value = macros->GetMacro(key);
        return value != nullptr ? value : "";
    }

    std::string file;
    std::string name;
    render::ShaderMacro* macros;
    int& released;
};

class CountedTexture final : public zubo::testing::NullTexture {
public:
    explicit CountedTexture(int& released) : released(released) {}
    void Release() override {
        ++released;
        delete this;
    }
    int& released;
};

// Makes techniques of every effect it is asked for; the default particle effect declares its macros
// with the values the test gives.
class TechniqueRenderer final : public zubo::testing::NullRenderer {
public:
    // The cast registers the IRenderer base rather than the test class. The destructor clears the
    // entry again, so no later lookup finds a destroyed renderer.
    TechniqueRenderer() { SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(this)); }
    ~TechniqueRenderer() override { SetEngineInterface(EngineInterface::kRenderer, nullptr); }

    render::ITechnique* CreateTechnique(const char* file, const char* name, render::ShaderMacro* macros, bool,
                                        const char*) override {
        // Macros from the caller are used as they are; a null pointer means the effect's own
        // declarations, which `defaults` supplies.
        render::ShaderMacro* declared = macros;
        render::ShaderMacro* own = nullptr;
        if (macros == nullptr) {
            own = render::ShaderMacro::Create();
            for (const auto& [key, value] : defaults)
                own->DeclareMacro(key.c_str(), value.c_str());
            declared = own;
        }
        auto* technique = new MadeTechnique(file, name, declared, released);
        // Only the set made here is released, and only after the technique has taken its values; a
        // caller's set stays the caller's.
        if (own != nullptr)
            own->Release();
        made.push_back(technique);
        return technique;
    }
    render::ITexture* LoadTexture(const char* name, int32_t mips, int32_t, int32_t, common::AsyncData**,
                                  int32_t) override {
        textures.emplace_back(name, mips);
        return new CountedTexture(released);
    }

    // These values must give the same key as GetEffect(0, false, false, 1). With TEX_COUNT_2 here,
    // for example, that request would no longer find the prepared technique.
    std::map<std::string, std::string> defaults = {{"TEX_COUNT", "TEX_COUNT_1"}, {"VCOLOR_MODE", "VCOLOR_MODE_MUL"},
                                                   {"MUL_RATIO", "MUL_RATIO_1"}, {"FOG_TYPE", "FOG_TYPE_LINEAR"},
                                                   {"HSV_CHANGE_HUE", "TRUE"},   {"SEPARATE_ALPHA_TEX", "FALSE"}};
    // Pointers to techniques that delete themselves on Release, so after ReleaseAll the tests read
    // only the counter and not these entries.
    std::vector<MadeTechnique*> made;
    std::vector<std::pair<std::string, int32_t>> textures;
    int released = 0;
};

class SfxRenderResTest : public ::testing::Test {
protected:
    // A destructor body runs before the members are destroyed, so the techniques and textures can
    // still raise the renderer's counter here.
    ~SfxRenderResTest() override { resources.ReleaseAll(); }

    TechniqueRenderer renderer;
    SfxRenderRes& resources = SfxRenderRes::Instance();
};

using Record = SfxRenderRes::MacroRecord;

// A 2 in the second field gives 0x004, so that field starts at bit 1; a 2 in the third gives 0x010
// (bit 3) and in the fourth 0x040 (bit 5). The two flags take bits 7 and 8. The last row overfills
// the numeric fields and the key must still end at 0x1FF.
TEST_F(SfxRenderResTest, VariantKeysPackEveryChoiceInNineBits) {
    const std::pair<Record, uint32_t> cases[] = {
        {Record{0, 0, 0, 0, false, false}, 0x000}, {Record{1, 0, 0, 0, false, false}, 0x001},
        {Record{0, 2, 0, 0, false, false}, 0x004}, {Record{0, 0, 2, 0, false, false}, 0x010},
        {Record{0, 0, 0, 2, false, false}, 0x040}, {Record{0, 0, 0, 0, true, false}, 0x080},
        {Record{0, 0, 0, 0, false, true}, 0x100},  {Record{3, 7, 7, 7, true, true}, 0x1FF},
    };
    for (const auto& [record, key] : cases)
        EXPECT_EQ(record.GetKey(), key) << key;
}

// The blend table: groups, "blend_op" vectors and soft techniques per mode, and what other modes get.
TEST_F(SfxRenderResTest, TheBlendTable) {
    // In these nine rows the third component of `op` is the brightness factor that `ratio` encodes
    // as a power of two: 1, 2 and 4 go with 0, 1 and 2. Mode 5, for example, has 4 and 2. The two
    // must change together.
    const struct {
        int32_t mode;
        int32_t group;
        SfxRenderRes::Float4 op;
        uint32_t colorMode;
        uint32_t ratio;
        const char* softOne;
        const char* softTwo;
    } rows[] = {
        {0, 1, {5, 6, 1, 0}, 0, 0, "TOneTexSoftAlphaBlend", "TTwoTexSoftAlphaBlend"},
        {1, 4, {3, 4, 1, 0}, 0, 0, "TOneTexSoftColorBlend", "TTwoTexSoftColorBlend"},
        {2, 2, {5, 2, 1, 0}, 0, 0, "TOneTexSoft1X", "TTwoTexSoft1X"},
        {3, 3, {9, 1, 1, 1}, 1, 0, "TOneTexSoftModulate", "TTwoTexSoftModulate"},
        {4, 2, {5, 2, 1, 0}, 1, 0, "TOneTexSoft1X", "TTwoTexSoft1X"},
        {5, 2, {5, 2, 4, 0}, 0, 2, "TOneTexSoft4X", "TTwoTexSoft4X"},
        {6, 1, {5, 6, 4, 0}, 0, 2, "TOneTexSoftAlphaBlend4X", "TOneTexSoftAlphaBlend4X"},
        {7, 1, {5, 6, 2, 0}, 0, 1, "TOneTexSoftAlphaBlend2X", "TOneTexSoftAlphaBlend2X"},
        {8, 2, {5, 2, 2, 0}, 0, 1, "TOneTexSoft2X", "TTwoTexSoft2X"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SfxRenderRes::GetBlendGroup(row.mode), row.group) << row.mode;
        EXPECT_EQ(SfxRenderRes::GetBlendOp(row.mode), row.op) << row.mode;
        const Record record = SfxRenderRes::GetDefaultRecord(row.mode);
        EXPECT_EQ(record.colorMode, row.colorMode) << row.mode;
        EXPECT_EQ(record.mulRatio, row.ratio) << row.mode;
        EXPECT_TRUE(record.hueChange);
        EXPECT_FALSE(record.separateAlpha);
        EXPECT_STREQ(resources.GetSoftTechnique(row.mode)->GetName(), row.softOne) << row.mode;
        EXPECT_STREQ(resources.GetSoftTechniqueTwoTex(row.mode)->GetName(), row.softTwo) << row.mode;
    }
    // Nine modes with two slots each make 18. Names that occur twice, such as TOneTexSoft1X for
    // modes 2 and 4, are therefore created once per slot, not shared.
    EXPECT_EQ(renderer.made.size(), 18u) << "all eighteen load on the first call";
    EXPECT_EQ(renderer.made[0]->file, "common/shader/softparticle.fx");
    // Modes outside 0 to 8 fall back to group 2 and to a vector whose third component is 100, but
    // they have no soft technique, so a caller must expect null.
    for (int32_t mode : {-1, 9, 100}) {
        EXPECT_EQ(SfxRenderRes::GetBlendGroup(mode), 2) << mode;
        EXPECT_EQ(SfxRenderRes::GetBlendOp(mode), (SfxRenderRes::Float4{5, 2, 100, 0})) << mode;
        EXPECT_EQ(resources.GetSoftTechnique(mode), nullptr) << mode;
    }
    EXPECT_EQ(SfxRenderRes::GetBlendState(0),
              render::RenderStateCache::Instance().GetBlendPreset(render::BlendPreset::Alpha, true));
    EXPECT_EQ(SfxRenderRes::GetBlendState(3),
              render::RenderStateCache::Instance().GetBlendPreset(render::BlendPreset::Multiply, true));
}

TEST_F(SfxRenderResTest, VariantsCarryTheirMacrosAndAreMadeOncePerKey) {
    resources.Prepare();
    ASSERT_EQ(renderer.made.size(), 1u);
    EXPECT_EQ(renderer.made[0]->file, "common/shader/blendadd.fx");
    EXPECT_EQ(renderer.made[0]->name, "TShader");
    EXPECT_NE(resources.GetSamplerStates(0), nullptr);
    EXPECT_NE(resources.GetSamplerStates(0), resources.GetSamplerStates(1));
    // The default effect is kept under the key of its own values: one texture, multiply, linear fog, hue on.
    render::ITechnique* plain = resources.GetEffect(0, false, false, 1);
    EXPECT_EQ(plain, renderer.made[0]);
    EXPECT_EQ(resources.GetVariantCount(), 1u);

    // Mode 5 has ratio 2, which becomes MUL_RATIO_4. The second argument sets SEPARATE_ALPHA_TEX;
    // the third is the hue flag, and its false is ignored for this mode. The cast is valid because
    // the fake renderer makes every technique.
    auto* twoTextures = static_cast<MadeTechnique*>(resources.GetEffectTwoTex(5, true, false, 0));
    EXPECT_EQ(twoTextures->Macro("TEX_COUNT"), "TEX_COUNT_2");
    EXPECT_EQ(twoTextures->Macro("VCOLOR_MODE"), "VCOLOR_MODE_MUL");
    EXPECT_EQ(twoTextures->Macro("MUL_RATIO"), "MUL_RATIO_4");
    EXPECT_EQ(twoTextures->Macro("SEPARATE_ALPHA_TEX"), "TRUE");
    EXPECT_EQ(twoTextures->Macro("HSV_CHANGE_HUE"), "TRUE") << "below 100 the record's hue flag stays";
    EXPECT_EQ(resources.GetEffectTwoTex(5, true, false, 0), twoTextures);

    // 104: blend mode 4 with the colour changed and the caller's hue flag.
    auto* hue = static_cast<MadeTechnique*>(resources.GetEffect(104, false, false, 0));
    // Mode 4 alone has hue change on in its default record, so FALSE can only come from the
    // caller's argument. From 100 upwards the flag decides.
    EXPECT_EQ(hue->Macro("VCOLOR_MODE"), "VCOLOR_MODE_CHANGE");
    EXPECT_EQ(hue->Macro("HSV_CHANGE_HUE"), "FALSE");
    EXPECT_EQ(hue->Macro("TEX_COUNT"), "TEX_COUNT_1");

    // Fog only keys the variant: two entries with the same macros.
    auto* noFog = static_cast<MadeTechnique*>(resources.GetEffect(2, false, false, 0));
    auto* heightFog = static_cast<MadeTechnique*>(resources.GetEffect(2, false, false, 2));
    EXPECT_NE(noFog, heightFog);
    render::ShaderMacro::Pairs first;
    render::ShaderMacro::Pairs second;
    noFog->macros->GetMacroPairs(first);
    heightFog->macros->GetMacroPairs(second);
    EXPECT_EQ(first, second);
    // The prepared default, the two-texture variant, the hue variant and the two fog variants make
    // five; the repeated two-texture request added none.
    EXPECT_EQ(resources.GetVariantCount(), 5u);
    resources.ReleaseAll();
    EXPECT_EQ(renderer.released, 5) << "every variant goes back";
}

TEST_F(SfxRenderResTest, TheBlackGradientLoadsOnceAndAtlasRectanglesMap) {
    render::ITexture* gradient = resources.GetBlackGradient();
    EXPECT_EQ(resources.GetBlackGradient(), gradient);
    ASSERT_EQ(renderer.textures.size(), 1u);
    EXPECT_EQ(renderer.textures[0], (std::pair<std::string, int32_t>{"common/textures/black_gradient.tga", -3}));
    resources.ReleaseAll();
    EXPECT_EQ(renderer.released, 1);

    // A sprite's rectangle (left, top, right, bottom) inside an atlas area (x, y, width, height).
    const SfxRenderRes::Float4 atlas = {0.5f, 0.25f, 0.25f, 0.5f};
    // Each edge is the atlas origin plus the edge times the atlas size. In the last row left is
    // 0.5 + 0.25 * 0.25 = 0.5625 and bottom is 0.25 + 0.5 * 0.5 = 0.5. All values are exact in
    // binary, so plain equality works.
    const std::pair<SfxRenderRes::Float4, SfxRenderRes::Float4> cases[] = {
        {{0, 0, 1, 1}, {0.5f, 0.25f, 0.75f, 0.75f}},
        {{0.5f, 0.5f, 1, 1}, {0.625f, 0.5f, 0.75f, 0.75f}},
        {{0.25f, 0, 0.5f, 0.5f}, {0.5625f, 0.25f, 0.625f, 0.5f}},
    };
    for (const auto& [rect, mapped] : cases)
        EXPECT_EQ(SfxRenderRes::MapRectToAtlas(atlas, rect), mapped) << rect[0] << " " << rect[1];
}

}  // namespace
}  // namespace zubo::world
