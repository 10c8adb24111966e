/*
 * Checks how the sprite, model, leading and tube descriptions are read from XML: the defaults for
 * absent attributes, the attributes that override one another, and the limits on text and trim
 * outlines. Each case parses a small XML text into a fresh data object and compares its fields.
 * Problems in the input do not stop the reading; they leave a field empty or shortened, and some
 * of them are reported in the log that the fixture holds. The trim tests also follow the outline
 * points into the triangle indices built from them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/utils/xml_doc_handle.h"
#include "engine/world/sfx/leading_fx_data.h"
#include "engine/world/sfx/model_fx_data.h"
#include "engine/world/sfx/polytube_fx_data.h"
#include "engine/world/sfx/sprite_fx_data.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/support/res_folder_files.h"

namespace zubo::world {
namespace {

// The document is destroyed on return while the data lives on, so Read must leave nothing in the
// data that points into the XML.
template <typename Data>
std::unique_ptr<Data> ReadKind(const std::string& text) {
    utils::XmlDocHandle doc;
    EXPECT_TRUE(doc.LoadBuffer(text.data(), text.size())) << text;
    auto data = std::make_unique<Data>();
    data->Read(*doc.Get());
    return data;
}

// Turns the keys into plain pairs, so that one comparison covers their number, order, times and
// colours.
std::vector<std::pair<float, uint32_t>> ColorKeys(const math3d::ColorCurve& curve) {
    std::vector<std::pair<float, uint32_t>> keys;
    for (const auto& key : curve.GetKeys())
        keys.emplace_back(key.time, key.value);
    return keys;
}

class SpriteModelDataTest : public ::testing::Test {
protected:
    // Its log collects the messages that the tests search for, so one test can check the warnings
    // of several reads.
    zubo::testing::ResFolderFiles files{ZUBO_SFX_FILES};
    testing::RecordingSfxSettings settings;
};

TEST_F(SpriteModelDataTest, SpriteDefaultsAndItsOwnReadings) {
    auto sprite = ReadKind<SpriteFxData>("<Sprite RandomOrigRotate=\"true\"/>");
    EXPECT_EQ(sprite->GetKind(), SfxBaseData::kSprite);
    EXPECT_EQ(ColorKeys(sprite->color),
              (std::vector<std::pair<float, uint32_t>>{{0.0f, 0xFFFFFFFF}, {1.0f, 0xFFFFFFFF}}))
        << "two white keys without a ColorFrame";
    EXPECT_EQ(sprite->direction, (Vector3{0, 1, 0}));
    EXPECT_EQ(sprite->blendMode, 1);
    EXPECT_TRUE(sprite->enableZBuffer);
    EXPECT_FLOAT_EQ(sprite->sprSpeedRate, 1.0f);
    EXPECT_FLOAT_EQ(sprite->decalYMax, 20.0f);
    EXPECT_FLOAT_EQ(sprite->textureRatio, -1.0f);
    EXPECT_FALSE(sprite->randomOrig) << "RandomOrigRotate is read only for decals";
    EXPECT_TRUE(sprite->smoothStart.GetKeys().empty());
    EXPECT_TRUE(sprite->trim.IsEmpty());

    // RandomOrig with and without IsDecal; when both are given, RandomOrig wins.
    const struct {
        const char* attributes;
        bool randomOrig;
    } cases[] = {
        {"RandomOrig=\"true\"", true},
        {"IsDecal=\"true\" RandomOrigRotate=\"true\"", true},
        {"IsDecal=\"true\" RandomOrigRotate=\"true\" RandomOrig=\"false\"", false},
        {"IsDecal=\"true\" RandomOrigRotate=\"false\" RandomOrig=\"true\"", true},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ReadKind<SpriteFxData>(std::string("<Sprite ") + row.attributes + "/>")->randomOrig, row.randomOrig)
            << row.attributes;

    // The outline in this text is a valid triangle, so only the decal technique can be the reason
    // that the trim stays empty. The two long names are there to be cut, to 63 and 255 characters,
    // and not refused.
    auto values = ReadKind<SpriteFxData>("<Sprite RoundRadius=\"3\" DecalColorName=\"" + std::string(100, 'c') +
                                         "\" DecalTech=\"" + std::string(300, 't') +
                                         "\"><ColorFrame><Key Time=\"0.5\" Value=\"128,1,2,3\"/></ColorFrame>"
                                         "<TextureTrimInfo pointsNumPerFrame=\"3\"><F Vertices=\"0,0 1,0 1,1\"/>"
                                         "</TextureTrimInfo></Sprite>");
    EXPECT_FLOAT_EQ(values->roundRadius, -3.0f) << "stored negated";
    // The first number of a colour value goes into the highest byte: 128 is 0x80, followed by 01,
    // 02 and 03.
    EXPECT_EQ(ColorKeys(values->color), (std::vector<std::pair<float, uint32_t>>{{0.5f, 0x80010203}}));
    EXPECT_EQ(std::string(values->decalColorName), std::string(63, 'c'));
    EXPECT_EQ(std::string(values->decalTech), std::string(255, 't'));
    EXPECT_TRUE(values->trim.IsEmpty()) << "no trim information with a decal technique";
}

// The indices are copied into the result before the temporary sprite is destroyed.
std::vector<uint32_t> TrimIndices(const std::string& info) {
    return ReadKind<SpriteFxData>("<Sprite>" + info + "</Sprite>")->trim.indices;
}

TEST_F(SpriteModelDataTest, TrimOutlinesMakeFansOrTheInsideBands) {
    auto sprite = ReadKind<SpriteFxData>(
        "<Sprite><TextureTrimInfo pointsNumPerFrame=\"5\"><Frame Vertices=\"0,0 0.5,-0.25 1,0.125 1e-1,1 0.5,0.5\"/>"
        "<Frame Vertices=\"0.25,0.75 x 0.5\"/></TextureTrimInfo></Sprite>");
    // A fan joins point 0 to each following edge, so five points give three triangles. The indices
    // describe one frame only; the second frame adds points but no triangles.
    EXPECT_EQ(sprite->trim.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    EXPECT_FALSE(sprite->trim.insideTrimming);
    // Five points from the first frame and three from the second. The piece "x" reads as (0, 0),
    // and "0.5" without a comma keeps its x and gets 0 for y, so the points after a bad piece keep
    // their positions.
    ASSERT_EQ(sprite->trim.points.size(), 8u) << "frames follow one another; a bad piece still adds a point";
    EXPECT_EQ(sprite->trim.points[1], (Vector2{0.5f, -0.25f}));
    EXPECT_EQ(sprite->trim.points[3], (Vector2{0.1f, 1.0f}));
    EXPECT_EQ(sprite->trim.points[5], (Vector2{0.25f, 0.75f}));
    EXPECT_EQ(sprite->trim.points[6], (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(sprite->trim.points[7], (Vector2{0.5f, 0.0f}));

    // Points 0 to 3 are the outer corners and 4 to 7 the inner ones. Each outer edge makes two
    // triangles: the edge from 0 to 1 gives 0, 1, 5 and 0, 5, 4. Four edges make the 24 indices.
    const std::string eight = "<F Vertices=\"0,0 1,0 1,1 0,1 .25,.25 .75,.25 .75,.75 .25,.75\"/>";
    EXPECT_EQ(
        TrimIndices("<TextureTrimInfo InsideTrimming=\"true\" pointsNumPerFrame=\"8\">" + eight + "</TextureTrimInfo>"),
        (std::vector<uint32_t>{0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 4, 0, 3, 0, 7}));
    // 4000000000 does not fit a signed 32-bit number, so this also shows that the count is
    // compared, and later logged, without turning negative.
    const char* const ignored[] = {
        // More points per frame than the frames give.
        "<TextureTrimInfo pointsNumPerFrame=\"4000000000\"><F Vertices=\"0,0 1,0 1,1\"/></TextureTrimInfo>",
        // The inside bands need eight points.
        "<TextureTrimInfo InsideTrimming=\"true\"><F Vertices=\"0,0 1,0 1,1\"/></TextureTrimInfo>",
    };
    for (const char* info : ignored) {
        auto bad = ReadKind<SpriteFxData>(std::string("<Sprite>") + info + "</Sprite>");
        // Refused information must leave neither indices nor points, since points without
        // triangles would be a half-read outline.
        EXPECT_TRUE(bad->trim.IsEmpty() && bad->trim.points.empty()) << info;
    }
    // One point past what a vertex pool block holds (its 16-bit indices would wrap further on).
    std::string many;
    // The frame gives exactly the 8193 points it announces, so only the size limit can refuse it.
    for (int i = 0; i < 8193; ++i)
        many += "0,0 ";
    auto outsized = ReadKind<SpriteFxData>("<Sprite><TextureTrimInfo pointsNumPerFrame=\"8193\"><F Vertices=\"" + many +
                                           "\"/></TextureTrimInfo></Sprite>");
    EXPECT_TRUE(outsized->trim.IsEmpty() && outsized->trim.points.empty());
    EXPECT_TRUE(files.log.Contains("texture trim info with 8193 points per frame and 8193 points is ignored"));
    EXPECT_TRUE(files.log.Contains("texture trim info with 4000000000 points per frame and 3 points is ignored"));
    EXPECT_TRUE(
        TrimIndices("<TextureTrimInfo pointsNumPerFrame=\"2\"><F Vertices=\"0,0 1,0\"/></TextureTrimInfo>").empty())
        << "two points make no triangle";
}

TEST_F(SpriteModelDataTest, ModelAndVegetationDescriptions) {
    // An empty description still gives a usable object with its defaults. The missing model name
    // is logged and the mesh stays null, so users of the data must check it.
    auto model = ReadKind<ModelFxData>("<Model/>");
    EXPECT_EQ(model->GetKind(), SfxBaseData::kModel);
    EXPECT_EQ(model->dirType, 2u);
    EXPECT_EQ(model->renderType, 1);
    EXPECT_EQ(model->transparentMode, 0);
    EXPECT_FLOAT_EQ(model->sprSpeedRate, 1.0f);
    EXPECT_EQ(model->scale.GetKeyCount(), 0u) << "no fallback key: the model draws at scale 0";
    EXPECT_EQ(model->mesh, nullptr);
    EXPECT_TRUE(files.log.Contains("Model-fx's ModelName is empty!"));
    // A mesh that cannot be found does not end the reading: the attributes beside it are still
    // taken over.
    auto missing = ReadKind<ModelFxData>("<Model ModelName=\"fx/none.gim\" TransparentMode=\"258\" AnimName=\"" +
                                         std::string(80, 'a') + "\" PostProcessKind=\"3\"/>");
    EXPECT_TRUE(files.log.Contains("Model-fx's mesh file fx/none.gim is not found!"));
    // 258 is 256 + 2, so the low 8 bits leave 2.
    EXPECT_EQ(missing->transparentMode, 2) << "kept in 8 bits";
    EXPECT_EQ(std::string(missing->animName), std::string(63, 'a'));
    EXPECT_EQ(missing->postProcessKind, 3u);

    auto veg = ReadKind<VegCollisionSfxData>(
        "<VegCollision><ScaleFrame><Key Time=\"0\" Value=\"2\"/><Key Time=\"1\" Value=\"4\"/></ScaleFrame>"
        "</VegCollision>");
    EXPECT_EQ(veg->scale.GetKeyCount(), 2u);
    EXPECT_EQ(veg->GetKind(), SfxBaseData::kVegCollision);
    // The two descriptions differ only in their scale keys, so the reported memory size must
    // include the keys of the curve.
    EXPECT_GT(veg->GetMemSize(), ReadKind<VegCollisionSfxData>("<VegCollision/>")->GetMemSize());
}

TEST_F(SpriteModelDataTest, LeadingAndTubeDefaults) {
    // The round radius is stored negated here as it is for sprites, while depth buffering is off
    // by default, the opposite of a sprite.
    auto leading = ReadKind<LeadingFxData>("<Leading StartAngle=\"45\" RotSpeed=\"2\" RoundRadius=\"1\"/>");
    EXPECT_EQ(leading->endPos, (Vector3{5, 0, 0}));
    EXPECT_EQ(leading->GetKind(), SfxBaseData::kLeading);
    EXPECT_FALSE(leading->enableZBuffer);
    EXPECT_FLOAT_EQ(leading->startAngle, 45.0f);
    EXPECT_FLOAT_EQ(leading->rotSpeed, 2.0f);
    EXPECT_EQ(leading->pieceCount, 1u);
    EXPECT_FLOAT_EQ(leading->width, 1.0f);
    EXPECT_FLOAT_EQ(leading->sprSpeed, 1.0f);
    EXPECT_FLOAT_EQ(leading->roundRadius, -1.0f);
    // The same angle and speed as above are given again, so the zeros can only come from
    // FaceCamera.
    auto facing = ReadKind<LeadingFxData>("<Leading FaceCamera=\"true\" StartAngle=\"45\" RotSpeed=\"2\"/>");
    EXPECT_FLOAT_EQ(facing->startAngle, 0.0f) << "FaceCamera forces the angle";
    EXPECT_FLOAT_EQ(facing->rotSpeed, 0.0f);

    auto ex = ReadKind<LeadingExFxData>("<LeadingEx EndPos=\"1,2,3\" EndPosSfx=\"" + std::string(300, 'e') + "\"/>");
    EXPECT_EQ(ex->endPos, (Vector3{1, 2, 3}));
    EXPECT_EQ(ex->GetKind(), SfxBaseData::kLeadingEx);
    EXPECT_EQ(std::string(ex->endPosSfx), std::string(255, 'e'));
    // The values are copied into the table when it is built, after the read, and no attribute in
    // the text sets them, so all eight are defaults.
    const std::pair<float, float> floats[] = {
        {ex->ployPerSecond, 1.0f}, {ex->leadingEndAngle, 360.0f}, {ex->ployLifeStart, 3.0f}, {ex->ployLifeEnd, 3.0f},
        {ex->ployMinLength, 0.5f}, {ex->ployMaxLength, 1.5f},     {ex->lenUvScale, 1.0f},    {ex->trackMaxScale, 1.0f},
    };
    for (const auto& [value, expected] : floats)
        EXPECT_FLOAT_EQ(value, expected);
    EXPECT_TRUE(ex->shakeSmooth);
    EXPECT_EQ(ex->ployCount, 50u);
    EXPECT_EQ(ex->trackMinRepeat, 1u);

    // The 40 characters come back whole, which sets a lower bound for the space this name needs.
    auto tube = ReadKind<PolytubeFxData>("<PolyTube EffectColorName=\"" + std::string(40, 'n') + "\"/>");
    EXPECT_FLOAT_EQ(tube->trailLength, 60.0f);
    EXPECT_EQ(tube->GetKind(), SfxBaseData::kPolyTube);
    EXPECT_FLOAT_EQ(tube->sectionLifespan, 2.0f);
    EXPECT_FLOAT_EQ(tube->shakeLife, 1.5f);
    EXPECT_FLOAT_EQ(tube->shakeFreq, 3.0f);
    EXPECT_EQ(tube->colorStyle, 1u);
    // The default has all 32 bits set, unlike the colour style's plain 1, so code that uses the
    // style as an index must handle it first.
    EXPECT_EQ(tube->alphaStyle, 0xFFFFFFFFu);
    EXPECT_EQ(std::string(tube->effectColorName), std::string(40, 'n'));
    auto tubeEx = ReadKind<PolytubeExFxData>("<PolyTubeEx/>");
    EXPECT_FLOAT_EQ(tubeEx->sectionMaxLen, 2.0f);
    EXPECT_EQ(tubeEx->GetKind(), SfxBaseData::kPolyTubeEx);
    // The extended tube and the extended leading effect both have this field, but with different
    // defaults: 0.1 here and 1.0 there.
    EXPECT_FLOAT_EQ(tubeEx->lenUvScale, 0.1f);
    EXPECT_EQ(tubeEx->alphaStyle, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace zubo::world
