// The toolkit's host services: files through the resource file system, the input method, the
// Python script engine and jobs on the asynchronous loader.
#include <Python.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/event_queue.h"
#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/base/ime_dispatcher.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/renderer/hal_shader.h"
#include "engine/mirelui/mirel_async_task.h"
#include "engine/mirelui/mirel_file_proxy.h"
#include "engine/mirelui/mirel_ime.h"
#include "engine/pymirel/python_engine.h"
#include "engine/python/bind/ui_objects.h"
#include "engine/utils/log_front.h"
#include "tests/support/null_game.h"
#include "tests/support/null_renderer.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"

namespace zubo::mirelui {
namespace {

// A renderer whose ASTC switch the test sets.
class AstcRenderer final : public testing::NullRenderer {
public:
    bool IsAstcUsed() override { return astc; }
    bool astc = false;
};

class FileProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a/b.astc", "a/b.dds", "a/b.png", "c/d.dds", "c/d.png", "ui/e.dds", "ui/e.png",
                                 "ui/f.dds", "ui/f.tga", "g/h.txt", "g/h.dds", "notes.txt"}) {
            const std::filesystem::path path = folder.Path() / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << name;
        }
        files = std::make_unique<testing::ResFolderFiles>(folder.Path().c_str());
        SetEngineInterface(EngineInterface::kRenderer, &renderer);
        ASSERT_TRUE(proxy.init());
    }
    void TearDown() override {
        SetEngineInterface(EngineInterface::kRenderer, nullptr);
        files.reset();
    }

    std::string Read(const std::string& name) {
        mirel2d::Data data = proxy.readFileData(name);
        return std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
    }

    testing::ScratchFolder folder{"ui-file-proxy"};
    std::unique_ptr<testing::ResFolderFiles> files;
    AstcRenderer renderer;
    MirelFileProxy proxy;
};

// Reads try the ASTC variant of an image while the renderer uses ASTC, the DDS one when it does
// not or the ASTC file is missing, then the lower-cased name; other names only as themselves.
TEST_F(FileProxyTest, ReadsTryTheCompressedVariantsFirst) {
    struct Case {
        bool astc;
        const char* name;
        const char* read;
    };
    const Case cases[] = {{true, "A/B.PNG", "a/b.astc"}, {false, "A/B.PNG", "a/b.dds"},
                          {true, "c/d.png", "c/d.dds"},  {true, "c/D.jpg", "c/d.dds"},
                          {false, "g/h.txt", "g/h.txt"}, {true, "Notes.TXT", "notes.txt"}};
    for (const Case& c : cases) {
        renderer.astc = c.astc;
        proxy.purgeCachedEntries();
        EXPECT_EQ(Read(c.name), c.read) << c.name << " astc " << c.astc;
        EXPECT_TRUE(proxy.isFileExist(c.name)) << c.name;
    }
    EXPECT_EQ(MirelFileProxy::Candidates("A/B.PNG", true),
              (std::vector<std::string>{"a/b.astc", "a/b.dds", "a/b.png"}));
    EXPECT_EQ(MirelFileProxy::Candidates("g/h.txt", true), std::vector<std::string>{"g/h.txt"});
    EXPECT_FALSE(proxy.isFileExist("g/none.png"));
}

// The toolkit's own lookup passes the DDS variant over for names in "ui/" and PNG images unless ASTC
// is on; the full path it resolves is the file found.
TEST_F(FileProxyTest, TheLookupKeepsUiAndPngNamesOffDds) {
    struct Case {
        bool astc;
        const char* name;
        const char* full;
    };
    const Case cases[] = {{false, "c/d.png", "c/d.png"},   {false, "ui/f.tga", "ui/f.tga"},
                          {false, "UI/E.PNG", "ui/e.png"}, {true, "ui/e.png", "ui/e.dds"},
                          {true, "a/b.png", "a/b.astc"},   {false, "g/none.png", ""}};
    for (const Case& c : cases) {
        renderer.astc = c.astc;
        proxy.purgeCachedEntries();
        EXPECT_EQ(proxy.fullPathForFilename(c.name), c.full) << c.name << " astc " << c.astc;
    }
    EXPECT_EQ(MirelFileProxy::LookupCandidates("x/y.jpg", false), (std::vector<std::string>{"x/y.dds", "x/y.jpg"}));
}

