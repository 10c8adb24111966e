#include "engine/utils/engine_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/utils/default_engine_config.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "tests/engine/utils/config_test_support.h"

namespace zubo::utils {
namespace {

using namespace config_test;

using Attributes = std::vector<std::pair<std::string, std::string>>;

std::string DefaultText() { return std::string(kDefaultEngineConfig, kDefaultEngineConfigLength); }

TEST(DefaultEngineConfigTest, IsWellFormedForXmllint) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xmllint (Debian package libxml2-utils) is not installed";
    }
    TempFolder folder;
    const std::string path = folder.WriteFile("default.xml", DefaultText());
    const std::string command = "xmllint --noout '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(DefaultEngineConfigTest, IsAsciiWithTabIndentsAndCrLfLines) {
    const std::string text = DefaultText();
    EXPECT_EQ(std::strlen(kDefaultEngineConfig), kDefaultEngineConfigLength);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        ASSERT_TRUE(c == '\t' || c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7f)) << "byte " << i;
        if (c == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at " << i;
        }
        if (c == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare carriage return at " << i;
        }
        if (i > 0 && text[i - 1] == '\n') {
            ASSERT_NE(c, ' ') << "space indent at " << i;
        }
    }
    EXPECT_EQ(text.rfind("<lmq3d>", 0), 0u);
}

// Reads a whole document through the document interface.
class DefaultEngineConfigContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(handle_.LoadBuffer(kDefaultEngineConfig, kDefaultEngineConfigLength + 1));
        ASSERT_NE(handle_.Get(), nullptr);
    }

    std::vector<std::string> ChildNames(const char* path) {
        std::vector<std::string> names;
        const int count = handle_->GetChildCount(path);
        for (int i = 0; i < count; ++i) {
            std::string name;
            handle_->GetChildName(path, i, &name, "");
            names.push_back(name);
        }
        return names;
    }

    // Checks the element's attributes: these names with these values, in this order.
    void ExpectAttributes(IXmlDoc* element, const Attributes& expected) {
        ASSERT_NE(element, nullptr);
        ASSERT_EQ(element->GetAttrCount(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].first);
            char value[256];
            element->GetAttrByIndex(static_cast<int>(i), value, sizeof(value), "<none>");
            EXPECT_EQ(value, expected[i].second);
            std::string byName;
            EXPECT_TRUE(element->GetAttrString("", expected[i].first.c_str(), &byName, "<none>"));
            EXPECT_EQ(byName, expected[i].second);
        }
    }

    void ExpectSection(const char* path, const Attributes& expected) {
        SCOPED_TRACE(path);
        IXmlDoc* element = handle_->GetNode(path);
        ExpectAttributes(element, expected);
        if (element != nullptr) {
            element->Release();
        }
    }

    void ExpectChild(const char* path, int index, const Attributes& expected) {
        SCOPED_TRACE(std::string(path) + " #" + std::to_string(index));
        IXmlDoc* element = handle_->GetChild(path, index);
        ExpectAttributes(element, expected);
        if (element != nullptr) {
            element->Release();
        }
    }

    XmlDocHandle handle_;
};

TEST_F(DefaultEngineConfigContentTest, SectionsStandInOrderUnderTheRoot) {
    char rootName[32];
    handle_->GetName(rootName, sizeof(rootName), "");
    EXPECT_STREQ(rootName, "lmq3d");
    EXPECT_EQ(ChildNames(""), (std::vector<std::string>{"modules", "client", "render", "rsync", "world", "python",
                                                        "log", "profiling", "mirelui", "audio", "filesystems"}));
}

TEST_F(DefaultEngineConfigContentTest, ModulesListsThreeLibraries) {
    EXPECT_EQ(ChildNames("modules"), (std::vector<std::string>{"module", "module", "module"}));
    ExpectChild("modules", 0, {{"Name", "Python"}, {"File", "python.dll"}});
    ExpectChild("modules", 1, {{"Name", "Collision"}, {"File", "collision.dll"}});
    ExpectChild("modules", 2, {{"Name", "Detour"}, {"File", "detour.dll"}});
}

