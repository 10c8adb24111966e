/*
 * Checks tables of named, typed parameters through their public calls. NewTable and MasterTable
 * give editable masters, and Clone turns them into copies that share the parameter items but hold
 * their own values. A value is reached by name hash, by semantic, through a bound
 * RuntimeParamValue or as raw results. Two dirty flags, one for plain values and one for textures,
 * record changes until a hash is taken, so many tests call GetHash first to start from clean
 * flags. The curve animation maker belongs to the class, not to a table, so setting it affects
 * later clones of other tables too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/material/material_curve_animation.h"
#include "engine/material/param_table.h"
#include "engine/material/param_texture_source.h"
#include "engine/fx/vespra_curve_data.h"
#include "engine/material/param_types.h"
#include "engine/render/texture/virtual_texture.h"
#include "engine/render/texture/virtual_texture_mgr.h"
#include "engine/utils/hashing.h"
#include "tests/support/recording_log.h"
#include "tests/engine/material/param_test_support.h"
#include "tests/engine/material/test_files.h"

namespace zubo::render {
namespace {

using material_test::H;
using material_test::NewTable;
using material_test::TablePtr;

// A master table as an effect would build it.
TablePtr MasterTable() {
    TablePtr table = NewTable();
    // The third argument is the semantic, chosen to cover the ranges the tests need: 1, 5, 10 and
    // 13 can be looked up by semantic, while 38, 108 and 143 are the ones a clone leaves out. 144
    // lies just past that and is kept, as is 0, which two parameters share. Adding or moving an
    // entry changes the name list expected in CopiesOfAMasterLeaveOutThePerDrawSemantics.
    table->AddParam("AlphaMtl", 13, kParamFloat, 1);
    table->AddParam("Tex0", 1, kParamTexture, 1);
    table->AddParam("LightMap", 5, kParamTexture, 1);
    table->AddParam("LightMapScale", 10, kParamFloat4, 4);
    table->AddParam("wvp", 38, kParamMatrix, 16);
    table->AddParam("ShadowAlpha", 108, kParamFloat, 1);
    table->AddParam("Tint", 0, kParamFloat4, 4);
    table->AddParam("Mode", 0, kParamInt3, 1);
    table->AddParam("Bones", 143, kParamFloat4Array, 8);
    table->AddParam("Late", 144, kParamFloat, 1);
    return table;
}

// A curve animation that holds its time and flags only; copies are told apart by their objects.
class HeldAnimation : public Vespra::CurveAnimation {
public:
    // Static and without arguments, so its address can be handed to SetCurveAnimationMaker.
    static RefPtr<Vespra::CurveAnimation> Make() { return RefPtr<Vespra::CurveAnimation>(new HeldAnimation); }
    void Evaluate(float, float out[4]) override { out[0] = out[1] = out[2] = out[3] = 0.0f; }
    float GetDuration() const override { return 1.0f; }
};

// Clone asks the maker for a new animation per filled slot, then carries over data, time and
// flags. The data pointer stays shared, so only the playback state is separate.
TEST(ParamTable, CopiesGetTheirOwnCurveAnimationsOverTheSameCurveData) {
    TablePtr master = NewTable();
    RefPtr<Vespra::CurveAnimation> animation = HeldAnimation::Make();
    animation->data = RefPtr<Vespra::CurveData>(new Vespra::CurveData);
    animation->time = 0.5f;
    animation->flags = Vespra::CurveAnimation::kLooping;
    master->AddCurveAnimation(animation);
    // An empty slot keeps its place, so curve expressions find later animations by their index.
    master->AddCurveAnimation(nullptr);
    EXPECT_EQ(master->GetCurveAnimationCount(), 2u);
    // The maker is set just around this one clone and taken away again, so the next clone below
    // runs without one.
    ParamTable::SetCurveAnimationMaker(&HeldAnimation::Make);
    TablePtr copy(master->Clone());
    ParamTable::SetCurveAnimationMaker(nullptr);
    Vespra::CurveAnimation* copied = nullptr;
    ASSERT_TRUE(copy->GetCurveAnimation(0, copied));
    EXPECT_NE(copied, animation.Get());
    EXPECT_EQ(copied->data, animation->data);
    EXPECT_EQ(copied->time, 0.5f);
    EXPECT_EQ(copied->flags, Vespra::CurveAnimation::kLooping);
    // An empty slot still answers true and gives null, while index 2, past the end, answers false.
    // Callers therefore have to check both the result and the pointer.
    ASSERT_TRUE(copy->GetCurveAnimation(1, copied));
    EXPECT_EQ(copied, nullptr);
    EXPECT_FALSE(copy->GetCurveAnimation(2, copied));
    // Without a maker the copy shares the animation itself.
    TablePtr shared(master->Clone());
    ASSERT_TRUE(shared->GetCurveAnimation(0, copied));
    EXPECT_EQ(copied, animation.Get());
    // The engine's own kind is the maker unless one is set.
    ParamTable::SetCurveAnimationMaker(&MaterialCurveAnimation::Make);
    TablePtr own(master->Clone());
    ASSERT_TRUE(own->GetCurveAnimation(0, copied));
    EXPECT_NE(copied, animation.Get());
    EXPECT_NE(dynamic_cast<MaterialCurveAnimation*>(copied), nullptr);
}

TEST(ParamTable, AddParamTakesEachNameOnceAndOnlyOnAMaster) {
    TablePtr table = NewTable();
    // The return value is the new parameter's index. Refused calls use up none: after the second
    // Tint is turned down, Gloss still gets 1.
    EXPECT_EQ(table->AddParam("Tint", 0, kParamFloat4, 4), 0);
    EXPECT_EQ(table->AddParam("Tint", 0, kParamFloat, 1), IParamTable::kNoIndex);
    EXPECT_EQ(table->AddParam("Gloss", 17, kParamFloat, 1), 1);
    EXPECT_EQ(table->AddParam(nullptr, 0, kParamFloat, 1), IParamTable::kNoIndex);
    EXPECT_EQ(table->AddParam("Unknown", 0, 99, 1), IParamTable::kNoIndex);
    // 2^30 floats of 4 bytes make 2^32 bytes, which wraps to 0 in 32 bits, so the size has to be
    // refused rather than computed and trusted.
    EXPECT_EQ(table->AddParam("Huge", 0, kParamFloatArray, 1u << 30), IParamTable::kNoIndex);
    EXPECT_EQ(table->GetCount(), 2u);
    // Names are cut to 63 characters, and the hash is of what is kept.
    const std::string longName(80, 'n');
    // Index 2 follows Tint and Gloss, as the four refused adds left no gap. A lookup by the hash
    // of the full 80 characters would use a different hash from the one stored.
    ASSERT_EQ(table->AddParam(longName.c_str(), 0, kParamInt, 1), 2);
    EXPECT_EQ(std::string(table->GetItem(2)->GetName()), longName.substr(0, 63));
    EXPECT_EQ(table->GetItem(2)->GetNameHash(), H(longName.substr(0, 63).c_str()));
    TablePtr copy(table->Clone());
    EXPECT_FALSE(copy->IsEditable());
    EXPECT_EQ(copy->AddParam("Fresh", 0, kParamFloat, 1), IParamTable::kNoIndex);
    EXPECT_EQ(copy->GetCount(), 3u);
    // Same pointer, not just the same content: names, types and semantics live in items shared
    // between a master and its copies. That is why a copy must not be editable.
    EXPECT_EQ(copy->GetItem(0), table->GetItem(0));
}

TEST(ParamTable, SemanticsBelow37AreIndexedAndLaterOnesFindNothing) {
    TablePtr table = MasterTable();
    struct Case {
        uint32_t semantic;
        const char* name;
    };
    // 36 is the last semantic with an index slot, but no parameter here uses it. 38 and 108 do
    // belong to wvp and ShadowAlpha and still give null, since they lie past the indexed range.
    const Case cases[] = {{13, "AlphaMtl"}, {1, "Tex0"},   {10, "LightMapScale"}, {36, nullptr},
                          {37, nullptr},    {38, nullptr}, {108, nullptr},        {0xFFFFFFFF, nullptr}};
    for (const Case& c : cases) {
        IParamItem* item = table->GetItemBySemantic(c.semantic);
        if (c.name == nullptr) {
            EXPECT_EQ(item, nullptr) << c.semantic;
        } else {
            ASSERT_NE(item, nullptr) << c.semantic;
            EXPECT_STREQ(item->GetName(), c.name);
        }
    }
    float value = 0;
    EXPECT_TRUE(table->SetFloatBySemantic(13, 0.5f));
    EXPECT_TRUE(table->GetFloatBySemantic(13, value));
    EXPECT_EQ(value, 0.5f);
    // ShadowAlpha is a float with semantic 108, so the type fits and only the range makes this
    // fail.
    EXPECT_FALSE(table->SetFloatBySemantic(108, 0.5f));
    EXPECT_FALSE(table->GetFloatBySemantic(1000, value));
    float matrix[16] = {};
    // The same matrix is refused by semantic and accepted by name hash on the next line, so
    // parameters at 37 and above must be set by name.
    EXPECT_FALSE(table->SetMatrixBySemantic(38, matrix));
    EXPECT_TRUE(table->SetMatrix(H("wvp"), matrix));
    // The table holds ten parameters; an index past the end gives null instead of reading beyond
    // the entries.
    EXPECT_EQ(table->GetItem(200), nullptr);
    EXPECT_EQ(table->GetValue(200), nullptr);
}

TEST(ParamTable, LookUpsOfMissingNamesOrWrongTypesChangeNothing) {
    TablePtr table = MasterTable();
    const float four[4] = {1, 2, 3, 4};
    float out[4] = {};
    EXPECT_FALSE(table->SetVector4(H("Missing"), four));
    // AlphaMtl holds one float, so a four-float set is refused whole instead of writing a part of
    // it.
    EXPECT_FALSE(table->SetVector4(H("AlphaMtl"), four));
    EXPECT_FALSE(table->SetBool(H("Tint"), true));
    EXPECT_TRUE(table->SetVector4(H("Tint"), four));
    EXPECT_TRUE(table->GetVector4(H("Tint"), out));
    EXPECT_EQ(out[3], 4.0f);
    // Tint holds four floats, and a read must ask for exactly that many. Three is refused even
    // though it would fit.
    EXPECT_FALSE(table->GetFloats(H("Tint"), out, 3));
    // The third integer kind reads and writes as an int.
    int32_t mode = 0;
    EXPECT_TRUE(table->SetInt(H("Mode"), 9));
    EXPECT_TRUE(table->GetInt(H("Mode"), mode));
    EXPECT_EQ(mode, 9);
    Vespra::CurveAnimation* animation = nullptr;
    EXPECT_FALSE(table->GetCurveAnimation(0, animation));
    IVirtualTexture* reference = nullptr;
    // Tex0 has the right type but holds no reference yet, and AlphaMtl below is no texture at all.
    // Both report false, so the result alone does not tell the two apart.
    EXPECT_FALSE(table->GetTexture(H("Tex0"), reference));
    EXPECT_FALSE(table->GetTexture(H("AlphaMtl"), reference));
}

TEST(ParamTable, DirtyFlagsFollowChangesAndHashes) {
    TablePtr table = MasterTable();
    // Taking the hash clears both flags, and null is accepted where the hash is not wanted.
    // Without this call the checks below could see flags left over from building the table.
    table->GetHash(nullptr);
    EXPECT_FALSE(table->IsValuesDirty());
    EXPECT_FALSE(table->IsTexturesDirty());
    // The same bytes again change nothing.
    EXPECT_TRUE(table->SetFloat(H("AlphaMtl"), 0.0f));
    EXPECT_FALSE(table->IsValuesDirty());
    // The change is far below the tolerance Equals allows, yet it marks the table, because
    // dirtiness goes by bytes.
    EXPECT_TRUE(table->SetFloat(H("AlphaMtl"), 0.00001f));
    EXPECT_TRUE(table->IsValuesDirty());
    EXPECT_FALSE(table->IsTexturesDirty());
    // Clears the value flag that the set above raised, so the next checks show the texture flag
    // alone.
    table->GetValuesHash(nullptr);
    // Tex0 was already empty, and setting null still marks the textures. Unlike the float above, a
    // texture set is not compared with what is held.
    EXPECT_TRUE(table->SetTexture(H("Tex0"), nullptr));
    EXPECT_FALSE(table->IsValuesDirty());
    EXPECT_TRUE(table->IsTexturesDirty());
    // Computed results land without touching the flags, and never past the value.
    table->GetHash(nullptr);
    const float results[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Eight floats go to a four-float parameter: 1 to 4 land, 5 to 8 are dropped, and the call
    // still reports success.
    EXPECT_TRUE(table->SetFloatsRaw(H("Tint"), results, 8));
    EXPECT_FALSE(table->IsValuesDirty());
    float out[4] = {};
    table->GetVector4(H("Tint"), out);
    EXPECT_EQ(out[3], 4.0f);
    EXPECT_FALSE(table->SetFloatsRaw(H("Missing"), results, 1));
}

// A table keeps a pointer to a bound value it does not own, and the value keeps a pointer to one
// of the table's dirty flags. Either side may go first only if the link is undone, which the end
// of this test checks from the table's side.
TEST(ParamTable, BoundValuesStandBeforeTheTablesOwn) {
    TablePtr table = MasterTable();
    RuntimeParamValue bound("AlphaMtl", kParamFloat, 1);
    bound.SetFloat(0.75f);
    table->SetFloat(H("AlphaMtl"), 0.25f);
    table->GetHash(nullptr);
    // Binding the same value twice is refused. The first bind alone already marks the values
    // dirty, since what the table yields may now differ.
    EXPECT_TRUE(table->BindValue(&bound));
    EXPECT_FALSE(table->BindValue(&bound));
    EXPECT_TRUE(table->IsValuesDirty());
    EXPECT_EQ(table->FindBoundValue(H("AlphaMtl")), &bound);
    float value = 0;
    EXPECT_TRUE(table->GetFloatBound(H("AlphaMtl"), value));
    EXPECT_EQ(value, 0.75f);
    // GetFloat reads the table's own 0.25 and ignores the binding; only GetFloatBound looks at
    // bound values first and gives 0.75.
    EXPECT_TRUE(table->GetFloat(H("AlphaMtl"), value));
    EXPECT_EQ(value, 0.25f);
    table->GetHash(nullptr);
    // The set is made on the value, not on the table, and reaches the table through the flag
    // pointer that BindValue stored.
    bound.SetFloat(0.5f);
    EXPECT_TRUE(table->IsValuesDirty());
    RuntimeParamValue texture("Tex0", kParamTexture, 1);
    table->GetHash(nullptr);
    // The type of the bound value decides which flag it is given: a texture marks the texture flag
    // and leaves the value flag clear.
    table->BindValue(&texture);
    EXPECT_TRUE(table->IsTexturesDirty());
    EXPECT_FALSE(table->IsValuesDirty());
    EXPECT_TRUE(table->UnbindValue(&bound));
    EXPECT_FALSE(table->UnbindValue(&bound));
    // Unbinding must take the flag pointer back, or a later set on the value would write into a
    // table it no longer belongs to.
    EXPECT_EQ(bound.GetDirtyFlag(), nullptr);
    EXPECT_EQ(table->FindBoundValue(H("AlphaMtl")), nullptr);
    EXPECT_FALSE(table->BindValue(nullptr));
    // A table that goes away first leaves its bound values without a flag to point at.
    table.reset();
    EXPECT_EQ(texture.GetDirtyFlag(), nullptr);
}

TEST(ParamTable, CopiesOfAMasterLeaveOutThePerDrawSemantics) {
    TablePtr master = MasterTable();
    master->SetFloat(H("AlphaMtl"), 0.5f);
    TablePtr copy(master->Clone());
    std::vector<std::string> names;
    for (uint16_t index = 0; index < copy->GetCount(); ++index) {
        names.push_back(copy->GetItem(index)->GetName());
    }
    // Ten parameters less wvp (38), ShadowAlpha (108) and Bones (143) leave seven, in their old
    // order. Indices shift as a result: Tint is 6 in the master and 4 in the copy, so an index
    // must not be carried from one to the other.
    EXPECT_EQ(names,
              (std::vector<std::string>{"AlphaMtl", "Tex0", "LightMap", "LightMapScale", "Tint", "Mode", "Late"}));
    float value = 0;
    EXPECT_TRUE(copy->GetFloat(H("AlphaMtl"), value));
    EXPECT_EQ(value, 0.5f);
    EXPECT_EQ(copy->GetItemBySemantic(13), master->GetItemBySemantic(13));
    // A fresh copy starts with both flags set, so its first hash is computed from its own values.
    EXPECT_TRUE(copy->IsValuesDirty());
    EXPECT_TRUE(copy->IsTexturesDirty());
    // The copy's values are its own and mark its own flags.
    master->GetHash(nullptr);
    copy->GetHash(nullptr);
    copy->SetFloat(H("AlphaMtl"), 0.9f);
    EXPECT_TRUE(copy->IsValuesDirty());
    EXPECT_FALSE(master->IsValuesDirty());
    master->GetFloat(H("AlphaMtl"), value);
    EXPECT_EQ(value, 0.5f);
    // A copy of a copy keeps everything.
    TablePtr second(copy->Clone());
    // Only cloning from a master filters. The seven parameters left here pass through unchanged.
    EXPECT_EQ(second->GetCount(), copy->GetCount());
}

TEST(ParamTable, CopyValuesFromSkipsLightMapsUnlessAsked) {
    TablePtr master = MasterTable();
    TablePtr target(master->Clone());
    TablePtr source(master->Clone());
    const float scale[4] = {2, 2, 2, 2};
    source->SetVector4(H("LightMapScale"), scale);
    source->SetFloat(H("AlphaMtl"), 0.3f);
    RuntimeParamValue bound("Tint", kParamFloat4, 4);
    source->BindValue(&bound);
    target->GetHash(nullptr);
    // With both switches off, AlphaMtl is taken over, while LightMapScale stays at its initial 0
    // and the binding of Tint stays with the source.
    target->CopyValuesFrom(*source, false, false);
    float out[4] = {};
    float alpha = 0;
    target->GetVector4(H("LightMapScale"), out);
    target->GetFloat(H("AlphaMtl"), alpha);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(alpha, 0.3f);
    EXPECT_TRUE(target->IsValuesDirty());
    EXPECT_EQ(target->FindBoundValue(H("Tint")), nullptr);
    // With both switches on, the light map scale of 2 arrives and the target is bound to the same
    // value object as the source.
    target->CopyValuesFrom(*source, true, true);
    target->GetVector4(H("LightMapScale"), out);
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(target->FindBoundValue(H("Tint")), &bound);
    // Values of another type or count are left alone.
    TablePtr other = NewTable();
    // Same name and semantic as the target's AlphaMtl, but four floats instead of one, so the copy
    // passes it over and 0.3 stays.
    other->AddParam("AlphaMtl", 13, kParamFloat4, 4);
    target->CopyValuesFrom(*other, false, true);
    target->GetFloat(H("AlphaMtl"), alpha);
    EXPECT_EQ(alpha, 0.3f);
    // Both tables can still point at bound, which was declared after them and would be destroyed
    // before them. Releasing them here ends the links while the value still exists.
    target.reset();
    source.reset();
}

TEST(ParamTable, ClearEmptiesEverything) {
    TablePtr table = MasterTable();
    RuntimeParamValue bound("AlphaMtl", kParamFloat, 1);
    table->BindValue(&bound);
    table->GetHash(nullptr);
    table->Clear();
    // Clear drops the items, the semantic index, the values and the bindings together; any one
    // left behind would point at parameters that are gone.
    EXPECT_EQ(table->GetCount(), 0u);
    EXPECT_EQ(table->GetItemBySemantic(13), nullptr);
    EXPECT_EQ(table->FindValue(H("AlphaMtl")), nullptr);
    EXPECT_EQ(table->FindBoundValue(H("AlphaMtl")), nullptr);
    // GetHash had cleared both flags just before, so it is Clear itself that sets them.
    EXPECT_TRUE(table->IsValuesDirty());
    EXPECT_TRUE(table->IsTexturesDirty());
    // The table stays an editable master after Clear, and indices start from 0 again.
    EXPECT_EQ(table->AddParam("AlphaMtl", 13, kParamFloat, 1), 0);
}

TEST(ParamTable, MemSizeCountsEntriesValuesNamesAndBoundSlots) {
    // Bound values outlive the tables they are bound to.
    RuntimeParamValue bound("a", kParamFloat, 1);
    TablePtr table = NewTable();
    // An empty table reports its fixed size alone; the sums below add to these 144 bytes.
    EXPECT_EQ(table->GetMemSize(), 144u);
    table->AddParam("a", 0, kParamFloat, 1);
    table->AddParam("m", 0, kParamMatrix, 16);
    table->AddParam("odd", 0, kParamFloatArray, 5);
    table->BindValue(&bound);
    TablePtr copy(table->Clone());
    // Entries reserved (the copy reserves exactly three), three values with 64 + 20 heap bytes, three names,
    // one used and one reserved bound slot in the master.
    EXPECT_EQ(copy->GetMemSize(), 144u + 48 * 3 + 28 * 3 + 64 + 20 + 8 * 3);
    // The master grew one parameter at a time and may have reserved more entries than it uses.
    // Taking off all other parts must leave whole 48-byte entries, at least three of them.
    const uint32_t reserved = table->GetMemSize() - (144u + 28 * 3 + 64 + 20 + 8 * 3 + 4 * 2);
    EXPECT_EQ(reserved % 48, 0u);
    EXPECT_GE(reserved / 48, 3u);
}

TEST(ParamTable, PooledTablesRefuseASecondRelease) {
    testing::EngineWideLog log;
    // Raw pointers on purpose: a TablePtr would release the table once more at the end of the
    // scope and add to the count of messages.
    ParamTable* table = ParamTable::Create();
    ParamTable* keep = ParamTable::Create();
    table->AddParam("a", 0, kParamFloat, 1);
    ParamTable::Destroy(table);
    EXPECT_EQ(log.Count("Fatal Error! invalid memory!"), 0u);
    // The second release is detected, logged once and otherwise ignored. The check before it shows
    // that the first release logs nothing.
    ParamTable::Destroy(table);
    EXPECT_EQ(log.Count("Fatal Error! invalid memory!"), 1u);
    keep->Release();
}

TEST(ParamTable, TextureValuesHoldReferencesOfTheVirtualTextureManager) {
    VirtualTextureMgr& textures = GetParamTextureSource();
    TablePtr master = MasterTable();
    IVirtualTexture* reference = textures.CreateVirtualTexture("param_table_test\\a.dds", false, false, false);
    ASSERT_NE(reference, nullptr);
    const uint32_t id = reference->GetTextureId();
    ASSERT_NE(id, 0u);
    // The value takes over the reference that CreateVirtualTexture returned, which is why the test
    // never releases it and the count is 2, not 3, once a clone exists.
    ASSERT_TRUE(master->GetValue(master->FindIndex(H("Tex0")))->SetTextureReference(reference));
    uint32_t got = 0;
    EXPECT_TRUE(master->GetTextureId(H("Tex0"), got));
    EXPECT_EQ(got, id);
    EXPECT_TRUE(master->GetTextureIdBySemantic(1, got));
    IVirtualTexture* held = nullptr;
    EXPECT_TRUE(master->GetTextureBySemantic(1, held));
    EXPECT_EQ(held, reference);
    {
        TablePtr copy(master->Clone());
        // One count for the master and one for the copy: Clone shares the reference object instead
        // of making a new one.
        EXPECT_EQ(static_cast<VirtualTexture*>(reference)->GetRefCount(), 2);
        EXPECT_TRUE(copy->GetValue(copy->FindIndex(H("Tex0")))->Equals(*master->FindValue(H("Tex0"))));
        // Another reference to the same texture is a different object with the same identity.
        EXPECT_TRUE(copy->SetTexture(H("Tex0"), reference->GetTexture()));
        IVirtualTexture* fresh = nullptr;
        copy->GetTexture(H("Tex0"), fresh);
        EXPECT_NE(fresh, reference);
        EXPECT_EQ(fresh->GetTextureId(), id);
        EXPECT_EQ(static_cast<VirtualTexture*>(reference)->GetRefCount(), 1);
        // No reference equals a reference of identity 0 only.
        EXPECT_FALSE(master->FindValue(H("Tex0"))->Equals(*master->FindValue(H("LightMap"))));
    }
    // Computed results never overwrite a held reference.
    const float results[2] = {1.0f, 2.0f};
    // The call reports success but writes nothing. Two floats are as large as a 64-bit pointer and
    // would otherwise replace the held one with garbage.
    EXPECT_TRUE(master->SetFloatsRaw(H("Tex0"), results, 2));
    EXPECT_TRUE(master->GetTextureId(H("Tex0"), got));
    EXPECT_EQ(got, id);
    // No expectation follows these two calls; they just have to run on a table whose reference is
    // of the plain kind and whose LightMap is empty.
    master->SetTextureLodBias(2, 0);
    master->AddTextureUseWeight(1.0f);
    master->SetTexture(H("Tex0"), nullptr);
    // Setting null succeeds and empties the value, after which there is no id to give.
    EXPECT_FALSE(master->GetTextureId(H("Tex0"), got));
}

}  // namespace
}  // namespace zubo::render
