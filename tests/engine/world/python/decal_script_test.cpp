// world.decal and the scene's create_decal in the embedded interpreter, over decals of a stand-in maker
// whose projector is a real render camera.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/python/binding/math3d_module.h"
#include "engine/python/binding/script_texture.h"
#include "engine/render/camera_base.h"
#include "engine/world/effects/decal_factory.h"
#include "engine/world/effects/decal_object_base.h"
#include "engine/world/effects/decal_object_maker.h"
#include "engine/world/python/py_decal.h"
#include "engine/world/python/py_world_module.h"
#include "engine/world/scene/scene_registry.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/drawn_object_stand_ins.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

class ProjectedDecal final : public DecalObjectBase {
public:
    explicit ProjectedDecal(render::ITexture* texture) : texture(texture) {}
    bool IsPixelDecal() const override { return false; }
    bool IsQuad() const override { return true; }
    render::IDecal* GetRenderDecal() override { return nullptr; }
    bool Clip(uint8_t*, uint32_t, uint32_t* count) override {
        *count = 0;
        return false;
    }
    void SetTexture(render::ITexture* value) override { texture = value; }
    render::ITexture* GetTexture() override { return texture; }
    render::IMaterial* GetMaterial() override { return nullptr; }
    void SetColor(uint32_t value) override { color = value; }
    uint32_t GetColor() override { return color; }
    bool SetUVRect(const Vector2&, const Vector2&) override { return false; }
    bool GetUVRect(Vector2*, Vector2*) override { return false; }
    render::ICameraBase* GetProjector() override { return &projector; }
    void SetBlendMode(int32_t) override {}
    void SetDrawEnabled(bool) override {}

    render::ITexture* texture;
    // Four different bytes, so a change to the alpha byte that disturbed another one would show.
    uint32_t color = 0x10203040;
    render::CameraBase projector{render::DepthRange::ZeroToOne};
};

// Remembers the last pixel decal it made. The pointer is for looking only: the maker does not
// delete the decal, and made is not reset when the decal is destroyed.
class ProjectedDecals final : public IDecalObjectMaker {
public:
    bool IsPixelDecalSupported() override { return true; }
    IDecalObject* MakePixelDecal(render::ITexture* texture) override {
        made = new ProjectedDecal(texture);
        return made;
    }
    IDecalObject* MakeVertexDecal(render::IDecal*) override { return nullptr; }
    ProjectedDecal* made = nullptr;
};

// Gives each test a scene and one decal, as the script globals scene and d.
class DecalScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The interpreter is started once and left running for later tests, so globals outlive a
        // fixture unless TearDown removes them.
        if (!Py_IsInitialized())
            Py_Initialize();
        python::InitMath3dModule();
        ASSERT_TRUE(InitWorldModule());
        DecalObjFactory::Instance().SetMaker(&maker);
        PyObject* main = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyObject* wrapped = python::NewScriptTexture(&texture);
        ASSERT_NE(wrapped, nullptr);
        PyDict_SetItemString(main, "tex", wrapped);
        // The dictionary took its own reference to the wrapper, so the one from NewScriptTexture
        // is given up here.
        Py_DECREF(wrapped);
        ASSERT_TRUE(Run("import world, math3d\nscene = world.scene()\nd = scene.create_decal(tex)\n"));
        ASSERT_NE(maker.made, nullptr);
    }
    void TearDown() override {
        // The script's handles go first, while the scene and the decal factory are still in place.
        ASSERT_TRUE(Run("for name in ('d', 'scene', 'tex'):\n    globals().pop(name, None)\n"));
        SceneRegistry::Instance().Clear();
        DecalObjFactory::Instance().Clear();
        // The factory outlives this fixture and would otherwise keep a pointer to its maker
        // member.
        DecalObjFactory::Instance().SetMaker(&DecalObjectMaker::Instance());
    }
    static bool Run(const std::string& code) { return python::testing::Exec(code); }
    // Gives the result's repr, which is why expected strings carry inner quotes; if the expression
    // raises, the text holds the error instead.
    static std::string Eval(const std::string& code) { return python::testing::Eval(code); }

    testing::RenderStandIn renderer;
    testing::CountedTexture texture{16, 16};
    ProjectedDecals maker;
    zubo::testing::EngineWideLog log;
};

TEST_F(DecalScriptTest, TheSceneMakesDecalsThatScriptsCannot) {
    EXPECT_EQ(Eval("type(d).__name__"), "'decal'");
    // The very pointer wrapped in SetUp must arrive, not another texture of the same size.
    EXPECT_EQ(maker.made->texture, &texture);
    EXPECT_EQ(Eval("repr(d)"), "'" + maker.made->GetName() + "'");
    EXPECT_NE(Eval("world.decal()").find("render.decal can't be instantiated alone!"), std::string::npos);
    EXPECT_NE(Eval("scene.create_decal(1)").find("a render.texture is required!"), std::string::npos);
}

