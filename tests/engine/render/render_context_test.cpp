#include "engine/render/render_context.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/device/render_states.h"
#include "engine/fx/states.h"
#include "engine/math3d/matrix4.h"
#include "engine/render/i_texture.h"
#include "tests/support/drawing_stand_in/stand_in_texture.h"
#include "engine/render/render_overrides.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/null_texture.h"

namespace zubo::render {
namespace {

using stand_in::StandInTexture;

using stand_in::StandInMaterial;
using stand_in::StandInTechnique;

TEST(RenderContext, StartsWithIdentityMatricesDefaultStatesAndQueue0x30) {
    RenderContext* item = RenderContext::New();
    ASSERT_NE(item, nullptr);
    // New must return memory on a 16-byte boundary; Delete below is its counterpart and reports
    // success.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(item) % 16, 0u);
    EXPECT_EQ(item->GetWorldMatrix(), RenderContext::kIdentityMatrix);
    EXPECT_EQ(item->GetQueueId(), 0x30);
    EXPECT_EQ(item->GetLighting()[6], 1.0f);
    EXPECT_EQ(item->GetGeometry().GetSortWord(), -1);
    EXPECT_TRUE(item->GetGeometry().IsDirty());
    for (uint32_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(item->GetStates(slot), RenderStateCache::Instance().GetDefault(slot));
    }
    EXPECT_TRUE(RenderContext::Delete(item));
}

TEST(RenderContext, NullStateBlocksTakeTheSlotDefault) {
    RenderContext item;
    // A block unlike the default goes in first, so the enable 0 and func 6 read below can come
    // only from the null call that follows.
    item.SetStates(kStencilSlot,
                   RenderStateCache::Instance().GetStencilStates({1, 1, 1, 2, 2, 2, 4, 1, 1, 1, 2, 2, 2, 4}));
    item.SetStates(kStencilSlot, nullptr);
    uint32_t value = 0;
    ASSERT_TRUE(item.GetStates(kStencilSlot)->Get(device::kRsStencilEnable, &value));
    EXPECT_EQ(value, 0u);
    ASSERT_TRUE(item.GetStates(kStencilSlot)->Get(device::kRsStencilFunc, &value));
    EXPECT_EQ(value, 6u);
    // Test on, func 0, write off: the same description as the TestOnly preset, so the cache
    // returns the very same block.
    const DepthDesc testOnly = {1, 0, 0};
    item.SetDepthStates(&testOnly);
    EXPECT_EQ(item.GetStates(kDepthSlot), RenderStateCache::Instance().GetDepthPreset(DepthPreset::TestOnly));
    item.SetBlendStates(nullptr);
    EXPECT_EQ(item.GetStates(kBlendSlot), RenderStateCache::Instance().GetDefault(kBlendSlot));
}

TEST(RenderContext, SecondWorldMatrixKeepsTheFirstAsPrevious) {
    RenderContext item;
    float first[16] = {};
    float second[16] = {};
    first[0] = 2;
    second[0] = 3;
    item.SetWorldMatrix(first);
    // The second call has to save the current matrix before overwriting it: 2 moves to the
    // previous matrix and 3 becomes current.
    item.SetWorldMatrix(second);
    EXPECT_EQ(item.GetPreviousWorldMatrix()[0], 2);
    EXPECT_EQ(item.GetWorldMatrix()[0], 3);
}

TEST(RenderContext, MaterialsThatForbidCullingGetCullMode0) {
    StandInMaterial material;
    RenderContext item;
    item.SetMaterial(&material);
    item.SetPrimaryStates(1, true);
    EXPECT_EQ(item.GetPrimaryStates(), (std::pair<uint32_t, bool>{1, true}));
    material.cullBack = false;
    // Cull mode 1 is requested but 0 is stored, because the material's flag is consulted as it
    // stands now and not as it stood when the material was bound.
    item.SetPrimaryStates(1, false);
    EXPECT_EQ(item.GetPrimaryStates(), (std::pair<uint32_t, bool>{0, false}));
    // Starts at 9, a value the test does not expect, so a getter that wrote nothing would be
    // noticed.
    uint32_t value = 9;
    ASSERT_TRUE(item.GetStates(kRasterSlot)->Get(device::kRsFrontFace, &value));
    EXPECT_EQ(value, 1u);
    item.SetMaterial(nullptr);
    EXPECT_EQ(material.references, 1);
}

TEST(RenderContext, TechniqueAndMaterialHoldReferencesAndResetDropsThem) {
    StandInTechnique technique;
    StandInTechnique materialTechnique;
    StandInMaterial material(&materialTechnique);
    RenderContext item;
    const DepthDesc none = {0, 0, 0};
    // Puts a non-default block in the depth slot, so the check after SetTechnique shows that
    // setting a technique returns that slot to its default.
    item.SetDepthStates(&none);
    item.SetTechnique(&technique);
    EXPECT_EQ(technique.references, 2);
    EXPECT_EQ(item.GetTechnique(), &technique);
    EXPECT_EQ(item.GetStates(kDepthSlot), RenderStateCache::Instance().GetDefault(kDepthSlot));
    // A material brings its own technique: the one set directly is released, from 2 references to
    // 1, and GetTechnique then answers with the material's.
    item.SetMaterial(&material);
    EXPECT_EQ(technique.references, 1);
    EXPECT_EQ(material.references, 2);
    EXPECT_EQ(item.GetTechnique(), &materialTechnique);
    EXPECT_EQ(item.GetMaterialName(), "stand_in_material");
    item.Reset();
    EXPECT_EQ(material.references, 1);
    EXPECT_EQ(item.GetTechnique(), nullptr);
}

TEST(RenderContext, CopyFromTakesStatesAndReferences) {
    StandInTechnique technique;
    RenderContext source;
    source.SetTechnique(&technique);
    source.SetQueueId(0x80);
    source.SetSortKeys(4, 5);
    source.SetSamplerStates(2, RenderStateCache::Instance().GetSamplerStates({2, 2, 2, 0, 3, 3, 3, 0}));
    source.GetGeometry().SetCountSource(36);
    RenderContext copy;
    copy.CopyFrom(source);
    // One reference is the test's own, one belongs to the source and one to the copy; CopyFrom
    // must add its own or the two contexts would release the same one.
    EXPECT_EQ(technique.references, 3);
    EXPECT_EQ(copy.GetQueueId(), 0x80);
    EXPECT_EQ(copy.GetSortKeys()[1], 5u);
    EXPECT_EQ(copy.GetSamplerStates(2), source.GetSamplerStates(2));
    EXPECT_EQ(copy.GetGeometry().GetSource(), 36u);
    // Kind 1 marks a source set through SetCountSource; SetBufferSource gives kind 2.
    EXPECT_EQ(copy.GetGeometry().GetSourceKind(), 1u);
}

TEST(RenderContext, SamplerEntriesAreReplacedAndRemoved) {
    RenderContext item;
    const auto clamp = RenderStateCache::Instance().GetSamplerStates({2, 2, 2, 0, 3, 3, 3, 0});
    item.SetSamplerStates(0, clamp);
    item.SetSamplerStates(3, clamp);
    // An empty pointer removes the entry instead of storing it: the count falls from 2 to 1, and
    // reading sampler 0 then falls back to the default sampler.
    item.SetSamplerStates(0, StatesPtr());
    EXPECT_EQ(item.GetSamplerStateCount(), 1u);
    EXPECT_EQ(item.GetSamplerStates(3), clamp);
    EXPECT_EQ(item.GetSamplerStates(0), RenderStateCache::Instance().GetDefaultSampler());
    item.ResetStates();
    EXPECT_EQ(item.GetSamplerStateCount(), 0u);
}

// Each value becomes 0.3 * old + 0.7 * new. Entry 0 goes from 0 to 0.7 * 10 = 7, and entry 6,
// which starts at 1, to 0.3 + 7 = 7.3. The input holds eleven floats, so entry 11 has no
// counterpart there and must stay 0.
TEST(RenderContext, LightingBlendsSeventyPercentTowardsTheNewValues) {
    RenderContext item;
    std::vector<float> target(11, 10.0f);
    item.BlendLighting(target.data());
    EXPECT_FLOAT_EQ(item.GetLighting()[0], 7.0f);
    EXPECT_FLOAT_EQ(item.GetLighting()[6], 7.3f);
    EXPECT_FLOAT_EQ(item.GetLighting()[11], 0.0f);
}

TEST(RenderOverrides, TexturesStaySortedAndHoldReferences) {
    StandInTexture textures[3];
    RenderOverrides overrides;
    // Inserted as 5, 2, 9 so that ascending iteration proves the container sorts by id and does
    // not keep insertion order.
    overrides.SetTexture(5, &textures[0]);
    overrides.SetTexture(2, &textures[1]);
    overrides.SetTexture(9, &textures[2]);
    std::vector<uint32_t> ids;
    for (const auto& [id, texture] : overrides.GetTextures()) {
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{2, 5, 9}));
    // Null erases the entry and gives its reference back, so texture 0 drops to 1 while texture 1,
    // still bound to id 2, stays at 2.
    overrides.SetTexture(5, nullptr);
    EXPECT_EQ(textures[0].references, 1);
    EXPECT_EQ(textures[1].references, 2);
    ids.clear();
    for (const auto& [id, texture] : overrides.GetTextures()) {
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{2, 9}));
    RenderContext item;
    item.SetOverrides(&overrides);
    ITexture* found = nullptr;
    EXPECT_TRUE(item.GetOverrideValue(9, &found));
    EXPECT_EQ(found, &textures[2]);
    EXPECT_FALSE(item.GetOverrideValue(5, &found));
    float matrix[16] = {7};
    // Added after SetOverrides and still found through the context, so the context reads the live
    // overrides object and not a snapshot; that object must therefore outlive its use there.
    overrides.SetMatrix(4, matrix);
    float out[16] = {};
    EXPECT_TRUE(item.GetOverrideMatrix(4, out));
    EXPECT_EQ(out[0], 7);
}

