/*
 * Lets code that needs a world run with none behind it. Creating and loading answer null, so
 * callers take the path they have for a missing object. Switches and values are not stored, so a
 * getter answers the same before and after its setter. Init is the exception to the empty answers
 * and reports success.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/interface/i_world.h"

namespace zubo::testing {

// A world without scenes or objects: every operation does nothing and answers null, zero or false.
// Test doubles derive from it and override what their test looks at.
class NullWorld : public world::IWorld {
public:
    // Succeeds for any argument, so that start-up code goes on to its next step.
    bool Init(int32_t) override { return true; }
    world::IScene* CreateScene(float, float, float, int32_t) override { return nullptr; }
    // Accepts null and refuses a real scene, which agrees with GetCurrentScene: after a call that
    // succeeded, the current scene is the null that was set.
    bool SetCurrentScene(world::IScene* scene) override { return scene == nullptr; }
    world::IScene* GetCurrentScene() override { return nullptr; }
    int32_t GetSceneCount() override { return 0; }
    void SetFrameTime(float) override {}
    void FrameUpdate(float) override {}
    void Update(float) override {}
    int32_t GetTotalParticleNum() override { return 0; }
    int32_t GetDrawnParticleNum() override { return 0; }
    void LateUpdate(float) override {}
    // Adds no entries and does not clear the vector, so what the caller had in it remains.
    void GetMemoryInfo(std::vector<utils::MemoryUsageEntry>&) override {}
    void DumpDebugInfo(utils::IXmlDoc*, uint32_t) override {}
    world::IWorldController* GetWorldController() override { return nullptr; }
    world::TrackData* LoadTrack(uint32_t) override { return nullptr; }
    // A double that overrides one LoadTrack hides the other for calls made through its own type;
    // calls through IWorld still find both.
    world::TrackData* LoadTrack(const char*) override { return nullptr; }
    world::Light* LoadLightConfig(const char*) override { return nullptr; }
    world::Light* CreateLight(int32_t) override { return nullptr; }
    world::IModel* CreateModel(const char*, uint32_t) override { return nullptr; }
    world::ISfxBase* CreateSfx(const char*, uint32_t) override { return nullptr; }
    world::IMirror* CreateMirror() override { return nullptr; }
    bool ResetEffectState() override { return false; }
    void SetVegetationSwitch(bool) override {}
    bool GetVegetationSwitch() override { return false; }
    world::ISpeaker* CreateSpeaker(const char*, bool, int32_t, bool) override { return nullptr; }
    world::IDecalObject* CreateDecal(render::ITexture*) override { return nullptr; }
    world::ISpaceObject* CreateAreaReverb(const char*) override { return nullptr; }
    world::SpaceNode* LoadNodeFromFile(const char*) override { return nullptr; }
    bool GetShadowMapEnable() override { return false; }
    void SetSceneListener(world::ISceneListener*) override {}
    void ReplaceResource(uint32_t, const char*) override {}
    void SetGimTypeConfigFile(const char*) override {}
    void SetShowSceneDetail(bool) override {}
    bool GetShowSceneDetail() override { return false; }
    void SetSelObjsSkipLod0(bool) override {}
    bool GetSelObjsSkipLod0() override { return false; }
    bool GetMergeTerrain() override { return false; }
    bool GetUseTerrainBakeTexture() override { return false; }
    uint32_t GetChunkRevisionLimit() override { return kNoRevisionLimit; }
    // Stays -1 whatever value SetTerrainLodVisibleValue was given, so a test that needs the value
    // back must override both.
    int32_t GetTerrainLodVisibleValue() override { return -1; }
    void SetTerrainLodVisibleValue(int32_t) override {}
    void SetEffectRenderEnable(bool) override {}
    bool GetEffectRenderEnable() override { return false; }
    void SetIgnoreStaticLight(bool) override {}
    uint8_t GetRenderCondition() override { return 0; }
    void SetRenderCondition(uint8_t) override {}
    void ClearAnimCache() override {}
    void SetScriptShadowQuality(bool) override {}
    world::ITextureSamplerSettings* GetTextureSamplerSettings() override { return nullptr; }
};

}  // namespace zubo::testing
