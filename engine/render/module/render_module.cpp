#include "engine/render/module/render_module.h"

#include <string>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/render/d3d_device.h"
#include "engine/render/macro_const_table.h"
#include "engine/render/macro_table.h"
#include "engine/render/module/renderer_techniques.h"
#include "engine/render/primitives/primitives_registry.h"
#include "engine/render/render_options.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot/screen_capture.h"
#include "engine/render/stereo_renderer.h"
#include "engine/render/text/text_render_manager.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/renderer_textures.h"
#include "engine/render/texture/texture_render_manager.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_render_managers.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/utils/i_log.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::render {
namespace {

constexpr int32_t kRenderChannel = 19;
constexpr const char* kQualityDocument = "render_quality_setting/render_quality_setting.xml";

// Hands the bytes of a resource to `use`; false when the file system has no such file.
template <typename Use>
bool ReadResource(game::IResFileSystem& files, const char* name, Use use) {
    game::IFile* file = files.Exists(name) ? files.Open(name, false) : nullptr;
    if (file == nullptr) {
        return false;
    }
    use(file->GetBuffer(), file->GetSize());
    file->Release();
    return true;
}

}  // namespace

RenderModule::RenderModule()
    : vertexBuffers(std::make_unique<VertexBufferRenderManager>()),
      instanceData(std::make_unique<InstanceDataRenderManager>()),
      instanceInfos(std::make_unique<InstanceInfoRenderManager>()),
      skinCache(std::make_unique<GpuSkinCacheRenderManager>()),
      textures(std::make_unique<TextureRenderManager>()),
      primitives(std::make_unique<PrimitivesRenderManager>()),
      rendererTextures(std::make_unique<RendererTextures>()),
      screenshots(std::make_shared<ScreenCapture>()) {}

RenderModule::~RenderModule() = default;

bool RenderModule::Init(IInterfaceMgr* registry) {
    SetRenderConfigDocument(static_cast<utils::XmlDocHandle*>(registry->GetInterface("Config")));
    D3DDevice& owner = D3DDevice::Instance();
    if (renderer == nullptr) {
        targets = std::make_unique<RenderTargetMgr>(owner);
        if (GetRenderOptions().enableStereo.value) {
            renderer = std::make_unique<StereoRenderer>(owner, *targets);
        } else {
            renderer = std::make_unique<Renderer>(owner, *targets);
        }
        RegisterManagers();
    }
    registry->RegisterInterface("IRenderer_1.49", static_cast<IRenderer*>(renderer.get()));
    registry->RegisterInterface("ID3DDevice_1.2", static_cast<device::ID3DDevice*>(&owner));
    FetchEngineInterfaces(registry);
    if (auto* log = GetEngineInterface<common::ILog>(EngineInterface::kLog)) {
        log->SetChannelName(kRenderChannel, "RENDER");
    }
    renderer->SetRenderQuality(GetRenderOptions().renderQuality.value);
    if (auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem)) {
        LoadQualityDocument(*files, *renderer);
        LoadMacroConstDocument(*files);
        LoadMacroValueDocument(*files, GetRenderConfigDocument());
    }
    return true;
}

void RenderModule::RegisterManagers() {
    RenderManagerSet& managers = renderer->GetManagers();
    managers.Set(RenderManagerRole::VertexBufferManager, vertexBuffers.get());
    managers.Set(RenderManagerRole::InstanceDataManager, instanceData.get());
    managers.Set(RenderManagerRole::InstanceInfoManager, instanceInfos.get());
    managers.Set(RenderManagerRole::GpuSkinCache, skinCache.get());
    managers.Set(RenderManagerRole::TextureManager, textures.get());
    managers.Set(RenderManagerRole::PrimitivesManager, primitives.get());
    renderer->SetPrimitivesManager(&PrimitivesRegistry::Instance());
    techniques = std::make_unique<RendererTechniques>(*renderer, TextureMgr::Instance());
    managers.Set(RenderManagerRole::TechniqueManager, techniques.get());
    renderer->SetTechniques(techniques.get());
    TextDrawerServices services;
    services.renderer = renderer.get();
    services.textures = &TextureMgr::Instance();
    services.buffers = &VertexBufferMgr::Instance();
    text = std::make_unique<TextRenderManager>(services);
    managers.Set(RenderManagerRole::TextDrawer, text.get());
    renderer->SetTextServices(text.get());
    renderer->SetTextures(rendererTextures.get());
    renderer->SetScreenshots(screenshots.get());
}

bool RenderModule::Start(IInterfaceMgr*) { return true; }

void RenderModule::Prerelease() {
    if (renderer != nullptr) {
        // The text drawer's items, pages and atlases go while the device is still there.
        if (text != nullptr) {
            text->Shutdown();
        }
        // Meshes nobody destroyed go before the vertex buffers they were made over.
        PrimitivesRegistry::Instance().DestroyAll();
        renderer->Shutdown();
    }
}

void RenderModule::Release() {
    renderer.reset();
    techniques.reset();
    text.reset();
    targets.reset();
    SetRenderConfigDocument(nullptr);
}

void LoadQualityDocument(game::IResFileSystem& files, Renderer& renderer) {
    utils::XmlDocHandle document;
    bool parsed = false;
    if (!ReadResource(files, kQualityDocument,
                      [&](const void* data, size_t length) { parsed = document.LoadBuffer(data, length); })) {
        return;
    }
    if (!parsed || document.Get() == nullptr) {
        common::LogError("Failed to read %s!", kQualityDocument);
        return;
    }
    renderer.GetQualityTables().Load(*document.Get());
}

void LoadMacroConstDocument(game::IResFileSystem& files) {
    MacroConstTable& table = MacroConstTable::Instance();
    if (!table.IsEmpty()) {
        return;
    }
    if (!ReadResource(files, MacroConstTable::kFileName,
                      [&table](const void* data, size_t length) { table.LoadFromBuffer(data, length); })) {
        common::LogError("[shader] ------- missing common\\shader\\macro_const.xml ----------");
    }
}

void LoadMacroValueDocument(game::IResFileSystem& files, const utils::XmlDocHandle* config) {
    std::string name;
    if (config == nullptr || config->Get() == nullptr) {
        return;
    }
    config->Get()->GetAttrString("render", "MacroDefIni", &name, "");
    if (name.empty()) {
        return;
    }
    bool loaded = false;
    ReadResource(files, name.c_str(), [&loaded](const void* data, size_t length) {
        loaded = MacroTable::Instance().LoadFromBuffer(data, length);
    });
    if (!loaded) {
        common::LogError("[shader] Failed to read macro definitions %s!", name.c_str());
    }
}

IModule* GetRenderModule() {
    static RenderModule module;
    return &module;
}

}  // namespace zubo::render
