// The options of tests/engine/utils/option_units are declared in two libraries that nothing
// here refers to; they are found only through the registry.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/utils/engine_config.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "tests/engine/utils/config_test_support.h"

namespace zubo::utils {
namespace {

using namespace config_test;

std::vector<bool> Values(const std::vector<ZuboConfigItemBase*>& options) {
    std::vector<bool> values;
    for (ZuboConfigItemBase* option : options) {
        values.push_back(static_cast<ZuboConfigItem<bool>*>(option)->value);
    }
    return values;
}

class ConfigOptionsAcrossLibrariesTest : public ::testing::Test {
protected:
    void SetUp() override {
        shadowMap_ = FindOptions("render", "EnableShadowMap");
        ASSERT_EQ(shadowMap_.size(), 2u) << "a library's declarations were left out of the link";
        // Link order puts the world library's declaration first; keep the test independent of it.
        if (!static_cast<ZuboConfigItem<bool>*>(shadowMap_[0])->value) {
            std::swap(shadowMap_[0], shadowMap_[1]);
        }
    }

    void LoadAll(const std::string& text) {
        XmlDocHandle handle;
        ASSERT_TRUE(LoadDocument(handle, text));
        ZuboConfigItemRegistry::Instance().LoadAll(handle);
    }

    ConfigRegistrySnapshot snapshot_;
    // The world module's declaration first, the renderer's second.
    std::vector<ZuboConfigItemBase*> shadowMap_;
};

TEST_F(ConfigOptionsAcrossLibrariesTest, EveryLibraryRegistersBeforeMain) {
    EXPECT_EQ(Values(shadowMap_), (std::vector<bool>{true, false}));
    EXPECT_EQ(FindOptions("render", "UseD3D9").size(), 1u);

    // Declarations of one unit stand in declaration order.
    const ZuboConfigItemRegistry& registry = ZuboConfigItemRegistry::Instance();
    std::vector<std::string> worldKeys;
    for (auto it = registry.Begin(); it != registry.End(); ++it) {
        auto* option = dynamic_cast<ZuboConfigItem<bool>*>(*it);
        if (option != nullptr && option->section == "world") {
            worldKeys.push_back(option->key);
        }
    }
    EXPECT_EQ(worldKeys, (std::vector<std::string>{"MergeStaticModel", "PixelDecal"}));
}

TEST_F(ConfigOptionsAcrossLibrariesTest, ShadowMapDefaultsHoldWhileTheKeyIsAbsent) {
    LoadAll("<lmq3d><render UseD3D9='True'/></lmq3d>");
    EXPECT_EQ(Values(shadowMap_), (std::vector<bool>{true, false}));
    for (ZuboConfigItemBase* option : shadowMap_) {
        EXPECT_FALSE(static_cast<ZuboConfigItem<bool>*>(option)->found);
    }
}

struct ShadowMapCase {
    const char* text;
    std::vector<bool> expected;
};

TEST_F(ConfigOptionsAcrossLibrariesTest, ShadowMapKeyPresentSetsBothDeclarations) {
    const ShadowMapCase cases[] = {
        {"<lmq3d><render EnableShadowMap='False'/></lmq3d>", {false, false}},
        {"<lmq3d><render EnableShadowMap='TRUE'/></lmq3d>", {true, true}},
        // Text that is no boolean leaves each declaration at its own value.
        {"<lmq3d><render EnableShadowMap='1'/></lmq3d>", {true, false}},
    };
    for (const ShadowMapCase& c : cases) {
        SCOPED_TRACE(c.text);
        ConfigRegistrySnapshot restore;
        LoadAll(c.text);
        EXPECT_EQ(Values(shadowMap_), c.expected);
    }
}

TEST_F(ConfigOptionsAcrossLibrariesTest, BuiltInConfigurationTurnsShadowMapsOnForBoth) {
    TempFolder folder;
    XmlDocHandle handle;
    ASSERT_TRUE(LoadEngineConfigFile(&handle, folder.FilePath("zubo.xml").c_str()));
    ZuboConfigItemRegistry::Instance().LoadAll(handle);
    EXPECT_EQ(Values(shadowMap_), (std::vector<bool>{true, true}));
    auto useD3D9 = FindOptions("render", "UseD3D9");
    ASSERT_EQ(useD3D9.size(), 1u);
    // Set, to the OpenGL device.
    EXPECT_TRUE(static_cast<ZuboConfigItem<bool>*>(useD3D9[0])->found);
    EXPECT_FALSE(static_cast<ZuboConfigItem<bool>*>(useD3D9[0])->value);
}

}  // namespace
}  // namespace zubo::utils
