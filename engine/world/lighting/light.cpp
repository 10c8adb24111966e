/*
 * Puts a scene light in front of a renderer light: the node supplies position and orientation, the
 * render light holds the values used for drawing, and the methods here keep the two in step.
 * Range, node and global changes pass through UpdateBound, which gives the node a new box. Colours
 * live in tracks over the day, and their value at the scene's time is copied to the render light.
 * One process-wide pointer marks the sun, whose direction goes to the renderer. LightFactory makes
 * the render light first and wraps it in a Light, which releases it on destruction.
 */
#include "engine/world/lighting/light.h"

#include <cstring>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_light_base.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/camera.h"
#include "engine/world/sfx/i_track.h"
#include "engine/world/space/object_group.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_object_scene.h"
#include "engine/world/lighting/shadow_map_dependency.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

// Scene descriptions write the cone angles with this value of pi.
constexpr float kDescriptionPi = 3.14f;
// The two highest int32_t values, so a shadow caster's sort priority is never below an ordinary
// light's, and the lit and unlit kinds stay one apart.
constexpr int32_t kShadowLitSortPriority = 0x7FFFFFFE;
constexpr int32_t kShadowUnlitSortPriority = 0x7FFFFFFF;

render::LightVec4 ToLight(const ColorF& color) { return {color.r, color.g, color.b, color.a}; }

render::LightVec3 ToLight(const Vector3& v) { return {v.x, v.y, v.z}; }

// Not owned. The destructor of the light it points to clears it, so it does not outlive that
// light.
Light* g_sunLight = nullptr;

render::IRenderer* EngineRenderer() { return GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer); }

}  // namespace

void Light::SetSunLight(Light* light) {
    g_sunLight = light;
    PublishSunLight();
}

Light* Light::GetSunLight() { return g_sunLight; }

// Hands over the direction as it stands at this call. SetDirection and NotifyMoved do not call it,
// so a turned sun reaches the renderer only through another call. A null sun is passed on as a
// null direction.
void Light::PublishSunLight() {
    render::IRenderer* renderer = EngineRenderer();
    if (renderer == nullptr)
        return;
    if (g_sunLight == nullptr) {
        renderer->SetSunLightDirection(nullptr);
        return;
    }
    // A local copy, so the pointer given to the renderer is good only for the length of the call.
    const render::LightVec3 direction = g_sunLight->renderLight->GetDirection();
    renderer->SetSunLightDirection(&direction);
}

// Takes over the caller's reference to the render light, which the destructor releases. The
// pointer must not be null, as it is used at once.
Light::Light(render::ILightBase* renderLight) : renderLight(renderLight) {
    renderLight->SetDiffuse({1.0f, 1.0f, 1.0f, 1.0f});
    SetDiffuse({1.0f, 1.0f, 1.0f, 1.0f}, 0.0f);
    SetAmbient({0.0f, 0.0f, 0.0f, 0.0f}, 0.0f);
    SetSpecular({0.0f, 0.0f, 0.0f, 0.0f}, 0.0f);
}

Light::~Light() {
    // Must come before the render light is released, because PublishSunLight reads the sun's
    // render light; with the pointer cleared it sends null instead.
    if (g_sunLight == this)
        SetSunLight(nullptr);
    if (shadowCamera != nullptr)
        shadowCamera->Release();
    renderLight->SetEnable(false);
    renderLight->Release();
    shadowDependency.reset();
}

// Null when the light has no node, when the node is in no scene, or when the scene is not an
// IObjectScene.
IObjectScene* Light::GetScene() const {
    ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? dynamic_cast<IObjectScene*>(node->GetScene()) : nullptr;
}

void Light::SetSpaceNode(ISpaceNode* node) {
    // The base class goes first, since UpdateBound asks GetSpaceNode for the node. After a null
    // node UpdateBound does nothing.
    VisibleObject::SetSpaceNode(node);
    UpdateBound();
}

