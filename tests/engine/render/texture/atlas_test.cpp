/*
 * Follows texture atlases from their XML table to the composed textures. Table writes the XML,
 * with ids that PythonCrc32 gets from a real Python process, so the engine's hash is held against
 * an independent one. Most tests write the table under the test root, load it through the manager,
 * then look up placements by path or id and request atlas textures. Loading must come first, as
 * the lookups answer from the loaded table. Each texture obtained from the manager carries a
 * reference that the test gives back with Release.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/render/texture/atlas_table.h"
#include "engine/render/texture/virtual_texture.h"
#include "engine/render/texture/virtual_texture_mgr.h"
#include "engine/utils/xml_doc_handle.h"
#include "texture_test_support.h"

namespace zubo::render::texture_test {
namespace {

// Python's zlib.crc32 of each line's bytes, as unsigned numbers.
std::vector<uint32_t> PythonCrc32(const std::vector<std::string>& names) {
    // The names end up inside a single-quoted shell word, one per line, so they must hold neither
    // a single quote nor a line end. Backslashes and UTF-8 bytes pass unchanged, since printf only
    // interprets its format.
    std::string list;
    for (const std::string& name : names) {
        list += name + "\n";
    }
    std::string output;
    const std::string command = "printf '%s' '" + list +
                                "' | " ZUBO_NUMPY_PYTHON
                                " -c \"import sys, zlib; [print(zlib.crc32(line.rstrip(b'\\n')) & 0xffffffff) "
                                "for line in sys.stdin.buffer]\"";
    // A failed command gives an empty list. Callers check the size before they use the ids,
    // because Table indexes the first two without a check.
    if (RunCommand(command, output) != 0) {
        return {};
    }
    std::vector<uint32_t> ids;
    std::istringstream lines(output);
    for (uint32_t id = 0; lines >> id;) {
        ids.push_back(id);
    }
    return ids;
}

// Two atlases (1024 and 128), the groups "common" and "override" that both place colour.png, a bad id and an
// atlas index equal to the count.
std::string Table(const std::vector<uint32_t>& ids, const char* atlasHeader = "Path=\"atlas\\\" Count=\"2\"") {
    // Needs at least two ids: ids[0] is colour.png and ids[1] npot.png. The header goes in as the
    // attributes of TextureAtlas, so a test can change Count or drop Path while two atlases stay
    // listed. A backslash does not escape a quote in XML, so the path ends in a plain backslash.
    std::ostringstream text;
    text << "<Config>\n  <TextureAtlas " << atlasHeader
         << ">\n    <Atlas Value=\"1024\"/>\n    <Atlas Value=\"128\"/>\n"
         << "  </TextureAtlas>\n  <SubTextures>\n    <Group name=\"common\">\n"
         << "      <Sub TexID=\"" << ids[0]
         << "\" AtlasID=\"0\" x=\"0.5\" y=\"0\" w=\"0.25\" h=\"0.25\" Tex=\"colour.png\"/>\n"
         << "      <Sub TexID=\"" << ids[1] << "\" AtlasID=\"1\" x=\"0\" y=\"0.5\" Tex=\"npot.png\"/>\n"
         << "      <Sub TexID=\"0\" AtlasID=\"0\" x=\"0\" y=\"0\" Tex=\"mask.png\"/>\n"
         << "      <Sub TexID=\"77\" AtlasID=\"2\" x=\"0\" y=\"0\" Tex=\"mask.png\"/>\n"
         << "    </Group>\n    <Group name=\"override\">\n"
         << "      <Sub TexID=\"" << ids[0] << "\" AtlasID=\"1\" x=\"0.25\" y=\"0.25\" w=\"0.5\" h=\"0.5\" "
         << "Tex=\"colour.png\"/>\n    </Group>\n  </SubTextures>\n</Config>\n";
    return text.str();
}

using AtlasTest = TextureTest;

TEST_F(AtlasTest, TextureIdsArePythonsCrc32OfTheNormalisedNames) {
    // The names cover plain text, upper case, backslashes with a parent step, and UTF-8. Python
    // and the engine both hash the already normalised text, so a mismatch points to the hash and
    // not to NormalizePath.
    std::vector<std::string> normalized;
    for (const char* name : {"colour.png", "ui/icons/Button.PNG", "a\\b\\..\\c.tga", "\xe5\x9b\xbe.png"}) {
        std::string text;
        root.files.NormalizePath(text, name);
        normalized.push_back(text);
    }
    const std::vector<uint32_t> expected = PythonCrc32(normalized);
    ASSERT_EQ(expected.size(), normalized.size());
    for (size_t i = 0; i < normalized.size(); ++i) {
        EXPECT_EQ(AtlasTable::TextureId(normalized[i]), expected[i]) << normalized[i];
    }
}

TEST_F(AtlasTest, TheTablePlacesPackedTexturesAndSkipsBadEntries) {
    const std::vector<uint32_t> ids = PythonCrc32({"colour.png", "npot.png"});
    ASSERT_EQ(ids.size(), 2u);
    root.Write("atlas.xml", Table(ids));
    ASSERT_TRUE(manager->LoadAtlasTable("atlas.xml"));
    // Id 0 is refused whatever its atlas. Id 77 is refused for its atlas: index 2 is not below the
    // count of 2. The rest of the table still loads.
    EXPECT_TRUE(log.Contains("Invalid texture atlas id 0,0"));
    EXPECT_TRUE(log.Contains("Invalid texture atlas id 77,2"));
    const AtlasSubTexture* colour = manager->FindAtlasSubTextureByPath("colour.png");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->atlas, 0) << "the first group in the list wins";
    EXPECT_FLOAT_EQ(colour->x, 0.5f);
    EXPECT_FLOAT_EQ(colour->w, 0.25f);
    const AtlasSubTexture* npot = manager->FindAtlasSubTexture(ids[1]);
    ASSERT_NE(npot, nullptr);
    EXPECT_FLOAT_EQ(npot->w, 1.0f) << "w and h default to 1";
    EXPECT_FLOAT_EQ(npot->h, 1.0f);
    EXPECT_EQ(manager->FindAtlasSubTextureByPath("mask.png"), nullptr);
    // The order of the active groups decides between two placements of one texture: with override
    // first, colour.png moves from atlas 0 to atlas 1.
    manager->SetActiveAtlasGroups({"override", "common"});
    ASSERT_NE(manager->FindAtlasSubTexture(ids[0]), nullptr);
    EXPECT_EQ(manager->FindAtlasSubTexture(ids[0])->atlas, 1);
    // npot.png is placed only in common, so it disappears once that group is inactive.
    manager->SetActiveAtlasGroups({"override"});
    EXPECT_EQ(manager->FindAtlasSubTexture(ids[1]), nullptr);
}

TEST_F(AtlasTest, AtlasSourcesAreThePlacementsInPixels) {
    // The table is loaded here without the manager. Ids 1 and 2 do, because nothing is looked up
    // by the hash of a name.
    AtlasTable table;
    utils::XmlDocHandle document;
    const std::string text = Table({1, 2});
    ASSERT_TRUE(document.LoadBuffer(text.data(), text.size()));
    ASSERT_TRUE(table.Load(*document.Get()));
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetFolder(), "atlas\\");
    ASSERT_EQ(table.GetSources(0).size(), 1u);
    const AtlasSource& source = table.GetSources(0)[0];
    EXPECT_EQ(source.file, "colour.png");
    // Atlas 0 has a side of 1024: x 0.5 is pixel 512, and a width of 0.25 adds 256 to reach 768.
    // The right and bottom values are edges, not sizes.
    EXPECT_EQ((std::vector<int32_t>{source.x0, source.y0, source.x1, source.y1}),
              (std::vector<int32_t>{512, 0, 768, 256}));
    ASSERT_EQ(table.GetSources(1).size(), 2u);
    // Sources of all groups are gathered in file order, so npot.png from common is entry 0 and
    // colour.png from override entry 1. Its right edge is (0.25 + 0.5) * 128 = 96.
    EXPECT_EQ(table.GetSources(1)[1].x1, 96);
}

// Listing more atlases than counted is tolerated, while counting more than listed makes a table
// unusable. The refusal prints the id as a signed number, so a CRC of 0x80000000 or more appears
// as a negative one; the expected text therefore casts it the same way.
TEST_F(AtlasTest, AtlasesListedPastTheCountAreLeftOut) {
    const std::vector<uint32_t> ids = PythonCrc32({"colour.png", "npot.png"});
    ASSERT_EQ(ids.size(), 2u);
    root.Write("atlas.xml", Table(ids, "Path=\"atlas\\\" Count=\"1\""));
    ASSERT_TRUE(manager->LoadAtlasTable("atlas.xml"));
    EXPECT_TRUE(manager->IsAtlasEnabled());
    EXPECT_TRUE(log.Contains("Texture atlas table lists 2 atlases but counts 1: atlases 1 to 1 are ignored"));
    ASSERT_NE(manager->FindAtlasSubTexture(ids[0]), nullptr);
    EXPECT_EQ(manager->FindAtlasSubTexture(ids[0])->atlas, 0);
    // Placements in the ignored atlas are refused as any atlas id past the count.
    EXPECT_TRUE(log.Contains("Invalid texture atlas id " + std::to_string(static_cast<int32_t>(ids[1])) + ",1"));
    EXPECT_EQ(manager->FindAtlasSubTexture(ids[1]), nullptr);
    EXPECT_EQ(manager->GetAtlasTexture(1), nullptr);
    ITexture* kept = manager->GetAtlasTexture(0);
    ASSERT_NE(kept, nullptr);
    kept->Release();
}

TEST_F(AtlasTest, UnusableTablesSwitchAtlasesOff) {
    // Table gives id 1 to colour.png, so looking up id 1 after a refused load would expose
    // placements left over from a table that was read and then rejected.
    const std::vector<uint32_t> ids{1, 2};
    const struct {
        const char* why;
        std::string text;
    } cases[] = {
        {"more atlases counted than listed", Table(ids, "Path=\"atlas\\\" Count=\"3\"")},
        {"a huge count", Table(ids, "Path=\"atlas\\\" Count=\"2000000000\"")},
        {"no folder", Table(ids, "Count=\"2\"")},
        {"a count of 0", Table(ids, "Path=\"atlas\\\" Count=\"0\"")},
        {"no groups", "<Config><TextureAtlas Path=\"a\\\" Count=\"1\"><A Value=\"64\"/></TextureAtlas></Config>"},
        {"a side of 0",
         "<Config><TextureAtlas Path=\"a\\\" Count=\"1\"><A Value=\"0\"/></TextureAtlas>"
         "<SubTextures><G name=\"g\"/></SubTextures></Config>"},
        {"a side too large to compose",
         "<Config><TextureAtlas Path=\"a\\\" Count=\"1\"><A Value=\"1000000\"/>"
         "</TextureAtlas><SubTextures><G name=\"g\"/></SubTextures></Config>"},
        {"no TextureAtlas", "<Config><SubTextures><G name=\"g\"/></SubTextures></Config>"},
        {"not XML", "<Config"},
    };
    // One manager loads all the cases in turn, and after each refusal the lookups must answer null
    // instead of failing.
    for (const auto& [why, text] : cases) {
        root.Write("atlas.xml", text);
        EXPECT_FALSE(manager->LoadAtlasTable("atlas.xml")) << why;
        EXPECT_FALSE(manager->IsAtlasEnabled()) << why;
        EXPECT_EQ(manager->FindAtlasSubTexture(1), nullptr) << why;
        EXPECT_EQ(manager->GetAtlasTexture(0), nullptr) << why;
    }
    EXPECT_FALSE(manager->LoadAtlasTable("absent.xml"));
    EXPECT_TRUE(log.Contains("Unable to open file absent.xml"));
}

TEST_F(AtlasTest, AtlasTexturesAreComposedOnceAndOnlyForTheirIndices) {
    const std::vector<uint32_t> ids = PythonCrc32({"colour.png", "npot.png"});
    ASSERT_EQ(ids.size(), 2u);
    root.Write("atlas.xml", Table(ids));
    ASSERT_TRUE(manager->LoadAtlasTable("atlas.xml"));
    // The composed texture is named after the table's folder and the atlas index, although no such
    // file exists.
    ITexture* first = manager->GetAtlasTexture(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTextureType(), kTextureTypeNormal);
    EXPECT_STREQ(first->GetName(), "atlas\\tex_atlas_0.tga");
    uint32_t width = 0;
    uint32_t height = 0;
    // The skip applies to the atlas as a whole, not just to one cell: 1024 halved three times is
    // 128.
    first->GetSize(&width, &height);
    // colour.png is 32 wide in a rectangle of 256: three halvings make it fit.
    EXPECT_EQ(width, 128u);
    EXPECT_EQ(height, 128u);
    // A repeated request returns the same object with one more reference, which is why the loop at
    // the end releases the pointer twice.
    ITexture* again = manager->GetAtlasTexture(0);
    EXPECT_EQ(first, again);
    EXPECT_EQ(manager->GetAtlasTexture(2), nullptr);
    // The sprite and the virtual texture of a packed name draw from the atlas.
    IVirtualTexture* packed = VirtualTextureMgr(*manager).CreateVirtualTexture("colour.png", true, false, false);
    EXPECT_EQ(packed->GetTexture(), first);
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    // The virtual texture reports the placement as position and size in fractions of the atlas,
    // not as corners.
    packed->GetRect(&x, &y, &w, &h);
    EXPECT_EQ((std::vector<float>{x, y, w, h}), (std::vector<float>{0.5f, 0.0f, 0.25f, 0.25f}));
    packed->Release();
    for (ITexture* texture : {first, again}) {
        texture->Release();
    }
}

TEST_F(AtlasTest, SkipLevelsFollowTheSmallestSourceAndUnreadableAtlasesAreLost) {
    // colour.png is 32 wide: in 64 it needs one halving, in 32 none.
    const std::vector<AtlasSource> mixed{{"colour.png", 0, 0, 64, 64}, {"colour.png", 64, 0, 96, 32}};
    // The two sources ask for different skip levels, and an atlas can have only one. It takes
    // level 1, giving 128 / 2 = 64, and the log lists what each source wanted.
    ITexture* atlas = manager->CreateAtlasTexture("mixed.tga", mixed, 128, 128, -1);
    uint32_t width = 0;
    uint32_t height = 0;
    atlas->GetSize(&width, &height);
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 64u);
    EXPECT_TRUE(log.Contains("skip level inconsistent in atlas mixed.tga."));
    EXPECT_TRUE(log.Contains("skip level of colour.png is 1"));
    EXPECT_TRUE(log.Contains("skip level of colour.png is 0"));
    EXPECT_FALSE(log.Contains("Cannot Cropped Copy"));
    // It has no file: after the device textures are dropped it is composed again.
    manager->UpdateTextures();
    // Validity is checked only after UpdateTextures, here and after the recreation below.
    ASSERT_TRUE(atlas->IsValid());
    manager->ReleaseDeviceTextures();
    EXPECT_FALSE(atlas->IsValid());
    manager->RecreateInvalidTextures();
    manager->UpdateTextures();
    EXPECT_TRUE(atlas->IsValid());
    atlas->GetSize(&width, &height);
    EXPECT_EQ(width, 64u);
    atlas->Release();
    // With no readable source there is no format to compose in. The caller still gets a texture
    // object, of the lost type, and must release it like any other.
    ITexture* unreadable = manager->CreateAtlasTexture("none.tga", {{"absent.png", 0, 0, 32, 32}}, 64, 64, -1);
    EXPECT_EQ(unreadable->GetTextureType(), kTextureTypeLost);
    EXPECT_TRUE(log.Contains("Supported format not found in atlas none.tga."));
    unreadable->Release();
    // The message names the atlas that was asked for, not the source that caused the refusal.
    ITexture* outside = manager->CreateAtlasTexture("cube.tga", {{"sky.cube", 0, 0, 32, 32}}, 64, 64, -1);
    EXPECT_EQ(outside->GetTextureType(), kTextureTypeLost);
    EXPECT_TRUE(log.Contains("texture path[cube.tga] is not in resource root path"));
    outside->Release();
}

TEST_F(AtlasTest, AnAlphaAtlasNeedsTheAlphaPlaneOfEverySource) {
    // An 8 x 8 ETC1 picture with an alpha plane, and a 5 x 5 one without (the image library's fixtures).
    root.Write("alpha.ktx", ReadBytes(std::string(ZUBO_ZBIMAGE_FIXTURES) + "/etc1_alpha.ktx"));
    root.Write("plain.pkm", ReadBytes(std::string(ZUBO_ZBIMAGE_FIXTURES) + "/etc1.pkm"));
    // The cast gives access to the format and the alpha plane, which the tests read through
    // TextureBase.
    auto* both = static_cast<TextureBase*>(
        manager->CreateAtlasTexture("both.tga", {{"alpha.ktx", 0, 0, 8, 8}, {"alpha.ktx", 8, 0, 16, 8}}, 16, 16, -1));
    // The atlas keeps the compressed format of its sources, with their alpha in a second device
    // texture that is there after UpdateTextures.
    EXPECT_EQ(both->GetFormat(), image::PixelFormat::ETC1);
    EXPECT_TRUE(both->HasSeparateAlpha());
    manager->UpdateTextures();
    EXPECT_NE(both->GetAlphaDeviceTexture(), nullptr);
    EXPECT_FALSE(log.Contains("Cannot Cropped Copy"));
    both->Release();
    // One source without an alpha plane costs the whole atlas its separate alpha. The log then
    // lists the rectangle of each source; it calls them uv rects, but the numbers are the pixel
    // corners of the request.
    auto* mixed = static_cast<TextureBase*>(
        manager->CreateAtlasTexture("mixed.tga", {{"alpha.ktx", 0, 0, 8, 8}, {"plain.pkm", 8, 0, 16, 8}}, 16, 16, -1));
    EXPECT_FALSE(mixed->HasSeparateAlpha());
    EXPECT_TRUE(log.Contains("DoLoadCropped conflit: parts of the sub textures use alpha channel."));
    EXPECT_TRUE(log.Contains("uv rect: 0, 0, 8, 8"));
    EXPECT_TRUE(log.Contains("uv rect: 8, 0, 16, 8"));
    mixed->Release();
}

}  // namespace
}  // namespace zubo::render::texture_test
