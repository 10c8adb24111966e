/*
 * Runs a real post-processing pipeline over a recording device and keeps what it did for the tests
 * to compare. The rig is itself the services object the pipeline calls: Make() or Load() writes a
 * description into a resource folder and builds the pipeline on it, Frame() drives one frame, and
 * the calls that come back for textures, materials and draws end up in public lists. Inputs such
 * as the device facts, the redirect scale and the depth texture are plain members, to be set
 * before the step that asks for them. The functions at the end build the description text that
 * goes in.
 */
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/device/device_texture.h"
#include "engine/render/pipeline/pipeline_services.h"
#include "engine/render/pipeline/post_process_pipeline.h"
#include "engine/render/d3d_device.h"
#include "engine/render/ext/depth_buffer_step.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/utils/hashing.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/material/res_folder.h"
#include "tests/engine/render/recording_back_ends.h"
#include "tests/support/null_texture.h"

namespace zubo::render::pipeline_test {

// A named texture of the recording device, counted.
class RigTexture final : public testing::NullTexture {
public:
    RigTexture(std::string name, uint32_t width, uint32_t height, device::DeviceTexture* texture)
        : name(std::move(name)), width(width), height(height), deviceTexture(texture) {}
    void AddRef() override { ++references; }
    // Reaching zero destroys nothing. The object belongs to the rig's list or to the test, so a
    // test can still look at a texture after its last reference is gone.
    void Release() override { --references; }
    const char* GetName() override { return name.c_str(); }
    void GetSize(uint32_t* w, uint32_t* h) override {
        *w = width;
        *h = height;
    }
    device::DeviceTexture* GetDeviceTexture() override { return deviceTexture.Get(); }
    std::string name;
    uint32_t width;
    uint32_t height;
    RefPtr<device::DeviceTexture> deviceTexture;
    // Starts at the creator's reference. For a target texture that one passes to the pipeline, so
    // the count is 0 once the target has been released.
    int references = 1;
};

// One quad draw as the rig saw it.
struct DrawnQuads {
    std::string target;
    std::string material;
    std::vector<std::string> textures;
    // A copy of the corners drawn, so it stays as it was when the stage changes its vertices
    // later.
    std::vector<QuadVertex> corners;
    uint64_t generation = 0;
};

// The pipeline's services over a recording device at 640 x 480: real render targets, materials
// that journal their parameters, and a list of what was drawn where.
class PipelineRig : public IPipelineServices {
public:
    // With a renderer, the renderer makes the device and the back buffer, in a mode of the sample count.
    explicit PipelineRig(bool withRenderer = false, int32_t multisample = 0) {
        auto ends = std::make_unique<testing::RecordingBackEnds>();
        // The list is shared and has to be fetched before the back ends are moved into the owner;
        // after that "ends" is null.
        devices = ends->devices;
        owner = std::make_unique<D3DDevice>(DeviceOwnerSettings{}, std::move(ends));
        registry = std::make_unique<RenderTargetMgr>(*owner);
        RenderMode mode;
        mode.width = 640;
        mode.height = 480;
        mode.colorDepth = 32;
        mode.multisample = multisample;
        // The renderer sets up device and back buffer itself through Init() and SetRenderMode().
        // Without one the same has to be done by hand, in this order: device, viewport, back
        // buffer.
        if (withRenderer) {
            renderer = std::make_unique<Renderer>(*owner, *registry);
            EXPECT_TRUE(renderer->Init(nullptr, mode));
            EXPECT_EQ(renderer->SetRenderMode(mode), 0);
        } else {
            EXPECT_TRUE(owner->Create(nullptr, false, mode));
            owner->SetViewport(Viewport{0, 0, 640, 480, 0.0f, 1.0f});
            EXPECT_TRUE(registry->CreateBackBuffer());
        }
        facts.formats.defaultTarget = image::PixelFormat::A8R8G8B8;
    }
    // Left to the order of declaration, the textures and materials would be destroyed before the
    // registry. Here the renderer, the pipeline and the registry go first, while everything they
    // may still release, and the rig they call back into, is whole.
    ~PipelineRig() {
        renderer.reset();
        pipeline.reset();
        registry.reset();
    }