// A valid texture of a kind; clips and sprites scale by 0.5 and offset by 0.25.
class FrameTexture final : public zubo::testing::NullTexture {
public:
    explicit FrameTexture(uint32_t kind) : kind(kind) {}
    bool IsValid() override { return true; }
    uint32_t GetTextureType() override { return kind; }
    void GetFrameUVTransform(math3d::_Matrix4<float>* out) override {
        *out = math3d::_Matrix4<float>();
        out->m[0][0] = out->m[1][1] = 0.5f;
        // The offset sits in row 2, so in a flat array of sixteen it lands at 4 * 2 + 0 = 8 and 4
        // * 2 + 1 = 9, the indices the expected frame matrix fills.
        out->m[2][0] = out->m[2][1] = 0.25f;
    }

private:
    uint32_t kind;
};

// Checks the order of lookup: a bound clip's frame transform first, then the material's matrix for
// the stage, then the overrides' matrix, and identity with a false result when none of them
// applies. The material is told of a bound texture just in the case where a plain texture leaves
// the material's own matrix in use.
TEST(RenderContext, TextureMatrixComesFromTheBoundTextureTheMaterialOrTheOverrides) {
    using Matrix = RenderContext::Matrix;
    Matrix material = RenderContext::kIdentityMatrix;
    material[8] = 0.375f;
    Matrix overridden = RenderContext::kIdentityMatrix;
    overridden[9] = 0.5f;
    Matrix frame = RenderContext::kIdentityMatrix;
    frame[0] = frame[5] = 0.5f;
    frame[8] = frame[9] = 0.25f;
    FrameTexture clip(kTextureTypeClip);
    FrameTexture normal(kTextureTypeNormal);
    struct Case {
        const char* why;
        bool materialHasOne;
        bool overrideMatrix;
        ITexture* overrideTexture;
        bool found;
        Matrix expected;
        bool materialToldOfTexture;
    };
    const Case cases[] = {
        {"nothing: identity", false, false, nullptr, false, RenderContext::kIdentityMatrix, false},
        {"the overrides' matrix", false, true, nullptr, true, overridden, false},
        {"the material's stage before the overrides' matrix", true, true, nullptr, true, material, false},
        {"a bound clip's frame before the material", true, true, &clip, true, frame, false},
        {"a bound plain texture leaves the material's stage", true, false, &normal, true, material, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StandInMaterial stand;
        if (c.materialHasOne) {
            // The table runs on stage 3 while the draw inputs follow sampler 0, so the two halves
            // of the loop body do not disturb each other.
            stand.textureMatrices[3] = material;
        }
        RenderOverrides overrides;
        if (c.overrideMatrix) {
            overrides.SetMatrix(3, overridden.data());
        }
        overrides.SetTexture(3, c.overrideTexture);
        RenderContext item;
        item.SetMaterial(&stand);
        item.SetOverrides(&overrides);
        // Begins as zeros, so the identity expected in the not-found case shows that the call
        // writes its output even when it returns false.
        Matrix out{};
        EXPECT_EQ(item.GetTextureMatrix(3, out.data()), c.found);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(stand.drawBoundTexture, c.materialToldOfTexture);
        // The draw inputs carry sampler 0's, which none of these has.
        item.RefreshTexTransform();
        EXPECT_FALSE(item.GetDrawInputs().hasTexTransform);
        EXPECT_EQ(item.GetDrawInputs().texTransform, RenderContext::kIdentityMatrix);
        stand.textureMatrices[0] = material;
        // The draw inputs hold a stored copy of the transform, so a change in the material reaches
        // them through this second refresh.
        item.RefreshTexTransform();
        EXPECT_TRUE(item.GetDrawInputs().hasTexTransform);
        EXPECT_EQ(item.GetDrawInputs().texTransform, material);
        item.SetOverrides(nullptr);
        item.SetMaterial(nullptr);
    }
}

}  // namespace
}  // namespace zubo::render

