// world.space_object and world.visibleobject in the embedded interpreter: every row's errors, the
// transforms against numpy's and scipy's, the lookups by kind and the arrival pool.
#include <Python.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/world/python/py_model.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/lighting/light.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/service/world.h"
#include "engine/world/space/reach_event.h"
#include "tests/engine/world/python/world_module_fixture.h"
#include "tests/engine/world/scene_test_support.h"

namespace zubo::world::space_object_script {
namespace {

#include "space_object_script_expectations.inc"

using testing::Journal;
using testing::KindObject;

// Helpers the script checks share: matrices from rows and closeness within a tolerance.
constexpr const char* kHelpers =
    "def matrix(values):\n"
    "    m = math3d.matrix()\n"
    "    m.set_all([float(v) for v in values])\n"
    "    return m\n"
    "def rotation(rows):\n"
    "    r = list(rows)\n"
    "    return matrix(r[0:3] + [0] + r[3:6] + [0] + r[6:9] + [0, 0, 0, 0, 1])\n"
    "def vector(values):\n"
    "    return math3d.vector(*[float(v) for v in values])\n"
    "def near_vector(v, values, tolerance):\n"
    "    return max(abs(a - b) for a, b in zip((v.x, v.y, v.z), values)) < tolerance\n"
    "def near_matrix(m, values, size, tolerance):\n"
    "    got = [m.get(i, j) for i in range(size) for j in range(size)]\n"
    "    want = [values[i * 4 + j] if size == 4 else values[i * 3 + j] for i in range(size) for j in range(size)]\n"
    "    return max(abs(a - b) for a, b in zip(got, want)) < tolerance\n"
    "def place(obj, record):\n"
    "    obj.position = vector(record['t'])\n"
    "    obj.rotation_matrix = rotation(record['r'])\n"
    "    obj.scale = vector(record['s'])\n";

// Runs each test in the interpreter the base fixture sets up, with kHelpers and the numpy and
// scipy records of kSpaceObjectExpectations loaded as script globals. C++ and script share objects
// through those globals: PlainObject stores a wrapper there, and ModelOfScript turns a global back
// into its engine object.
class SpaceObjectScriptTest : public testing::WorldModuleFixture {
protected:
    void SetUp() override {
        WorldModuleFixture::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a broken helper script
        // shows up here and not as a NameError in every later check.
        ASSERT_TRUE(Run(kHelpers));
        ASSERT_TRUE(Run(kSpaceObjectExpectations));
    }
    // A plain space object (of a kind no script type wraps), as the script variable of the name.
    KindObject* PlainObject(const char* global, bool inScene) {
        // The object gets the fixture's journal, where it writes entries such as "loose moved",
        // and takes the global's name as its own: the script reads 'loose' back from loose.name.
        auto* object = new KindObject(journal, kLineObject, global);
        // Joining the scene is what gives the object its space node. With inScene false it has
        // none, and its node methods and properties raise the "space node" errors.
        if (inScene)
            SceneNamed("scene")->AddObject(object);
        PyObject* wrapper = WrapSpaceObject(*object, SpaceObjectScriptType());
        // The dictionary takes its own reference, so the one WrapSpaceObject returned is dropped
        // right after. From then on the script global keeps the wrapper alive, and a test that
        // needs it later must not delete or rebind that name.
        PyDict_SetItemString(Globals(), global, wrapper);
        Py_DECREF(wrapper);
        return object;
    }