// Texts and bytes of a file, and of a missing one nothing but the error line.
TEST_F(FileProxyTest, ReadsAndMissingFiles) {
    EXPECT_EQ(proxy.getStringFromFile("notes.txt"), "notes.txt");
    size_t size = 0;
    unsigned char* bytes = proxy.readFileBytes("g/h.txt", "rb", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), "g/h.txt");
    std::free(bytes);
    EXPECT_EQ(proxy.getStringFromFile("missing.txt"), "");
    EXPECT_TRUE(proxy.readFileData("missing.bin").isNull());
    EXPECT_EQ(proxy.readFileBytes("missing.bin", "rb", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(files->log.Count("[ERROR] File not found: \"missing"), 3u);
    EXPECT_FALSE(proxy.isAbsolutePath("a/b.png"));
    const std::string writable = proxy.getWritablePath();
    EXPECT_EQ(writable.find('\\'), std::string::npos);
    EXPECT_EQ(writable.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(writable));
}

// What the UI writes goes to the user's own folder named after the program, made on first use; only
// where none can be had, to the working directory.
TEST_F(FileProxyTest, TheWritableFolderIsTheUsersOwn) {
    // The variables as they were, put back at the end.
    struct Kept {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Kept> kept;
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
        const char* value = std::getenv(name);
        kept.push_back({name, value != nullptr ? std::optional<std::string>(value) : std::nullopt});
    }
    const auto restore = [&kept] {
        for (const Kept& variable : kept) {
            variable.value ? setenv(variable.name.c_str(), variable.value->c_str(), 1)
                           : unsetenv(variable.name.c_str());
        }
    };
    const std::string data = folder.Path().string() + "/user data";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const std::string expected = data + "/engine_mirelui_tests/";
    EXPECT_FALSE(std::filesystem::exists(expected));
    EXPECT_EQ(proxy.getWritablePath(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", data.c_str(), 1);
    EXPECT_EQ(proxy.getWritablePath(), data + "/.local/share/engine_mirelui_tests/");
    setenv("HOME", "relative", 1);
    const std::string working = proxy.getWritablePath();
    restore();
    EXPECT_EQ(working, std::filesystem::current_path().string() + "/");
}

// Backslashes in either form of a rename name the same files as slashes do.
TEST_F(FileProxyTest, RenamesTakeBackslashes) {
    const std::string root = folder.Path().string();
    std::string windows = root + "/";
    std::replace(windows.begin(), windows.end(), '/', '\\');
    EXPECT_TRUE(proxy.renameFile(windows, "g\\h.txt", "g\\moved.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "g" / "moved.txt"));
    EXPECT_TRUE(proxy.renameFile(windows + "g\\moved.txt", windows + "g\\back.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "g" / "back.txt"));
    EXPECT_FALSE(proxy.renameFile(windows, "g\\none.txt", "g\\other.txt"));
}

// The input method has no keyboard to show; the view asks it all the same.
TEST(MirelHostServices, TheInputMethodTakesTheViewsRequests) {
    struct CountingIME final : public mirel2d::IMEProvider {
        void openKeyboard() override { ++opened; }
        void closeKeyboard() override { ++closed; }
        int opened = 0;
        int closed = 0;
    } counting;
    mirel2d::IMEProvider::setInstance(&counting);
    mirel2d::GLViewImpl* view = mirel2d::GLViewImpl::createWithRect("ime", mirel2d::Rect(0, 0, 8, 8), 1.0f);
    view->retain();
    view->setIMEKeyboardState(true);
    view->setIMEKeyboardState(false);
    EXPECT_EQ(counting.opened, 1);
    EXPECT_EQ(counting.closed, 1);
    MirelIME ime;
    mirel2d::IMEProvider::setInstance(&ime);
    view->setIMEKeyboardState(true);
    mirel2d::IMEProvider::setInstance(nullptr);
    view->setIMEKeyboardState(true);
    view->release();
}

class PythonEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Py_IsInitialized()) {
            Py_Initialize();
        }
    }
};

// The Python engine is script type 3, counts the objects the toolkit holds without leaving a count
// behind, cuts the wrapper of an object that goes, and refuses what it does not run.
TEST_F(PythonEngineTest, CountsCutsAndRefuses) {
    PythonEngine engine;
    EXPECT_EQ(engine.getScriptType(), 3);
    PyObject* object = PyList_New(0);
    PyObject* sys = PyImport_ImportModule("sys");
    const auto count = [&] {
        PyObject* value = PyObject_CallMethod(sys, const_cast<char*>("getrefcount"), const_cast<char*>("O"), object);
        const long refs = PyInt_AsLong(value);
        Py_DECREF(value);
        return refs;
    };
    const long before = count();
    engine.retainScriptObject(object);
    EXPECT_EQ(count(), before + 1);
    engine.releaseScriptObject(object);
    EXPECT_EQ(count(), before);
    engine.retainScriptObject(nullptr);
    engine.releaseScriptObject(nullptr);
    Py_DECREF(sys);
    Py_DECREF(object);

    struct Native final : public mirel2d::Ref {};
    Native* native = new Native();
    python::bind::pymirel_object wrapper{};
    wrapper.cobj = native;
    native->setScriptWrapper(&wrapper);
    engine.removeScriptObjectByObject(native);
    EXPECT_EQ(wrapper.cobj, nullptr);
    engine.removeScriptObjectByObject(nullptr);
    native->release();

    EXPECT_EQ(engine.executeString("x = 1"), -1);
    EXPECT_EQ(engine.executeScriptFile("a.py"), -1);
    EXPECT_EQ(engine.executeGlobalFunction("f"), -1);
    EXPECT_EQ(engine.sendEvent(nullptr), -1);
    EXPECT_EQ(engine.reallocateScriptHandler(4), 0);
    EXPECT_FALSE(engine.handleAssert("no"));
    EXPECT_FALSE(engine.isCalledFromScript());
    EXPECT_FALSE(engine.parseConfig(0, "{}"));
}

// A game whose event queue runs when the test says.
class EventGame final : public testing::NullGame {
public:
    void PostEvent(common::IEvent* event) override { queue.PostEvent(event); }
    void RemoveEvent(common::IEvent* event) override { queue.RemoveEvent(event); }
    game::EventQueue queue;
};

// A job noting which threads its two steps ran on.
class ThreadJob final : public mirel2d::hal::AsyncJob {
public:
    void execute() override {
        executedOn = std::this_thread::get_id();
        result = 42;
    }
    void finish() override {
        finishedOn = std::this_thread::get_id();
        seen = result;
        finished = true;
    }
    std::thread::id executedOn;
    std::thread::id finishedOn;
    int result = 0;
    int seen = 0;
    std::atomic<bool> finished{false};
};

// execute runs on the loader's worker, finish on the thread that runs the game's events, with what
// execute left; without a loader both run at once.
TEST(MirelAsyncTasks, ExecuteOnTheLoaderFinishOnTheMainThread) {
    EventGame game;
    game::AsyncLoader loader;
    SetEngineInterface(EngineInterface::kGame, &game);
    SetEngineInterface(EngineInterface::kAsyncLoader, &loader);
    loader.Start(nullptr);
    std::vector<std::shared_ptr<ThreadJob>> jobs;
    for (int i = 0; i < 4; ++i) {
        jobs.push_back(std::make_shared<ThreadJob>());
        RunAsyncJob(jobs.back());
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto allFinished = [&] {
        return std::all_of(jobs.begin(), jobs.end(), [](const auto& job) { return job->finished.load(); });
    };
    while (!allFinished() && std::chrono::steady_clock::now() < end) {
        game.queue.ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const auto& job : jobs) {
        ASSERT_TRUE(job->finished);
        EXPECT_NE(job->executedOn, std::this_thread::get_id());
        EXPECT_EQ(job->finishedOn, std::this_thread::get_id());
        EXPECT_EQ(job->seen, 42);
    }
    loader.Stop();
    game.queue.Shutdown();
    SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);

    auto alone = std::make_shared<ThreadJob>();
    RunAsyncJob(alone);
    EXPECT_TRUE(alone->finished);
    EXPECT_EQ(alone->executedOn, std::this_thread::get_id());
    SetEngineInterface(EngineInterface::kGame, nullptr);
}

// A task whose event goes before the loader ran it (the game shutting down) is dropped, its job
// never finished, and nothing is left behind.
TEST(MirelAsyncTasks, DroppedEventsTakeTheirTasks) {
    EventGame game;
    game::AsyncLoader loader;
    SetEngineInterface(EngineInterface::kGame, &game);
    SetEngineInterface(EngineInterface::kAsyncLoader, &loader);
    auto job = std::make_shared<ThreadJob>();
    RunAsyncJob(job);
    game.queue.Shutdown();
    // The loader, started only now, may still run the execute; the finish has gone with the event.
    loader.Start(nullptr);
    loader.Stop();
    EXPECT_FALSE(job->finished);
    EXPECT_EQ(job.use_count(), 1);
    SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
    SetEngineInterface(EngineInterface::kGame, nullptr);
}

}  // namespace
}  // namespace zubo::mirelui
