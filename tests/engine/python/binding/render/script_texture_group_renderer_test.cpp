// `render.texture_group` through the real renderer, its texture services and the group manager, over group files
// in a resource folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <Python.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/filesystem/zb_file_system.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture_group/renderer_textures.h"
#include "engine/render/texture_group/texture_group_mgr.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/render/recording_back_ends.h"

namespace zubo::python::testing {
namespace {

// A group of one texture and two clips. Its file is absent: the declared size places the clips, which then
// take their share of the 64 x 64 stand-in texture.
constexpr char kGroup[] =
    "<TextureGroup Version=\"2\"><Textures><Texture Name=\"sheet\" Filename=\"sheet.png\" Size=\"256,128\"/>"
    "</Textures><Clips><Clip Name=\"icon\" TexName=\"sheet\" Pos=\"64,0\" Size=\"64,64\"/>"
    "<Clip Name=\"band\" TexName=\"sheet\" Pos=\"0,64\" Size=\"256,64\"/></Clips></TextureGroup>";

// Loads a texture group from an XML file in a temporary folder, as a script would, through the
// real renderer, texture manager and group manager. The set-up mounts the folder as the resource
// file system, builds the managers on it, hands them to the renderer and starts the interpreter
// last. Teardown runs the other way, so script objects let go of their groups while the managers
// still exist.
class ScriptTextureGroupRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zubo_script_groups_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::filesystem::create_directories(folder + "/ui");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before anything reads it.
        std::ofstream(folder + "/ui/group.xml", std::ios::binary) << kGroup;
        // Res() belongs to no fixture object, so TearDown renews it again before the folder is
        // removed.
        game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", folder, 0}});
        files = std::make_unique<game::ResFileSystem>(game::FileSystem::Res());
        files->SetCacheEnabled(false);
        textures = std::make_unique<render::TextureMgr>(
            render::TextureServices{owner->GetDevice(), files.get(), nullptr, false});
        groups = std::make_unique<render::TextureGroupMgr>(*textures);
        renderer->SetTextures(&services);
        harness.Publish("IRenderer_1.49", static_cast<render::IRenderer*>(renderer.get()));
        ASSERT_TRUE(harness.Start());
        const std::string path = Py_GetPath();
        ASSERT_TRUE(Exec("import sys\nsys.path.extend('" + path + "'.split(':'))\nimport render\n"));
    }
    void TearDown() override {
        harness.Shutdown();
        // The group manager was built on a reference to the texture manager and has to go before
        // it.
        groups.reset();
        textures.reset();
        game::FileSystem::Res().Renew();
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::unique_ptr<game::ResFileSystem> files;
    std::unique_ptr<render::D3DDevice> owner = std::make_unique<render::D3DDevice>(
        render::DeviceOwnerSettings{}, std::make_unique<zubo::testing::RecordingBackEnds>());
    render::RenderTargetMgr targets{*owner};
    std::unique_ptr<render::Renderer> renderer = std::make_unique<render::Renderer>(*owner, targets);
    std::unique_ptr<render::TextureMgr> textures;
    std::unique_ptr<render::TextureGroupMgr> groups;
    // The lambdas look the managers up at each call, so this member can be built while both
    // pointers are still empty. A call before SetUp has filled them, or after TearDown has reset
    // them, would dereference null.
    render::RendererTextures services{[this]() -> render::TextureMgr& { return *textures; },
                                      [this]() -> render::TextureGroupMgr& { return *groups; }};
    HostHarness harness;
};

TEST_F(ScriptTextureGroupRendererTest, AScriptGroupOfAFileHoldsTheGroupsClips) {
    // Python receives ui\group.xml with a backslash, and the file stored under ui/group.xml is
    // found all the same.
    ASSERT_TRUE(Exec("group = render.texture_group('ui\\\\group.xml')\n"));
    EXPECT_EQ(Eval("group.clip_count"), "2");
    EXPECT_EQ(Eval("group.get_clip('icon').size"), "(16, 32)");
    // Clips can also be fetched by position: 1 is 'band', whose full width and half height give 64
    // by 32.
    EXPECT_EQ(Eval("group.get_clip(1).size"), "(64, 32)");
    EXPECT_EQ(groups->GetGroupCount(), 1u);
    // Dropping the last script reference has to remove the group from the manager at once, without
    // a separate release call.
    ASSERT_TRUE(Exec("del group\n"));
    EXPECT_EQ(groups->GetGroupCount(), 0u) << "the script's reference was the last";
    // A missing group file raises an error, whereas the missing sheet.png inside an existing group
    // is tolerated.
    EXPECT_EQ(Eval("render.texture_group('ui\\\\absent.xml')"),
              "<error: exceptions.ValueError: TextureGroup create error!>");
}

}  // namespace
}  // namespace zubo::python::testing
