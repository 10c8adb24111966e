/*
 * Gathers the vertex decals in view into one staging array, uploads the filled part once and gives
 * each renderer decal its range to draw. BuildGeometry drives this: EnsureGeometry makes the
 * buffer and its binding on demand, then a collected decal supplies its triangles from its own
 * cache, as a plain quad or by clipping. Colour and texture coordinates are written afterwards.
 * The staging array is one static shared by all managers, so a build has to finish its upload
 * before another one starts.
 */
#include "engine/world/effects/decal_mgr.h"

#include <array>
#include <cstring>

#include "engine/device/device_buffers.h"
#include "engine/device/vertex_layout.h"
#include "engine/math3d/matrix4.h"
#include "engine/render/decal/i_decal.h"
#include "engine/render/render_geometry.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/world/effects/decal_factory.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/space/i_decal_object.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::world {
namespace {

constexpr const char* kGeometryName = "DecalObjMgr - m_vertex";
constexpr uint32_t kQuadVertices = 6;
constexpr uint32_t kTriangleList = 3;
constexpr uint32_t kDynamicUsage = 1;

// The staging vertices every manager's build writes, one build at a time: white, texture
// coordinates zero until a decal sets them.
std::vector<uint8_t>& Staging() {
    // Made once, on the first call. A vertex takes 24 bytes: three position floats at 0, the
    // colour at 12, and eight bytes left for two texture floats. Vertex 2 thus starts at byte 48
    // and has its colour at byte 60.
    static std::vector<uint8_t> vertices = [] {
        std::vector<uint8_t> made(size_t{DecalObjMgr::kVertexCapacity} * DecalObjMgr::kVertexBytes, 0);
        const uint32_t white = 0xFFFFFFFF;
        for (size_t v = 0; v < DecalObjMgr::kVertexCapacity; ++v)
            std::memcpy(&made[v * DecalObjMgr::kVertexBytes + 12], &white, sizeof(white));
        return made;
    }();
    return vertices;
}

void WritePosition(uint8_t* vertex, const Vector3& p) {
    const float xyz[3] = {p.x, p.y, p.z};
    std::memcpy(vertex, xyz, sizeof(xyz));
}

// The decal's colour on each of its vertices, after the position.
void WriteColor(uint8_t* at, uint32_t count, uint32_t deviceColor) {
    for (uint32_t i = 0; i < count; ++i)
        std::memcpy(at + size_t{i} * DecalObjMgr::kVertexBytes + 12, &deviceColor, sizeof(deviceColor));
}

void WriteTexCoords(uint8_t* vertex, float u, float v) {
    const float uv[2] = {u, v};
    std::memcpy(vertex + render::DecalVertexList::kTexCoordOffset, uv, sizeof(uv));
}

// The unit quad's two triangles in the node's XZ plane.
void WriteQuad(uint8_t* at, const Matrix& world) {
    static const Vector3 kCorners[4] = {{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}};
    // Corners 0, 2, 1 and 0, 3, 2 share the diagonal from 0 to 2. The texture coordinate tables in
    // BuildGeometry follow this order, so the tables must change together.
    static constexpr uint32_t kOrder[kQuadVertices] = {0, 2, 1, 0, 3, 2};
    for (uint32_t i = 0; i < kQuadVertices; ++i)
        WritePosition(at + size_t{i} * DecalObjMgr::kVertexBytes, kCorners[kOrder[i]].TransformAffine(world));
}

}  // namespace

DecalObjMgr::DecalObjMgr() : SimpleMgr("Decal", kDecalObject) {}

DecalObjMgr::~DecalObjMgr() {
    // The stream is detached first because the buffer reference is dropped only after this body
    // has run.
    if (binding != nullptr) {
        binding->SetStream(0, nullptr, 0);
        binding->Release();
    }
}

void DecalObjMgr::DumpStatistics(utils::IXmlDoc& parent) {
    if (utils::IXmlDoc* element = AddCountElement(parent, "DecalObjMgr"))
        element->Release();
}

namespace {

class Shower final : public IObjectQuery {
public:
    explicit Shower(bool on) : on(on) {}
    bool Test(ISpaceObject* object) override {
        if (IVisibleObject* visible = object->AsVisibleObject())
            visible->SetVisible(on, false, false);
        return true;
    }

private:
    bool on;
};

}  // namespace

void DecalObjMgr::SetVisible(bool on) {
    if (on == visible)
        return;
    Shower shower(on);
    ForEach(shower, nullptr);
    visible = on;
}

