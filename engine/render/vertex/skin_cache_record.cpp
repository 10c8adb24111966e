/*
 * Queues of skin jobs run here as one pass each of a shared cache technique, which writes skinned
 * vertices for later draws to read. Initialize loads the technique and hands it to
 * GPUSkinCacheRender; RunSkinJobs reads it back from there, not from this record, and does nothing
 * while none is set. Running the jobs does not empty the queue.
 */
#include "engine/render/vertex/skin_cache_record.h"

#include "engine/device/vertex_layout.h"
#include "engine/render/i_technique.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/gpu_skin_cache_render.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_pool.h"

namespace zubo::render {

namespace {

// Position, normal and tangent, three floats each, in stream 0: the cache's 36-byte vertex.
VertexFormatDesc CacheOutputFormat() {
    device::VertexDeclaration declaration;
    for (uint32_t usage : {device::kUsagePosition, device::kUsageNormal, device::kUsageTangent}) {
        declaration.AddElement(usage, device::kComponentFloat, 3, 0, false, true);
    }
    return {std::make_shared<const device::VertexLayout>(declaration), nullptr, 0};
}

}  // namespace

SkinCacheRecord::~SkinCacheRecord() {
    if (technique != nullptr) {
        technique->Release();
    }
}

void SkinCacheRecord::Initialize(const TechniqueLoader& load) {
    if (initialised) {
        return;
    }
    // Set before the load, so a failed load is not tried again by later calls.
    initialised = true;
    effectPath = kEffectPath;
    techniqueName = kTechniqueName;
    technique = load ? load(effectPath, techniqueName, GetStreamOutNames()) : nullptr;
    VertexBufferMgr::Instance().CreateVertexFormat(CacheOutputFormat());
    // A placeholder is still kept for the destructor to release, but the cache never gets it from
    // here.
    if (technique != nullptr && !technique->IsPlaceholder()) {
        GPUSkinCacheRender::Instance().SetTechnique(technique);
    }
}

void SkinCacheRecord::RunSkinJobs() {
    GPUSkinCacheRender& cache = GPUSkinCacheRender::Instance();
    ITechnique* skinTechnique = cache.GetTechnique();
    if (skinTechnique == nullptr) {
        return;
    }
    bool firstJob = true;
    for (const SkinJob& job : jobs) {
        if (job.bones != nullptr && job.boneLength != 0) {
            // boneLength counts floats, four to a vector: 48 floats set 12 vectors.
            cache.GetSkinning()->SetVectorArray(job.bones, job.boneLength / 4);
        }
        skinTechnique->ApplyPass(0, firstJob, firstJob, false);
        firstJob = false;
        // Every later draw of the item reads what this pass skins.
        job.context->GetDrawInputs().geometryRenderer = &cache;
        const RenderGeometry& geometry = job.context->GetGeometry();
        // The kind is tested first because the source is a plain integer that holds a VertexPool
        // pointer only for pool geometry.
        if (geometry.GetSourceKind() == kPoolGeometryKind && geometry.GetSource() != 0) {
            const std::vector<uint32_t>& words = geometry.GetWords();
            cache.DrawPool(*reinterpret_cast<VertexPool*>(geometry.GetSource()),
                           std::vector<int32_t>(words.begin(), words.end()), true);
        }
    }
}

}  // namespace zubo::render
