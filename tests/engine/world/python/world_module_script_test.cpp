// The module `world` as a whole in the embedded interpreter: its constants, its table of types, and the
// life of the wrappers of placed objects as the interpreter's own reference counts, weak references and
// collector see it.
#include <Python.h>
#include <gtest/gtest.h>

#include "engine/python/python.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/py_visible_object.h"
#include "engine/world/python/py_world.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/service/world.h"
#include "tests/engine/world/python/world_module_fixture.h"

namespace zubo::world::module_script {
namespace {

// Each test frame moves the movers' clock by this much and hands the walks the same figure, so the
// two agree. One such frame must be enough for the short moves below to end, because the clock is
// moved on only once before arrivals are expected.
constexpr float kFrameMs = 100.0f;

using WorldModuleScriptTest = testing::WorldModuleFixture;

// The check runs from the list to the module: each listed name has to be there with its value.
// Names outside the list go unnoticed, such as LIGHT_TYPE_POINT, which later tests use. The assert
// on 44 counts the list itself, so an entry dropped from it by accident is caught.
TEST_F(WorldModuleScriptTest, TheModuleHasItsFortyFourConstants) {
    // `type(...) is int` is stricter than the comparison beside it: True equals 1 and would pass
    // as a value, but its type is bool. INHERIT_ALL_FLAG is signed: -257 is ~256, every bit but
    // INHERIT_ANIMATION's, so the `&` gives 0; an unsigned 32-bit 4294967039 would fail the
    // comparison. INHERIT_TRANSFORM's 7 is translation 1, rotation 2 and scale 4 together.
    EXPECT_TRUE(
        Run("expected = [('RES_TYPE_UNKNOWN', 0), ('RES_TYPE_SCENE', 32), ('RES_TYPE_MESH', 33),\n"
            "    ('RES_TYPE_SKELANIM', 34), ('RES_TYPE_SFX', 35), ('RES_TYPE_TRACK', 36),\n"
            "    ('RES_TYPE_TEXTURE_GROUP', 20), ('BILLBOARD_TYPE_NONE', 0), ('BILLBOARD_TYPE_STANDARD', 1),\n"
            "    ('BILLBOARD_TYPE_UP', 2), ('SHADOWMAP_QUALITY_LOW', 0), ('SHADOWMAP_QUALITY_MIDDLE', 1),\n"
            "    ('SHADOWMAP_QUALITY_HIGH', 2), ('MIRROR_REFLECT_NONE', 0), ('MIRROR_REFLECT_SKY', 1),\n"
            "    ('MIRROR_REFLECT_ALL', 2), ('DETOUR_MODEL_GEOM', 0), ('DETOUR_MODEL_AREA', 1),\n"
            "    ('DETOUR_MODEL_NONE', 2), ('INHERIT_TRANSFORM', 7), ('INHERIT_TRANSLATION', 1),\n"
            "    ('INHERIT_SCALE', 4), ('INHERIT_ROTATION', 2), ('INHERIT_VISIBLE', 8), ('INHERIT_ALPHA', 16),\n"
            "    ('INHERIT_LOD', 32), ('INHERIT_RENDER_LEVEL', 64), ('INHERIT_EFFECT_SHADER', 128),\n"
            "    ('INHERIT_ANIMATION', 256), ('INHERIT_ALL_FLAG', -257), ('SIMUI_SPACE_WORLD', 0),\n"
            "    ('SIMUI_SPACE_SCREEN', 1), ('BONE_LOCK_X', 1), ('BONE_LOCK_Y', 2), ('BONE_LOCK_Z', 4),\n"
            "    ('SORT_CAMERA_DISTANCE', 0), ('SORT_CAMERA_Z_RANGE', 1), ('CACHE_ANIM_NONE', 0),\n"
            "    ('CACHE_ANIM_ALWAYS', 1), ('CACHE_ANIM_UNTIL_USED', 2), ('FILL_INSTANCE_FORMAT_ONE_VEC', 1),\n"
            "    ('FILL_INSTANCE_FORMAT_TWO_VEC', 2), ('FILL_INSTANCE_FORMAT_THREE_VEC', 3),\n"
            "    ('FILL_INSTANCE_FORMAT_FOUR_VEC', 4)]\n"
            "assert len(expected) == 44\n"
            "for name, value in expected:\n"
            "    assert getattr(world, name) == value and type(getattr(world, name)) is int, name\n"
            "assert world.INHERIT_ALL_FLAG & world.INHERIT_ANIMATION == 0\n"
            "assert world.__doc__ == 'Module world.'\n"));
}

// Each made type's name, base, whether scripts may derive from it and whether it takes weak references,
// as the module's table has them.
TEST_F(WorldModuleScriptTest, EachTypeIsMadeAsTheTableSays) {
    // Python splits a type's dotted name at the last dot, so 'scene.trigger' gives module 'scene'
    // and name 'trigger' although the attribute is scene_trigger. A weak reference slot is
    // inherited, which is why space_object and visibleobject must have none for textobject to read
    // False while model reads True. Making `Derived` is itself the test of an open type, as a
    // closed one raises TypeError there. The sealed types are read through flag bit 10, the one
    // that lets a type be a base.
    EXPECT_TRUE(
        Run("made = [('track', 'world.track', None, False),\n"
            "    ('space_object', 'world.space_object', None, False),\n"
            "    ('visibleobject', 'world.visibleobject', 'space_object', False),\n"
            "    ('sfx', 'world.sfx', 'visibleobject', True),\n"
            "    ('model', 'world.model', 'visibleobject', True),\n"
            "    ('camera', 'world.camera', 'space_object', True),\n"
            "    ('decal', 'world.decal', 'visibleobject', True),\n"
            "    ('light', 'world.light', 'space_object', True),\n"
            "    ('scene', 'world.scene', None, True),\n"
            "    ('ikbone', 'world.ikbone', None, False),\n"
            "    ('scene_trigger', 'scene.trigger', None, False),\n"
            "    ('env_effect', 'world.enveffect', None, False)]\n"
            "for attribute, name, base, weak in made:\n"
            "    t = getattr(world, attribute)\n"
            "    assert '%s.%s' % (t.__module__, t.__name__) == name, (attribute, t)\n"
            "    assert t.__base__ is (getattr(world, base) if base else object), attribute\n"
            "    assert (t.__weakrefoffset__ != 0) == weak, attribute\n"
            "    derived = type('Derived', (t,), {})\n"
            "    assert issubclass(derived, t)\n"
            "sealed = [('primitives', 'world.primitives', True), ('textobject', 'world.textobject', False),\n"
            "    ('simuiobject', 'world.simuiobject', False)]\n"
            "for attribute, name, weak in sealed:\n"
            "    t = getattr(world, attribute)\n"
            "    assert '%s.%s' % (t.__module__, t.__name__) == name, (attribute, t)\n"
            "    assert t.__base__ is world.visibleobject and (t.__weakrefoffset__ != 0) == weak, attribute\n"
            "    assert not t.__flags__ & (1 << 10), attribute\n"
            "assert not hasattr(world, 'visible_object')\n"
            "assert world.camera.__flags__ & (1 << 4) and world.env_effect.__flags__ & (1 << 4)\n"
            "assert not world.model.__flags__ & (1 << 4)\n"));
    // Calling a type runs `__new__` and then `__init__`, and the refusal comes from the second:
    // `__new__` alone gives a wrapper with no engine object behind it, which still prints its
    // name, reads as not valid and raises on `visible`. A plain subclass inherits the refusal.
    // Results are shown as their repr, hence the inner quotes around strings.
    ExpectShown({
        {"world.space_object()", "<error: exceptions.RuntimeError: you can not use world.space_object directly!>"},
        {"world.visibleobject()", "<error: exceptions.RuntimeError: You can not use world.visible_object directly!>"},
        {"type('S', (world.space_object,), {})()",
         "<error: exceptions.RuntimeError: you can not use world.space_object directly!>"},
        {"str(world.space_object.__new__(world.space_object))", "'world.space_object'"},
        {"repr(world.visibleobject.__new__(world.visibleobject))", "'world.visible_object'"},
        {"world.space_object.__new__(world.space_object).valid", "False"},
        {"world.visibleobject.__new__(world.visibleobject).visible",
         "<error: exceptions.RuntimeError: Invalid visible object!>"},
    });
    // The engine side must hold the very type objects the script side uses, so pointers are
    // compared, not names.
    PyWorld& types = PyWorld::Instance();
    EXPECT_EQ(types.GetSpaceObjectType(), SpaceObjectScriptType());
    EXPECT_EQ(types.GetVisibleObjectType(), VisibleObjectScriptType());
    EXPECT_EQ(types.GetModelType(), ModelScriptType());
    EXPECT_EQ(types.GetSceneType(), SceneScriptType());
    // The equality above would also hold with null on both sides; this rules that out for the
    // model type.
    EXPECT_NE(types.GetModelType(), nullptr);
    EXPECT_EQ(types.GetPrimitivesType(), nullptr) << "no primitives type is made";
}

// The engine holds a placed model's wrapper: the scripts' references may all go, the scene hands the
// same wrapper back, and taking the model out of the scene frees wrapper and model once no script
// holds it.
TEST_F(WorldModuleScriptTest, APlacedModelOutlivesItsScriptReferences) {
    // The name is read while `m` still exists, since the later lookup in the scene needs it after
    // the global is gone. The unplaced model's wrapper has no holder but the call itself, so its
    // weak reference is dead as soon as the statement ends.
    ASSERT_TRUE(
        Run("m = world.model('head.gim', scene)\n"
            "name = m.name\n"
            "held = weakref.ref(m)\n"
            "loose = weakref.ref(world.model('head.gim', None))\n"
            "gc.collect()\n"));
    // The global, the engine's reference and the call's argument.
    ExpectShown({{"sys.getrefcount(m)", "3"}, {"loose()", "None"}});
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 1) << "the unplaced model went with its wrapper";
    // With the global gone, the engine's reference is the only one left of the three counted
    // above.
    ASSERT_TRUE(Run("del m\ngc.collect()\n"));
    // Identity with `held()` shows that the scene returns the wrapper it kept; a fresh wrapper for
    // the same model would compare as a different object.
    ExpectShown({
        {"held() is not None", "True"},
        {"scene.get_model(name) is held()", "True"},
        {"held().valid", "True"},
    });
    // A strong reference is taken before the removal, so that the model can be seen alive outside
    // the scene before its last holder lets go.
    ASSERT_TRUE(Run("m = held()\nassert m.remove_from_parent() is True\n"));
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 1) << "the script's reference keeps it";
    ASSERT_TRUE(Run("del m\ngc.collect()\n"));
    ExpectShown({{"held()", "None"}, {"scene.get_model(name)", "None"}});
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0) << "the last reference freed the model";
}