void Light::OnEnterScene(INodeScene* scene) {
    VisibleObject::OnEnterScene(scene);
    UpdateBound();
    ApplyShadowState();
    // The scene gets a raw pointer and the light keeps ownership. Only a shadow-casting light with
    // the kRuntime flag is added.
    if (auto* owner = dynamic_cast<IObjectScene*>(scene);
        owner != nullptr && shadowDependency != nullptr && (GetUsageFlags() & kRuntime) != 0 && CastsShadow())
        owner->AddRenderDependency(shadowDependency.get());
}

void Light::OnLeaveScene(INodeScene* scene) {
    VisibleObject::OnLeaveScene(scene);
    if (shadowDependency == nullptr)
        return;
    // Removal does not test the flags that entry tested, because they may have changed while the
    // light was in the scene.
    if (auto* owner = dynamic_cast<IObjectScene*>(scene))
        owner->RemoveRenderDependency(shadowDependency.get());
    shadowDependency->Clear();
}

void Light::NotifyMoved() {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return;
    const Matrix& world = node->GetWorldMatrix();
    UpdateBound();
    // Row 3 of the world matrix is the translation and row 2 the forward axis, the same row that
    // SetDirection writes and GetWorldDir reads.
    renderLight->SetPosition(ToLight(world.GetRow(3)));
    renderLight->SetDirection(ToLight(world.GetRow(2)));
}

// Builds a cube around the light's world position that reaches its range along each axis: at (10,
// 0, 0) with range 5 it runs from (5, -5, -5) to (15, 5, 5), with half extents of 5. It has to run
// again whenever the range, the node or the global state changes.
void Light::UpdateBound() {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return;
    const Vector3 position = node->GetWorldPosition();
    const float range = renderLight->GetRange();
    const Vector3 reach{range, range, range};
    math3d::BoundingBox box;
    box.min = position - reach;
    box.max = position + reach;
    box.halfExtents = (box.max - box.min) * 0.5f;
    // A global light's box is not valid: its node falls back to its default bounds.
    box.valid = IsGlobal() ? 0 : 1;
    node->SetBoundingBox(box, kWorldSpace);
}

void Light::SetDirection(const Vector3& direction) {
    // A zero vector has no direction to normalise.
    if (!(direction.LengthSquared() > 0.0f))
        return;
    const Vector3 forward = direction.Normalized();
    // The cross product with the X axis is (0, z, -y), which is zero only for a direction along X;
    // the Z axis then takes its place. Direction (1, 0, 0) gives (0, -1, 0) that way.
    Vector3 up = direction.Cross({1.0f, 0.0f, 0.0f});
    if (up.x == 0.0f && up.y == 0.0f && up.z == 0.0f)
        up = direction.Cross({0.0f, 0.0f, 1.0f});
    // Keeps the Y part of this axis at zero or below, so that opposite cross product signs do not
    // flip the roll. Direction (0, 0, 1) first gives (0, 1, 0), which becomes (0, -1, 0), and row
    // 0 is then (-1, 0, 0).
    if (up.y > 0.0f)
        up = -up;
    up = up.Normalized();
    if (ISpaceNode* node = GetSpaceNode()) {
        math3d::Matrix3 rotation;
        rotation.SetRow(0, up.Cross(forward));
        rotation.SetRow(1, up);
        rotation.SetRow(2, forward);
        node->SetWorldRotation(rotation);
    }
    // Also done without a node, so a light outside the scene graph still has a direction.
    renderLight->SetDirection(ToLight(forward));
}

Vector3 Light::GetDirection() {
    const render::LightVec3& direction = renderLight->GetDirection();
    return {direction[0], direction[1], direction[2]};
}

// Reads the node's rotation, whereas GetDirection reads the render light. Without a node, out is
// left untouched.
void Light::GetWorldDir(Vector3& out) {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr) {
        common::LogError("Light::GetWorldDir failed: light has no space node!");
        return;
    }
    out = node->GetWorldRotation().GetRow(2);
}

void Light::SetCustomAttr(const std::array<float, 4>& value) { renderLight->SetCustomAttr(value); }

std::array<float, 4> Light::GetCustomAttr() {
    render::LightVec4 value{};
    renderLight->GetCustomAttr(&value);
    return value;
}