    // The description in a fresh resource folder and a new pipeline that has not read it yet.
    PostProcessPipeline& Make(const std::string& description) {
        res.Write("common/pipeline/pipeline.xml", description, 0);
        // The new pipeline is built before the old one is destroyed. The recorded lists are not
        // emptied, so entries of an earlier pipeline stay in them.
        pipeline = std::make_unique<PostProcessPipeline>(*this);
        return *pipeline;
    }
    // The same, read.
    PostProcessPipeline& Load(const std::string& description) {
        EXPECT_TRUE(Make(description).Init());
        return *pipeline;
    }
    // Runs one frame's post-processing steps.
    void Frame(ISceneContext* scene = nullptr) {
        // Only the list of draws starts anew with each frame. Depth requests, released quads and
        // sun shafts add up over the life of the rig.
        drawn.clear();
        pipeline->PrepareFrame(scene);
        pipeline->BeginRedirect(0xFF000000);
        pipeline->RenderPostProcess("[BackBuffer]", scene);
    }
    // Gives one "target<-first texture" text for each draw, such as "backbuffer<-Half" for a pass
    // that reads Half and then Shared. A draw without textures ends at the arrow, as in "box<-".
    std::vector<std::string> DrawnTargets() const {
        std::vector<std::string> targets;
        for (const DrawnQuads& quads : drawn) {
            targets.push_back(quads.target + "<-" + (quads.textures.empty() ? "" : quads.textures[0]));
        }
        return targets;
    }
    // Null stands both for a name the pipeline does not know and for a known target that has no
    // render target at the moment.
    RenderTarget* Target(const std::string& name) {
        PipelineTargetN* record = pipeline->Targets().Find(name);
        return record != nullptr ? record->renderTarget : nullptr;
    }

    RenderTargetMgr& Targets() override { return *registry; }
    PipelineDeviceFacts DeviceFacts() override { return facts; }
    void GetBackBufferSize(uint32_t& width, uint32_t& height) override {
        width = 640;
        height = 480;
    }
    float GetRedirectScale() override { return redirectScale; }
    ITexture* CreateTargetTexture(const std::string& name, uint32_t width, uint32_t height,
                                  image::PixelFormat format) override {
        auto* device = devices->back();
        // Textures stay in the list for the life of the rig. A target made a second time adds
        // another entry of the same name, so the latest is the last match, while "formats" keeps
        // only the latest format.
        textures.push_back(
            std::make_unique<RigTexture>(name, width, height,
                                         device->CreateTexture(static_cast<unsigned>(device::TextureKind::Texture2D),
                                                               width, height, 1, false, format, true)));
        formats[name] = format;
        return textures.back().get();
    }
    // Notes what was asked; hands out the depth texture set, if any.
    ITexture* TakeDepthTexture(float scale, uint32_t width, uint32_t height) override {
        // Noted before the check, so a request that is answered with null is listed too.
        depthRequests.push_back({scale, width, height});
        if (depthTexture != nullptr) {
            // The caller receives a reference of its own, which it has to release. The shadow map
            // below is handed out without one.
            depthTexture->AddRef();
        }
        return depthTexture;
    }
    ITexture* GetShadowMapTexture() override { return shadowMapTexture; }
    IMaterial* LoadMaterial(const std::string& name) override { return MakeMaterial(name); }
    IMaterial* CreateEffectMaterial(const std::string& effect) override {
        // A missing effect gives no material at all, whereas a name in "unsupported" gives a
        // material that IsMaterialSupported() then turns down. Tests can drive the two failures
        // apart.
        if (missingEffects.count(effect) != 0) {
            return nullptr;
        }
        return MakeMaterial(effect.empty() ? "default" : effect);
    }
    bool IsMaterialSupported(IMaterial* material) override {
        return material != nullptr && unsupported.count(material->GetName()) == 0;
    }
    void DrawQuads(const QuadDraw& draw) override {
        DrawnQuads quads;
        // The draw does not name its target, so the one current in the registry at this moment is
        // recorded.
        RenderTarget* target = registry->GetCurrentTarget();
        quads.target = target != nullptr ? target->GetName() : "none";
        quads.material = draw.material != nullptr ? draw.material->GetName() : "none";
        // Empty slots are left out, so a position in the list is not a sampler number: textures in
        // slots 0 and 2 become entries 0 and 1.
        for (ITexture* texture : draw.textures) {
            if (texture != nullptr) {
                quads.textures.push_back(texture->GetName());
            }
        }
        // Four vertices make a quad: firstQuad 2 with quadCount 1 copies vertices 8 to 11.
        quads.corners.assign(draw.vertices->begin() + draw.firstQuad * 4,
                             draw.vertices->begin() + (draw.firstQuad + draw.quadCount) * 4);
        quads.generation = draw.generation;
        drawn.push_back(quads);
    }
    // The address identifies the list; the contents are not read. Being a set, it shows a list
    // given back twice only once.
    void ReleaseQuads(const std::vector<QuadVertex>& vertices) override { releasedQuads.insert(&vertices); }
    void DrawBox(IMaterial* material, const std::array<ITexture*, 8>&) override {
        drawn.push_back({"box", material->GetName(), {}, {}});
    }
    // Answers every name with the same matrix, the identity unless a test sets another.
    bool GetMaterialMatrix(IMaterial*, const char*, float out[16]) override {
        std::copy(boxMatrix.begin(), boxMatrix.end(), out);
        return true;
    }
    void DrawContainer(ISceneContext&, RenderTarget& target) override {
        drawn.push_back({"container " + target.GetName(), "", {}, {}});
    }
    double GetTime() override { return time; }
    // Records the pass names and the quads drawn so far.
    void ApplySunShaft(const std::vector<IMaterial*>& passes) override {
        std::string names;
        for (IMaterial* material : passes) {
            names += std::string(material != nullptr ? material->GetName() : "none") + " ";
        }
        // The number places the call among the draws of the frame: passes "a" and null after two
        // draws give "a none after 2".
        sunShafts.push_back(names + "after " + std::to_string(drawn.size()));
    }

