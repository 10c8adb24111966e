// Primitive objects over the draw-item stand-in renderer: the built-in material and depth settings
// their own render data picks from the primitive's layout, an owner's material, and the scene's
// primitive manager.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/primitives/i_primitives.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/objects/prim_object.h"
#include "engine/world/objects/prim_object_mgr.h"
#include "engine/world/scene/scene.h"
#include "tests/engine/world/drawn_object_stand_ins.h"
#include "tests/engine/world/scene_test_support.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"

namespace zubo::world::testing {
namespace {

using render::stand_in::StandInMaterial;

constexpr uint32_t kTriangles = 3;
constexpr uint32_t kPosition = render::kLayoutPosition;
constexpr uint32_t kScreen = render::kLayoutPositionT;
constexpr uint32_t kDiffuse = render::kLayoutDiffuse;
// Added to a coloured layout, this bit turns the second number of the expected material request
// from 1 into 4; without a vertex colour it changes nothing.
constexpr uint32_t kOnePair = 0x100;

// Hands out one counted built-in material per request and notes the screen mode and kind asked for.
class BuiltinRenderer final : public DrawItemRenderer {
public:
    // The caller gets a bare pointer while the renderer keeps the material alive, so a test can
    // still read its reference count after the object has let go of it.
    render::IMaterial* GetBuiltinMaterial(int32_t kind, int32_t variant) override {
        asked.emplace_back(kind, variant);
        materials.push_back(std::make_unique<StandInMaterial>());
        return materials.back().get();
    }

    std::vector<std::pair<int32_t, int32_t>> asked;
    // Held by pointer so that an address already handed out stays valid when the vector grows.
    std::vector<std::unique_ptr<StandInMaterial>> materials;
};

class PrimObjectTest : public ::testing::Test {
protected:
    // Built anew for each test, so index 0 is the first request that test caused.
    BuiltinRenderer renderer;
};

// One layout and what it must lead to. The material pair is in the order of the GetBuiltinMaterial
// arguments: {1, 4} means it was called with 1 and 4.
struct LayoutCase {
    const char* name;
    uint32_t layout;
    render::RenderStateDesc desc;
    PrimObject::DepthSettings depth;
    std::pair<int32_t, int32_t> material;
};

// Found by GoogleTest through argument-dependent lookup; a failing case then prints its name
// rather than the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class PrimObjectLayoutTest : public PrimObjectTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PrimObjectLayoutTest, OwnRenderDataFollowsTheLayout) {
    const LayoutCase& c = GetParam();
    PrimObject* object = PrimObject::Create(kTriangles, c.layout, 0, true);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetRenderStateDesc(), c.desc);
    EXPECT_EQ(object->GetDepthSettings(), c.depth);
    // The object's settings must also have reached the primitive, which gives them out as a plain
    // array; its first three values are compared.
    const uint32_t* handed = object->GetPrimitives()->GetDepthDesc();
    EXPECT_EQ((PrimObject::DepthSettings{handed[0], handed[1], handed[2]}), c.depth);
    // Fatal on a mismatch, because the lines below index the first request and the first material.
    ASSERT_EQ(renderer.asked.size(), 1u);
    EXPECT_EQ(renderer.asked[0], c.material);
    EXPECT_EQ(object->GetPrimitives()->GetMaterial(), renderer.materials[0].get());
    object->Release();
    // The primitive's own reference and the object's both went.
    EXPECT_EQ(renderer.materials[0]->references, 0);
}

