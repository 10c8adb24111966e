// world.model's materials and its meshes' material group data in the embedded interpreter, over the model
// fixtures and the material module's own groups: each mesh's group file holds one recording material
// ("file <path>").
#include <Python.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game/async_data.h"
#include "engine/python/binding/script_material_group_data.h"
#include "engine/python/shared_object_type.h"
#include "engine/render/i_material_group_data.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/python/py_model.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/model_material_support.h"
#include "tests/engine/world/python/world_module_fixture.h"

namespace zubo::world {
namespace {

// A loaded resource of any kind; the renderer answers for it as it is told.
class HeldResource final : public common::AsyncData {
public:
    explicit HeldResource(const char* name) : AsyncData(name) { SetState(kLoaded); }
    int32_t GetProgress() override { return 0; }
    void Start() override {}
    int32_t Load() override { return 0; }
    void Release() override { delete this; }
};

struct Row {
    const char* code;
    const char* shown;
    // The group file each mesh of `m` draws from afterwards, in mesh order.
    const char* groups;
};

// The world module's fixture with the material module's own groups published as the renderer's.
class ModelMaterialsScriptTest : public testing::WorldModuleFixture {
protected:
    void SetUp() override {
        testing::WorldModuleFixture::SetUp();
        other = published.renderer.groupDataMaker("other.mtg");
        Global("other", python::NewScriptMaterialGroupData(other));
        auto* foreign = new HeldResource("ui/icons.tg");
        published.renderer.foreignResources.insert(foreign);
        Global("foreign", python::NewSharedObject(foreign));
        Global("shared", python::NewSharedObject(new HeldResource("kit.mtg")));
        Global("hollow", python::NewSharedObject(nullptr));
        ASSERT_TRUE(
            Run("m = world.model('body.gim', None)\nm.add_mesh('head.gim')\nh = world.model('head.gim', None)\n"));
    }
    void TearDown() override {
        testing::WorldModuleFixture::TearDown();
        other->Release();
    }

    static void Global(const char* name, PyObject* value) {
        ASSERT_NE(value, nullptr) << name;
        PyDict_SetItemString(Globals(), name, value);
        Py_DECREF(value);
    }
    static Model* ModelNamed(const char* global) { return ModelOfScript(PyDict_GetItemString(Globals(), global)); }
    // The group files of `m`'s meshes, by their names.
    static std::string Groups() {
        Model* model = ModelNamed("m");
        std::string names;
        for (uint32_t i = 0; model != nullptr && i < model->GetSegmentCount(); ++i) {
            render::IMaterialGroupData* data = model->GetMaterialGroupData(i);
            names += (i == 0 ? "" : ",") + std::string(data != nullptr ? data->GetFileName() : "-");
        }
        return names;
    }
    static void ExpectRows(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            EXPECT_EQ(python::testing::Eval(row.code), row.shown) << row.code;
            EXPECT_EQ(Groups(), row.groups) << row.code;
        }
    }

