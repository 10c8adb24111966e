// The trail suites' fixture: a trail of a group of its own, the group and the trail on nodes of their own,
// in a recording scene whose renderer gives a counted texture.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "engine/math3d/vector3.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/engine/world/texture_giver.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_log.h"

namespace zubo::world::testing {

// A counted texture that loads.
class TrailTexture final : public zubo::testing::NullTexture {
public:
    void AddRef() override { ++references; }
    void Release() override { --references; }

    int references = 1;
};

template <typename Effect, typename Data>
class TrailTestScene : public ::testing::Test {
protected:
    TrailTestScene() {
        root->AddChild(groupNode, false);
        groupNode->AttachObject(group);
        root->AddChild(node, false);
        Attach();
        std::strcpy(data.texture, "fx/trail.dds");
        renderer.give = &texture;
    }
    ~TrailTestScene() override {
        effect->Release();
        data.loadedTexture.Release();
        node->Release();
        group->Release();
        groupNode->Release();
    }
    // A new trail of the description at the origin, the node's world placement made at once as a scene's
    // step would.
    void Remake() {
        effect->Release();
        node->SetPosition({});
        node->Flush();
        effect = new Effect;
        Attach();
    }
    void Start() {
        ASSERT_TRUE(effect->InitFromData(&data, 0));
        effect->SetActive(true);
    }
    // A frame at the group's time with the trail there.
    void Frame(float seconds, const Vector3& at) {
        node->SetPosition(at);
        group->SetCurTimeDirectly(seconds);
        effect->Update();
    }

    zubo::testing::EngineWideLog log;
    TextureGiver renderer;
    RecordingSfxSettings settings;
    Journal journal;
    RecordingSfxScene scene{journal};
    SceneRootStandIn root{scene};
    TrailTexture texture;
    FxGroup* group = FxGroup::Create();
    SpaceNode* groupNode = SpaceNode::Create("group");
    SpaceNode* node = SpaceNode::Create("trail");
    Effect* effect = new Effect;
    Data data;

private:
    void Attach() {
        node->AttachObject(effect);
        effect->SetGroup(group);
    }
};

}  // namespace zubo::world::testing
