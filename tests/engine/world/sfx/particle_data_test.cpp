/*
 * Parses short XML elements into the particle data classes and checks the fields that come out:
 * defaults, curves, angles turned into radians and bone lists. Emission shapes, read from track
 * files or handed straight to EmitterShape as polygons, are checked as grids of points, and a
 * concave one is compared with a grid worked out here through Boost.Geometry. The attribute tests
 * go through Read, whose result outlives the parsed document, and Keys, which makes a curve
 * comparable. The fixture sets up the resource files, their log and the settings before a test
 * body runs, and releases the loaded tracks after it.
 */
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/utils/xml_doc_handle.h"
#include "engine/world/sfx/emitter_data.h"
#include "engine/world/sfx/emitter_shape.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/sfx/track_data_mgr.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/support/res_folder_files.h"

namespace zubo::world {
namespace {

constexpr float kPi = 3.14159265358979f;
// Radians in one degree. The XML gives angles in degrees and the data holds radians, so an
// expected 20 degrees is written 20 * kDegree, about 0.349.
constexpr float kDegree = kPi / 180.0f;

// The document dies on return while the data lives on, so whatever Data::Read keeps must not point
// into the XML. A parse failure is reported with EXPECT_TRUE because the fatal ASSERT macros can't
// be used in a function that returns a value.
template <typename Data>
std::unique_ptr<Data> Read(const std::string& text) {
    utils::XmlDocHandle doc;
    EXPECT_TRUE(doc.LoadBuffer(text.data(), text.size())) << text;
    auto data = std::make_unique<Data>();
    data->Read(*doc.Get());
    return data;
}

// Copies the keys in their stored order, so comparing two results checks the order and the count
// as well as the values. Times and values are compared exactly, which suits inputs a float holds
// without rounding.
std::vector<std::pair<float, float>> Keys(const math3d::Curve& curve) {
    std::vector<std::pair<float, float>> keys;
    for (const auto& key : curve.GetKeys())
        keys.emplace_back(key.time, key.value);
    return keys;
}

class ParticleDataTest : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the tracks are released while
    // the files and settings are still in place. The track manager is shared by the tests, and a
    // track left in it would carry over to the next one.
    ~ParticleDataTest() override { TrackDataMgr::Instance().ReleaseAll(); }