// A subclass may take weak references to itself before the kind's own __init__ binds it: binding
// keeps them, and they clear when the wrapper goes.
TEST_F(WorldModuleScriptTest, WeakReferencesTakenBeforeBindingClearWithTheWrapper) {
    // Binding must leave the wrapper's list of weak references alone: if it were wiped, the count
    // would read 0 and the references would never be told of the wrapper's end. The three are made
    // with None for a scene, so `held` is their owner. Python 2 list comprehensions leave their
    // loop variables in the globals, so `h` still holds the Head wrapper and has to be deleted
    // along with the list.
    ASSERT_TRUE(
        Run("refs = []\n"
            "class Lamp(world.light):\n"
            "    def __init__(self):\n"
            "        refs.append(weakref.ref(self))\n"
            "        world.light.__init__(self, world.LIGHT_TYPE_POINT, None)\n"
            "class Eye(world.camera):\n"
            "    def __init__(self):\n"
            "        refs.append(weakref.ref(self))\n"
            "        world.camera.__init__(self, False, None)\n"
            "class Head(world.model):\n"
            "    def __init__(self):\n"
            "        refs.append(weakref.ref(self))\n"
            "        world.model.__init__(self, 'head.gim', None)\n"
            "class Place(world.scene):\n"
            "    def __init__(self):\n"
            "        self.ref = weakref.ref(self)\n"
            "        world.scene.__init__(self)\n"
            "held = [Lamp(), Eye(), Head()]\n"
            "assert [r() is h for r, h in zip(refs, held)] == [True] * 3\n"
            "assert [weakref.getweakrefcount(h) for h in held] == [1] * 3\n"
            "place = Place()\n"
            "assert place.ref() is place and weakref.getweakrefcount(place) == 1\n"
            "del held, h, r\n"
            "gc.collect()\n"));
    ExpectShown({{"[r() for r in refs]", "[None, None, None]"}});
}

