// The script module "render_step" as a script calls it, over the UI host and a recording renderer:
// indexes per list, the scene check through the world's script service, the parser's errors, -1
// without a renderer or a view or for an inverted rectangle, the viewports of rectangles inside and
// outside the frame, and a layer that holds its scene
// object until it is detached and draws nothing once the engine scene is gone.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/game/interface_mgr.h"
#include "engine/mirelui/mirelui_module.h"
#include "engine/world/interface/i_py_world.h"
#include "tests/engine/mirelui/ui_script_stage.h"

namespace zubo::mirelui {
namespace {

// The world's script service with a scene type of its own: every object of the type (or of a
// subclass) wraps the one engine scene until that scene is gone.
class StageWorldScripts final : public world::IPyWorld {
public:
    StageWorldScripts() {
        type.tp_name = "world.scene";
        type.tp_basicsize = sizeof(PyObject);
        type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
        type.tp_new = PyType_GenericNew;
        PyType_Ready(&type);
    }
    PyTypeObject* GetSpaceObjectType() override { return nullptr; }
    PyTypeObject* GetVisibleObjectType() override { return nullptr; }
    PyTypeObject* GetSceneType() override { return &type; }
    PyTypeObject* GetModelType() override { return nullptr; }
    PyTypeObject* GetPrimitivesType() override { return nullptr; }
    world::IScene* GetSceneOfScript(PyObject* object) override {
        return PyObject_TypeCheck(object, &type) != 0 ? scene : nullptr;
    }
    uint8_t GetSfxPriorityThreshold() override { return 255; }