namespace zubo::render {
namespace {

// A source is stored at full pointer width. The address used lies above 0xFFFFFFFF, so cutting it
// to 32 bits anywhere on the way through SetBufferSource or Assign would change the value read
// back.
TEST(RenderGeometry, SourcesKeepWholePointers) {
    RenderGeometry geometry;
    int object = 0;
    const auto pointer = reinterpret_cast<uintptr_t>(&object);
    ASSERT_GT(pointer, uintptr_t{0xFFFFFFFF}) << "the stack of a 64-bit process lies above 4 GiB";
    geometry.SetBufferSource(pointer);
    EXPECT_EQ(geometry.GetSource(), pointer);
    EXPECT_EQ(geometry.GetSourceKind(), 2u);
    const DrawRange ranges[] = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    geometry.SetDrawRanges(ranges, 2);
    geometry.SetWord(9);
    // Cleared on the source so that the dirty flag seen on the copy must come from Assign, which
    // marks its target dirty whatever state the source is in.
    geometry.ClearDirty();
    RenderGeometry copy;
    copy.Assign(geometry);
    EXPECT_EQ(*copy.GetSourceAddress(), pointer);
    EXPECT_EQ(copy.GetRanges().size(), 2u);
    EXPECT_EQ(copy.GetWords(), (std::vector<uint32_t>{9}));
    EXPECT_TRUE(copy.IsDirty());
    // The single-range setter replaces what was there: the front range now starts with 7, not with
    // the 1 of the earlier pair.
    geometry.SetDrawRange(ranges[1]);
    EXPECT_EQ(geometry.GetRanges().front()[0], 7u);
    // Reset drops the source and the ranges and leaves the geometry dirty, the same state a new
    // context's geometry starts in.
    geometry.Reset();
    EXPECT_EQ(geometry.GetSource(), 0u);
    EXPECT_TRUE(geometry.GetRanges().empty());
    EXPECT_TRUE(geometry.IsDirty());
}

}  // namespace
}  // namespace zubo::render