TEST_F(DefaultEngineConfigContentTest, ClientSection) {
    ExpectSection("client", {{"WindowClientWidth", "1334"},
                             {"WindowClientHeight", "750"},
                             {"WindowClientMinHeight", "500"},
                             {"WindowClientMinRatio", "1.6"},
                             {"WindowClientMaxRatio", "1.6"},
                             {"EnableResize", "True"},
                             {"ResourceRoot", ".\\res"},
                             {"FixedLogicRate", "True"},
                             {"LimitDisplayRate", "True"},
                             {"DumpType", "0"},
                             {"DumpPath", "dumps"},
                             {"ShowDumpDlg", "False"},
                             {"FileSystem", "5"},
                             {"PCFixedLogicRate", "True"},
                             {"ForbidUpKeyboards", "18 121"},
                             {"WindowLimitcount", "1"}});
    EXPECT_EQ(ChildNames("client"), (std::vector<std::string>{"uis"}));
    EXPECT_EQ(ChildNames("client/uis"), (std::vector<std::string>{"mirelui", "pygame"}));
    ExpectSection("client/uis/mirelui", {{"Passing", "True"}});
    ExpectSection("client/uis/pygame", {{"Passing", "False"}});
}

TEST_F(DefaultEngineConfigContentTest, RenderSection) {
    ExpectSection("render", {{"Depth", "32"},
                             {"MultiSample", "0"},
                             {"VSync", "False"},
                             {"EnableRenderThread", "True"},
                             {"EnableShadowMap", "True"},
                             {"EnableShadowPlane", "True"},
                             {"EnableESM", "False"},
                             {"EnableDepthShadow", "True"},
                             {"DynamicDPBatching", "False"},
                             {"UseClassifiedVertexPool", "True"},
                             {"SubMeshBatching", "True"},
                             {"UseTextureAtlas", "False"},
                             {"TextureAtlasConfig", "scene\\texture_atlas\\altas_config.xml"},
                             {"MaxPointLight", "2"},
                             {"WithoutMakeMipmapFolder", "uncompressed_tex"},
                             {"RedirectBackbuffer", "True"},
                             {"UseD3D9", "False"},
                             {"EffectCacheBehavior", "15"}});
    EXPECT_TRUE(ChildNames("render").empty());
}

TEST_F(DefaultEngineConfigContentTest, WorldSection) {
    ExpectSection("world", {{"MergeStaticModel", "True"},
                            {"SubMeshBatching", "True"},
                            {"EnableMergeAlpha", "True"},
                            {"MergeTerrain", "True"},
                            {"UseTerrainBakeTexture", "True"},
                            {"UseTerrainAtlas", "False"},
                            {"GpuSkinningEnable", "True"},
                            {"PixelDecal", "False"},
                            {"GpuParticle", "False"},
                            {"HardwareInstancing", "True"},
                            {"SkeletalMeshInstancing", "True"},
                            {"EnablePhysicsThread", "False"},
                            {"TransSubMeshBatching", "True"},
                            {"CrashOnInvalidGis", "True"},
                            {"AutoCutBones", "True"},
                            {"UseMergedSfxTexture", "True"},
                            {"MergedSfxTextureConfig", "effect/texture/atlas/sfx_atlas_config.xml"},
                            {"EnableVegetation", "True"}});
}

TEST_F(DefaultEngineConfigContentTest, SmallSections) {
    ExpectSection("rsync", {{"Enable", "False"}});
    ExpectSection("python", {{"ThreadEnable", "True"}});
    ExpectSection("log", {{"FileName", "log/log.txt"}, {"OldFileName", "log/log_old_%ROTATE%.txt"}});
    ExpectSection("profiling", {{"MemoryMonitor", "False"}, {"PerfSystem", "False"}, {"DebugPort", "7776"}});
    ExpectSection("mirelui", {{"LogLevel", "30"},
                              {"EnableBatchOptimize", "True"},
                              {"UseScissorOverStencil", "True"},
                              {"TtfFontScale", "1.5"}});
    EXPECT_EQ(ChildNames("mirelui"), (std::vector<std::string>{"MergeSprite"}));
    ExpectSection("mirelui/MergeSprite", {{"Enabled", "True"}, {"RegexDebug", "True"}});
    ExpectSection("audio", {{"EnableAutoFreeMemory", "True"}, {"EnableFmodProfile", "True"}});
}