TEST_F(DecalScriptTest, AlphaIsTheColoursTopByte) {
    // 128 is 0x80 and replaces the top byte: 0x10203040 becomes 0x80203040.
    ASSERT_TRUE(Run("d.alpha = 128\n"));
    EXPECT_EQ(maker.made->color, 0x80203040u);
    EXPECT_EQ(Eval("d.alpha"), "128");
    ASSERT_TRUE(Run("d.alpha = 0x1FF\n"));
    EXPECT_EQ(maker.made->color, 0xFF203040u) << "only the low byte survives the shift";
    // Eval takes an expression, and an assignment is a statement, so refused writes go through
    // setattr.
    EXPECT_NE(Eval("setattr(d, 'alpha', 1.5)").find("an int is required!"), std::string::npos);
    // Writing the removed property logs a line and raises nothing, while reading it is an error.
    ASSERT_TRUE(Run("d.blend_mode = 3\n"));
    EXPECT_TRUE(log.Contains("decal.blend_mode property has been removed!!"));
    EXPECT_NE(Eval("d.blend_mode").find("Error"), std::string::npos);
}

TEST_F(DecalScriptTest, TheProjectorTakesProjectionRangeAndPlacement) {
    ASSERT_TRUE(Run("d.set_ortho(2.0, 4.0, 1.0, 3.0)\n"));
    EXPECT_TRUE(maker.made->projector.IsOrthographic());
    // The last two arguments of set_ortho are the near and far distances that z_range reads back.
    EXPECT_EQ(Eval("d.z_range"), "(1.0, 3.0)");
    ASSERT_TRUE(Run("d.z_range = (2, 5)\nd.aspect = 1.5\n"));
    EXPECT_EQ(Eval("d.z_range"), "(2.0, 5.0)");
    EXPECT_EQ(Eval("d.aspect"), "1.5");
    EXPECT_NE(Eval("setattr(d, 'z_range', (1, 2, 3))").find("tuple size must be 2!"), std::string::npos);
    EXPECT_NE(Eval("setattr(d, 'z_range', [1, 2])").find("a tuple is required!"), std::string::npos);
    // Called with two arguments, so the depth range may be left out here.
    ASSERT_TRUE(Run("d.set_perspect(60.0, 2.0)\n"));
    EXPECT_FALSE(maker.made->projector.IsOrthographic());
    ASSERT_TRUE(Run("d.set_placement(math3d.vector(1, 2, 3), math3d.vector(0, 0, 1), math3d.vector(0, 1, 0))\n"));
    EXPECT_EQ(maker.made->projector.GetWorldMatrix().GetTranslation(), Vector3(1, 2, 3));
    EXPECT_NE(Eval("d.set_placement(math3d.vector(0, 0, 0), math3d.vector(0, 0, 0), math3d.vector(0, 1, 0))")
                  .find("forward or up must be a non-zero vector!"),
              std::string::npos);
    EXPECT_NE(Eval("d.set_placement(1, 2, 3)").find("a math3d.vector is required!"), std::string::npos);
    EXPECT_EQ(Eval("d.debug_draw"), "False");
}

// A decal is drawn: the visible object's four properties reach it.
TEST_F(DecalScriptTest, TheVisibleObjectsPropertiesReachTheDecal) {
    EXPECT_EQ(Eval("isinstance(d, world.visibleobject)"), "True");
    ASSERT_TRUE(Run("d.visible = 1\n"));
    EXPECT_FALSE(maker.made->IsVisible()) << "1 is not True";
    // Writing 9 raises no error, yet the earlier 5 must remain.
    ASSERT_TRUE(Run("d.visible = True\nd.render_level = 5\nd.render_level = 9\nd.bias_offset = 0.25\n"));
    EXPECT_TRUE(maker.made->IsVisible());
    EXPECT_EQ(maker.made->GetRenderLevel(), 5) << "9 lies outside -8 to 7";
    EXPECT_EQ(Eval("(d.visible, d.render_level, d.bias_offset)"), "(True, 5, 0.25)");
    // -7.9 is cut toward zero to -7. Rounding down would give -8, which is also within range, so
    // the check tells the two apart.
    ASSERT_TRUE(Run("d.render_level = -7.9\nd.affect_by_camera = True\n"));
    EXPECT_EQ(maker.made->GetRenderLevel(), -7);
    EXPECT_TRUE(maker.made->IsAffectedByCamera());
    EXPECT_NE(Eval("setattr(d, 'render_level', 'x')").find("TypeError"), std::string::npos);
    EXPECT_EQ(maker.made->GetRenderLevel(), -7);
}

TEST_F(DecalScriptTest, ADestroyedDecalRaises) {
    IDecalObject* decal = maker.made;
    ASSERT_TRUE(decal->GetSpaceNode() != nullptr);
    // Releasing the node destroys the decal, so decal and maker.made must not be followed after
    // this line; the checks below go through the script handle alone.
    decal->GetSpaceNode()->Release();
    EXPECT_NE(Eval("d.alpha").find("Decal object has been destroy already!"), std::string::npos);
    EXPECT_NE(Eval("repr(d)").find("Invalid decal which has been destroyed!"), std::string::npos);
    EXPECT_NE(Eval("setattr(d, 'alpha', 3)").find("Decal object has been destroy already!"), std::string::npos);
    EXPECT_NE(Eval("d.set_ortho(1, 1, 1, 1)").find("Decal object has been destroy already!"), std::string::npos);
    // The arguments are read before the decal is looked for.
    EXPECT_NE(Eval("d.set_ortho(1)").find("TypeError"), std::string::npos);
    // This property comes from visibleobject, which has its own message for a destroyed object.
    EXPECT_NE(Eval("d.visible").find("Invalid visible object!"), std::string::npos);
}

}  // namespace
}  // namespace zubo::world