    testing::PublishedMaterialRenderer published;
    render::IMaterialGroupData* other = nullptr;
};

constexpr char kOwn[] = "body.mtg,head.mtg";

// The group comes first, then the mesh: a name, an index below the mesh count, anything else mesh 0; every
// refusal changes nothing.
TEST_F(ModelMaterialsScriptTest, SetMaterialGroupDataResolvesTheGroupThenTheMesh) {
    ExpectRows({
        {"m.set_material_group_data(other)", "None", "other.mtg,head.mtg"},
        {"m.set_material_group_data(None)", "None", kOwn},
        {"m.set_material_group_data(other, 'head.gim')", "None", "body.mtg,other.mtg"},
        {"m.set_material_group_data(None, 1)", "None", kOwn},
        {"m.set_material_group_data(other, 1L)", "None", "body.mtg,other.mtg"},
        {"m.set_material_group_data(None, 1.5)", "None", "body.mtg,other.mtg"},
        {"m.set_material_group_data(other, 1.5)", "None", "other.mtg,other.mtg"},
        {"m.set_buff_material_group_data(None, [0, 1])", "None", kOwn},
        {"m.set_material_group_data(other, 'nope.gim')", "<error: exceptions.Exception: invalid mesh name!>", kOwn},
        {"m.set_material_group_data(other, 99)", "<error: exceptions.Exception: invalid mesh id!>", kOwn},
        {"m.set_material_group_data(other, 2)", "<error: exceptions.Exception: invalid mesh id!>", kOwn},
        {"m.set_material_group_data(other, -1)", "<error: exceptions.Exception: invalid mesh id!>", kOwn},
        {"m.set_material_group_data(5, 'nope.gim')",
         "<error: exceptions.TypeError: a render.material_group is required!>", kOwn},
        {"m.set_material_group_data(foreign)", "<error: exceptions.TypeError: a render.material_group is required!>",
         kOwn},
        {"m.set_material_group_data(m.all_materials)",
         "<error: exceptions.TypeError: a render.material_group is required!>", kOwn},
        {"m.set_material_group_data(shared)", "None", "resource,head.mtg"},
        {"m.set_material_group_data(hollow)", "None", kOwn},
        {"m.set_material_group_data(h.all_materials)", "None", "head.mtg,head.mtg"},
        {"m.set_material_group_data(m.get_material_group_data(0), 1)", "None", "head.mtg,head.mtg"},
        {"m.set_material_group_data()", "<error: exceptions.TypeError: function takes at least 1 argument (0 given)>",
         "head.mtg,head.mtg"},
    });
    // The meshes' sub-meshes draw with the group's materials.
    Model* model = ModelNamed("m");
    EXPECT_EQ(model->GetSegment(0)->GetMaterialGroup(), model->GetMaterialGroupData(0));
    EXPECT_EQ(model->GetMaterialGroupData(0), ModelNamed("h")->GetMaterialGroupData(0));
}

// A mesh's group as a render.material_group of its own: None for the unchecked index 255 and for a mesh
// without group data.
TEST_F(ModelMaterialsScriptTest, GetMaterialGroupDataGivesTheMeshsGroup) {
    published.renderer.missingFiles = {"painted.mtg"};
    ASSERT_TRUE(Run("bare = world.model('painted.gim', None)\n"));
    ExpectRows({
        {"type(m.get_material_group_data()).__name__, m.get_material_group_data().count", "('material_group', 1)",
         kOwn},
        {"m.get_material_group_data(1).count", "1", kOwn},
        {"m.get_material_group_data(255)", "None", kOwn},
        {"bare.get_material_group_data()", "None", kOwn},
        {"m.get_material_group_data(2)", "<error: exceptions.Exception: invalid mesh id!>", kOwn},
        {"m.get_material_group_data(-1)", "<error: exceptions.Exception: invalid mesh id!>", kOwn},
        {"m.get_material_group_data('nope.gim')", "<error: exceptions.Exception: invalid mesh name!>", kOwn},
        {"m.get_material_group_data(None, 1)",
         "<error: exceptions.TypeError: function takes at most 1 argument (2 given)>", kOwn},
    });
}

// Several meshes at once, after every check: groups from a list (anything else: none, each mesh its own),
// meshes from a list of names and indices, of the groups' length when there are groups.
TEST_F(ModelMaterialsScriptTest, SetBuffMaterialGroupDataChecksEverythingFirst) {
    ExpectRows({
        {"m.set_buff_material_group_data([other, None], [1, 'body.gim'])", "None", "body.mtg,other.mtg"},
        {"m.set_buff_material_group_data(None, [0, 1])", "None", kOwn},
        {"m.set_buff_material_group_data([other, other], [0, 1])", "None", "other.mtg,other.mtg"},
        {"m.set_buff_material_group_data((other,), [0])", "None", "body.mtg,other.mtg"},
        {"m.set_buff_material_group_data([other], [0, 1])",
         "<error: exceptions.Exception: Unmatched mesh id and mtg data!>", "body.mtg,other.mtg"},
        {"m.set_buff_material_group_data([None], 0)", "<error: exceptions.Exception: a mesh idx list is required!>",
         "body.mtg,other.mtg"},
        {"m.set_buff_material_group_data([None])", "<error: exceptions.Exception: a mesh idx list is required!>",
         "body.mtg,other.mtg"},
        {"m.set_buff_material_group_data([5], [0])",
         "<error: exceptions.TypeError: a render.material_group is required!>", "body.mtg,other.mtg"},
        {"m.set_buff_material_group_data([None], [1.5])",
         "<error: exceptions.TypeError: an int or string is required!>", "body.mtg,other.mtg"},
        {"m.set_buff_material_group_data([None], ['nope.gim'])", "<error: exceptions.Exception: invalid mesh name!>",
         "body.mtg,other.mtg"},
        {"m.set_buff_material_group_data([None], [7])", "<error: exceptions.Exception: invalid mesh id!>",
         "body.mtg,other.mtg"},
        {"m.set_buff_material_group_data(None, [])", "None", "body.mtg,other.mtg"},
    });
}

// The sub-meshes' materials, the model's group, the ignored glow index, the reload with a group file gone
// (logged while the other mesh reloads) and the guard of a destroyed model.
TEST_F(ModelMaterialsScriptTest, MaterialsReloadAndTheDestroyedGuard) {
    ExpectRows({
        {"str(m.get_sub_material(0)) == str(m.all_materials.get_at(0))", "True", kOwn},
        {"str(m.get_sub_material(2)) == str(m.all_materials.get_at(1))", "True", kOwn},
        {"type(m.get_sub_material('body1')).__name__", "'material'", kOwn},
        {"m.get_sub_material('nope')", "<error: exceptions.TypeError: sub mesh name does not exists!>", kOwn},
        {"m.get_sub_material(1.5)", "<error: exceptions.TypeError: an int or string is required!>", kOwn},
        {"m.get_sub_material(3)", "<error: exceptions.IndexError: sub mesh index out of range!>", kOwn},
        {"type(m.all_materials).__name__, m.all_materials.count", "('material_group', 2)", kOwn},
        {"setattr(m, 'all_materials', None)",
         "<error: exceptions.AttributeError: attribute 'all_materials' of 'world.model' objects is not writable>",
         kOwn},
        {"m.set_submesh_glow_index(0, 3), m.set_submesh_glow_index()", "(None, None)", kOwn},
        {"m.set_material_group_data(other)", "None", "other.mtg,head.mtg"},
        {"m.reload_all_materials(1)", "<error: exceptions.TypeError: function takes exactly 0 arguments (1 given)>",
         "other.mtg,head.mtg"},
    });
    published.renderer.missingFiles = {"head.mtg"};
    ExpectRows({{"m.reload_all_materials()", "None", kOwn}});
    EXPECT_TRUE(files.log.Contains("Failed to load head.mtg"));
    EXPECT_FALSE(files.log.Contains("Failed to load body.mtg"));
    ASSERT_TRUE(Run("m.destroy()\n"));
    const char* guarded[] = {
        "m.get_sub_material(0)",
        "m.set_material_group_data(None)",
        "m.get_material_group_data()",
        "m.set_buff_material_group_data(None, [0])",
        "m.reload_all_materials()",
        "m.set_submesh_glow_index(0, 1)",
        "m.all_materials",
    };
    for (const char* code : guarded)
        EXPECT_EQ(python::testing::Eval(code),
                  "<error: exceptions.RuntimeError: Invalid model which has beed destroy!>")
            << code;
}

}  // namespace
}  // namespace zubo::world
