// Packages, symbol links, relative paths and the resource-object cache switch, on zpk packages
// written to a real folder and loaded through the game's file-system manager.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/filesystem/zpk_raw_writer.h"
#include "engine/game/async_loader.h"
#include "engine/game/file_system.h"
#include "engine/game/i_file.h"
#include "engine/game/file_system_mgr.h"
#include "engine/game/res_file_system.h"
#include "engine/utils/hashing.h"
#include "tests/engine/python/binding/game3d/game3d_fixture.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

// A zpk package of stored (uncompressed) members, in the ascending id order its index needs.
void WritePackage(const std::string& path, std::vector<std::pair<std::string, std::string>> members) {
    // Members are ordered by the hash of their name, not by the name, and the same hash is passed
    // as the id to Write below. The sort works on the by-value copy, so a caller may list members
    // in any order.
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
        return common::HashString(a.first.c_str()) < common::HashString(b.first.c_str());
    });
    filesystem::ZpkRawWriter writer;
    // A failed ASSERT returns from this helper only. The calling test is marked as failed but
    // still runs on with whatever reached the disk.
    ASSERT_TRUE(writer.Open(path, static_cast<uint32_t>(members.size())));
    for (const auto& [name, text] : members) {
        const auto size = static_cast<uint32_t>(text.size());
        // The same size is passed three times because the text is stored as it is, and the
        // checksum is taken over those same bytes.
        ASSERT_TRUE(writer.Write(common::HashString(name.c_str()), text.data(), size, size, size,
                                 common::HashBuffer(text.data(), size), 0, 0));
    }
    ASSERT_TRUE(writer.Flush());
}

// Gives each test its own temporary folder and a file-system manager whose package table is shared
// with the resource file system. A package that a script loads through the manager is therefore
// one that a symbol link in the resource file system can point at.
class Game3dPackagesTest : public Game3dFixture {
protected:
    void PublishMore() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/game3d_zpkXXXXXX";
        folder = mkdtemp(pattern);
        harness.Publish("IResFileSystem_1.3", static_cast<game::IResFileSystem*>(&resources));
        harness.Publish("IFileSystemMgr", static_cast<game::IFileSystemMgr*>(&manager));
        harness.Publish("IAsyncLoader_1.2", static_cast<game::IAsyncLoader*>(&loader));
    }
    void TearDown() override {
        // The loader stops first, so its thread no longer works on the game's objects or on files
        // in the folder while these go away. Most tests never start the loader, so Stop also has
        // to cope with that.
        loader.Stop();
        Game3dFixture::TearDown();
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    // The text of a resource as the resource file system opens it, or "<none>".
    std::string Resource(const char* name) {
        // Open hands over a file that must be given back with Release. The text is copied out by
        // explicit length before that, so it neither depends on the file's buffer afterwards nor
        // ends at a zero byte.
        game::IFile* file = resources.Open(name, false);
        if (file == nullptr) {
            return "<none>";
        }
        std::string text(reinterpret_cast<const char*>(file->GetBuffer()), file->GetSize());
        file->Release();
        return text;
    }

    std::string folder;
    game::FileSystem files;
    game::FileSystemMgr manager;
    // Built from the two members above, so files and manager must stay declared before it. Members
    // are destroyed in reverse order, which also lets both outlive it.
    game::ResFileSystem resources{files, manager.Packages()};
    game::AsyncLoader loader;
};

