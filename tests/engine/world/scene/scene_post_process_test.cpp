// The post-process settings document of a scene description switches the stages of a fixture pipeline on
// the recording device and sets their parameters by the picker each declares.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/utils/hashing.h"
#include "engine/world/scene/scene.h"
#include "tests/engine/render/pipeline/pipeline_rig.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_technique.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using render::pipeline_test::CopyStage;
using render::pipeline_test::Description;
using render::pipeline_test::PipelineRig;

// A technique whose parameters declare their pickers; "TextureType" is 7 for every texture.
class PickerTechnique final : public zubo::testing::NullTechnique {
public:
    // Four parameters name a picker and "Plain" names none, so the table holds both a parameter
    // the loader can set and one that it has to pass over.
    PickerTechnique() : table(render::ParamTable::Create()) {
        Add("Bloom", render::kParamBool, "BoolPicker");
        Add("Strength", render::kParamFloat, "FloatPicker");
        Add("Taps", render::kParamInt, "IntPicker");
        Add("Lut", render::kParamTexture, "TexturePicker");
        Add("Plain", render::kParamFloat, nullptr);
    }
    // The table came from Create, so the technique gives back its own reference here.
    // GetParamTable hands out the bare pointer, which is of use only while the technique lives.
    ~PickerTechnique() override { table->Release(); }
    render::ParamTable* GetParamTable() override { return table; }
    bool GetParamAnnotation(uint32_t hash, const char* name, uint32_t* out) override {
        // The hash names the parameter and the string names the annotation, and both must match.
        // For a false answer the output is left untouched.
        if (hash != common::HashString("Lut") || std::string(name) != "TextureType") {
            return false;
        }
        *out = 7;
        return true;
    }

private:
    void Add(const char* name, uint32_t type, const char* picker) {
        const uint16_t index = table->AddParam(name, 0, type, 1);
        if (picker != nullptr) {
            // The item is reached by the index AddParam has just returned. snprintf cuts a picker
            // name that is too long for the control buffer and still ends it with a null. With a
            // null picker the hints stay as the table made them.
            render::ParamEditorHints hints;
            std::snprintf(hints.control, sizeof(hints.control), "%s", picker);
            table->GetItem(index)->SetEditorHints(hints);
        }
    }
    render::ParamTable* table;
};

// The renderer's post-process calls reach the rig's pipeline as the renderer's own do; textures load
// unless their name holds "missing".
class PipelineRenderer final : public zubo::testing::NullRenderer {
public:
    // Registering in the constructor puts the renderer in place before the fixture's scene exists.
    // The destructor clears the entry, so the engine is not left with a pointer to a dead
    // renderer.
    explicit PipelineRenderer(PipelineRig& rig) : rig(rig) {
        SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(this));
    }
    ~PipelineRenderer() override { SetEngineInterface(EngineInterface::kRenderer, nullptr); }
    void SetPostProcessActive(const char* name, bool active) override { rig.pipeline->EnableStage(name, active); }
    int32_t GetPostProcessCmdCount(const char* name) override { return rig.pipeline->GetStagePassCount(name); }
    render::IMaterial* GetPostProcessMaterial(const char* name, int32_t pass) override {
        return rig.pipeline->GetStageMaterial(name, pass);
    }
    render::ITexture* LoadTextureEx(const char* name, uint64_t, int32_t, int32_t, int32_t, int32_t mipCount,
                                    int32_t type, int32_t, int32_t, int32_t, common::AsyncData**, bool) override {
        // The request is noted before the name is judged, so a failed load shows up in the list
        // too. An entry reads name, mip count and type, as in "lut/warm.dds -3 7".
        loads.push_back(std::string(name) + " " + std::to_string(mipCount) + " " + std::to_string(type));
        if (std::string(name).find("missing") != std::string::npos) {
            return nullptr;
        }
        // The vector owns the textures through pointers. When it grows, only the pointers move, so
        // a texture handed out earlier keeps its address.
        textures.push_back(std::make_unique<render::pipeline_test::RigTexture>(name, 1, 1, nullptr));
        return textures.back().get();
    }
    PipelineRig& rig;
    std::vector<std::string> loads;
    std::vector<std::unique_ptr<render::pipeline_test::RigTexture>> textures;
};

