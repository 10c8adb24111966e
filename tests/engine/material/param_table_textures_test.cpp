/*
 * Follows texture parameters from material XML to the references that hold them, on real image
 * files and a recording device. The flags set on the master's items decide which kind of virtual
 * texture Read creates in the clone, and table-wide calls for bias and use weight then reach just
 * the kind they concern. The fixture swaps in its own texture source for each test and takes it
 * out again afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/material/param_table.h"
#include "engine/material/param_texture_source.h"
#include "engine/material/param_types.h"
#include "engine/material/xml_serializer.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/virtual_texture.h"
#include "engine/render/texture/virtual_texture_mgr.h"
#include "tests/engine/material/param_test_support.h"
#include "tests/engine/material/res_folder.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::render {
namespace {

using material_test::H;
using material_test::NewTable;
using material_test::TablePtr;

// Reads the whole file in binary mode. A fixture that cannot be opened gives an empty string, so
// the failure shows later, when the texture is loaded.
std::string TextureFixture(const char* name) {
    std::ifstream in(std::string(ZUBO_TEXTURE_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Texture values over a texture manager of their own on a real resource folder, with level-of-detail and
// thumbnail textures switched on.
class ParamTableTexturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.Write("maps/stone.png", TextureFixture("colour.png"), 0);
        files.Write("maps/chain.dds", TextureFixture("chain.dds"), 0);
        // Both switches must be on before a table is read, since the kind of reference is chosen
        // when the texture is created.
        virtuals.SetTextureLOD(true);
        virtuals.SetUseTextureBudget(true);
        SetParamTextureSource(&virtuals);
    }
    // Runs before the members are destroyed, so the shared source never points at a manager that
    // is gone.
    void TearDown() override { SetParamTextureSource(nullptr); }

    // The order of these members matters: each manager uses the ones declared above it, and
    // destruction runs in reverse.
    material_test::ResFolder files;
    testing::RecordingDevice device;
    TextureMgr textures{TextureServices{&device, &files.resFiles, nullptr, false}};
    VirtualTextureMgr virtuals{textures};
};

TEST_F(ParamTableTexturesTest, LodBiasAndUseWeightReachTheirKindsOfReference) {
    TablePtr master = NewTable();
    master->AddParam("Tex0", 1, kParamTexture, 1);
    master->AddParam("NormalMap", 4, kParamTexture, 1);
    // Items are shared with clones, so flags set here apply to the table read below. The third
    // flag leads to type 1, level of detail, and the second to type 2, thumbnail.
    master->GetItem(0)->SetTextureFlags({false, false, true});
    master->GetItem(1)->SetTextureFlags({false, true, false});
    TablePtr table(master->Clone());
    XmlSerializer reader;
    const std::string text =
        "<Material><ParamTable><Tex0 Value=\"maps\\stone.png\"/><NormalMap Value=\"maps\\chain.dds\"/>"
        "</ParamTable></Material>";
    ASSERT_TRUE(reader.Open(text.data(), static_cast<uint32_t>(text.size())));
    ASSERT_TRUE(reader.EnterOrAddChild("Material"));
    table->Read(reader);
    reader.LeaveChild();

    IVirtualTexture* levels = nullptr;
    IVirtualTexture* thumbnail = nullptr;
    ASSERT_TRUE(table->GetTexture(H("Tex0"), levels));
    ASSERT_TRUE(table->GetTexture(H("NormalMap"), thumbnail));
    ASSERT_EQ(levels->GetVirtualType(), 1u);
    ASSERT_EQ(thumbnail->GetVirtualType(), 2u);
    // The casts are unchecked and rely on the two type assertions above.
    auto* lod = static_cast<LODVirtualTexture*>(levels);
    auto* thumb = static_cast<ThumbnailVirtualTexture*>(thumbnail);
    // A bias for another semantic leaves the level-of-detail texture alone.
    table->SetTextureLodBias(2, 4);
    EXPECT_EQ(lod->GetQuality(), 0);
    table->SetTextureLodBias(2, 1);
    EXPECT_EQ(lod->GetQuality(), 2);
    // The bias comes first and the semantic second. Semantic 0 reaches Tex0 as well, although its
    // own is 1.
    table->SetTextureLodBias(1, 0);
    EXPECT_EQ(lod->GetQuality(), 1);
    table->AddTextureUseWeight(1.5f);
    table->AddTextureUseWeight(0.25f);
    // Weights add up: 1.5 + 0.25 = 1.75.
    EXPECT_DOUBLE_EQ(thumb->GetWeight(), 1.75);
    table.reset();
    master.reset();
}

}  // namespace
}  // namespace zubo::render
