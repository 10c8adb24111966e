/*
 * Checks the batch keys a model gives for itself and its sub-meshes, and two neighbouring rules:
 * what an instance type does to the material group, and when a material uses the lightmap shader.
 * The table test turns each row into world switches, materials, a model and perhaps a node, then
 * compares the model's answers with the row's keys. The world switches and the model and mesh
 * caches are shared state, so scoped helpers restore the switches and release models before the
 * materials they point to. The later tests drive one model through a sequence in which each
 * expectation depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/utils/hashing.h"
#include "engine/world/space/component_update_registry.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/world/model_material_support.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"

namespace zubo::world::testing {
namespace {

// One row of kBatchKeyCases: the state to build, followed by the keys that state must give.
struct BatchKeyCase {
    const char* label;
    const char* gim;
    // Added as a second segment when not empty.
    const char* extraGim;
    const char* firstVertexData;
    const char* lastVertexData;
    // Matched by position to the targets array in ScopedSwitches: index 0 is mergeStaticModel,
    // index 1 subMeshBatching, index 7 mergeStaticShadowMap. Reordering either list alone would
    // apply a row's values to the wrong switches.
    bool options[8];
    bool animated;
    bool transparent;
    bool effect;
    bool instancingSwitch;
    bool instancingAllowed;
    bool node;
    bool castsShadow;
    bool decalReceivable;
    const char* sharedObject;
    const char* technique;
    uint8_t transparentMode;
    const char* tex0;
    // Sub-mesh i gets a material with sortKey + i. The keys in subMeshKeys leave this word out,
    // and the test folds it in with XOR before comparing.
    uint32_t sortKey;
    // 0 means the model has no whole-model key, which HasBatchKey must then confirm.
    uint64_t modelKey;
    // By sub-mesh index; 0 past the keys.
    uint64_t subMeshKeys[3];
};

#include "batch_key_expectations.inc"

using render::material_test::RecordingMaterial;
using render::material_test::RecordingTechnique;
using render::material_test::RecordingTexture;
using render::stand_in::StandInMaterial;

// The world's switches as the case sets them, put back afterwards.
class ScopedSwitches {
public:
    // The member initializer copies the switches before the body overwrites them. Taking the array
    // by reference fixes its length at eight, the same as targets, so the loop can't run past it.
    explicit ScopedSwitches(const bool (&options)[8]) : saved(GetWorldSwitches()) {
        WorldSwitches& switches = GetWorldSwitches();
        bool* targets[] = {&switches.mergeStaticModel, &switches.subMeshBatching,     &switches.hardwareInstancing,
                           &switches.shaderInstancing, &switches.mergeDynamicModel,   &switches.skeletalMeshInstancing,
                           &switches.enableMergeAlpha, &switches.mergeStaticShadowMap};
        for (size_t i = 0; i < std::size(targets); ++i)
            *targets[i] = options[i];
    }
    ~ScopedSwitches() { GetWorldSwitches() = saved; }

private:
    WorldSwitches saved;
};

// Lets the model go, with its node when it has one, before the materials it holds.
struct PlacedModel {
    // Once attached, the model is released through its node, so just one of the two is released
    // here. Either pointer may still be null when an ASSERT leaves the test early.
    ~PlacedModel() {
        if (node != nullptr)
            node->Release();
        else if (model != nullptr)
            model->Release();
    }
    Model* model = nullptr;
    SpaceNode* node = nullptr;
};

using ModelBatchingTest = ModelTest;

// The keys equal what the key formulas give in Python over the same states; a sub-mesh index past the
// keys answers 0.
TEST_F(ModelBatchingTest, KeysFollowTheOptionsAndTheModelsState) {
    for (const BatchKeyCase& c : kBatchKeyCases) {
        SCOPED_TRACE(c.label);
        // Lives for one pass of the loop, so a row's switches are put back before the next row
        // starts, even when an ASSERT returns from the test.
        ScopedSwitches switches(c.options);
        RecordingTechnique technique(c.technique);
        RecordingTexture texture(c.tex0);
        // Declared before placed and therefore destroyed after it. The sub-meshes hold raw
        // pointers to these materials, and the materials point to technique and texture above.
        std::vector<std::unique_ptr<StandInMaterial>> materials;
        // Gives a material to each sub-mesh that has none. It runs again after AddMesh, when the
        // skip keeps earlier materials in place: with one sub-mesh at first and one added, they
        // carry sortKey and sortKey + 1.
        const auto dress = [&](Model& model) {
            for (uint32_t i = 0; i < model.GetSubMeshCount(); ++i) {
                if (model.GetSubMesh(i)->GetMaterial() != nullptr)
                    continue;
                auto material = std::make_unique<StandInMaterial>(&technique, c.sortKey + i);
                material->transparentMode = c.transparentMode;
                // Set even when tex0 is empty and the texture pointer below is null, so such a row
                // has a key without a texture.
                material->diffuseKey = kHashOfTex0;
                material->diffuse = *c.tex0 != '\0' ? &texture : nullptr;
                model.GetSubMesh(i)->SetMaterial(material.get());
                materials.push_back(std::move(material));
            }
        };
        PlacedModel placed;
        Model* model = placed.model = Create(c.gim);
        ASSERT_NE(model, nullptr);
        dress(*model);
        model->GetSubMesh(0)->SetTransparent(c.transparent);
        if (*c.extraGim != '\0') {
            ASSERT_TRUE(model->AddMesh(Load(c.extraGim)));
            dress(*model);
        }
        // The assertions from here to the keys check that the model really reached the state the
        // row describes; otherwise a key mismatch would say nothing about the key itself.
        ASSERT_EQ(model->IsTransparent(), c.transparent);
        ASSERT_EQ(model->GetFilename(), c.gim);
        const uint32_t last = model->GetSubMeshCount() - 1;
        ASSERT_STREQ(model->GetSubMesh(0)->GetSegment()->GetVertexData()->GetName().c_str(), c.firstVertexData);
        ASSERT_STREQ(model->GetSubMesh(last)->GetSegment()->GetVertexData()->GetName().c_str(), c.lastVertexData);
        ASSERT_EQ(model->GetSubMesh(0)->GetSegment()->GetVertexData()->GetNameHash(),
                  common::HashString(c.firstVertexData));
        // The model follows its current (last) segment; the vertex data live on between cases.
        for (uint32_t i = 0; i < model->GetSegmentCount(); ++i)
            model->GetSegment(i)->GetVertexData()->SetFlag(MeshVertexData::kHwInstancingEnable, c.instancingAllowed);
        model->EnableInstancing(c.instancingSwitch);
        // Depends on the vertex data's flag alone: the row's instancingSwitch, set just above,
        // must not change this answer.
        ASSERT_EQ(model->CanInstance(), c.instancingAllowed);
        if (c.animated) {
            model->AddComponent(new ZBIComponent());
            model->UpdateAnimatedFlag();
        }
        ASSERT_EQ(model->IsAnimated(), c.animated);
        model->SetEffectModel(c.effect);
        model->SetSharedObjectName(c.sharedObject);
        if (c.node) {
            placed.node = SpaceNode::Create("holder");
            // The two flags combine: a row with both castsShadow and decalReceivable passes
            // 0x402000, and one with neither passes 0.
            placed.node->SetSceneFlag((c.castsShadow ? 0x400000 : 0) | (c.decalReceivable ? 0x2000 : 0));
            ASSERT_TRUE(placed.node->AttachObject(model));
        }

        // Index -1 asks for the whole model's key, 0 and up for a sub-mesh's. Other negative
        // indexes, such as -2 below, answer 0.
        EXPECT_EQ(model->GetBatchKey(-1), c.modelKey);
        EXPECT_EQ(model->HasBatchKey(), c.modelKey != 0);
        for (uint32_t i = 0; i < 3; ++i) {
            const SubMesh* record = model->GetSubMesh(i);
            // A key of 0 means no key, so nothing is folded into it. With sortKey 5, sub-mesh 1
            // has the word 6 and is expected to answer subMeshKeys[1] ^ 6.
            const uint32_t classWord = c.subMeshKeys[i] != 0 && record != nullptr ? c.sortKey + i : 0;
            EXPECT_EQ(model->GetBatchKey(static_cast<int32_t>(i)), c.subMeshKeys[i] ^ classWord) << "sub-mesh " << i;
        }
        EXPECT_EQ(model->GetBatchKey(-2), 0u);
    }
    // Each pass has destroyed its PlacedModel by now, so a count above 0 means a reference was
    // left behind.
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
}

// Keys are built again only when something that goes into them changed.
TEST_F(ModelBatchingTest, KeysAreBuiltAgainAfterAChange) {
    // Sets mergeStaticModel and subMeshBatching; the other six are false.
    const bool options[8] = {true, true};
    ScopedSwitches switches(options);
    Model* model = Create("head.gim");
    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(model));
    const uint64_t key = model->GetBatchKey(-1);
    EXPECT_NE(key, 0u);
    // Options alone do not reach built keys.
    GetWorldSwitches().mergeStaticModel = false;
    EXPECT_EQ(model->GetBatchKey(-1), key);
    // The setter makes the model build its keys again, and only now does the cleared
    // mergeStaticModel show, as a key of 0.
    model->SetEffectModel(false);
    EXPECT_EQ(model->GetBatchKey(-1), 0u);
    EXPECT_FALSE(model->HasBatchKey());
    GetWorldSwitches().mergeStaticModel = true;
    // With merging back on, the key must still be 0 while the model's own instancing is off.
    // Turning that on again gives the first key back, so a key depends on state and not on how
    // often it was built.
    model->EnableInstancing(false);
    EXPECT_EQ(model->GetBatchKey(-1), 0u);
    model->EnableInstancing(true);
    EXPECT_EQ(model->GetBatchKey(-1), key);
    node->Release();
}

// A model without segments has no whole-model key.
TEST_F(ModelBatchingTest, AModelWithoutMeshesHasNoKey) {
    Model* model = Create("head.gim");
    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(model));
    // The model stays attached to its node, so the 0 answers below come from the missing meshes
    // and not from a missing node.
    model->Reset();
    EXPECT_EQ(model->GetBatchKey(-1), 0u);
    EXPECT_EQ(model->GetBatchKey(0), 0u);
    node->Release();
}

// The instance type's macro on the model's material group, which is rebuilt; the same type again, and
// types 11 to 14, leave the materials alone; types without a macro still rebuild.
TEST_F(ModelBatchingTest, InstanceTypesSetTheirMacro) {
    PublishedMaterialRenderer published;
    const auto set = [](const char* value) {
        return std::vector<std::string>{std::string("SetMacro INSTANCE_TYPE ") + value, "RebuildTechniques"};
    };
    const std::vector<std::string> rebuilt = {"RebuildTechniques"};
    // The steps run in order on one model, so a row's calls depend on the row before: the second 1
    // expects none because the type is already 1.
    const struct {
        uint32_t type;
        std::vector<std::string> calls;
    } steps[] = {
        {1, set("INSTANCE_TYPE_PRS")},
        {1, {}},
        {12, {}},
        {5, rebuilt},
        {20, rebuilt},
        {2, set("INSTANCE_TYPE_PRS_LM")},
        {3, set("INSTANCE_TYPE_VEGETATION")},
        {7, set("INSTANCE_TYPE_PRS_SHADER")},
        {8, set("INSTANCE_TYPE_PRS_LM_SHADER")},
        {9, set("INSTANCE_TYPE_FAKE_LM")},
        {10, set("INSTANCE_TYPE_FAKE_LM_SHADER")},
        {0, set("INSTANCE_TYPE_NONE")},
    };
    {
        // The inner block ends the model's life before the caches are cleared below, while
        // published still exists.
        PlacedModel placed;
        Model* model = placed.model = Create("body.gim");
        auto* instance = static_cast<RecordingMaterial*>(model->GetMeshRenderer().GetMaterialGroup()->GetMaterial(0));
        for (const auto& step : steps) {
            // Counts the calls made so far, so that the comparison sees only those caused by this
            // step.
            const size_t before = published.CallsOf(instance->name).size();
            model->SetInstanceType(step.type);
            EXPECT_EQ(published.CallsOf(instance->name, before), step.calls) << "type " << step.type;
            // Holds for type 12 as well: the type is stored even when the materials are left
            // alone.
            EXPECT_EQ(model->GetInstanceType(), step.type);
        }
    }
    ModelFactory::Instance().Clear();
    MeshDataMgr::Instance().ClearAll();
}

// Only the lightmap technique drawn alpha tested keeps out of the lightmap shader.
TEST_F(ModelBatchingTest, LightmapShaderUse) {
    struct Case {
        const char* technique;
        uint8_t mode;
        bool uses;
    };
    // The match is on the exact spelling: mode 3 with a backslash in the path is the one false
    // row, while the same path with a forward slash counts as another technique.
    const Case cases[] = {{"shader\\lightmap.fx::TShader", 3, false}, {"shader\\lightmap.fx::TShader", 1, true},
                          {"shader\\lightmap.fx::TShader", 2, true},  {"shader/lightmap.fx::TShader", 3, true},
                          {"shader\\model.fx::TShader", 3, true},     {nullptr, 3, true}};
    for (const Case& c : cases) {
        // Declared before the material that points to it, so it outlives that material. A null
        // name gives a material without a technique.
        std::unique_ptr<RecordingTechnique> technique =
            c.technique != nullptr ? std::make_unique<RecordingTechnique>(c.technique) : nullptr;
        StandInMaterial material(technique.get());
        material.transparentMode = c.mode;
        EXPECT_EQ(Model::UsesLightmapShader(material), c.uses)
            << (c.technique != nullptr ? c.technique : "no technique") << " mode " << int(c.mode);
    }
}

}  // namespace
}  // namespace zubo::world::testing