    // Members are built in this order and destroyed in reverse: the files are there before the
    // settings are installed and go after the settings are put back.
    zubo::testing::ResFolderFiles files{ZUBO_SFX_FILES};
    testing::RecordingSfxSettings settings;
};

TEST_F(ParticleDataTest, EmitterAttributesTakeTheirDefaults) {
    // FxLifeSpan is the one attribute given, and the emission life span expected below is the same
    // 3. The other values have to come from the reader's defaults.
    auto data = Read<ParticlePolyFxData>("<ParticleSystem FxLifeSpan=\"3\"/>");
    EXPECT_EQ(data->GetKind(), SfxBaseData::kParticlePoly);
    // Pairs each value with its attribute name so that a failure in the loop below says which
    // default is off.
    const std::pair<const char*, float> floats[] = {
        {"EmissionLifeSpan", data->emissionLifeSpan},
        {"EmissionHight", data->emissionHight},
        {"MinSpriteLifespan", data->minSpriteLifespan},
        {"MaxSpriteLifespan", data->maxSpriteLifespan},
        {"EmitUnevenTime", data->emitUnevenTime},
        {"EmitSleepMax", data->emitSleepMax},
        {"EmitActiveMin", data->emitActiveMin},
        {"DeriveValue", data->deriveValue},
        {"RebondAttenuation", data->rebondAttenuation},
        {"MinRadius", data->minRadius},
        {"MaxRadius", data->maxRadius},
        {"SprSpeedRate", data->sprSpeedRate},
        {"UpdateRadius", data->updateRadius},
        {"RoundRadius", data->roundRadius},
    };
    // Matched to the table above by position, so a row added or moved there needs the same change
    // here. The loop takes its length from the first table.
    const float expected[] = {3.0f, 5.0f, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 0.5f, 0.5f, 10.0f, 10.0f, 1.0f, -1.0f, 0.0f};
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_FLOAT_EQ(floats[i].second, expected[i]) << floats[i].first;
    // With && here and || on the next line, one wrong flag fails the check, but the message shows
    // just the combined result.
    EXPECT_TRUE(data->inside && data->enableZBuffer && data->emitEven && data->alongMoveDir && data->sprStartRandom);
    EXPECT_FALSE(data->emitAtBegin || data->isDerive || data->softSprite || data->disableBB);
    EXPECT_EQ(data->colorType, 1);
    EXPECT_EQ(data->blendMode, 1);
    EXPECT_EQ(data->trkShapeSample, 1u);
    EXPECT_EQ(data->accelForward, (Vector3{0, 1, 0}));
    EXPECT_EQ(data->particleDir, (Vector3{0, 1, 0}));
    using KeyList = std::vector<std::pair<float, float>>;
    // A curve can start in two ways when the XML says nothing about it: gravity, emissionDirDegree
    // and hwRatio get a single key at time 0 holding their default, while emissionRadius gets no
    // key at all. Code that samples a curve must therefore cope with an empty one.
    EXPECT_EQ(Keys(data->gravity), (KeyList{{0.0f, 0.0f}})) << "an attribute becomes a one-key curve";
    EXPECT_EQ(Keys(data->emissionDirDegree), (KeyList{{0.0f, 0.0f}}));
    EXPECT_EQ(Keys(data->emissionRadius), KeyList{}) << "a curve without an attribute stays empty";
    EXPECT_EQ(Keys(data->hwRatio), (KeyList{{0.0f, 1.0f}}));
    EXPECT_TRUE(data->shapePoints.empty());

    // Gravity is given twice, as an attribute of 2 and as a GravityFrame element, to show which
    // one counts. The colour name is 40 characters long and comes out as its first 31, still
    // terminated, since the check reads it as a C string.
    auto values = Read<ParticlePolyFxData>(
        "<ParticleSystem RoundRadius=\"4\" Gravity=\"2\" HWRatio=\"FloatKeyFrame\" EffectColorName=\"" +
        std::string(40, 'c') +
        "\"><GravityFrame><Key Time=\"0\" Value=\"9\"/><Key Time=\"1\" Value=\"3\"/></GravityFrame>"
        "</ParticleSystem>");
    EXPECT_FLOAT_EQ(values->roundRadius, -4.0f) << "stored negated";
    EXPECT_EQ(Keys(values->gravity), (KeyList{{0.0f, 9.0f}, {1.0f, 3.0f}})) << "the curve element wins";
    // The word FloatKeyFrame announces keys in a child element and is not a value. Without that
    // element the curve is empty and does not fall back to the default key of 1 seen above.
    EXPECT_EQ(Keys(values->hwRatio), KeyList{}) << "FloatKeyFrame without an HWRatioFrame element";
    EXPECT_EQ(std::string(values->effectColorName), std::string(31, 'c'));
}

TEST_F(ParticleDataTest, TheOtherKindsTakeTheirDefaults) {
    // A model without a usable mesh still yields data with its defaults set; the trouble shows in
    // the log and as a null mesh. An empty name and a name that finds no file log different lines.
    auto model = Read<ParticleModelFxData>("<ParticleModel/>");
    EXPECT_EQ(model->GetKind(), SfxBaseData::kParticleModel);
    EXPECT_FLOAT_EQ(model->minModelSize, 1.0f);
    EXPECT_EQ(model->transparentMode, 2);
    EXPECT_FALSE(model->alongMoveDir);
    EXPECT_EQ(model->mesh, nullptr);
    EXPECT_TRUE(files.log.Contains("Paraticle's ModelName is empty!"));
    auto missing = Read<ParticleModelFxData>("<ParticleModel ModelName=\"fx/none.gim\"/>");
    EXPECT_TRUE(files.log.Contains("Paraticle's mesh file fx/none.gim is not found!"));

    // MaxScale is given alone, which shows that minScale keeps its own default of 1 and does not
    // follow the maximum.
    auto res = Read<ParticleResData>("<ParticleRes SfxName=\"fx/spark.sfx\" MaxScale=\"2\"/>");
    EXPECT_EQ(res->GetKind(), SfxBaseData::kParticleRes);
    EXPECT_STREQ(res->sfxName, "fx/spark.sfx");
    EXPECT_FLOAT_EQ(res->minScale, 1.0f);
    EXPECT_FLOAT_EQ(res->maxScale, 2.0f);
    EXPECT_EQ(res->spinAxis, (Vector3{0, 1, 0}));

    auto tube = Read<ParticlePolyTubeFxData>("<ParticlePolyTube/>");
    EXPECT_EQ(tube->GetKind(), SfxBaseData::kParticlePolyTube);
    EXPECT_EQ(tube->steps, 5);
    EXPECT_FLOAT_EQ(tube->stepFrameCount, 0.1667f);
    EXPECT_EQ(tube->sprWorkMode, 1);
    EXPECT_EQ(tube->polytubeDir, (Vector3{0, 1, 0}));

    // The attribute name has to be spelled exactly as here for the value to be read. The vector
    // 0,3,4 has length 5, so it is stored as 0, 0.6, 0.8; the default direction further down
    // already has length 1.
    auto gpu = Read<GpuParticleSfxData>("<GpuParticle AcceleratrionDir=\"0,3,4\"/>");
    EXPECT_EQ(gpu->GetKind(), SfxBaseData::kGpuParticle);
    EXPECT_FLOAT_EQ(gpu->emissionLifeSpan, 4.0f);
    EXPECT_FLOAT_EQ(gpu->fps, 100.0f);
    EXPECT_FLOAT_EQ(gpu->maxVelocity, 10.0f);
    EXPECT_FLOAT_EQ(gpu->acceleration, 0.98f);
    EXPECT_FLOAT_EQ(gpu->maxSpriteLife, 5.0f);
    EXPECT_FLOAT_EQ(gpu->maxSpriteSize, 3.0f);
    EXPECT_FLOAT_EQ(gpu->accelerationDir.y, 0.6f) << "normalised";
    EXPECT_FLOAT_EQ(gpu->accelerationDir.z, 0.8f);
    auto plain = Read<GpuParticleSfxData>("<GpuParticle/>");
    EXPECT_EQ(plain->accelerationDir, (Vector3{0, -1, 0}));
}

TEST_F(ParticleDataTest, TheOldRotationFormBecomesTheNewOne) {
    // The old form gives a start range and an end range. The start range 10 to 30 becomes its
    // middle, 20, with a spread of 10 to either side, and the rotation speed becomes a curve with
    // one key.
    auto data = Read<ParticlePolyFxData>(
        "<ParticleSystem MinOrigDegree=\"10\" MaxOrigDegree=\"30\" MinEndDegree=\"90\" MaxEndDegree=\"130\"/>");
    EXPECT_NEAR(data->origDegree, 20.0f * kDegree, 1e-6f);
    EXPECT_NEAR(data->origDegreeRandom, 10.0f * kDegree, 1e-6f);
    ASSERT_EQ(data->rotDegreeSpeed.GetKeyCount(), 1u);
    // The expected value is 50 degrees in radians rounded to four places, hence the wider
    // tolerance than on the lines around it.
    EXPECT_NEAR(data->rotDegreeSpeed.GetKeys()[0].value, 0.8727f, 1e-4f) << "50 degrees";
    EXPECT_NEAR(data->rotDegreeSpeedRandom, 60.0f * kDegree, 1e-6f);
    EXPECT_TRUE(data->rotDegreeSpeedOld);
}

TEST_F(ParticleDataTest, TheNewRotationFormConvertsEveryKey) {
    auto curve = Read<ParticlePolyFxData>(
        "<ParticleSystem OrigDegree=\"90\" OrigDegreeRandom=\"45\" RotDegreeSpeedRandom=\"180\">"
        "<RotDegreeSpeedFrame><Key Time=\"0\" Value=\"180\"/><Key Time=\"1\" Value=\"360\"/></RotDegreeSpeedFrame>"
        "</ParticleSystem>");
    EXPECT_NEAR(curve->origDegree, kPi / 2, 1e-6f);
    EXPECT_NEAR(curve->origDegreeRandom, kPi / 4, 1e-6f);
    EXPECT_NEAR(curve->rotDegreeSpeedRandom, kPi, 1e-6f);
    ASSERT_EQ(curve->rotDegreeSpeed.GetKeyCount(), 2u);
    EXPECT_NEAR(curve->rotDegreeSpeed.GetKeys()[0].value, kPi, 1e-6f);
    EXPECT_NEAR(curve->rotDegreeSpeed.GetKeys()[1].value, 2 * kPi, 1e-5f);
    // The curve's extremes must agree with its keys after conversion. If they were still in
    // degrees, largest would be 360 here and not about 6.283.
    EXPECT_NEAR(curve->rotDegreeSpeed.largest, 2 * kPi, 1e-5f) << "the extremes are of the converted keys";
    EXPECT_FALSE(curve->rotDegreeSpeedOld) << "kept as read";
    // A speed given as a plain attribute sets rotDegreeSpeedOld just as the min and max form does;
    // with the keys in a RotDegreeSpeedFrame element, as above, it stays false.
    auto attribute = Read<ParticlePolyFxData>("<ParticleSystem OrigDegree=\"0\" RotDegreeSpeed=\"90\"/>");
    ASSERT_EQ(attribute->rotDegreeSpeed.GetKeyCount(), 1u);
    EXPECT_NEAR(attribute->rotDegreeSpeed.GetKeys()[0].value, kPi / 2, 1e-6f);
    EXPECT_TRUE(attribute->rotDegreeSpeedOld);
}

// Keys come in any order: the curve holds them in rising time, and of two at one time the later one.
TEST_F(ParticleDataTest, CurveKeysInFallingTimeRiseAndTheLastAtATimeWins) {
    std::string text = "<ParticleSystem><GravityFrame>";
    constexpr int kKeys = 2000;
    // Writes times 1999 down to 0, each with twice its time as the value. Time 5 therefore first
    // holds 10, and the extra key appended after the loop gives it -1.
    for (int i = kKeys - 1; i >= 0; --i)
        text += "<Key Time=\"" + std::to_string(i) + "\" Value=\"" + std::to_string(2 * i) + "\"/>";
    text += "<Key Time=\"5\" Value=\"-1\"/></GravityFrame></ParticleSystem>";
    auto data = Read<ParticlePolyFxData>(text);
    const auto keys = Keys(data->gravity);
    // The text holds 2001 keys but the curve must hold 2000, because the second key at time 5
    // replaces the first and is not put beside it. The replacement also has to reach the extremes:
    // -1 is the smallest value, checked at the end.
    ASSERT_EQ(keys.size(), size_t{kKeys});
    for (int i = 0; i < kKeys; ++i)
        EXPECT_EQ(keys[static_cast<size_t>(i)], std::make_pair(float(i), i == 5 ? -1.0f : float(2 * i))) << i;
    EXPECT_EQ(data->gravity.firstTime, 0.0f);
    EXPECT_EQ(data->gravity.lastTime, float(kKeys - 1));
    EXPECT_EQ(data->gravity.smallest, -1.0f);
}

TEST_F(ParticleDataTest, BoneListsTakeEveryRunOfDigits) {
    // Anything that is not a digit separates two numbers, so 1x2 gives 1 and 2. A run too large
    // for a bone index is dropped as a whole: the fourteen nines neither wrap round to some small
    // index nor stop the 4 after them from being read.
    const std::pair<const char*, std::vector<uint16_t>> cases[] = {
        {"3, 7;12", {3, 7, 12}},
        {"300 254 1x2", {254, 1, 2}},  // above 254 names no bone
        {"99999999999999,4", {4}},
        {"", {}},
    };
    for (const auto& [text, bones] : cases) {
        auto data = Read<ParticlePolyFxData>(std::string("<ParticleSystem EmissionType=\"7\" SelBindBonesIdx=\"") +
                                             text + "\"/>");
        EXPECT_EQ(data->boneIndices, bones) << text;
    }
    auto other = Read<ParticlePolyFxData>("<ParticleSystem EmissionType=\"1\" SelBindBonesIdx=\"3\"/>");
    EXPECT_TRUE(other->boneIndices.empty()) << "only bone emission reads the list";
}

TEST_F(ParticleDataTest, AShapeTrackGivesTheCentresOfItsGridInsideIt) {
    auto square =
        Read<ParticlePolyFxData>("<ParticleSystem EmissionType=\"9\" TrkShapeFile=\"tracks/square_shape.ztrk\"/>");
    // A square fills its bounding box, so k is 20 for the default sample of 1. The square root of
    // 20 is about 4.47, cut to 4 columns and 4 rows, and the cells are 2.5 wide.
    ASSERT_EQ(square->shapePoints.size(), 16u) << "k = 20: a 4 x 4 grid";
    EXPECT_FLOAT_EQ(square->shapeJitter.x, 1.25f) << "half a cell";
    EXPECT_FLOAT_EQ(square->shapeJitter.y, 1.25f);
    const float centres[] = {1.25f, 3.75f, 6.25f, 8.75f};
    // Points are stored column by column: i / 4 picks the column and i % 4 the row. Point 6 is in
    // column 1, row 2, at (3.75, 6.25).
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(square->shapePoints[i].x, centres[i / 4]) << i;
        EXPECT_FLOAT_EQ(square->shapePoints[i].y, centres[i % 4]) << i;
    }
    // In all of these cases the read still returns data, just without shape points, and the reason
    // goes to the log. A file that is no shape track and an empty path share one message.
    const std::pair<const char*, const char*> refusals[] = {
        {"tracks/two_point_shape.ztrk", "must more than 2 keypoints in track of emitter data"},
        {"tracks/flat_shape.ztrk", "the shape track of emitter data has no area"},
        {"tracks/spline.trk", "emitter data create trk file failed"},
        {"", "emitter data create trk file failed"},
    };
    for (const auto& [file, line] : refusals) {
        auto data =
            Read<ParticlePolyFxData>(std::string("<ParticleSystem EmissionType=\"9\" TrkShapeFile=\"") + file + "\"/>");
        EXPECT_TRUE(data->shapePoints.empty()) << file;
        EXPECT_TRUE(files.log.Contains(line)) << file;
    }
}

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostPolygon = bg::model::polygon<BoostPoint, false, false>;

