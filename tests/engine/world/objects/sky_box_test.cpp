// The sky box over the model fixtures: one mesh per sky box, the "Sky" element it writes and reads,
// its placement around the camera, and the scene keeping its sky when a new one fails to load.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/scene/scene.h"
#include "engine/world/objects/sky_box.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/model/xml_floats.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world::testing {
namespace {

// Sky boxes are given back through Release(), so a plain unique_ptr with its delete would bypass
// that.
struct SkyDeleter {
    void operator()(SkyBox* sky) const { sky->Release(); }
};
using OwnedSky = std::unique_ptr<SkyBox, SkyDeleter>;

class SkyBoxTest : public ModelTest {
protected:
    // The log stores the level prefix as part of the message, so it is added here and the tests
    // state only the text.
    bool HasError(const std::string& text) const { return log.Has(common::kLogLevelError, "[ERROR] " + text); }
    // The attributes of the "Sky" element the sky box writes, as "name=value" texts.
    std::string Saved(SkyBox& sky) {
        // SaveToXml() adds its element below the node it is given, so the document first gets a
        // root to hold it. The attributes are then read in the fixed order of the list, whatever
        // order they were written in.
        utils::XmlDocHandle doc;
        doc.CreateTextDoc();
        EXPECT_TRUE(doc->ParseText("<Global/>"));
        sky.SaveToXml(*doc.Get());
        XmlView element{doc->GetNode("Sky")};
        std::string attributes;
        for (const char* name : {"Path", "Offset", "Scalar", "Rotate", "FogRange", "FogStart"}) {
            std::string value;
            // The control character is the default for an absent attribute. It keeps an attribute
            // that was not written apart from one written with an empty value.
            if (element != nullptr && element->GetAttrString(nullptr, name, &value, "\x01") && value != "\x01")
                attributes += std::string(attributes.empty() ? "" : " ") + name + "=" + value;
        }
        return attributes;
    }