TEST_F(DefaultEngineConfigContentTest, FileSystemsListTheirLoadersInSearchOrder) {
    EXPECT_EQ(ChildNames("filesystems"), (std::vector<std::string>{"filesystem", "filesystem"}));
    ExpectChild("filesystems", 0, {{"name", "res"}});
    ExpectChild("filesystems", 1, {{"name", "script"}});

    struct Loader {
        const char* name;
        const char* opener;
        const char* root;
    };
    const Loader res[] = {
        {"discrete", "os", "%DOC_DIR%\\res"}, {"ppk", "os", "%DOC_DIR%\\res"},    {"discrete", "os", "%WORK_DIR%\\res"},
        {"zpk", "sys", "%WORK_DIR%\\res1"},   {"zpk", "sys", "%WORK_DIR%\\res2"}, {"zpk", "sys", "%WORK_DIR%\\res3"},
        {"zpk", "sys", "%WORK_DIR%\\res4"},   {"zpk", "sys", "%WORK_DIR%\\res5"}, {"zpk", "sys", "%WORK_DIR%\\res6"},
        {"zpk", "sys", "%WORK_DIR%\\res7"},   {"zpk", "sys", "%WORK_DIR%\\res8"},
    };
    const Loader script[] = {
        {"zpk", "os", "%DOC_DIR%\\script"},
        {"zpk", "os", "%DOC_DIR%\\data"},
        {"zpk", "os", "%WORK_DIR%\\script"},
    };
    auto expectLoaders = [&](int fileSystem, const Loader* loaders, size_t count) {
        IXmlDoc* element = handle_->GetChild("filesystems", fileSystem);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetChildCount(""), static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(loaders[i].root);
            std::string name;
            element->GetChildName("", static_cast<int>(i), &name, "");
            EXPECT_EQ(name, "loader");
            IXmlDoc* loader = element->GetChild("", static_cast<int>(i));
            ExpectAttributes(
                loader,
                {{"name", loaders[i].name}, {"opener", loaders[i].opener}, {"root", loaders[i].root}, {"depth", "0"}});
            if (loader != nullptr) {
                loader->Release();
            }
        }
        element->Release();
    };
    expectLoaders(0, res, std::size(res));
    expectLoaders(1, script, std::size(script));
}

TEST_F(DefaultEngineConfigContentTest, PathsStartBelowTheRoot) {
    EXPECT_TRUE(handle_->HasAttribute("client/uis/mirelui", "Passing"));
    EXPECT_FALSE(handle_->HasAttribute("lmq3d/client/uis/mirelui", "Passing"));
}

// The declarations whose values the configuration's own edge cases name, with their defaults.
class EngineConfigLoadTest : public ::testing::Test {
protected:
    // What the entry does: load the configuration, and when that succeeds let every option load.
    bool LoadLikeTheEntry(XmlDocHandle& handle, const std::string& fileName) {
        const bool loaded = LoadEngineConfigFile(&handle, fileName.c_str());
        if (loaded) {
            ZuboConfigItemRegistry::Instance().LoadAll(handle);
        }
        return loaded;
    }

    ConfigRegistrySnapshot snapshot_;
    TempFolder folder_;
    ZuboConfigItem<bool> useD3D9_{"render", "UseD3D9", false, ""};
    ZuboConfigItem<int> width_{"client", "WindowClientWidth", 800, ""};
    ZuboConfigItem<int> limit_{"client", "WindowLimitcount", -1, ""};
    ZuboConfigItem<int> debugPort_{"profiling", "DebugPort", 0, ""};
    ZuboConfigItem<std::string> logFile_{"log", "FileName", "", ""};
};

struct LoadCase {
    const char* label;
    std::optional<std::string> fileBytes;  // no file when empty
    bool useD3D9;
    int width;
    int limit;
    int debugPort;
    std::string logFile;
};

// A newcomer's start in an empty folder draws with OpenGL: the Direct3D 9 stand-in shows no window.
TEST_F(EngineConfigLoadTest, WithoutAFileTheOpenGLDeviceIsTheDefault) {
    ConfigRegistrySnapshot restore;
    std::filesystem::remove(folder_.FilePath("zubo.xml"));
    XmlDocHandle handle;
    ASSERT_TRUE(LoadLikeTheEntry(handle, folder_.FilePath("zubo.xml")));
    EXPECT_FALSE(useD3D9_.value);
}