// The members' order matters: the renderer keeps a reference to the rig and so comes after it, and
// the scene comes last so that it is destroyed first, while the renderer is still registered.
class ScenePostProcessTest : public ::testing::Test {
protected:
    ScenePostProcessTest() {
        // "bloom" is built with two passes and so has two materials, while "grade" has one. That
        // shows whether a setting reaches each material of a stage.
        rig.Load(Description(CopyStage("bloom", "Base", 2) + CopyStage("grade")));
        for (const char* stage : {"bloom", "grade"}) {
            for (int32_t pass = 0; pass < rig.pipeline->GetStagePassCount(stage); ++pass) {
                // One technique serves the materials of both stages, so the same keys and pickers
                // apply to "bloom" and to "grade".
                rig.pipeline->GetStageMaterial(stage, pass)->SetTechnique(&technique, 0);
            }
        }
        // Loading and setting techniques may leave notes of their own. Clearing here lets the
        // tests compare the whole journal with the calls of LoadPostProcess.
        rig.journal.Clear();
        // "bloom" carries well-formed values plus a key without a picker and a key without a
        // parameter. "grade" has no active attribute and holds the awkward values: a lower-case
        // "true", text for a float, an integer too large for 32 bits and a texture that does not
        // load.
        rig.res.Write("pp.xml",
                      "<Root><PostProcessSaveSettings><bloom active='true'><P Key='Bloom' Val='True'/>"
                      "<P Key='Strength' Val='0.75'/><P Key='Taps' Val='12'/><P Key='Lut' Val='lut/warm.dds'/>"
                      "<P Key='Plain' Val='3'/><P Key='Unknown' Val='1'/></bloom><grade><P Key='Bloom' Val='true'/>"
                      "<P Key='Strength' Val='x'/><P Key='Taps' Val='99999999999'/><P Key='Lut' Val='lut/missing.dds'/>"
                      "</grade></PostProcessSaveSettings></Root>",
                      0);
        // The stage element stands directly under the root here, without the settings element
        // around it, so it must not be taken for a setting.
        rig.res.Write("bare.xml", "<Root><bloom active='true'/></Root>", 0);
    }
    std::vector<std::string> Notes() const { return rig.journal.Lines(); }

    PipelineRig rig;
    PickerTechnique technique;
    PipelineRenderer renderer{rig};
    zubo::testing::EngineWideLog log;
    Scene scene{1, 2, 3};
};

TEST_F(ScenePostProcessTest, StagesAreSwitchedAndTheirParametersSetByPicker) {
    scene.LoadPostProcess("pp.xml");
    // "grade" stays off without the active attribute, yet its parameters are still set, as the
    // journal shows further down.
    EXPECT_EQ(rig.pipeline->GetActiveStages(), std::vector<std::string>{"bloom"});
    const std::string bloom = std::to_string(common::HashString("Bloom"));
    const std::string strength = std::to_string(common::HashString("Strength"));
    const std::string taps = std::to_string(common::HashString("Taps"));
    const std::string lut = std::to_string(common::HashString("Lut"));
    // Each setting on both materials of "bloom", then on the one of "grade"; "Plain" has no picker and
    // "Unknown" no parameter.
    std::vector<std::string> expected;
    // Both materials receive one setting before the next setting begins, so the journal alternates
    // between "bloom0" and "bloom1".
    for (const std::string& call :
         {"SetVarBool " + bloom + " 1 Bloom", "SetVarFloat " + strength + " 0.750000 Strength",
          "SetVarInt " + taps + " 12 Taps", "SetTexture " + lut + " lut/warm.dds Lut"}) {
        expected.push_back("bloom0 " + call);
        expected.push_back("bloom1 " + call);
    }
    // The value "true" gives 0 where "True" gave 1, so the case of the letters counts. The text
    // "x" gives 0. The oversized integer and the missing texture produce no call at all, which is
    // why only two lines are expected for "grade".
    expected.push_back("grade0 SetVarBool " + bloom + " 0 Bloom");
    expected.push_back("grade0 SetVarFloat " + strength + " 0.000000 Strength");
    EXPECT_EQ(Notes(), expected);
    // The texture is requested once per material, hence two entries for "bloom". The 7 is the
    // answer to the "TextureType" annotation. The missing file is asked for as well, but its null
    // result never reaches SetTexture.
    EXPECT_EQ(renderer.loads,
              (std::vector<std::string>{"lut/warm.dds -3 7", "lut/warm.dds -3 7", "lut/missing.dds -3 7"}));
}

TEST_F(ScenePostProcessTest, ADocumentWithoutSettingsOrFileAppliesNothing) {
    // The first document exists but has no settings element, and the second was never written.
    // Neither may switch a stage or touch a parameter, and the unreadable one is reported by name.
    scene.LoadPostProcess("bare.xml");
    scene.LoadPostProcess("none.xml");
    EXPECT_TRUE(rig.pipeline->GetActiveStages().empty());
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] load postprocess error none.xml"));
}

}  // namespace
}  // namespace zubo::world
