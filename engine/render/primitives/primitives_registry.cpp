/*
 * Keeps the meshes made through Create in one locked set, so that device resets, memory reports
 * and shut-down can reach them. Membership in that set decides who deletes: Destroy deletes only a
 * pointer it could still erase, and DestroyAll takes the whole set before deleting. Allocation,
 * deletion and XML writing happen outside the lock, while restoring buffers runs under it.
 */
#include "engine/render/primitives/primitives_registry.h"

#include "engine/render/primitives/primitives.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

// Each mesh's entry in the registry's set.
constexpr size_t kEntryBytes = 4;
constexpr float kBytesPerMegabyte = 1048576.0f;

}  // namespace

PrimitivesRegistry& PrimitivesRegistry::Instance() {
    static PrimitivesRegistry registry;
    return registry;
}

IPrimitives* PrimitivesRegistry::Create(IRenderer& renderer, uint32_t primitiveType, uint32_t layout, uint8_t flag) {
    auto* primitives = new Primitives(renderer, primitiveType, layout, flag);
    common::ScopedLock guard(&lock);
    live.insert(primitives);
    return primitives;
}

void PrimitivesRegistry::Destroy(IPrimitives* primitives) {
    // Every mesh in the set is one of ours.
    auto* mesh = static_cast<Primitives*>(primitives);
    {
        common::ScopedLock guard(&lock);
        // The set holds no null, so a null pointer or one already erased ends here without a
        // delete.
        if (live.erase(mesh) == 0) {
            return;
        }
    }
    delete mesh;
}

bool PrimitivesRegistry::OnDeviceReset() {
    common::ScopedLock guard(&lock);
    bool restored = true;
    for (Primitives* primitives : live) {
        // RestoreBuffers stands first so that && can't skip it: after one failure the remaining
        // meshes are still restored.
        restored = primitives->RestoreBuffers() && restored;
    }
    return restored;
}

void PrimitivesRegistry::ReportMemory(utils::IXmlDoc& statistics) {
    size_t bytes = 0;
    {
        common::ScopedLock guard(&lock);
        for (Primitives* primitives : live) {
            bytes += primitives->GetMemorySize() + kEntryBytes;
        }
    }
    utils::IXmlDoc* node = statistics.AddChild("PrimitivesMgr");
    if (node == nullptr) {
        return;
    }
    const float megabytes = static_cast<float>(bytes) / kBytesPerMegabyte;
    node->SetAttrFloat(nullptr, "mem_size", &megabytes);
    node->Release();
}

void PrimitivesRegistry::DestroyAll() {
    std::set<Primitives*> left;
    {
        common::ScopedLock guard(&lock);
        // The swap empties live under the lock; a Destroy that comes later finds nothing to erase
        // and leaves the deletion to the loop below.
        left.swap(live);
    }
    if (!left.empty()) {
        common::LogWarning("%zu primitives still alive at shut-down", left.size());
    }
    for (Primitives* primitives : left) {
        delete primitives;
    }
}

size_t PrimitivesRegistry::GetCount() {
    common::ScopedLock guard(&lock);
    return live.size();
}

void PrimitivesRenderManager::OnDeviceLost() { PrimitivesRegistry::Instance().OnDeviceLost(); }

void PrimitivesRenderManager::OnDeviceReset() { PrimitivesRegistry::Instance().OnDeviceReset(); }

}  // namespace zubo::render