    zubo::testing::EngineWideLog log;
};

TEST_F(SkyBoxTest, OneMeshPerSkyBoxAndAMissingMeshIsRefused) {
    OwnedSky sky(new SkyBox);
    EXPECT_FALSE(sky->Load("missing.gim"));
    EXPECT_TRUE(HasError("Failed to load SkyBox's mesh file missing.gim!"));
    EXPECT_EQ(sky->GetModel(), nullptr);
    // A failed load leaves the sky box empty, so it may be tried again. After a successful one
    // every further load is refused, even for a file that exists.
    ASSERT_TRUE(sky->Load("half_tri.gim"));
    ASSERT_NE(sky->GetModel(), nullptr);
    EXPECT_FALSE(sky->Load("head.gim"));
    EXPECT_TRUE(HasError("SkyBox has mesh already!"));
    // Loading must leave each sub-mesh with a render order of at least 32, so one sub-mesh left at
    // a lower order fails the test with its index.
    for (uint32_t i = 0; i < sky->GetModel()->GetSubMeshCount(); ++i)
        EXPECT_GE(sky->GetModel()->GetSubMesh(i)->GetRenderOrder(), 32) << i;
}

// Saving leaves out each setting that equals its default, so a sky box fresh from loading writes
// nothing but its path.
TEST_F(SkyBoxTest, ADefaultSaveWritesOnlyThePathAndTheSettingsReadBack) {
    OwnedSky sky(new SkyBox);
    ASSERT_TRUE(sky->Load("half_tri.gim"));
    EXPECT_EQ(Saved(*sky), "Path=half_tri.gim");

    utils::XmlDocHandle doc;
    doc.CreateTextDoc();
    ASSERT_TRUE(doc->ParseText(R"(<Sky Offset="0,-500,0" Scalar="2.5" Rotate="90" FogRange="0.5" FogStart="0"/>)"));
    // Reading takes the "Sky" element itself, here the root, whereas saving takes the parent of
    // that element.
    sky->LoadFromXml(*doc.Get());
    const std::string saved = Saved(*sky);
    EXPECT_NE(saved.find("Scalar=2.5"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Rotate=90"), std::string::npos) << saved;
    EXPECT_NE(saved.find("FogRange=0.5"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Offset="), std::string::npos) << saved;
    EXPECT_NE(saved.find("FogStart=0"), std::string::npos) << saved;
    // This element names only the two fog settings, both at their defaults. The offset, scalar and
    // rotation read before must still vanish from the next save, so an absent attribute resets its
    // setting instead of keeping the old value.
    ASSERT_TRUE(doc->ParseText(R"(<Sky FogRange="1" FogStart="1"/>)"));
    sky->LoadFromXml(*doc.Get());
    EXPECT_EQ(Saved(*sky), "Path=half_tri.gim") << "the defaults are not written";
}

// No mesh is loaded, since the placement depends only on the settings and the camera position
// passed in.
TEST_F(SkyBoxTest, ThePlacementFollowsTheCameraAndTurnsAQuarterAtNinetyDegrees) {
    OwnedSky owned(new SkyBox);
    SkyBox& sky = *owned;
    sky.SetOffset({0.0f, -5.0f, 0.0f});
    sky.SetScale(2.0f);
    sky.SetRotation(90.0f);
    for (const Vector3 camera : {Vector3(0.0f, 0.0f, 0.0f), Vector3(100.0f, 20.0f, -40.0f)}) {
        const Matrix placement = sky.PlacementAt(camera);
        // The mesh's +x axis turns to -z (a quarter turn about +y), twice as long, around the camera.
        const Vector3 x = Vector3(1.0f, 0.0f, 0.0f) * placement;
        const Vector3 centre = Vector3(0.0f, 0.0f, 0.0f) * placement;
        EXPECT_NEAR(centre.x, camera.x, 1e-4f);
        // The offset is added in world units and is not multiplied by the scale: with a scale of 2
        // the centre is still 5 below the camera, not 10.
        EXPECT_NEAR(centre.y, camera.y - 5.0f, 1e-4f);
        EXPECT_NEAR(centre.z, camera.z, 1e-4f);
        EXPECT_NEAR(x.x - centre.x, 0.0f, 1e-4f);
        // Subtracting the centre removes the camera and the offset, which leaves the turned axis
        // with the scale as its length.
        EXPECT_NEAR(std::abs(x.z - centre.z), 2.0f, 1e-4f);
    }
}

// A new sky replaces the old one only once it has loaded, so a failure leaves the pointer, and
// with it the offset, untouched.
TEST_F(SkyBoxTest, AFailedSetSkyBoxKeepsTheOldSky) {
    Scene scene(1, 2, 3);
    EXPECT_FALSE(scene.SetSkyBox("missing.gim"));
    EXPECT_EQ(scene.GetSkyBox(), nullptr);
    ASSERT_TRUE(scene.SetSkyBox("half_tri.gim"));
    ISkyBase* kept = scene.GetSkyBox();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetOffset(), Vector3(0.0f, -500.0f, 0.0f));
    kept->SetOffset({1.0f, 2.0f, 3.0f});
    EXPECT_FALSE(scene.SetSkyBox("missing.gim"));
    EXPECT_EQ(scene.GetSkyBox(), kept);
    // From here on the old pointer is only compared and not followed, since the scene has replaced
    // the object behind it.
    ASSERT_TRUE(scene.SetSkyBox("head.gim"));
    EXPECT_NE(scene.GetSkyBox(), kept);
    EXPECT_EQ(scene.GetSkyBox()->GetOffset(), Vector3(1.0f, 2.0f, 3.0f)) << "the new sky keeps the old offset";
    scene.SetSkyBoxOffset({4.0f, 5.0f, 6.0f});
    EXPECT_EQ(scene.GetSkyBox()->GetOffset(), Vector3(4.0f, 5.0f, 6.0f));
}

}  // namespace
}  // namespace zubo::world::testing