TEST_F(Game3dPackagesTest, LinksReachLoadedPackagesOnly) {
    WritePackage(folder + "/ui.zpk", {{"skin\\button.txt", "button"}, {"font.txt", "font"}});
    // The package file is already on disk here, but a link target has to be a loaded package, so
    // the call raises.
    EXPECT_EQ(Eval("game3d.add_symbol_link('gui', '" + folder + "/ui')"),
              "<error: exceptions.ValueError: add_symbol_link failed>");
    EXPECT_EQ(Eval("game3d.load_package('" + folder + "/ui.zpk')"), "None");
    // The target is the package path without its extension, while load_package is given the full
    // file name.
    EXPECT_EQ(Eval("game3d.add_symbol_link('gui/lobby', '" + folder + "/ui')"), "None");
    EXPECT_EQ(Resource("gui\\lobby\\skin\\button.txt"), "button");
    EXPECT_EQ(Resource("gui/lobby/font.txt"), "font");
    EXPECT_TRUE(resources.Exists("gui/lobby/font.txt"));
    EXPECT_EQ(Resource("gui/lobby/missing.txt"), "<none>");
    // A link matches whole path components only, so gui/lobby must not catch gui/lobbyx.
    EXPECT_EQ(Resource("gui/lobbyx/font.txt"), "<none>");
    // Unloading takes the package from the manager; the link keeps what it reaches.
    EXPECT_EQ(Eval("game3d.unload_package('" + folder + "/ui.zpk')"), "None");
    EXPECT_EQ(Resource("gui/lobby/font.txt"), "font");
    // New links are checked against the packages loaded now, so the same target is refused again
    // although the older link still reads from it.
    EXPECT_EQ(Eval("game3d.add_symbol_link('other', '" + folder + "/ui')"),
              "<error: exceptions.ValueError: add_symbol_link failed>");
    EXPECT_EQ(Eval("game3d.remove_symbol_link('gui/lobby')"), "None");
    EXPECT_EQ(Resource("gui/lobby/font.txt"), "<none>");
    EXPECT_EQ(Eval("game3d.remove_symbol_link('gui/lobby')"),
              "<error: exceptions.ValueError: remove_symbol_link failed>");
}

TEST_F(Game3dPackagesTest, RefusedPackageLoadsAreLoggedNotRaised) {
    std::system(("echo 'not a package' > '" + folder + "/text.zpk'").c_str());
    const char* calls[] = {"game3d.load_package('missing.zpk')", "game3d.load_package('text.zpk')",
                           "game3d.unload_package('missing.zpk')", "game3d.load_package('')"};
    for (const char* call : calls) {
        // A refused load answers None just as a successful one does, so a script cannot tell the
        // two apart from the return value.
        EXPECT_EQ(Eval(call), "None") << call;
    }
    EXPECT_EQ(manager.Packages().Find((folder + "/text").c_str()), nullptr);
}

TEST_F(Game3dPackagesTest, AsynchronousLoadsHappenOnTheLoadersThread) {
    WritePackage(folder + "/late.zpk", {{"a.txt", "late"}});
    loader.Start(nullptr);
    EXPECT_EQ(Eval("game3d.load_package_async('" + folder + "/late.zpk')"), "None");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The load finishes on another thread, so the test polls the package table. The deadline keeps
    // a load that never arrives from hanging the run, and the expectation after the loop then
    // reports it.
    while (manager.Packages().Find((folder + "/late").c_str()) == nullptr &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The loop asked for the path without the extension and this line asks with it: both forms
    // name the same package.
    EXPECT_NE(manager.Packages().Find((folder + "/late.zpk").c_str()), nullptr);
    // A refused load reaches nobody; the task still goes away with the loader.
    EXPECT_EQ(Eval("game3d.load_package_async('" + folder + "/none.zpk')"), "None");
}

TEST_F(Game3dPackagesTest, RelativePathsAndTheObjectCacheSwitch) {
    resources.SetResourceRoot(folder.c_str());
    // Expected values are Python reprs inside C++ literals, so four backslashes here stand for one
    // in the result. Dot parts are resolved first: /./ui/../b.png under the root leaves b.png. The
    // root itself gives an empty string, and an absolute path outside the root keeps its leading
    // separator.
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {folder + "/ui/a.png", "'ui\\\\a.png'"}, {folder + "/./ui/../b.png", "'b.png'"},           {folder, "''"},
        {"ui/./c.png", "'ui\\\\c.png'"},         {"/elsewhere/d.png", "'\\\\elsewhere\\\\d.png'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval("game3d.make_relative_path('" + c.path + "')"), c.expected) << c.path;
    }
    // The result holds at most 259 characters.
    EXPECT_EQ(Eval("len(game3d.make_relative_path('" + folder + "/' + 'x' * 400))"), "259");
    // The switch is on from the start. Its state lives in the asynchronous loader, so the test
    // reads it there and not from the resource file system.
    EXPECT_TRUE(loader.IsResObjectCacheEnabled());
    EXPECT_EQ(Eval("game3d.set_res_object_cache(False)"), "None");
    EXPECT_FALSE(loader.IsResObjectCacheEnabled());
    EXPECT_EQ(Eval("game3d.set_res_object_cache(True)"), "None");
    EXPECT_TRUE(loader.IsResObjectCacheEnabled());
}

}  // namespace
}  // namespace zubo::python::testing