// A concave arrow: Boost.Geometry's area and within stand behind the grid's choice of centres.
TEST_F(ParticleDataTest, AConcaveShapeKeepsExactlyTheCentresBoostGeometryFindsWithin) {
    // The last corner lies inside the triangle of the other three and cuts a notch into it. The
    // arrow covers about 31.5 of the 102.1 square units of its box, so many cell centres must be
    // turned away.
    const std::vector<Vector2> arrow = {{0, 0}, {12.3f, 4.1f}, {0.2f, 8.3f}, {4.7f, 3.9f}};
    BoostPolygon polygon;
    for (const Vector2& p : arrow)
        bg::append(polygon.outer(), BoostPoint(p.x, p.y));
    // The polygon type is declared counter-clockwise and open. Boost's area is signed by
    // orientation, so the ring is put into the declared order before area and within are asked.
    bg::correct(polygon);
    EXPECT_NEAR(EmitterShape::Area(arrow), bg::area(polygon), 1e-4);
    for (uint32_t sample : {1u, 3u}) {
        std::vector<Vector2> points;
        ASSERT_TRUE(EmitterShape::BuildPoints(arrow, sample, points));
        const float width = 12.3f;
        const float height = 8.3f;
        // The cell count is raised by the ratio of box to shape, so that roughly 20 times the
        // sample falls inside the shape. For sample 1, k is about 64.8, which gives 9 columns and
        // 6 rows after truncation.
        const double k = static_cast<double>(width) * height * sample * 20.0 / EmitterShape::Area(arrow);
        const int columns = static_cast<int>(std::sqrt(k * width / height));
        const int rows = static_cast<int>(std::sqrt(k * height / width));
        std::vector<Vector2> within;
        // Columns run outside and rows inside, the order in which BuildPoints stores its points.
        // The lists are compared index by index below, so the order matters as much as the choice
        // of points.
        for (int i = 0; i < columns; ++i) {
            for (int j = 0; j < rows; ++j) {
                const float x = static_cast<float>(2 * i + 1) * (width / static_cast<float>(columns) / 2.0f);
                const float y = static_cast<float>(2 * j + 1) * (height / static_cast<float>(rows) / 2.0f);
                // Boost's within is strict: a centre exactly on an edge does not count as inside.
                if (bg::within(BoostPoint(x, y), polygon))
                    within.push_back({x, y});
            }
        }
        // Keeps the comparison from passing on two empty or nearly empty lists.
        EXPECT_GT(within.size(), 10u);
        ASSERT_EQ(points.size(), within.size()) << sample;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, within[i].x, 1e-4f) << sample << " " << i;
            EXPECT_NEAR(points[i].y, within[i].y, 1e-4f) << sample << " " << i;
        }
    }
}