void Light::SetUsageFlags(uint32_t flags) {
    renderLight->SetShadowFlags(static_cast<int32_t>(flags));
    const bool lit = (flags & kUnlit) == 0;
    // IsLit chooses between the two shadow priorities, so the sort priority is worked out again
    // when it flips.
    if (renderLight->IsLit() != lit) {
        renderLight->SetLit(lit);
        UpdateSortPriority();
    }
    ApplyShadowState();
}

uint32_t Light::GetUsageFlags() { return static_cast<uint32_t>(renderLight->GetShadowFlags()); }

void Light::SetPriority(int32_t value) {
    priority = value;
    UpdateSortPriority();
}

void Light::UpdateSortPriority() {
    if (CastsShadow())
        sortPriority = IsLit() ? kShadowLitSortPriority : kShadowUnlitSortPriority;
    else
        sortPriority = priority;
}

// The track must be one of this light's own, since its address decides which render colour is set;
// one that is neither diffuse nor ambient counts as specular.
void Light::SetColorKey(LightColorTrack& track, const ColorF& color, float time) {
    track.SetKey(color, time);
    // In a scene the render light shows the track at the scene's time of day, as the day-time update does.
    const IObjectScene* scene = GetScene();
    // Seconds become a fraction of the day: 43200 gives 0.5. Outside a scene there is no time of
    // day, so the new key's colour is shown as it is.
    const ColorF shown = scene != nullptr ? track.Evaluate(scene->GetDayTime() / 24.0f / 3600.0f) : color;
    if (&track == &diffuse)
        renderLight->SetDiffuse(ToLight(shown));
    else if (&track == &ambient)
        renderLight->SetAmbient(ToLight(shown));
    else
        renderLight->SetSpecular(ToLight(shown));
}

void Light::ApplyColors(float dayFraction) {
    renderLight->SetDiffuse(ToLight(diffuse.Evaluate(dayFraction)));
    renderLight->SetAmbient(ToLight(ambient.Evaluate(dayFraction)));
    renderLight->SetSpecular(ToLight(specular.Evaluate(dayFraction)));
}

// Takes seconds since midnight and moves both the colours and the node's track to that point of
// the day. The cast is unchecked, so the node must be a SpaceNode.
void Light::UpdateDayTime(float seconds) {
    const float fraction = seconds / 24.0f / 3600.0f;
    ApplyColors(fraction);
    auto* node = static_cast<SpaceNode*>(GetSpaceNode());
    ITrack* track = node != nullptr ? node->GetTrack() : nullptr;
    if (track == nullptr)
        return;
    track->SetSpeed(0.0f);
    // The whole track spans one day: at 21600 seconds the fraction is 0.25, and a track of
    // duration 40 is updated with 10.
    track->Update(track->GetDuration() * fraction);
}

void Light::SetRange(float range) {
    renderLight->SetRange(range);
    UpdateBound();
}

void Light::SetAttenuation(float c0, float c1, float c2) { renderLight->SetAttenuation(c0, c1, c2); }

void Light::SetInnerConeAngle(float angle) { renderLight->SetInnerConeAngle(angle); }

void Light::SetOuterConeAngle(float angle) { renderLight->SetOuterConeAngle(angle); }

void Light::SetEnable(bool on) { renderLight->SetEnable(on); }

bool Light::IsEnabled() { return renderLight->IsEnabled(); }

int32_t Light::GetLightType() { return static_cast<int32_t>(renderLight->GetType()); }

void Light::SetGlobal(bool on) {
    const uint32_t flags = GetUsageFlags();
    // Global is stored as the absence of kLocal. The flags are written before UpdateBound because
    // the box's validity depends on them.
    renderLight->SetShadowFlags(static_cast<int32_t>(on ? flags & ~kLocal : flags | kLocal));
    UpdateBound();
}