    // A fixture member, not a local of a test, because the objects write to it and may still exist
    // when the test body ends. It is destroyed after TearDown has run.
    Journal journal;
};

// Every method and property, called on an object without a node and on one whose object is gone.
TEST_F(SpaceObjectScriptTest, EveryRowRaisesTheNodeAndTheDestroyedErrors) {
    // "loose" is alive but has no node, while "gone" starts in the scene and is destroyed below.
    // Each stands for one of the two error families.
    PlainObject("loose", false);
    PlainObject("gone", true);
    // Destroying the object leaves its wrapper in the globals, which is the dead handle the checks
    // need. v and m are arguments of the right type, so a failing call fails for the object's
    // state and not for its values.
    ASSERT_TRUE(Run("gone.destroy()\nv = math3d.vector(1, 0, 0)\nm = math3d.matrix()\n"));
    // The tables must name each method and property once: 20 node calls and 4 object calls make
    // the 24, 17 node properties and 3 object properties the 20. A new row needs an entry and a
    // new count. A value of None marks a property whose setter is not tried. raised() returns None
    // when nothing is thrown, so a missing error fails the comparison, and an exception other than
    // RuntimeError ends the script. The node getters say "doesn't have", while the methods and
    // setters say "doesn't has"; both texts are compared exactly.
    EXPECT_TRUE(
        Run("node_calls = [('set_placement', (v, v, v)), ('slide', (v,)), ('rotate_x', (1.0,)),\n"
            "    ('rotate_y', (1.0,)), ('rotate_z', (1.0,)), ('rotate_axis', (v, 1.0)),\n"
            "    ('rotate_axis_in_world', (v, v, 1.0)), ('get_attr_list', ()), ('set_attr', ('a', 'b')),\n"
            "    ('get_attr', ('a',)), ('remove_attr', ('a',)), ('detach_from_track', ()),\n"
            "    ('remove_from_parent', ()), ('get_parent', ()), ('get_space_child', ()),\n"
            "    ('move_to', (v, 1.0)), ('move_to_advanced', (v, 1.0, 0.0, 0.0, 0, 1)), ('stop_move_to', ()),\n"
            "    ('update', ()), ('enable_frame_skipping', (1,))]\n"
            "object_calls = [('destroy', ()), ('set_parent', (loose,)), ('get_scene', ()), ('notify_moved', ())]\n"
            "assert len(node_calls) + len(object_calls) == 24\n"
            "def raised(call):\n"
            "    try:\n"
            "        call()\n"
            "    except RuntimeError, error:\n"
            "        return str(error)\n"
            "for name, args in node_calls + object_calls:\n"
            "    assert raised(lambda: getattr(gone, name)(*args)) == 'invalid space object which has been "
            "deleted!', name\n"
            "for name, args in node_calls:\n"
            "    assert raised(lambda: getattr(loose, name)(*args)) == \"Object doesn't has space node!\", name\n"
            "node_properties = [('position', v), ('world_position', v), ('teleport', True),\n"
            "    ('rotation_matrix', m), ('world_rotation_matrix', m), ('scale', v), ('world_scale', v),\n"
            "    ('track_pos', None), ('track_scale', None), ('transformation', m), ('world_transformation', m),\n"
            "    ('world_matrix', m), ('billboard_type', 1), ('inherit_flag', 1), ('user_flag', 1),\n"
            "    ('is_auto_moving', None), ('scene_flag', 1)]\n"
            "object_properties = [('valid', None), ('filename', None), ('name', 'n')]\n"
            "assert len(node_properties) + len(object_properties) == 20\n"
            "for name, value in node_properties:\n"
            "    assert raised(lambda: getattr(loose, name)) == \"Object doesn't have space node!\", name\n"
            "    assert raised(lambda: getattr(gone, name)) == 'Invalid space object!', name\n"
            "    if value is not None:\n"
            "        assert raised(lambda: setattr(loose, name, value)) == \"Object doesn't has space node!\", name\n"
            "        assert raised(lambda: setattr(gone, name, value)) == 'Invalid space object!', name\n"
            "for name in ('filename', 'name'):\n"
            "    assert raised(lambda: getattr(gone, name)) == 'Invalid space object!', name\n"
            "assert raised(lambda: setattr(gone, 'name', 'n')) == 'Invalid space object!'\n"
            "assert (loose.valid, gone.valid, loose.name, loose.filename) == (True, False, 'loose', '')\n"
            "assert loose.get_scene() is None and loose.notify_moved() is None\n"));
    // The script's last line called loose.notify_moved(), which reaches the object's own hook even
    // though it has neither a node nor a scene.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "loose moved"), journal.end());
    // The argument is a string where a number belongs, yet the node error is the one raised: the
    // node is checked before the arguments are parsed.
    ExpectShown({
        {"loose.rotate_x('a')", "<error: exceptions.RuntimeError: Object doesn't has space node!>"},
    });
}

// The rows' values as their types and texts say.
TEST_F(SpaceObjectScriptTest, ValuesAreCheckedAsEachRowSays) {
    // In the scene, so that the object has a node and the calls get as far as checking their
    // values. The refusal to rename also needs a scene.
    PlainObject("obj", true);
    // The rows work on one object in order, and later ones build on earlier ones. setattr returns
    // None, so "setattr(...) or obj.x" shows the property after the write. The value -257 is every
    // bit set except 0x100, read back as a signed number. An axis of length 0.00005 already counts
    // as zero. The name is refused while obj is in the scene and accepted after remove_from_parent
    // has taken it out, so that row must stay ahead of the last rename.
    ExpectShown({
        {"setattr(obj, 'teleport', 1)", "<error: exceptions.TypeError: a bool is needed!>"},
        {"setattr(obj, 'teleport', True) or obj.teleport", "True"},
        {"setattr(obj, 'inherit_flag', 3.0)", "<error: exceptions.TypeError: invalid value for inherit_flag>"},
        {"setattr(obj, 'inherit_flag', 3L)", "<error: exceptions.TypeError: invalid value for inherit_flag>"},
        {"setattr(obj, 'inherit_flag', world.INHERIT_ALL_FLAG) or obj.inherit_flag", "-257"},
        {"setattr(obj, 'user_flag', 'x')", "<error: exceptions.TypeError: Invalid value for user_flag>"},
        {"setattr(obj, 'user_flag', 6) or obj.user_flag", "6"},
        {"setattr(obj, 'scene_flag', 0x100000) or obj.scene_flag", "1048576"},
        {"setattr(obj, 'scene_flag', 1.0)", "<error: exceptions.TypeError: invalid value for scene_flag>"},
        {"setattr(obj, 'billboard_type', world.BILLBOARD_TYPE_UP) or obj.billboard_type", "2"},
        {"setattr(obj, 'billboard_type', 'up')", "<error: exceptions.TypeError: an integer is required>"},
        {"setattr(obj, 'position', (1, 2, 3))", "<error: exceptions.TypeError: math3d.vector is needed!>"},
        {"setattr(obj, 'transformation', 5)", "<error: exceptions.TypeError: math3d.matrix is needed!>"},
        {"setattr(obj, 'rotation_matrix', math3d.vector(0, 0, 0))",
         "<error: exceptions.TypeError: math3d.matrix is needed!>"},
        {"delattr(obj, 'position')", "<error: exceptions.AttributeError: can't delete attribute>"},
        {"obj.get_attr_list(1)", "<error: exceptions.TypeError: function takes exactly 0 arguments (1 given)>"},
        {"setattr(obj, 'track_pos', math3d.vector(0, 0, 0))",
         "<error: exceptions.AttributeError: attribute 'track_pos' of 'world.space_object' objects is not writable>"},
        {"obj.rotate_axis(math3d.vector(0, 0.00005, 0), 1.0)",
         "<error: exceptions.TypeError: axis must be a non-zero vector!>"},
        {"obj.rotate_axis((0, 1, 0), 1.0)", "<error: exceptions.TypeError: a math3d.vector is required!>"},
        {"obj.rotate_axis_in_world(math3d.vector(0, 0, 0), math3d.vector(0, 0, 0), 1.0)",
         "<error: exceptions.TypeError: axis must be a non-zero vector!>"},
        {"obj.set_placement(math3d.vector(0, 0, 0), math3d.vector(0, 0, 0), math3d.vector(0, 1, 0))",
         "<error: exceptions.TypeError: forward or up must be a non-zero vector!>"},
        {"obj.set_placement(math3d.vector(0, 0, 0), 1, math3d.vector(0, 1, 0))",
         "<error: exceptions.TypeError: a math3d.vector is required!>"},
        {"obj.slide(1)", "<error: exceptions.TypeError: a math3d.vector is required!>"},
        {"obj.enable_frame_skipping('x')", "<error: exceptions.TypeError: invalid parameters, must be string type!!!>"},
        {"obj.rotate_y()", "<error: exceptions.TypeError: function takes exactly 1 argument (0 given)>"},
        {"obj.set_attr('door', 'open') or obj.set_attr('colour', 'red') or obj.get_attr_list()",
         "(('colour', 'red'), ('door', 'open'))"},
        {"(obj.get_attr('door'), obj.get_attr('lock'))", "('open', None)"},
        {"obj.remove_attr('door') or obj.get_attr_list()", "(('colour', 'red'),)"},
        {"obj.get_scene() is scene", "True"},
        {"setattr(obj, 'name', 5)", "<error: exceptions.TypeError: Invalid value for space object name>"},
        {"setattr(obj, 'name', 'other')",
         "<error: exceptions.RuntimeError: SpaceObject can not be renamed after added to scene!>"},
        {"obj.name", "'obj'"},
        {"obj.set_parent(5)", "<error: exceptions.TypeError: invalid parent which is not a space object>"},
        {"obj.remove_from_parent()", "True"},
        {"obj.get_scene()", "None"},
        {"setattr(obj, 'name', 'other') or obj.name", "'other'"},
    });
    // One assignment runs both the getter and the setter, and each logs its own warning. By now
    // obj has left the scene, but its transform can still be read and written.
    ASSERT_TRUE(Run("obj.world_matrix = obj.world_matrix\n"));
    EXPECT_TRUE(files.log.Has(common::kLogLevelWarning,
                              "[WARNING] please get object.world_transformation instead of object.matrix"));
    EXPECT_TRUE(files.log.Has(common::kLogLevelWarning,
                              "[WARNING] please set object.world_transformation instead of object.matrix"));
}

// World matrices along a chain of parented models equal numpy's products of their records.
TEST_F(SpaceObjectScriptTest, TransformsFollowTheNodeChain) {
    // The models are parented before place() runs, so each record is written as a local transform,
    // and all three are placed before any world matrix is read, since moving g also moves p and c.
    // Translation sits in the last row of a matrix, hence world_matrix[12:15] and t.get(3, 0) to
    // t.get(3, 2). World values get a tolerance of 1e-3 and the stored local position, scale and
    // rotation 1e-5, as products add rounding. Destroying g takes its descendants along, which
    // c.valid shows. The SETTERS loop goes the other way: a world position must become the right
    // local one, and a whole matrix must split into position, rotation and scale.
    EXPECT_TRUE(
        Run("for records, worlds in CHAIN:\n"
            "    g = world.model('head.gim', scene)\n"
            "    p = world.model('head.gim', None)\n"
            "    c = world.model('head.gim', None)\n"
            "    assert p.set_parent(g) is True and c.set_parent(p) is True\n"
            "    for obj, record in zip((g, p, c), records):\n"
            "        place(obj, record)\n"
            "    for obj, record, world_matrix in zip((g, p, c), records, worlds):\n"
            "        assert near_matrix(obj.world_transformation, world_matrix, 4, 1e-3), (obj.world_transformation, "
            "world_matrix)\n"
            "        assert near_vector(obj.world_position, world_matrix[12:15], 1e-3)\n"
            "        assert near_vector(obj.position, record['t'], 1e-5)\n"
            "        assert near_vector(obj.scale, record['s'], 1e-5)\n"
            "        assert near_matrix(obj.rotation_matrix, record['r'], 3, 1e-5)\n"
            "        t = obj.transformation\n"
            "        assert near_vector(math3d.vector(t.get(3, 0), t.get(3, 1), t.get(3, 2)), record['t'], 1e-4)\n"
            "    assert c.get_parent() is p and p.get_parent() is g and g.get_space_child() is p\n"
            "    g.destroy()\n"
            "    assert not c.valid\n"
            "for parent, target, local, child_matrix, child in SETTERS:\n"
            "    a = world.model('head.gim', scene)\n"
            "    b = world.model('head.gim', None)\n"
            "    b.set_parent(a)\n"
            "    place(a, parent)\n"
            "    b.world_position = vector(target)\n"
            "    assert near_vector(b.position, local, 1e-3), (b.position, local)\n"
            "    b.transformation = matrix(child_matrix)\n"
            "    assert near_vector(b.position, child['t'], 1e-4) and near_vector(b.scale, child['s'], 1e-4)\n"
            "    assert near_matrix(b.rotation_matrix, child['r'], 3, 1e-4)\n"
            "    a.destroy()\n"));
}

// Turns about an axis are scipy's rotation vectors; a world line far out keeps its short axis.
TEST_F(SpaceObjectScriptTest, RotateAxisTurnsAsScipysRotationVectors) {
    // place() resets the pose for each record, so turns do not add up from one to the next. In
    // FAR_TURN the rotation is set before the world position, and the turn about a line away from
    // the object changes both. The position is allowed an error of 0.2 against 1e-4 for the
    // rotation, because coordinates far from the origin carry fewer digits after the point.
    EXPECT_TRUE(
        Run("obj = world.model('head.gim', scene)\n"
            "for record, axis, angle, turned in TURNS:\n"
            "    place(obj, record)\n"
            "    obj.rotate_axis(vector(axis), angle)\n"
            "    assert near_matrix(obj.rotation_matrix, turned, 3, 1e-5), obj.rotation_matrix\n"
            "origin, position, axis, angle, moved, turn = FAR_TURN\n"
            "obj.rotation_matrix = math3d.matrix()\n"
            "obj.world_position = vector(position)\n"
            "obj.rotate_axis_in_world(vector(origin), vector(axis), angle)\n"
            "assert near_matrix(obj.world_rotation_matrix, turn, 3, 1e-4), obj.world_rotation_matrix\n"
            "assert near_vector(obj.world_position, moved, 0.2), obj.world_position\n"));
}

// A parent lookup makes wrappers of models and effects, a child lookup of lights too; any other kind
// without a wrapper is None, and an existing wrapper is handed back whatever its kind.
TEST_F(SpaceObjectScriptTest, LookupsWrapByKind) {
    ASSERT_TRUE(Run("holder = world.model('head.gim', scene)\nm = world.model('head.gim', None)\n"));
    // The tree is built from C++ through the space nodes, so that the lamp enters it without a
    // script wrapper. Making it from the script would create the wrapper whose absence is being
    // checked.
    Model* holder = ModelOfScript(PyDict_GetItemString(Globals(), "holder"));
    Model* model = ModelOfScript(PyDict_GetItemString(Globals(), "m"));
    Light* lamp = LightFactory::Instance().Create(ILight::kPoint);
    ASSERT_NE(lamp, nullptr);
    // AddChild returns null when it does not attach the child. The finished chain is holder, then
    // lamp, then m.
    ASSERT_NE(holder->GetSpaceNode()->AddChild(lamp, false), nullptr);
    ASSERT_NE(lamp->GetSpaceNode()->AddChild(model, false), nullptr);
    // The first row has to stay first. While the lamp has no wrapper, asking m for its parent
    // gives None, but the child lookup in the second row wraps the lamp. The third row shows that
    // repeated lookups give the same wrapper.
    ExpectShown({
        {"m.get_parent()", "None"},
        {"type(holder.get_space_child()).__name__", "'light'"},
        {"holder.get_space_child() is holder.get_space_child()", "True"},
        {"holder.get_space_child().get_space_child() is m", "True"},
        {"m.get_space_child()", "None"},
    });
    // This object hangs below m and has no wrapper yet, and its kind is none that a child lookup
    // wraps, so m appears to have no child.
    auto* plain = new KindObject(journal, kLineObject, "plain");
    ASSERT_NE(model->GetSpaceNode()->AddChild(plain, false), nullptr);
    ExpectShown({{"m.get_space_child()", "None"}, {"holder.get_parent()", "None"}});
    // Once a wrapper exists, the same lookup that gave None returns it, and the object finds its
    // parent m in turn.
    PyObject* wrapper = WrapSpaceObject(*plain, SpaceObjectScriptType());
    PyDict_SetItemString(Globals(), "plain", wrapper);
    Py_DECREF(wrapper);
    ExpectShown({{"m.get_space_child() is plain", "True"}, {"plain.get_parent() is m", "True"}});
}

// The arrival events come from a pool of blocks of 100: the 101st pending one opens a second block,
// which goes again once it is empty.
TEST_F(SpaceObjectScriptTest, AHundredAndOnePendingArrivalsOpenASecondBlock) {
    // 101 is one more than a block holds. The movers stay in a list so that their wrappers live on
    // and their ids remain distinct for the last check.
    ASSERT_TRUE(
        Run("calls = []\n"
            "movers = [world.model('head.gim', scene) for i in range(101)]\n"
            "for mover in movers:\n"
            "    mover.move_to(math3d.vector(0, 0, 1), 1.0, lambda who, data: calls.append(who))\n"));
    // The walks below stop once no node is moving. The limit of 8 keeps a mover that does not
    // arrive from looping forever; the live count of 101 would then fail instead.
    Advance(100.0);
    // A node that arrives leaves its place in the list to the last, which the next walk steps.
    for (int walk = 0; walk < 8 && SceneNamed("scene")->GetAutoMovingNodeCount() > 0; ++walk)
        World::StepAutoMovingNodes(*SceneNamed("scene"), 100.0f);
    // Every arrival has taken an event from the pool, and none has been delivered. With 100 to a
    // block, 101 events need two. The pool is one shared instance, so these exact counts also rely
    // on no other arrival event being live.
    EXPECT_EQ(OnReachEventPool::Instance().GetLiveCount(), 101u);
    EXPECT_EQ(OnReachEventPool::Instance().GetCore().GetBlockCount(), 2u);
    // Arriving does not call the script; the callbacks wait until the event queue is processed.
    ASSERT_TRUE(Run("assert calls == []"));
    // Delivery runs the callbacks and gives the events back to the pool, which brings the live
    // count to 0 and lets the extra block go.
    game.queue.ProcessEvents();
    EXPECT_EQ(OnReachEventPool::Instance().GetLiveCount(), 0u);
    EXPECT_EQ(OnReachEventPool::Instance().GetCore().GetBlockCount(), 1u) << "the pool keeps one block";
    // 101 calls that cover 101 different ids mean that each mover was reported exactly once.
    // Either check alone would miss a duplicate or a stranger.
    ASSERT_TRUE(Run("assert len(calls) == 101 and set(map(id, calls)) == set(map(id, movers))"));
}

// Only True shows a drawn object and turns camera shakes on; a level outside -8 to 7 keeps the old
// one, and a float level is truncated.
TEST_F(SpaceObjectScriptTest, TheDrawnObjectsFourProperties) {
    ASSERT_TRUE(Run("m = world.model('head.gim', scene)\n"));
    Model* model = ModelOfScript(PyDict_GetItemString(Globals(), "m"));
    ASSERT_NE(model, nullptr);
    // Each row starts from what the one before left. Setting visible to 1 or 'yes' raises nothing
    // but hides the model, as the value is not True itself. Level 9 is dropped without an error,
    // so the 5 of the row above remains, while -8 and 7 are accepted as the ends of the range. A
    // string raises and changes nothing.
    ExpectShown({
        {"m.visible", "True"},
        {"setattr(m, 'visible', 1) or m.visible", "False"},
        {"setattr(m, 'visible', True) or m.visible", "True"},
        {"setattr(m, 'visible', 'yes') or m.visible", "False"},
        {"setattr(m, 'render_level', 5) or m.render_level", "5"},
        {"setattr(m, 'render_level', 9) or m.render_level", "5"},
        {"setattr(m, 'render_level', -8) or m.render_level", "-8"},
        {"setattr(m, 'render_level', 7) or m.render_level", "7"},
        {"setattr(m, 'render_level', 3.9) or m.render_level", "3"},
        {"setattr(m, 'render_level', 'x')", "<error: exceptions.TypeError: an integer is required>"},
        {"setattr(m, 'bias_offset', 0.25) or m.bias_offset", "0.25"},
        {"setattr(m, 'bias_offset', 'x')", "<error: exceptions.TypeError: a float is required>"},
        {"setattr(m, 'affect_by_camera', 1) or m.affect_by_camera", "False"},
        {"setattr(m, 'affect_by_camera', True) or m.affect_by_camera", "True"},
    });
    // The engine object holds the 3 that 3.9 was cut to, so the refused 'x' after it left the
    // level alone. The bias below likewise keeps its 0.25.
    EXPECT_EQ(model->GetRenderLevel(), 3);
    EXPECT_FLOAT_EQ(model->GetBiasOffset(), 0.25f);
}

}  // namespace
}  // namespace zubo::world::space_object_script
