#pragma once

#include <array>
#include <cstdint>

#include "engine/math3d/color_f.h"
#include "engine/math3d/vector3.h"
#include "engine/world/space/ambient_block.h"
#include "engine/world/space/float_blend.h"
#include "engine/world/space/object_group.h"
#include "engine/world/scene/trigger_event.h"

namespace zubo::render {
class ITexture;
}

namespace zubo::world {

class ILight;
class ISpaceObject;
class Model;
class SfxBase;

// Type 1: starts the scene's effect of that name when it is still, stops it when it plays; the exit
// undoes what the entry did.
class SceneSfxEvent final : public TriggerEvent {
public:
    void OnEnter(Scene& scene) override;
    void OnLeave(Scene& scene) override;
    void Reset(Scene& scene, bool entered) override;

private:
    uint8_t wasPlaying = 0;
};

// Type 2: shows the scene's model and plays animation value0 on entry, value1 (below 0xFFFF) on exit.
class SceneModelEvent final : public TriggerEvent {
public:
    void OnEnter(Scene& scene) override;
    void OnLeave(Scene& scene) override;
    bool Update(Scene& scene) override;
    void Reset(Scene& scene, bool entered) override;
};

// Types 3 and 6: nothing of their own; the trigger still tells the scripts.
class SceneSpeakerEvent final : public TriggerEvent {};
class ScenePhysicsEvent final : public TriggerEvent {};

// Type 4: blends the named light's specular colour to value0 and its intensity to value1 (a float).
class SceneLightEvent final : public TriggerEvent {
public:
    // "dest_color" or "src_color", as (alpha, red, green, blue).
    void SetVarVector(const char* name, float f1, float f2, float f3, float f4) override;
    // Enabled inside the zone after an entry it skipped, it saves the light then, so its exit gives
    // back the colours there were.
    void SetEnable(bool on) override { SwitchEnteringLate(on, holdsColours != 0); }
    void OnEnter(Scene& scene) override;
    void OnLeave(Scene& scene) override;
    bool Update(Scene& scene) override;
    void Reset(Scene& scene, bool entered) override;

    const ColorF& GetDestinationColor() const { return destination; }
    const ColorF& GetSourceColor() const { return source; }

private:
    double startTime = 0.0;
    ColorF destination;
    ColorF source;
    FloatBlend intensity;
    // The source colour and intensity are those to give back, from the entry to the exit.
    uint8_t holdsColours = 0;
};

// Type 5: blends the fog colour to value0 and the shader density, fog start and fog end to value1 to
// value3 (floats; absent, the fog's values when the event was loaded).
class SceneFogEvent final : public TriggerEvent {
public:
    void Load(utils::IXmlDoc& element, Scene& scene) override;
    void OnEnter(Scene& scene) override;
    void OnLeave(Scene& scene) override;
    bool Update(Scene& scene) override;
    void Reset(Scene& scene, bool entered) override;

private:
    FloatBlend shaderDensity;
    FloatBlend fogStart;
    FloatBlend fogEnd;
};

// Type 7: starts the scene's ambient colour blend to value0; the scene steps it.
class SceneAmbientEvent final : public TriggerEvent {
public:
    void OnEnter(Scene& scene) override;
    void OnLeave(Scene& scene) override;
    bool Update(Scene& scene) override { return active != 0; }
    void Reset(Scene& scene, bool entered) override;
};

// Type 8: fades the named model, effect or object group out on entry and in again on exit, about 270 ms
// for a whole fade.
class SceneVisibilityEvent final : public TriggerEvent {
public:
    static constexpr float kAlphaSpeed = 0.0037f;

    void OnEnter(Scene& scene) override;
    void OnLeave(Scene& scene) override;
    bool Update(Scene& scene) override;
    void Reset(Scene& scene, bool entered) override;
    float GetAlpha() const { return alpha; }

private:
    struct Target {
        ISpaceObject* object = nullptr;
        Model* model = nullptr;
        SfxBase* effect = nullptr;
        ObjectGroup* group = nullptr;
    };
    Target Find(Scene& scene) const;