    // The index counts materials in order of creation, whether loaded or made from an effect. at()
    // throws when there are not that many.
    material_test::RecordingMaterial& Material(size_t index) { return *materials.at(index); }

    std::shared_ptr<std::vector<testing::RecordingDevice*>> devices;
    std::unique_ptr<D3DDevice> owner;
    std::unique_ptr<RenderTargetMgr> registry;
    material_test::ResFolder res;
    material_test::Journal journal;
    // The elements are held by pointer, so the raw pointers handed out stay valid when the list
    // grows. The materials are kept the same way.
    std::vector<std::unique_ptr<RigTexture>> textures;
    std::vector<std::unique_ptr<material_test::RecordingMaterial>> materials;
    std::map<std::string, image::PixelFormat> formats;
    std::set<std::string> unsupported;
    std::set<std::string> missingEffects;
    std::vector<DrawnQuads> drawn;
    // The quad lists whose device buffers were given back.
    std::set<const std::vector<QuadVertex>*> releasedQuads;
    std::vector<std::string> sunShafts;
    struct DepthRequest {
        float scale;
        uint32_t width;
        uint32_t height;
        // Compares the scale exactly, which suits values such as 1.0 and 0.5 that a float holds
        // without rounding.
        bool operator==(const DepthRequest&) const = default;
    };
    std::vector<DepthRequest> depthRequests;
    // Not owned: the test that sets it keeps the texture alive as long as the pipeline may use it.
    RigTexture* depthTexture = nullptr;
    RigTexture* shadowMapTexture = nullptr;
    std::array<float, 16> boxMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    PipelineDeviceFacts facts;
    float redirectScale = 1.0f;
    // Stands still unless a test moves it, so whatever depends on time comes out the same on every
    // run.
    double time = 10.0;
    std::unique_ptr<PostProcessPipeline> pipeline;
    std::unique_ptr<Renderer> renderer;
    DepthBufferStep depthStep;

private:
    IMaterial* MakeMaterial(const std::string& name) {
        // All materials write into one journal, which keeps the order of calls across them. A name
        // asked for twice gives two separate materials.
        materials.push_back(std::make_unique<material_test::RecordingMaterial>(journal, name));
        return materials.back().get();
    }
};

// A stage of the given class whose passes read their input and write their output.
inline std::string CopyStage(const std::string& id, const std::string& className = "Base", int passes = 1,
                             const std::string& extra = "") {
    // The technique is the id followed by the pass number: id "blur" with 2 passes gives "blur0"
    // and "blur1". The extra text lands inside the opening tag, so it has to be attributes.
    std::string text = "<Stage id='" + id + "' class='" + className + "' " + extra + ">";
    for (int i = 0; i < passes; ++i) {
        text += "<Command command='DrawQuad' target='[StageOutput]' technique='" + id + std::to_string(i) +
                "'><Textures><Texture source='[StageInput]' sampler='0'/></Textures></Command>";
    }
    return text + "</Stage>";
}

inline std::string Description(const std::string& stages, const std::string& targets = "",
                               const std::string& attributes = "") {
    // The pieces are pasted in as they are, without escaping, so each has to be valid XML for its
    // place: attributes in the root tag, elements in the other two.
    return "<Pipeline " + attributes + "><Setup>" + targets + "</Setup><CommandQueue>" + stages +
           "</CommandQueue></Pipeline>";
}

}  // namespace zubo::render::pipeline_test