TEST_F(ParticleDataTest, SamplingAndTheGridAreBounded) {
    // Four billion still fits a uint32_t, but twenty times that does not, so the sample has to be
    // limited before it sizes a grid. The result must match the one for kMaxSample itself.
    const std::vector<Vector2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    std::vector<Vector2> capped;
    std::vector<Vector2> huge;
    ASSERT_TRUE(EmitterShape::BuildPoints(square, EmitterShape::kMaxSample, capped));
    ASSERT_TRUE(EmitterShape::BuildPoints(square, 4000000000u, huge));
    EXPECT_EQ(huge.size(), capped.size()) << "the sample is capped";
    // A sliver in a large box would ask for tens of millions of cells.
    const std::vector<Vector2> sliver = {{0, 0}, {1000, 1000}, {1000, 1000.01f}};
    std::vector<Vector2> points;
    // The triangle covers about 5 of the box's roughly 1,000,000 square units, so the ratio behind
    // k explodes. The call must still succeed; the check asks just for an upper bound, as few or
    // no centres may fall inside.
    EXPECT_TRUE(EmitterShape::BuildPoints(sliver, 1, points));
    EXPECT_LE(points.size(), EmitterShape::kMaxCells);
    // The same sliver with thousands of points on its long edge: fewer cells, each testing every edge.
    std::vector<Vector2> dense;
    constexpr int kEdgePoints = 8192;
    for (int i = 0; i < kEdgePoints; ++i) {
        const float at = 1000.0f * static_cast<float>(i) / kEdgePoints;
        dense.push_back({at, at});
    }
    // The loop stops one step short of the corner at 1000, so the corner is added here. With the
    // point after it the polygon has 8194 edges, and the limit is on cells times edges.
    dense.push_back({1000, 1000});
    dense.push_back({1000, 1000.01f});
    EXPECT_TRUE(EmitterShape::BuildPoints(dense, 1, points));
    EXPECT_LE(points.size() * dense.size(), EmitterShape::kMaxEdgeTests);
    // A long thin rectangle still gets a row.
    const std::vector<Vector2> strip = {{0, 0}, {1000, 0}, {1000, 0.01f}, {0, 0.01f}};
    // By the same formula k is 20 and the row count is the square root of 20 * 0.01 / 1000, about
    // 0.014, which truncates to 0. The grid must raise it to one row or the strip would emit
    // nothing.
    EXPECT_TRUE(EmitterShape::BuildPoints(strip, 1, points));
    EXPECT_FALSE(points.empty());
}

TEST_F(ParticleDataTest, ParticleTexturesPassThroughTheAtlas) {
    auto plain = Read<ParticlePolyFxData>("<ParticleSystem Texture=\"fx/tex/spark.dds\"/>");
    EXPECT_STREQ(plain->texture, "fx/tex/spark.dds") << "replacement off";
    // The reported size has to be larger than the part this class adds to SfxBaseData.
    EXPECT_GT(plain->GetMemSize(), sizeof(ParticlePolyFxData) - sizeof(SfxBaseData));
}

}  // namespace
}  // namespace zubo::world