TEST_F(EngineConfigLoadTest, OptionsTakeTheValuesOfTheDocumentInForce) {
    const LoadCase cases[] = {
        {"no zubo.xml", std::nullopt, false, 1334, 1, 7776, "log/log.txt"},
        {"empty zubo.xml", std::string(), false, 1334, 1, 7776, "log/log.txt"},
        {"three bytes", std::string("abc"), false, 1334, 1, 7776, "log/log.txt"},
        {"not well-formed", std::string("<lmq3d><client WindowClientWidth='1'>"), false, 1334, 1, 7776, "log/log.txt"},
        {"partial", std::string("<lmq3d><client WindowClientWidth='1024'/></lmq3d>"), false, 1024, -1, 0, ""},
        {"no sections", std::string("<lmq3d/>"), false, 800, -1, 0, ""},
        {"other root name",
         std::string("<zubo>\r\n<client WindowLimitcount='4'/>\r\n<render UseD3D9='TRUE'/>"
                     "\r\n<profiling DebugPort='7000'/></zubo>"),
         true, 800, 4, 7000, ""},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.label);
        ConfigRegistrySnapshot restore;
        const std::string path = folder_.FilePath("zubo.xml");
        std::filesystem::remove(path);
        if (c.fileBytes) {
            folder_.WriteFile("zubo.xml", *c.fileBytes);
        }
        XmlDocHandle handle;
        EXPECT_TRUE(LoadLikeTheEntry(handle, path));
        EXPECT_EQ(useD3D9_.value, c.useD3D9);
        EXPECT_EQ(width_.value, c.width);
        EXPECT_EQ(limit_.value, c.limit);
        EXPECT_EQ(debugPort_.value, c.debugPort);
        EXPECT_EQ(logFile_.value, c.logFile);
    }
}

TEST_F(EngineConfigLoadTest, LooksInTheCurrentDirectory) {
    folder_.WriteFile("zubo.xml", "<lmq3d><client WindowClientWidth='1280'/></lmq3d>");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder_.Path());
    XmlDocHandle handle;
    const bool loaded = LoadEngineConfig(&handle);
    std::filesystem::current_path(previous);

    ASSERT_TRUE(loaded);
    ZuboConfigItemRegistry::Instance().LoadAll(handle);
    EXPECT_EQ(width_.value, 1280);
    EXPECT_TRUE(width_.found);
    EXPECT_FALSE(limit_.found);
    EXPECT_EQ(limit_.value, -1);
}

TEST_F(EngineConfigLoadTest, TextDocumentAlreadyHeldTakesTheBuiltInText) {
    XmlDocHandle handle;
    ASSERT_TRUE(handle.NewDocument("old"));
    IXmlDoc* held = handle.Get();
    EXPECT_TRUE(LoadLikeTheEntry(handle, folder_.FilePath("missing.xml")));
    EXPECT_EQ(handle.Get(), held);
    EXPECT_TRUE(useD3D9_.found);
    EXPECT_FALSE(useD3D9_.value);
    EXPECT_EQ(width_.value, 1334);
}

TEST_F(EngineConfigLoadTest, RefusedBinaryFileFailsAndOptionsKeepTheirDefaults) {
    // The binary magic (little-endian 0x0D4159C1) followed by bytes that are no binary document.
    const std::string bytes(
        "\xC1\x59\x41\x0D"
        "broken",
        10);
    const std::string path = folder_.WriteFile("zubo.xml", bytes);
    XmlDocHandle handle;
    EXPECT_FALSE(LoadLikeTheEntry(handle, path));
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_TRUE(handle->IsBinary());
    EXPECT_FALSE(useD3D9_.value);
    EXPECT_EQ(width_.value, 800);
    EXPECT_EQ(limit_.value, -1);
}

TEST(EngineConfigTest, NullHandleFails) { EXPECT_FALSE(LoadEngineConfig(nullptr)); }

}  // namespace
}  // namespace zubo::utils
