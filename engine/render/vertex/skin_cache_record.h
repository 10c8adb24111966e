#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zubo::render {

class ITechnique;
class RenderContext;

// One skinned geometry to skin this frame.
struct SkinJob {
    RenderContext* context = nullptr;
    const float* bones = nullptr;
    // In floats.
    uint32_t boneLength = 0;
};

// A scene context's skinning work: the cache effect, set up once, and this frame's jobs.
class SkinCacheRecord {
public:
    static constexpr const char* kEffectPath = "shader/gpu_skin_cache.fx";
    static constexpr const char* kTechniqueName = "TShader";

    // The renderer's technique loading: effect, technique and the names streamed out; null on failure.
    using TechniqueLoader = std::function<ITechnique*(const std::string& effect, const std::string& technique,
                                                      std::shared_ptr<const std::vector<std::string>> outputs)>;

    SkinCacheRecord() = default;
    // Gives back the loaded technique's reference.
    ~SkinCacheRecord();
    SkinCacheRecord(const SkinCacheRecord&) = delete;
    SkinCacheRecord& operator=(const SkinCacheRecord&) = delete;

    // Once: loads the cache technique and hands it to the skin cache when it is usable.
    void Initialize(const TechniqueLoader& load);
    // Skins every job's pool geometry into the cache.
    void RunSkinJobs();
    // Jobs queued in an earlier frame that no pass took go first: their items may be gone.
    void AddJob(const SkinJob& job, uint32_t frame) {
        if (frame != jobsFrame) {
            jobs.clear();
            jobsFrame = frame;
        }
        jobs.push_back(job);
    }
    // Keeps the storage.
    void ClearJobs() { jobs.clear(); }
    const std::vector<SkinJob>& GetJobs() const { return jobs; }
    bool IsInitialised() const { return initialised; }

private:
    std::string effectPath;
    std::string techniqueName;
    ITechnique* technique = nullptr;
    std::vector<SkinJob> jobs;
    uint32_t jobsFrame = 0;
    bool initialised = false;
};

}  // namespace zubo::render
