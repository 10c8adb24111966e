#include "engine/mirel2d/mirel/nodes/component.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/script_engine.h"
#include "tests/support/mirel_recording/recording_script_engine.h"

namespace mirel2d {
namespace {

using zubo::testing::ScopedScriptEngine;

class MirelComponentTest : public ::testing::Test {
protected:
    ~MirelComponentTest() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// A clone has the model's name and enabled flag, no owner, and the script type of the engine
// installed when it was made.
TEST_F(MirelComponentTest, CloneCopiesNameAndEnabledOnly) {
    Component* model = Component::create();
    EXPECT_TRUE(model->isEnabled());
    EXPECT_EQ(model->getScriptType(), 0);
    model->setName("mover");
    model->setName(model->getName());
    model->setEnabled(false);
    model->setOwner(reinterpret_cast<Node*>(model));
    EXPECT_TRUE(model->serialize(nullptr));
    ScopedScriptEngine scripts(2);
    Component* copy = model->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "mover");
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_EQ(copy->getOwner(), nullptr);
    EXPECT_EQ(copy->getScriptType(), 2);
}

// Under an engine of kind 2 the life-cycle calls send component events 0, 1 and 2 with the
// component; a call from the script side sends nothing and clears the mark. Other kinds send
// nothing.
TEST_F(MirelComponentTest, KindTwoEnginesReceiveComponentEvents) {
    {
        ScopedScriptEngine scripts(2);
        Component* component = Component::create();
        std::vector<int32_t> codes;
        scripts.engine().inspectEvent = [&](const ScriptEvent& event) {
            ASSERT_EQ(event.type, ScriptEventType::kComponent);
            const auto* data = static_cast<const ScriptComponentEventData*>(event.data);
            EXPECT_EQ(data->component, component);
            codes.push_back(*data->code);
        };
        component->onEnter();
        component->update(0.5f);
        component->onExit();
        EXPECT_EQ(codes, (std::vector<int32_t>{0, 2, 1}));
        scripts.engine().calledFromScript = true;
        component->update(0.5f);
        EXPECT_EQ(codes.size(), 3u);
        EXPECT_FALSE(scripts.engine().calledFromScript);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    ScopedScriptEngine python;
    Component* plain = Component::create();
    plain->onEnter();
    plain->update(1);
    plain->onExit();
    EXPECT_TRUE(python.engine().events.empty());
}

}  // namespace
}  // namespace mirel2d