    PyTypeObject type{};
    world::IScene* scene = nullptr;
};

class RenderStepScriptTest : public stage::UiScriptStage {
protected:
    void SetUp() override {
        UiModuleStage::SetUp();
        Start(true);
        ASSERT_TRUE(ui.Init());
        ASSERT_NE(InitMirelUIPlugin(nullptr), nullptr);
        PyObject* main = PyImport_AddModule("__main__");
        PyModule_AddObject(main, "scene_type", reinterpret_cast<PyObject*>(&Scripts().type));
        Py_INCREF(&Scripts().type);
        Run("import render_step, mirelui, sys");
    }
    void TearDown() override {
        ui.Shutdown();
        Start(false);
        UiModuleStage::TearDown();
    }
    // The module's start with the stage's services, and the world's script service or none.
    void Start(bool withWorldScripts) {
        game::InterfaceMgr registry;
        registry.RegisterInterface("ILog_1.6", static_cast<common::ILog*>(&log));
        registry.RegisterInterface("IGame_1.31", static_cast<game::IGame*>(&game));
        registry.RegisterInterface("ID3DDevice_1.2", static_cast<device::ID3DDevice*>(&service));
        registry.RegisterInterface("IRenderer_1.49", static_cast<render::IRenderer*>(&renderer));
        if (withWorldScripts) {
            registry.RegisterInterface("IWorldPython_1_0", static_cast<world::IPyWorld*>(&Scripts()));
        }
        ASSERT_TRUE(GetMirelUIModule()->Start(&registry));
    }
    static StageWorldScripts& Scripts() {
        static StageWorldScripts scripts;
        return scripts;
    }
};

TEST_F(RenderStepScriptTest, EachListNumbersItsOwnEntries) {
    Run("s = scene_type()\nclass Sub(scene_type): pass\nsub = Sub()");
    EXPECT_EQ(Evaluate("render_step.attach_render_step(s)"), "0");
    EXPECT_EQ(Evaluate("render_step.attach_render_step(sub, (0.5, 0, 1, 0.5))"), "1");
    EXPECT_EQ(Evaluate("render_step.detach_last_render_step()"), "None");
    EXPECT_EQ(Evaluate("render_step.attach_render_step(s, [0.5, 0, 1, 0.5])"), "1");
    EXPECT_EQ(Evaluate("render_step.attach_render_step0(s)"), "0");
    ASSERT_EQ(ui.GetRects().size(), 2u);
    EXPECT_EQ(ui.GetRects()[0].right, 1.0f);
    EXPECT_EQ(ui.GetRects()[1].left, 0.5f);
    Run("render_step.detach_all_render_steps()");
    EXPECT_TRUE(ui.GetRectLayers().empty());
    EXPECT_EQ(ui.GetFullScreenLayers().size(), 1u);
    EXPECT_EQ(Evaluate("render_step.attach_render_step(s)"), "0");
    Run("render_step.detach_all_render_steps0()");
    EXPECT_TRUE(ui.GetFullScreenLayers().empty());
    EXPECT_EQ(ui.GetRectLayers().size(), 1u);
    EXPECT_EQ(Evaluate("render_step.attach_render_step0.__doc__.split('\\n')[0]"), "'attach_render_step0(scene)'");
}

TEST_F(RenderStepScriptTest, RefusalsAttachNothing) {
    Run("s = scene_type()");
    const struct {
        const char* call;
        const char* answer;
    } cases[] = {
        {"render_step.attach_render_step(5)", "exceptions.TypeError: Invalid Scene!"},
        {"render_step.attach_render_step0(object())", "exceptions.TypeError: Invalid Scene!"},
        {"render_step.attach_render_step(s, (0, 0, 1))",
         "exceptions.TypeError: argument 2 must be sequence of length 4, not 3"},
        {"render_step.attach_render_step(s, (0, 0, 1, 'x'))", "exceptions.TypeError: a float is required"},
        {"render_step.attach_render_step()", "exceptions.TypeError: function takes at least 1 argument (0 given)"},
        {"render_step.attach_render_step(s, (0.75, 0, 0.25, 1))", "-1"},
        {"render_step.attach_render_step(s, (0, 0.5, 1, 0.25))", "-1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Evaluate(c.call), c.answer) << c.call;
    }
    renderer.freeViews = 0;
    EXPECT_EQ(Evaluate("render_step.attach_render_step(s)"), "-1");
    EXPECT_EQ(Evaluate("render_step.attach_render_step0(s)"), "-1");
    renderer.freeViews = 8;
    ClearEngineInterfaces();
    EXPECT_EQ(Evaluate("render_step.attach_render_step(s)"), "-1");
    UiModuleStage::SetUp();
    // Without the world's script service no object is a scene.
    Start(false);
    EXPECT_EQ(Evaluate("render_step.attach_render_step(s)"), "exceptions.TypeError: Invalid Scene!");
    Start(true);
    EXPECT_TRUE(ui.GetRectLayers().empty());
    EXPECT_TRUE(ui.GetFullScreenLayers().empty());
    EXPECT_EQ(Evaluate("render_step.detach_last_render_step()"), "None");
}

// Rectangles as a script gives them, each drawn alone in a frame of the stage's 320 x 240 window: values
// outside 0 to 1 reach outside the frame, and only rectangles without a pixel size (inverted, not finite,
// or past 32 bits) are refused.
TEST_F(RenderStepScriptTest, RectanglesGiveTheirViewportsInTheFrame) {
    stage::JournalScene scene("world", &journal);
    Scripts().scene = &scene;
    Run("s = scene_type()");
    const struct {
        const char* rect;
        const char* viewport;  // empty: refused
    } cases[] = {
        {"", "0,0 320x240"},
        {", (0, 0, 1, 1)", "0,0 320x240"},
        {", (0.5, 0.5, 1.0, 1.0)", "160,120 160x120"},
        {", (-0.5, -0.5, 0.5, 0.5)", "-160,-120 320x240"},
        {", (0.25, 0, 1.5, 2)", "80,0 400x480"},
        {", (0.75, 0, 0.25, 1)", ""},
        {", (0, 0.5, 1, 0.25)", ""},
        {", (float('nan'), 0, 1, 1)", ""},
        {", (0, 0, float('inf'), 1)", ""},
        {", (0, float('-inf'), 1, 1)", ""},
        {", (0, 0, 1e8, 1)", ""},
    };
    for (const auto& c : cases) {
        const std::string call = std::string("render_step.attach_render_step(s") + c.rect + ")";
        journal.clear();
        EXPECT_EQ(Evaluate(call), *c.viewport != '\0' ? "0" : "-1") << call;
        Frame();
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.back().find("world view") == 0 ? journal.back().substr(journal.back().find(' ', 11) + 1)
                                                         : std::string(),
                  *c.viewport != '\0' ? std::string(c.viewport) + " 0-1 1 1" : std::string())
            << call;
        Run("render_step.detach_all_render_steps()");
    }
    Scripts().scene = nullptr;
}

// The layer keeps the script's scene object until it is detached and reads the engine scene from it
// every frame: a scene gone while attached is read nowhere.
TEST_F(RenderStepScriptTest, ALayerHoldsItsSceneObjectAndSkipsAGoneScene) {
    stage::JournalScene scene("world", &journal);
    Scripts().scene = &scene;
    Run("import weakref\nclass Sub(scene_type): pass\ns = Sub()\nbefore = sys.getrefcount(s)\nheld = weakref.ref(s)");
    EXPECT_EQ(Evaluate("render_step.attach_render_step(s, (0.5, 0, 1, 0.5))"), "0");
    EXPECT_EQ(Evaluate("render_step.attach_render_step0(s)"), "0");
    EXPECT_EQ(Evaluate("sys.getrefcount(s) - before"), "2");
    // The script lets its object go: the layers keep it and still draw its scene.
    Run("del s");
    Frame();
    EXPECT_EQ(journal,
              (stage::Journal{"world view 2 0,0 320x240 0-1 1 1", "ui step", "world view 1 160,0 160x120 0-1 1 1"}));
    // The engine scene goes while attached: nothing reads it again.
    Scripts().scene = nullptr;
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (stage::Journal{"ui step"}));
    EXPECT_EQ(Evaluate("held() is None"), "False");
    Run("render_step.detach_all_render_steps()\nrender_step.detach_all_render_steps0()");
    EXPECT_EQ(Evaluate("held() is None"), "True");
}

}  // namespace
}  // namespace zubo::mirelui
