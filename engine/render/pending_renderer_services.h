/*
 * Supplies default answers for part of the renderer interface, for a concrete renderer to inherit.
 * Frame callbacks and the sun direction are stored here and read back through getters. Material
 * calls go to an IMaterialServices object set through SetMaterialServices(); until then, those
 * that return a pointer give null and the others do nothing. The remaining overrides ignore their
 * input or return a fixed null, zero or false, so callers must cope with such answers.
 */
#pragma once

#include <array>

#include "engine/render/alpha_test_pre_depth.h"
#include "engine/render/i_material_services.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::render {

// The renderer services shared by the renderer and the test doubles (the frame callbacks, the
// material forwarders), and those whose managers are not built yet: each of these answers as the
// renderer does without that manager, making nothing and counting nothing.
class PendingRendererServices : public IRenderer {
public:
    // The frame callbacks are only kept: the render module is their one reader.
    ScriptCallable* GetLogicCallback() override { return frameCallbacks[kLogic]; }
    // Keeps the bare pointer and takes no reference, so the callable must outlive its stay here.
    // Setting a new one replaces the old, and null clears the slot; the other callback setters
    // work the same way.
    void SetLogicCallback(ScriptCallable* callable) override { frameCallbacks[kLogic] = callable; }
    ScriptCallable* GetPostLogicCallback() override { return frameCallbacks[kPostLogic]; }
    void SetPostLogicCallback(ScriptCallable* callable) override { frameCallbacks[kPostLogic] = callable; }
    ScriptCallable* GetEndOfFrameCallback() override { return frameCallbacks[kEndOfFrame]; }
    void SetEndOfFrameCallback(ScriptCallable* callable) override { frameCallbacks[kEndOfFrame] = callable; }
    ScriptCallable* GetRenderCallback() override { return frameCallbacks[kRender]; }
    void SetRenderCallback(ScriptCallable* callable) override { frameCallbacks[kRender] = callable; }
    ScriptCallable* GetPostWorldRenderCallback() override { return frameCallbacks[kPostWorldRender]; }
    void SetPostWorldRenderCallback(ScriptCallable* callable) override { frameCallbacks[kPostWorldRender] = callable; }
    void EnableAlphaTestPreDepth(bool enable) override { AlphaTestPreDepthEnabled.store(enable); }
    // Copies the vector, so the caller's array may go away afterwards. Null only clears the flag:
    // the old direction stays stored but GetSunLightDirection() stops returning it.
    void SetSunLightDirection(const std::array<float, 3>* direction) override {
        hasSunLight = direction != nullptr;
        if (hasSunLight) {
            sunLightDirection = *direction;
        }
    }
    // Null while no sun is set.
    const std::array<float, 3>* GetSunLightDirection() const { return hasSunLight ? &sunLightDirection : nullptr; }