bool DecalObjMgr::EnsureGeometry() {
    // Asked before the binding, so that geometry made earlier is not reported as usable while
    // pixel decals are on.
    if (DecalObjFactory::Instance().IsPixelDecalEnabled())
        return false;
    if (binding != nullptr)
        return true;
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    if (device == nullptr)
        return false;
    // Sized for the full capacity at once, 30000 * 24 = 720000 bytes. It does not grow;
    // BuildGeometry stops when it is full.
    buffer =
        RefPtr<device::DeviceVertexBuffer>(device->CreateVertexBuffer(kVertexCapacity * kVertexBytes, kDynamicUsage));
    if (!buffer)
        return false;
    buffer->Init(Staging().data());
    render::VertexFormatDesc format;
    format.layout = device::GetPredefinedLayout(device::PredefinedLayout::PositionColorTexture);
    binding = render::VertexBufferMgr::Instance().CreateVertexBuffer(format, kGeometryName);
    // Without a binding the buffer is given up too, so both exist or neither does, and the next
    // call starts over.
    if (binding == nullptr) {
        buffer.Reset();
        return false;
    }
    binding->SetPrimitiveType(kTriangleList);
    binding->SetStream(0, buffer.Get(), 0);
    return true;
}

void DecalObjMgr::BuildGeometry(const std::vector<ISpaceObject*>& visibleObjects) {
    // EnsureGeometry stands last because it creates the buffer, which is wanted only when there
    // are decals and they are shown.
    if (GetCount() == 0 || !visible || !EnsureGeometry())
        return;
    collected.clear();
    for (ISpaceObject* object : visibleObjects) {
        if (object->GetType() != kDecalObject)
            continue;
        // The type test above is what makes this downcast valid.
        auto* decal = static_cast<IDecalObject*>(object->AsVisibleObject());
        if (decal->IsPixelDecal() || decal->GetRenderDecal() == nullptr)
            continue;
        collected.push_back(decal);
        // The old pieces name ranges of a buffer that is about to be refilled. Cleared here, a
        // decal that later finds no room draws nothing instead of another decal's triangles.
        decal->GetRenderDecal()->ClearPieces();
    }
    // The renderer's own decal texture is drawn whole on a quad.
    render::IRenderer* renderer = EngineRenderer();
    render::ITexture* builtin = renderer != nullptr ? renderer->GetDecalFalloffTexture() : nullptr;
    std::vector<uint8_t>& staging = Staging();
    uint32_t used = 0;
    const Matrix identity;
    for (IDecalObject* decal : collected) {
        uint8_t* at = &staging[size_t{used} * kVertexBytes];
        uint32_t made = 0;
        // A decal that has not moved since keeps the triangles made for it last.
        const bool cached = !decal->IsStale() && decal->GetVertices(at, kVertexCapacity - used, &made) && made != 0;
        if (!cached) {
            if (decal->IsQuad()) {
                // With 29997 vertices used only 3 are left, too few for a quad, so the pass ends.
                // The ranges made so far are still uploaded below.
                if (kVertexCapacity - used < kQuadVertices)
                    break;
                ISpaceNode* node = decal->GetSpaceNode();
                WriteQuad(at, node != nullptr ? node->GetWorldMatrix() : identity);
                made = kQuadVertices;
            } else if (!decal->Clip(at, kVertexCapacity - used, &made)) {
                break;
            }
            // Saved before colour and texture coordinates are written. Both are written again on
            // each build, so a new colour needs no new triangles.
            decal->SetVertices(at, made);
        }
        if (made == 0)
            continue;
        WriteColor(at, made, ToDeviceColor(decal->GetColor()));
        render::IDecal& renderDecal = *decal->GetRenderDecal();
        if (renderDecal.GetTexture() == builtin && builtin != nullptr && made <= kQuadVertices) {
            // In WriteQuad's order u goes from 0 at z = 0.5 to 1 at z = -0.5, and v from 0 at x =
            // -0.5 to 1 at x = 0.5. The third vertex is corner 1, (0.5, 0, 0.5), and so gets (0,
            // 1).
            static constexpr float kU[kQuadVertices] = {0, 1, 0, 0, 1, 1};
            static constexpr float kV[kQuadVertices] = {0, 1, 1, 0, 0, 1};
            for (uint32_t i = 0; i < made; ++i)
                WriteTexCoords(at + size_t{i} * kVertexBytes, kU[i], kV[i]);
        } else {
            renderDecal.ComputeTexCoords({at, made});
        }
        render::RenderGeometry record;
        record.SetSource(reinterpret_cast<uintptr_t>(binding));
        // After one quad the next range begins at vertex 6; a decal of 9 vertices then draws 3
        // triangles and moves the start to 15.
        record.SetDrawRange({used, made / 3, 0, made, used, 0});
        // The vertices already carry the node's world transform, so the piece is drawn with the
        // identity.
        renderDecal.AddPiece(identity.Data(), record);
        used += made;
    }
    if (used != 0)
        buffer->Update(0, used * kVertexBytes, staging.data());
}

}  // namespace zubo::world