// Fills only what the light's type uses: a directional light stops after the direction and only a
// spot light reaches the cone angles. Fields that are skipped keep the caller's values, as does
// the position when there is no node.
void Light::GetLightInfo(LightInfo& info) {
    info.type = GetLightType();
    std::strncpy(info.name, GetName().c_str(), sizeof(info.name));
    info.enabled = IsEnabled();
    info.flags = GetUsageFlags();
    if (ISpaceNode* node = GetSpaceNode()) {
        const Vector3& position = node->GetPosition();
        info.position[0] = position.x;
        info.position[1] = position.y;
        info.position[2] = position.z;
    }
    const render::LightVec3& direction = renderLight->GetDirection();
    std::memcpy(info.direction, direction.data(), sizeof(info.direction));
    if (info.type == kDirectional)
        return;
    info.range = renderLight->GetRange();
    renderLight->GetAttenuation(&info.attenuation[0], &info.attenuation[1], &info.attenuation[2]);
    if (info.type != kSpot)
        return;
    // The render light holds radians and the description degrees. Both directions must use the
    // same pi: 45 degrees is stored as 0.785 and reads back as 45, where a more exact pi would
    // give about 44.98.
    info.innerConeAngle = renderLight->GetInnerConeAngle() * 180.0f / kDescriptionPi;
    info.outerConeAngle = renderLight->GetOuterConeAngle() * 180.0f / kDescriptionPi;
}

void Light::SetLightInfo(const LightInfo& info) {
    renderLight->SetEnable(info.enabled);
    SetUsageFlags(info.flags);
    if (ISpaceNode* node = GetSpaceNode())
        node->SetPosition({info.position[0], info.position[1], info.position[2]});
    SetDirection({info.direction[0], info.direction[1], info.direction[2]});
    // The type comes from the render light, not from info.type: a description cannot change a
    // light's kind, and its fields that do not apply to this kind are ignored.
    const int32_t type = GetLightType();
    if (type == kDirectional)
        return;
    renderLight->SetRange(info.range);
    renderLight->SetAttenuation(info.attenuation[0], info.attenuation[1], info.attenuation[2]);
    if (type != kSpot)
        return;
    renderLight->SetInnerConeAngle(info.innerConeAngle * kDescriptionPi / 180.0f);
    renderLight->SetOuterConeAngle(info.outerConeAngle * kDescriptionPi / 180.0f);
}

void Light::SetGroupLit(const char* group, bool remove) {
    if (group == nullptr)
        return;
    IObjectScene* scene = GetScene();
    if (scene == nullptr) {
        common::LogError("Light::SetGroupLit failed, light was not in scene!");
        return;
    }
    const ObjectGroup* found = scene->GetObjectGroup(group, false);
    if (found == nullptr) {
        common::LogError("Light::SetGroupLit failed: group %s was not found in owner scene!", group);
        return;
    }
    const ObjectGroupMask mask = found->GetMask();
    // Sets or clears just the group's bits and leaves other groups alone: with words 0110 and mask
    // 0010, removing gives 0100 and adding again gives 0110.
    for (size_t i = 0; i < litGroups.size(); ++i)
        litGroups[i] = remove ? litGroups[i] & ~mask.words[i] : litGroups[i] | mask.words[i];
}

void Light::SetPointParams(const std::array<float, 4>& value) { renderLight->SetPointLightRef(value); }

std::array<float, 4> Light::GetPointParams() { return renderLight->GetPointLightRef(); }

LightFactory& LightFactory::Instance() {
    static LightFactory factory;
    return factory;
}

// Returns null for a kind outside kPoint to kDirectional, or when there is no renderer or it makes
// no light, so the Light constructor never sees a null render light.
Light* LightFactory::Create(int32_t kind) {
    if (kind < ILight::kPoint || kind > ILight::kDirectional)
        return nullptr;
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    render::ILightBase* renderLight =
        renderer != nullptr ? renderer->CreateLight(static_cast<uint32_t>(kind)) : nullptr;
    if (renderLight == nullptr) {
        common::LogError("LightFactory::Create failed: the renderer made no light of kind %d!", kind);
        return nullptr;
    }
    auto* light = new Light(renderLight);
    light->SetName(names.Next().c_str());
    return light;
}

}  // namespace zubo::world