    void SetCaptureSeries(bool) override {}
    // Null means there are no scene passes to run; a caller has to test for it before use.
    ISceneFramePasses* GetSceneFramePasses() override { return nullptr; }
    // Layer 0 for any material, null included, as the argument is not looked at.
    uint32_t GetMaterialRenderLayer(IMaterial*) override { return 0; }
    // The material operations go to the material managers once their services are installed.
    void SetMaterialServices(IMaterialServices* services) { materialServices = services; }
    // Does not go through Materials() because the renderer is passed by reference, and the helper
    // takes its arguments by value, which an abstract class does not allow.
    IMaterialGroup* CreateMaterialGroup() override {
        return materialServices != nullptr ? materialServices->CreateMaterialGroup(*this) : nullptr;
    }
    // Written out because Materials() handles only operations that return a pointer; the other
    // void operations test for services themselves too. Without services the group is left
    // untouched.
    void DestroyMaterialGroup(IMaterialGroup* group) override {
        if (materialServices != nullptr) {
            materialServices->DestroyMaterialGroup(group);
        }
    }
    void DestroyMaterialGroupData(IMaterialGroupData* data) override {
        if (materialServices != nullptr) {
            materialServices->DestroyMaterialGroupData(data);
        }
    }
    // With no arguments the helper's parameter pack is empty, and only the member pointer is
    // passed.
    IMaterialMgr* GetMaterialMgr() override { return Materials(&IMaterialServices::GetMaterialMgr); }
    IMaterial* CreateMaterialInstance(IMaterial* material) override {
        return Materials(&IMaterialServices::CreateMaterialInstance, material);
    }
    IMaterial* CopyMaterial(IMaterial* material) override {
        return Materials(&IMaterialServices::CopyMaterial, material);
    }
    // Begin and End keep no state here, so an unmatched or nested call has no effect.
    void BeginTechniqueRebuild() override {}
    void EndTechniqueRebuild() override {}
    // The three arguments must have exactly the types of the service's parameters, as Materials()
    // deduces each type from both places.
    IShaderParam* CreateShaderParam(const char* name, uint32_t type, uint32_t count) override {
        return Materials(&IMaterialServices::CreateShaderParam, name, type, count);
    }
    IShaderParam* CreateShaderParamById(uint32_t id, uint32_t type, uint32_t count) override {
        return Materials(&IMaterialServices::CreateShaderParamById, id, type, count);
    }
    void SetTextureManageMode(uint32_t) override {}
    void SetPerfUserMark(const char*) override {}
    IMaterial* LoadMaterial(const char* path) override { return Materials(&IMaterialServices::LoadMaterial, path); }
    IMaterial* CreateMaterialFromResource(common::AsyncData* resource) override {
        return Materials(&IMaterialServices::CreateMaterialFromResource, resource);
    }
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        return Materials(&IMaterialServices::CreateMaterialFromTechnique, technique);
    }
    IMaterial* CloneMaterial(IMaterial* material) override {
        return Materials(&IMaterialServices::CloneMaterial, material);
    }
    IMaterialGroupData* LoadMaterialGroupData(const char* path) override {
        return Materials(&IMaterialServices::LoadMaterialGroupData, path);
    }
    IMaterialGroupData* CreateMaterialGroupDataFromResource(common::AsyncData* resource) override {
        return Materials(&IMaterialServices::CreateMaterialGroupDataFromResource, resource);
    }
    IMaterialGroupData* CloneMaterialGroupData(IMaterialGroupData* data) override {
        return Materials(&IMaterialServices::CloneMaterialGroupData, data);
    }
    void SetRtMemAutoClear(bool) override {}
    // Goes with SetRenderQuality() below, which ignores the requested level.
    bool IsHighRenderQualitySupported() override { return false; }
    void SetRenderQuality(int32_t) override {}
    void ReloadAllMaterials() override {
        if (materialServices != nullptr) {
            materialServices->ReloadAllMaterials();
        }
    }
    // The switch is not remembered: a value set before the services are installed is lost and has
    // to be set again afterwards.
    void SetInternalRebuildTechAsync(bool on) override {
        if (materialServices != nullptr) {
            materialServices->SetInternalRebuildTechAsync(on);
        }
    }

private:
    // The services' answer, or null without services.
    template <typename Result, typename... Args>
    Result* Materials(Result* (IMaterialServices::*operation)(Args...), Args... args) {
        // Calls the chosen operation through a member pointer. For LoadMaterial, Result is
        // IMaterial and Args is one const char*; an argument of another type, such as a plain int
        // for a uint32_t, would not compile.
        return materialServices != nullptr ? (materialServices->*operation)(args...) : nullptr;
    }

    // Not owned: nothing here deletes it, so it must stay alive until it is replaced or set to
    // null.
    IMaterialServices* materialServices = nullptr;
    // The count must stay last because it sizes the array: the slots run from 0 to 4 and it is 5.
    // A new callback goes before it.
    enum FrameCallback { kLogic, kPostLogic, kEndOfFrame, kRender, kPostWorldRender, kFrameCallbackCount };
    // The empty braces null the slots, so a getter returns null until its setter has been called.
    std::array<ScriptCallable*, kFrameCallbackCount> frameCallbacks{};
    std::array<float, 3> sunLightDirection{0.0f, -1.0f, 0.0f};
    // Decides whether a sun exists; the vector alone cannot tell, since it always holds some
    // direction.
    bool hasSunLight = false;
};

}  // namespace zubo::render
