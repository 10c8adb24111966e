// One frame of 100 skinned models of one mesh drawn by a world scene through the render module on llvmpipe:
// skinned on the processor (every model's vertices posed and uploaded), on the GPU with each draw's bone
// palette, and through the GPU skin cache (each drawn item's geometry skinned once into the cache, then drawn
// from it). Each frame updates every model and waits for its drawing to finish. Run pinned to one core
// (taskset -c N), with --benchmark_enable_random_interleaving=true to alternate them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/render_module_window.h"
#include "bench/skinned_model_world.h"
#include "engine/game/engine_interfaces.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/render/macro_const_table.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/vertex/gpu_skin_cache_render.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/model/model_factory_switches.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/space_node.h"

namespace {

using namespace zubo;

constexpr int kWidth = 256;
constexpr int kHeight = 192;
constexpr int kModels = 100;

enum class Skinning { kProcessor, kGpu, kSkinCache };

void CopyInto(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

// The bent leg's files, the flat skinning technique and the sample's skin cache shaders in a folder of its own.
std::string ResourceFolder() {
    char pattern[] = "/tmp/bench-skin-cache-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return {};
    const std::filesystem::path folder(pattern), models(ZUBO_MODEL_FIXTURES), sample(ZUBO_SAMPLE_RES),
        fixtures(ZUBO_WORLD_GL_FIXTURES);
    for (const char* name : {"skin_bend.gis", "skin_bend.mesh", "skin_bend_cache.gim"})
        CopyInto(models / name, folder / name);
    CopyInto(fixtures / "skin_flat.zfx", folder / "fx" / "skin_flat.zfx");
    CopyInto(fixtures / "skin_flat.vs", folder / "fx" / "skin_flat_gl.vs");
    CopyInto(fixtures / "flat.ps", folder / "fx" / "flat_gl.ps");
    for (const char* name : {"shader/gpu_skin_cache.zfx", "shader/gpu_skin_cache_gl.vs", "shader/gpu_skin_cache_gl.ps",
                             "common/shader/macro_const.xml"})
        CopyInto(sample / name, folder / name);
    std::ofstream(folder / "skin_bend_cache.mtg")
        << "<MaterialGroup Version='0,0,1,3' Name='skin_bend_cache' MaterialCount='1'><Material_0 Type='0' "
           "Id='00000000-00000000-00000000-00000000'><Material Version='0,0,1,3' Name='Skinned'><Technique "
           "Type='Effect' TechName='fx/skin_flat.zfx::Main'/><ParamTable/></Material></Material_0></MaterialGroup>";
    return folder.string();
}

// The render module's renderer on a window of its own over the folder, a world scene and an orthographic camera
// over a 10 x 10 grid of the bent leg.
struct CrowdScene {
    CrowdScene() : folder(ResourceFolder()), modelWorld{folder.c_str()} {
        std::ifstream macros(folder + "/common/shader/macro_const.xml");
        std::stringstream text;
        text << macros.rdbuf();
        render::MacroConstTable::Instance().LoadFromBuffer(text.str().data(), text.str().size());
        view = std::make_unique<bench::RenderModuleWindow>(kWidth, kHeight, "bench-skin-cache",
                                                           GetEngineInterface(EngineInterface::kResFileSystem));
        if (!view->Ready())
            return;
        renderer = &view->Renderer();
        scene = std::make_unique<world::Scene>(1, 2, 3);
        camera = scene->CreateCamera(true);
        camera->SetOrtho(60.0f, 45.0f, 1.0f, 50.0f);
        scene->GetEnvironment().backgroundColor = 0xFF000000;
        static_cast<world::SpaceNode*>(camera->GetSpaceNode())
            ->SetPlacement({22.0f, 10.0f, -20.0f}, Vector3{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
        ready = true;
    }
    ~CrowdScene() {
        scene.reset();
        world::ModelFactory::Instance().Clear();
        view.reset();
        std::filesystem::remove_all(folder);
    }

    // The grid skinned one way, every model walking its "Bend".
    bool Place(Skinning way) {
        world::GetModelFactorySwitches().gpuSkinning = way != Skinning::kProcessor;
        for (int i = 0; i < kModels; ++i) {
            auto* model = dynamic_cast<world::ModelSkeletal*>(
                world::ModelFactory::Instance().CreateModelFromFile("skin_bend_cache.gim", false));
            if (model == nullptr || model->IsGpuSkinning() != (way != Skinning::kProcessor) || !scene->AddObject(model))
                return false;
            model->EnableGpuSkinCache(way == Skinning::kSkinCache);
            model->GetSpaceNode()->SetPosition(
                {static_cast<float>(i % 10) * 4.5f, static_cast<float>(i / 10) * 2.0f, 0.0f});
            world::AnimationComponent& animation = *model->GetAnimation();
            animation.PlayAnimation(animation.FindAnimation("Bend"), 0.0f, 0, 0.0f, 4, 1.0f, 1);
            models.push_back(model);
        }
        return true;
    }
    void Clear() {
        for (world::ModelSkeletal* model : models) {
            scene->RemoveObject(model);
            model->Release();
        }
        models.clear();
        world::ModelFactory::Instance().Clear();
        world::GetModelFactorySwitches().gpuSkinning = false;
    }

    // One frame as the game runs it: every model updated, the scene drawn, the drawing finished; asked, the
    // lit pixels it drew over the black background (the three ways draw the same).
    void Frame(int* lit = nullptr) {
        for (world::ModelSkeletal* model : models)
            model->Update();
        render::VertexBufferMgr::Instance().Update();
        scene->Update();
        view->Frame([&] { scene->Render(0, 0, 0, 1.0f); },
                    [&] {
                        if (lit == nullptr)
                            return;
                        std::vector<uint8_t> rgba(size_t{4} * kWidth * kHeight);
                        gl::GL.glPixelStorei(gl::GL_PACK_ALIGNMENT, 1);
                        gl::GL.glReadPixels(0, 0, kWidth, kHeight, gl::GL_RGBA, gl::GL_UNSIGNED_BYTE, rgba.data());
                        *lit = 0;
                        for (size_t i = 0; i < rgba.size(); i += 4)
                            *lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 30 ? 1 : 0;
                    });
    }
    // The models whose item draws from the skin cache, and those that carry bones of their own.
    void CountItems(int& cached, int& withBones) const {
        cached = withBones = 0;
        for (world::ModelSkeletal* model : models) {
            const render::DrawInputs& inputs = model->GetSubMesh(0)->GetRenderContext().GetDrawInputs();
            cached += inputs.geometryRenderer == &render::GPUSkinCacheRender::Instance() ? 1 : 0;
            withBones += inputs.bones != nullptr ? 1 : 0;
        }
    }

    std::string folder;
    bench::SkinnedModelWorld modelWorld;
    std::unique_ptr<bench::RenderModuleWindow> view;
    render::Renderer* renderer = nullptr;
    std::unique_ptr<world::Scene> scene;
    world::ICamera* camera = nullptr;
    std::vector<world::ModelSkeletal*> models;
    bool ready = false;
};

// Made by the first benchmark and torn down in main, while the engine's own singletons still live.
std::unique_ptr<CrowdScene> sharedScene;

void CrowdFrames(benchmark::State& state, Skinning way) {
    if (sharedScene == nullptr)
        sharedScene = std::make_unique<CrowdScene>();
    CrowdScene& crowd = *sharedScene;
    if (!crowd.ready || !crowd.Place(way)) {
        crowd.Clear();
        state.SkipWithError("no renderer, or a model that did not load or skin that way");
        return;
    }
    int lit = 0;
    for (int i = 0; i < 3; ++i)
        crowd.Frame(&lit);
    for (auto _ : state)
        crowd.Frame();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kModels);
    int cached = 0, withBones = 0;
    crowd.CountItems(cached, withBones);
    state.counters["from_skin_cache"] = cached;
    state.counters["with_bones"] = withBones;
    state.counters["lit_pixels"] = lit;
    crowd.Clear();
}

void BM_ProcessorSkinning(benchmark::State& state) { CrowdFrames(state, Skinning::kProcessor); }
void BM_GpuSkinningPalettes(benchmark::State& state) { CrowdFrames(state, Skinning::kGpu); }
void BM_GpuSkinCache(benchmark::State& state) { CrowdFrames(state, Skinning::kSkinCache); }
BENCHMARK(BM_ProcessorSkinning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpuSkinningPalettes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpuSkinCache)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedScene.reset();
    return 0;
}