// Once the engine destroys the object, the wrapper reads invalid and each kind raises its own text.
TEST_F(WorldModuleScriptTest, ObjectsTheEngineDestroyedRaiseTheirKindsText) {
    // The three globals keep the wrappers alive past their objects, which is the state under test.
    ASSERT_TRUE(
        Run("m = world.model('head.gim', scene)\n"
            "cam = world.camera(False, scene)\n"
            "lamp = world.light(world.LIGHT_TYPE_POINT, scene)\n"
            "scene.destroy()\n"));
    // The text follows the level that defines the member, not the object's own kind: `m.position`
    // and `cam.name` answer as space objects, `m.visible` as a visible object, `m.update()` as a
    // model. Methods and attributes of one level can differ too, as `rotate_x` and `position` do.
    // Texts are compared letter for letter, spelling included. Eval takes expressions, so
    // assignments go through setattr.
    ExpectShown({
        {"(m.valid, cam.valid, lamp.valid)", "(False, False, False)"},
        {"m.rotate_x(1.0)", "<error: exceptions.RuntimeError: invalid space object which has been deleted!>"},
        {"m.position", "<error: exceptions.RuntimeError: Invalid space object!>"},
        {"setattr(m, 'position', math3d.vector(0, 0, 0))", "<error: exceptions.RuntimeError: Invalid space object!>"},
        {"m.visible", "<error: exceptions.RuntimeError: Invalid visible object!>"},
        {"setattr(m, 'render_level', 1)", "<error: exceptions.RuntimeError: Invalid visible object!>"},
        {"m.update()", "<error: exceptions.RuntimeError: Invalid model which has beed destroy!>"},
        {"setattr(m, 'volume', 1.0)", "<error: exceptions.RuntimeError: Invalid model which has beed destroy!>"},
        {"cam.fov", "<error: exceptions.RuntimeError: Invalid camera which has been destroy!>"},
        {"str(cam)", "<error: exceptions.RuntimeError: Invalid camera which has been destroyed!>"},
        {"lamp.enable", "<error: exceptions.RuntimeError: Invalid light which has been destroyed!>"},
        {"cam.name", "<error: exceptions.RuntimeError: Invalid space object!>"},
    });
}