    double lastUpdate = 0.0;
    float alpha = 1.0f;
    float alphaSpeed = 0.0f;
};

// Type 9: while inside, slides the named model (or the members of the named group) along the route from
// "start" to "end" at value0 (a float) units per second, wrapping by whole route lengths.
class SceneRouteEvent final : public TriggerEvent {
public:
    void Load(utils::IXmlDoc& element, Scene& scene) override;
    void Describe(SceneTriggerEventRecord& record) const override;
    void OnEnter(Scene& scene) override { active = 1; }
    void OnLeave(Scene& scene) override { active = 0; }
    bool Update(Scene& scene) override;
    void Reset(Scene& scene, bool entered) override { lastUpdate = -1.0; }
    // Moves a position by this update's step along the route.
    void Advance(Vector3& position) const;
    void SetRoute(const Vector3& from, const Vector3& to);

private:
    double lastUpdate = -1.0;
    float routeLength = 0.0f;
    float step = 0.0f;
    Vector3 start;
    Vector3 end;
    Vector3 direction;
};

// Moves every member of a group along a route event's step.
class MoveItemQuery final : public ObjectGroup::IVisitor {
public:
    explicit MoveItemQuery(const SceneRouteEvent& route) : route(&route) {}
    bool Visit(ISpaceObject* object) override;

private:
    const SceneRouteEvent* route;
};

// Type 10: cross-fades the scene's sky material to the area sky texture on entry and back on exit.
class SceneSkyEvent final : public TriggerEvent {
public:
    SceneSkyEvent();
    void Load(utils::IXmlDoc& element, Scene& scene) override;
    // Enabled inside the zone after an entry it skipped, it takes the sky then, so its exit gives back the
    // real one; enabled from a callback of the exit it takes nothing.
    void SetEnable(bool on) override;
    // "area_sky_texture" replaces the area sky texture.
    void SetVarString(const char* name, const char* value) override;
    // An entry while the fade back to the saved sky still runs keeps that sky; an exit with no sky saved
    // changes nothing.
    void OnEnter(Scene& scene) override;
    void OnLeave(Scene& scene) override;
    bool Update(Scene& scene) override;
    // Each held texture is released once.
    void ReleaseResources() override;
    void Describe(SceneTriggerEventRecord& record) const override;
    void SetAreaSkyTexture(const char* path);

private:
    void BeginCrossFade(Scene& scene);

    double startTime = 0.0;
    render::ITexture* areaSkyTexture = nullptr;
    render::ITexture* savedTexture = nullptr;
    const char* fadingIn = nullptr;
    char areaSkyPath[kTextSize] = {};
    char savedTextureName[kTextSize] = {};
    char blendTechnique[kTextSize] = {};
    char savedTechnique[kTextSize] = {};
    // The saved technique and texture are the sky to give back, from the entry until the fade back ends.
    uint8_t holdsSky = 0;
};

// Type 11: hands the scripts a water height; keeps its trigger updating.
class SceneWaterEvent final : public TriggerEvent {
public:
    void Load(utils::IXmlDoc& element, Scene& scene) override;
    // "water_height" takes f1.
    void SetVarVector(const char* name, float f1, float f2, float f3, float f4) override;
    bool Update(Scene& scene) override { return true; }
    void GetValue(double* value) const override { *value = waterHeight; }
    void Describe(SceneTriggerEventRecord& record) const override;

private:
    double waterHeight = 0.0;
};

// Type 12: blends the scene's main light and its six-direction ambient colours to those of a light file.
class SceneAdvancedLightEvent final : public TriggerEvent {
public:
    void Load(utils::IXmlDoc& element, Scene& scene) override;
    // Enabled inside the zone after an entry it skipped, it saves the main light and ambient colours
    // then, so its exit gives back those.
    void SetEnable(bool on) override { SwitchEnteringLate(on, holdsColours != 0); }
    void OnEnter(Scene& scene) override;
    void OnLeave(Scene& scene) override;
    bool Update(Scene& scene) override;
    void Reset(Scene& scene, bool entered) override;
    void Describe(SceneTriggerEventRecord& record) const override;
    // The light file's text: line 3 the colour, lines 5 to 10 the six triples ("name [r, g, b]").
    void ReadLightFile(const char* text, size_t size);
    const ColorF& GetFileColor() const { return fileColor; }
    const AmbientBlock& GetFileSet() const { return fileSet; }

private:
    double startTime = 0.0;
    ColorF destination;
    ColorF source;
    ColorF fileColor;
    ColorF currentColor;
    char lightFile[kTextSize] = {};
    AmbientBlock currentSet = {};
    AmbientBlock targetSet = {};
    AmbientBlock sourceSet = {};
    AmbientBlock fileSet = {};
    // The source colour and set are those to give back, from the entry to the exit.
    uint8_t holdsColours = 0;
};

// Type 13: hands the scripts 0.
class SceneCustomizeEvent final : public TriggerEvent {
public:
    void GetValue(double* value) const override { *value = 0.0; }
};

}  // namespace zubo::world