// States and material follow different bits. For both_positions the depth stays {1, 0, 1} as in a
// world layout, yet the material request is {1, 1}, the same as for screen_colour.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PrimObjectLayoutTest,
    ::testing::Values(
        LayoutCase{"world_colour", kPosition | kDiffuse, {1, 1, 1, 0, 1, 1, 0, 0, 0}, {1, 0, 1}, {0, 1}},
        LayoutCase{"world_textured", kPosition | kDiffuse | kOnePair, {1, 1, 1, 0, 1, 1, 0, 0, 0}, {1, 0, 1}, {0, 4}},
        LayoutCase{"screen_colour", kScreen | kDiffuse, {0, 0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 0}, {1, 1}},
        LayoutCase{"screen_textured", kScreen | kDiffuse | kOnePair, {0, 0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 0}, {1, 4}},
        // Both position bits: the world position wins and the defaults stay.
        LayoutCase{"both_positions", kPosition | kScreen | kDiffuse, {1, 1, 1, 0, 1, 1, 0, 0, 0}, {1, 0, 1}, {1, 1}},
        // Without a vertex colour neither the screen mode nor the texture kind is taken.
        LayoutCase{"screen_uncoloured", kScreen | kOnePair, {0, 0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 0}, {0, 1}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(PrimObjectTest, ANewObjectIsUntitledAndWithoutOwnDataAsksForNothing) {
    PrimObject* object = PrimObject::Create(kTriangles, kScreen | kDiffuse, 0, false);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetName(), "untitled_obj");
    EXPECT_EQ(object->GetType(), 0x20);
    EXPECT_STREQ(object->GetTypeName(), "Primitives");
    // The last argument of Create decides this: with false no built-in material is requested,
    // although this layout would give {1, 1} with true.
    EXPECT_TRUE(renderer.asked.empty());
    EXPECT_EQ(object->GetRenderData(), nullptr);
    EXPECT_TRUE(object->SetName("quad"));
    EXPECT_EQ(object->GetName(), "quad");
    object->Release();
}

TEST_F(PrimObjectTest, AnOwnersMaterialReplacesTheOwnDataForGood) {
    PrimObject* object = PrimObject::Create(kTriangles, kPosition | kDiffuse, 0, true);
    ASSERT_NE(object, nullptr);
    StandInMaterial blended;
    blended.transparentMode = 1;
    object->SetMaterialSource(&blended);
    // The built-in material is given up at the moment of replacement, by object and primitive
    // alike, not when the object dies.
    EXPECT_EQ(renderer.materials[0]->references, 0);
    EXPECT_EQ(object->GetRenderData(), nullptr);
    EXPECT_FALSE(object->HasOwnRenderData());
    EXPECT_TRUE(object->HasAlpha());
    EXPECT_EQ(object->GetPrimitives()->GetMaterial(), &blended);

    // Without a material the primitive's blend switch tells.
    const uint32_t blendOn[10] = {1, 0, 6, 7, 0, 0, 6, 7, 0, 15};
    // The two blend arrays differ only in their first value, so that value alone decides the
    // answer. Each change is followed by another SetMaterialSource(nullptr) before HasAlpha is
    // read.
    object->GetPrimitives()->SetBlendDesc(blendOn);
    object->SetMaterialSource(nullptr);
    EXPECT_TRUE(object->HasAlpha());
    // Only the reference the test's own material started with is left; the object and its
    // primitive returned what they took.
    EXPECT_EQ(blended.references, 1);
    const uint32_t blendOff[10] = {0, 0, 6, 7, 0, 0, 6, 7, 0, 15};
    object->GetPrimitives()->SetBlendDesc(blendOff);
    object->SetMaterialSource(nullptr);
    EXPECT_FALSE(object->HasAlpha());

    // A new layout no longer brings own data back.
    object->GetPrimitives()->SetLayout(kScreen | kDiffuse);
    object->Allocate(2, 4, 0, false);
    EXPECT_EQ(renderer.asked.size(), 1u);
    object->Release();
}

TEST_F(PrimObjectTest, SizingAfterALayoutChangeMakesTheStatesAgain) {
    PrimObject* object = PrimObject::Create(kTriangles, kPosition | kDiffuse, 0, true);
    ASSERT_NE(object, nullptr);
    // Sizing with an unchanged layout leaves the world settings as they were.
    object->Allocate(2, 6, 0, false);
    EXPECT_EQ((object->GetDepthSettings()), (PrimObject::DepthSettings{1, 0, 1}));
    // The layout is changed on the primitive, behind the object's back; the object's settings are
    // checked after the next Allocate.
    object->GetPrimitives()->SetLayout(kScreen | kDiffuse);
    object->Allocate(2, 6, 0, false);
    EXPECT_EQ((object->GetDepthSettings()), (PrimObject::DepthSettings{0, 0, 0}));
    EXPECT_EQ(object->GetRenderStateDesc()[0], 0u);
    // The object keeps the material it made first.
    EXPECT_EQ(renderer.asked.size(), 1u);
    object->Release();
}

TEST_F(PrimObjectTest, TheScenesManagerHoldsItsObjectsAndRefusesASecondRemoval) {
    auto scene = std::make_unique<Scene>(1, 2, 3);
    PrimObjectMgr* mgr = scene->GetPrimObjectMgr();
    // 0x20 is the type number the primitive objects report, and the scene finds the manager by it.
    ASSERT_EQ(scene->GetObjectMgr(0x20), mgr);

    PrimObject* object = scene->CreatePrimObject(kTriangles, kPosition | kDiffuse, 0, true);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(mgr->GetMadeCount(), 1u);
    EXPECT_EQ(mgr->FindByName("untitled_obj"), object);
    EXPECT_EQ(mgr->GetCount(), 1);

    // Only primitive objects are held.
    Journal journal;
    // It bears the same name as the held object and differs in kind, so a refusal cannot come from
    // a failed name lookup.
    KindObject other(journal, 0x10, "untitled_obj");
    EXPECT_FALSE(mgr->Add(&other));
    EXPECT_FALSE(mgr->Remove(&other));

    // Removal takes the object out of the manager without destroying it: the pointer is used again
    // below, and its node still keeps it.
    EXPECT_TRUE(scene->RemoveObject(object));
    EXPECT_EQ(mgr->GetCount(), 0);
    EXPECT_FALSE(mgr->Remove(object));

    utils::XmlDocHandle dump;
    ASSERT_TRUE(dump.NewDocument("Render"));
    mgr->DumpStatistics(*dump.Get());
    // Starts at a value the dump cannot give, so the 0 below shows that the read wrote it.
    uint32_t count = 99;
    dump->GetAttrUInt("PrimObjectMgr", "num", &count, 0);
    EXPECT_EQ(count, 0u);

    // The object goes with the node the scene made for it.
    ISpaceNode* node = object->GetSpaceNode();
    ASSERT_NE(node, nullptr);
    // This destroys the object too, so it needs no Release of its own and must not be touched
    // afterwards. The made count drops back to 0 here, so it follows living objects, not a running
    // total.
    node->Release();
    EXPECT_EQ(mgr->GetMadeCount(), 0u);
}

TEST_F(PrimObjectTest, AnObjectThatOutlivesItsSceneGoesQuietly) {
    auto scene = std::make_unique<Scene>(1, 2, 3);
    // Made through the manager directly, so the test holds the reference and releases it itself.
    PrimObject* object = scene->GetPrimObjectMgr()->Create(kTriangles, kPosition, 0, false);
    ASSERT_NE(object, nullptr);
    // The manager goes with the scene, so the Release below must work without reaching back to
    // either.
    scene.reset();
    object->Release();
}

}  // namespace
}  // namespace zubo::world::testing