// A callback that raises prints the banner and counts; the next event still runs.
TEST_F(WorldModuleScriptTest, ARaisingArrivalCallbackIsReportedAndTheNextRuns) {
    // The failing callback belongs to the model that starts moving first, so that the good one has
    // a failure ahead of it. `who is b` also checks that the callback is given the script's own
    // wrapper.
    ASSERT_TRUE(
        Run("a = world.model('head.gim', scene)\nb = world.model('head.gim', scene)\n"
            "calls = []\n"
            "def fails(who, data):\n"
            "    raise ValueError('arrival failed')\n"
            "a.move_to(math3d.vector(0, 0, 1), 1.0, fails)\n"
            "b.move_to(math3d.vector(0, 0, 1), 1.0, lambda who, data: calls.append(who is b))\n"));
    // The clock has to move before the walks, because the movers read it to know how far they have
    // come.
    Advance(kFrameMs);
    // The update's walk and the late update's, as a frame has them.
    World::StepAutoMovingNodes(*SceneNamed("scene"), kFrameMs);
    // The clock stands still between the two walks, and the second must not report an arrival
    // again: one error and a single entry in `calls` are expected below.
    World::StepAutoMovingNodes(*SceneNamed("scene"), kFrameMs);
    // The counter belongs to the one interpreter that all tests share, so only its growth is
    // compared.
    const uint32_t before = python::Python::Instance().GetErrorCount();
    // The callbacks run here, from the posted events, and not inside the walks.
    game.queue.ProcessEvents();
    EXPECT_EQ(python::Python::Instance().GetErrorCount(), before + 1);
    EXPECT_TRUE(
        files.log.Contains("SCRIPT ERROR **********************************************************************"));
    EXPECT_TRUE(Run("assert calls == [True], calls"));
}

}  // namespace
}  // namespace zubo::world::module_script
