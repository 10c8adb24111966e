// The real program on a copy of the sample game with the two-sub-mesh painted fixture: the game's script
// changes the model's mesh to the one-sub-mesh head, sets its alpha and adds a round shadow, and logs the
// counts before and after, the alpha read back and the shadow's decal under the model's node.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

// Appended to the sample's view module: after the sample's own view, the model's changes.
constexpr char kMeshesViewAddition[] = R"(

held = []
sample_start = start


def start(scene):
    sample_start(scene)
    import world
    model = world.model('painted.gim', scene)
    before = model.get_submesh_count()
    refused = False
    try:
        model.change_mesh('painted.gim', 5)
    except TypeError:
        refused = model.get_submesh_count() == before
    changed = model.change_mesh('painted.gim', 'head.gim')
    print 'sample: refused keeps %s; changed %s from %d to %d sub-meshes (%s)' % (
        refused, changed, before, model.get_submesh_count(), model.get_submesh_name(0))
    model.alpha = 128
    shadow = model.add_shadow_round(True, (2.0, 3.0))
    print 'sample: alpha %d; shadow %s under the model: %s' % (
        model.alpha, type(shadow).__name__, model.shadow_round is shadow)
    held.append(model)
)";

TEST(ModelMeshesProgramTest, AScriptChangesTheMeshSetsAlphaAndAddsARoundShadow) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-model-meshes-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    for (const char* file : {"painted.gim", "painted.mesh", "head.gim", "head.mesh"})
        std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / file, folder / "res" / file);
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kMeshesViewAddition;

    const std::string log = zubo::testing::RunSampleToLine(folder, scratch, "sample: alpha");
    EXPECT_NE(log.find("sample: refused keeps True; changed True from 2 to 1 sub-meshes (head0)"), std::string::npos)
        << log;
    EXPECT_NE(log.find("sample: alpha 128; shadow decal under the model: True"), std::string::npos) << log;
}

}  // namespace
