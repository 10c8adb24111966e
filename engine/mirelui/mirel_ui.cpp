/*
 * Brings the toolkit up inside the engine, drives its frame and takes it down again. Init installs
 * the back ends and factories before it creates the director and the view, and Shutdown undoes
 * this in an order that keeps each object alive for those still using it. Each frame runs Update,
 * then Render, which draws the attached scene layers around the UI's render step; that step comes
 * back to RunRenderStep. The director and view pointers double as the sign that the module is up,
 * and most entry points test them.
 */
#include "engine/mirelui/mirel_ui.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/device/i_d3d_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_game.h"
#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/base/ime_dispatcher.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/script_engine.h"
#include "engine/mirel2d/mirel/editor-support/scene/scene_reader.h"
#include "engine/mirel2d/mirel/fonts/bitmap_dc.h"
#include "engine/mirel2d/mirel/fonts/shared_font_texture.h"
#include "engine/mirel2d/mirel/nodes/action_manager_protocol.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/engine_caches.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/merged_sprites/packing_sprite_frame_mgr.h"
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/renderer.h"
#include "engine/mirel2d/mirel/renderer/renderer_factories.h"
#include "engine/mirel2d/mirel/renderer/system_text.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "engine/mirelui/mirel_engine_caches.h"
#include "engine/mirelui/mirel_file_proxy.h"
#include "engine/mirelui/mirel_ime.h"
#include "engine/mirelui/mirel_log_bridge.h"
#include "engine/mirelui/mirel_ui_options.h"
#include "engine/pymirel/python_engine.h"
#include "engine/mirelui/zubo_mirel_renderer.h"
#include "engine/mirelui/zubo_mirel_texture.h"
#include "engine/material/effect_mgr.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/interface/i_world.h"

namespace zubo::mirelui {
namespace {

// Both sizes are zeroed first, so without a game the caller gets 0 by 0 rather than stale values.
void WindowSize(int32_t* width, int32_t* height) {
    *width = 0;
    *height = 0;
    if (auto* game = GetEngineInterface<game::IGame>(EngineInterface::kGame)) {
        game->GetWindowClientSize(width, height);
    }
}

device::ZuboDevice* EngineDevice() {
    auto* service = GetEngineInterface<device::ID3DDevice>(EngineInterface::kD3DDevice);
    return service != nullptr ? service->GetDevice() : nullptr;
}

render::IRenderer* EngineRenderer() { return GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer); }

// A pixel edge of a layer: the fraction of the frame's side, truncated; false when it is not finite
// or passes the 32-bit range.
bool PixelOf(double fraction, int32_t side, int32_t* out) {
    // The range is tested on the double before the cast, because converting an out-of-range value
    // to int32_t is undefined. A fraction of 0.5 on a side of 1281 gives 640.5 and so 640.
    const double pixels = std::trunc(fraction * side);
    if (!std::isfinite(pixels) || pixels < std::numeric_limits<int32_t>::min() ||
        pixels > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    *out = static_cast<int32_t>(pixels);
    return true;
}

// The layer's viewport in a frame of the size; false when a value cannot be held.
bool ViewportOf(const RelativeRect& rect, int32_t width, int32_t height, world::SceneViewport* viewport) {
    // The size comes from the difference of the edges, not from the truncated pixels: left 0.25
    // and right 0.75 on a width of 1001 give x 250 and width 500. The chain stops at the first
    // failure and may leave the viewport half written, so callers drop it on false.
    return PixelOf(rect.left, width, &viewport->x) && PixelOf(rect.top, height, &viewport->y) &&
           PixelOf(static_cast<double>(rect.right) - rect.left, width, &viewport->width) &&
           PixelOf(static_cast<double>(rect.bottom) - rect.top, height, &viewport->height);
}

void SetAttribute(utils::IXmlDoc& element, const char* name, const std::string& value) {
    element.SetAttrString("", name, value.c_str());
}

// One object for the whole process, so the address registered in Init is the one Shutdown compares
// with.
MirelIME& InputMethod() {
    static MirelIME ime;
    return ime;
}

}  // namespace

MirelUI& MirelUI::Instance() {
    static MirelUI ui;
    return ui;
}

MirelUI::MirelUI() = default;

MirelUI::~MirelUI() = default;

bool MirelUI::Init() {
    // A second Init without a Shutdown tears the first one down, so that the device callback,
    // director and merged frames are not set up twice.
    if (director != nullptr) {
        Shutdown();
    }
    int32_t width = 0;
    int32_t height = 0;
    WindowSize(&width, &height);
    InstallToolkitLog();

    // The back ends, the device layer and the factories the director makes its parts with.
    // A script that destroys the file utilities gets the engine's proxy again, not the host's.
    mirel2d::FileUtils::setInstanceMaker([]() -> mirel2d::FileUtils* {
        auto* files = new MirelFileProxy();
        files->init();
        return files;
    });
    // The maker is already set, so dropping the current instance and asking for a new one puts the
    // proxy in place before anything below reads a file.
    mirel2d::FileUtils::destroyInstance();
    mirel2d::FileUtils::getInstance();
    mirel2d::IMEProvider::setInstance(&InputMethod());
    mirel2d::ScriptEngineManager::getInstance()->setScriptEngine(new PythonEngine());
    // Without a device the layer stays null and no renderer is set; Init still goes on, and
    // Shutdown tests for the null.
    if (device::ZuboDevice* device = EngineDevice()) {
        deviceLayer = std::make_unique<ZuboMirelRenderer>(*device, &render::EffectMgr::Instance());
        mirel2d::hal::setRenderer(deviceLayer.get());
    }
    mirel2d::setRendererFactory([] { return std::make_unique<mirel2d::Renderer>(); });
    mirel2d::setHalRendererFactory([]() -> std::unique_ptr<mirel2d::hal::Renderer> {
        // The device is looked up at each call rather than captured, so the factory follows the
        // engine's current device and gives null when there is none.
        device::ZuboDevice* device = EngineDevice();
        return device != nullptr ? std::make_unique<ZuboMirelRenderer>(*device, &render::EffectMgr::Instance())
                                 : nullptr;
    });
    mirel2d::setActionManagerFactory([] { return mirel2d::ActionManager::create(); });
    // Layouts may name the scene components before any scene is read.
    mirelstudio::registerSceneComponents();
    mirel2d::setSystemTextRenderer(&mirel2d::BitmapDC::sharedInstance());
    caches = std::make_unique<MirelEngineCaches>();
    // The toolkit gets a plain pointer while this object keeps the ownership, which is why
    // Shutdown clears the instance before it resets caches.
    mirel2d::EngineCaches::setInstance(caches.get());

    ApplyOptions(CurrentOptions(), deviceLayer.get());
    auto* game = GetEngineInterface<game::IGame>(EngineInterface::kGame);
    utils::XmlDocHandle* config = game != nullptr ? game->GetConfig() : nullptr;
    // Must run before setEnabled and InstallMergedFrames, since both take their values from
    // MergeSprites(). Without a game or a configuration it is given null.
    ReadMergeSprites(config != nullptr ? config->Get() : nullptr);
    mirel2d::MergedSpriteFrameMgr::setEnabled(MergeSprites().enabled);

    director = mirel2d::Director::getInstance();
    view = mirel2d::GLViewImpl::createWithRect(
        "MirelUI", mirel2d::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 1.0f);
    director->setOpenGLView(view);
    director->useOptRenderer(false);
    InstallMergedFrames();
    renderStep = std::make_shared<MirelUIRenderStep>(*this);
    if (auto* service = GetEngineInterface<device::ID3DDevice>(EngineInterface::kD3DDevice)) {
        service->AddDeviceCallback(this);
        // Kept so that Shutdown removes the callback from the very service it was added to.
        deviceService = service;
    }
    // The first sizing takes the same path as a device restore: it sets the frame and design sizes
    // and starts the animation.
    OnDeviceRestored();
    return true;
}

void MirelUI::InstallMergedFrames() {
    mergedFrames = new mirel2d::PackingSpriteFrameMgr();
    mergedFrames->setMatchLogging(MergeSprites().regexDebug);
    for (const MergeSpriteGroup& group : MergeSprites().groups) {
        mergedFrames->registerGroup(group.name, group.regex, group.algorithm, static_cast<int32_t>(group.textureSize));
    }
    // Installed only once its groups are registered. The reference from new stays with
    // mergedFrames until RemoveMergedFrames releases it.
    mirel2d::MergedSpriteFrameMgr::setInstance(mergedFrames);
}

void MirelUI::RemoveMergedFrames() {
    if (mergedFrames == nullptr) {
        return;
    }
    // A manager that someone else installed in the meantime is left in place; only our own is
    // withdrawn.
    if (mirel2d::MergedSpriteFrameMgr::getInstance() == mergedFrames) {
        mirel2d::MergedSpriteFrameMgr::setInstance(nullptr);
    }
    // Its pages go while their device layer still exists.
    mergedFrames->release();
    mergedFrames = nullptr;
}

// The order matters: the layers give back their views first, the device callback goes before the
// director and view it uses, and the merged frames, director and buffer pools go before the device
// layer. Each part tests its own pointer, so a call before Init or a second call passes through.
void MirelUI::Shutdown() {
    DetachAllRenderSteps();
    DetachAllRenderSteps0();
    if (deviceService != nullptr) {
        deviceService->RemoveDeviceCallback(this);
        deviceService = nullptr;
    }
    RemoveMergedFrames();
    if (director != nullptr) {
        // The end empties the director; outside its own steps it goes at once, its texture cache
        // with it.
        director->end();
        mirel2d::Director::destroyInstance();
        director = nullptr;
        view = nullptr;
    }
    // Done outside the director's branch, so the pools are emptied even when there was no
    // director, and while the device layer is still installed.
    mirel2d::destroyBufferPools();
    if (deviceLayer != nullptr) {
        deviceLayer->ClearPipelines();
        if (mirel2d::hal::getRenderer() == deviceLayer.get()) {
            mirel2d::hal::setRenderer(nullptr);
        }
        deviceLayer.reset();
    }
    // The caches have to outlive the director's end, which lets go of its resources through them.
    if (mirel2d::EngineCaches::getInstance() == caches.get()) {
        mirel2d::EngineCaches::setInstance(nullptr);
    }
    caches.reset();
    mirel2d::setRendererFactory(nullptr);
    mirel2d::setHalRendererFactory(nullptr);
    mirel2d::setActionManagerFactory(nullptr);
    if (mirel2d::getSystemTextRenderer() == &mirel2d::BitmapDC::sharedInstance()) {
        mirel2d::setSystemTextRenderer(nullptr);
    }
    mirel2d::ScriptEngineManager::destroyInstance();
    if (mirel2d::IMEProvider::getInstance() == &InputMethod()) {
        mirel2d::IMEProvider::setInstance(nullptr);
    }
    // Cleared before the instance is destroyed, so a later getInstance does not build the proxy
    // again.
    mirel2d::FileUtils::setInstanceMaker(nullptr);
    mirel2d::FileUtils::destroyInstance();
    // Input and draw state is reset so that the next Init does not start with a claimed input, a
    // pending visit or half of a surrogate pair.
    mouseTouchActive = false;
    inputClaimed = false;
    drawRequested = false;
    highSurrogate = 0;
}

void MirelUI::Update() {
    if (director != nullptr) {
        director->updateLogic();
    }
}

void MirelUI::Render() {
    if (view == nullptr) {
        return;
    }
    const auto width = static_cast<int32_t>(view->getFrameSize().width);
    const auto height = static_cast<int32_t>(view->getFrameSize().height);
    for (const Layer& layer : fullScreenLayers) {
        DrawLayer(layer, nullptr, width, height);
    }
    if (renderStep != nullptr) {
        if (render::IRenderer* renderer = EngineRenderer()) {
            renderer->AddCustomStep(renderStep);
        }
    }
    // rects runs parallel to rectLayers: the same index names one layer's scene and its rectangle.
    for (size_t i = 0; i < rectLayers.size(); ++i) {
        DrawLayer(rectLayers[i], &rects[i], width, height);
    }
}

// A null rect means the full frame, which the viewport starts as. For a rectangle ViewportOf
// replaces only position and size; the last two values stay 0 and 1.
void MirelUI::DrawLayer(const Layer& layer, const RelativeRect* rect, int32_t width, int32_t height) {
    world::SceneViewport viewport{0, 0, width, height, 0.0f, 1.0f};
    // A frame grown since the attach may put a rectangle's pixels out of range: it is not drawn.
    if (rect != nullptr && !ViewportOf(*rect, width, height, &viewport)) {
        return;
    }
    // Read every frame: a scene that went since the attach is not drawn.
    world::IScene* scene = layer.scene != nullptr ? layer.scene->CurrentScene() : nullptr;
    if (scene != nullptr) {
        scene->RenderCustomStep(layer.view, viewport, 1, 1.0f);
    }
}

void MirelUI::RunRenderStep() {
    // Shutdown does not reset renderStep, so this test also covers a run that comes after the
    // director is gone.
    if (director == nullptr) {
        return;
    }
    // One request pays for one visit of the scene. If the step runs again without a new request,
    // only renderDraw is called.
    if (drawRequested) {
        director->renderVisit();
        drawRequested = false;
    }
    director->renderDraw();
}

int32_t MirelUI::AttachRenderStep(std::shared_ptr<ILayerScene> scene, const RelativeRect& rect) {
    int32_t width = 0;
    int32_t height = 0;
    // Without a view the size stays 0 by 0, so the pixel test passes for ordinary rectangles;
    // DrawLayer repeats it each frame with the size of the moment.
    if (view != nullptr) {
        width = static_cast<int32_t>(view->getFrameSize().width);
        height = static_cast<int32_t>(view->getFrameSize().height);
    }
    world::SceneViewport viewport;
    const bool finite =
        std::isfinite(rect.left) && std::isfinite(rect.top) && std::isfinite(rect.right) && std::isfinite(rect.bottom);
    // An inverted rectangle would give a negative size in pixels.
    const bool ordered = rect.right >= rect.left && rect.bottom >= rect.top;
    render::IRenderer* renderer = EngineRenderer();
    // All refusals but the last come before CreateScreenView, so a rejected rectangle never takes
    // a view that would have to be given back.
    if (!finite || !ordered || !ViewportOf(rect, width, height, &viewport) || renderer == nullptr) {
        return -1;
    }
    const uint8_t id = renderer->CreateScreenView();
    // An id of 0 stands for no view; nothing has been stored yet, so the layer lists stay
    // unchanged.
    if (id == 0) {
        return -1;
    }
    // Both lists grow together, and the index is the new size less one: the first attach answers
    // 0. Since detaching takes the last layer, the indices of the remaining ones hold.
    rectLayers.push_back({std::move(scene), id});
    rects.push_back(rect);
    return static_cast<int32_t>(rectLayers.size()) - 1;
}

int32_t MirelUI::AttachRenderStep0(std::shared_ptr<ILayerScene> scene) {
    render::IRenderer* renderer = EngineRenderer();
    const uint8_t id = renderer != nullptr ? renderer->CreateScreenView() : 0;
    if (id == 0) {
        return -1;
    }
    fullScreenLayers.push_back({std::move(scene), id});
    return static_cast<int32_t>(fullScreenLayers.size()) - 1;
}

void MirelUI::DetachLast(std::vector<Layer>& layers) {
    if (layers.empty()) {
        return;
    }
    // Without a renderer there is nobody to give the view back to, but the layer is still removed
    // and its hold on the scene dropped.
    if (render::IRenderer* renderer = EngineRenderer()) {
        renderer->ReleaseView(layers.back().view);
    }
    layers.pop_back();
}

void MirelUI::DetachLastRenderStep() {
    // The test has to be here as well as in DetachLast, because pop_back on an empty rects would
    // be undefined.
    if (!rectLayers.empty()) {
        DetachLast(rectLayers);
        rects.pop_back();
    }
}

void MirelUI::DetachAllRenderSteps() {
    // Each pass removes one layer even without a renderer, so the loop ends; the views are
    // released from the last to the first.
    while (!rectLayers.empty()) {
        DetachLastRenderStep();
    }
}

void MirelUI::DetachLastRenderStep0() { DetachLast(fullScreenLayers); }

void MirelUI::DetachAllRenderSteps0() {
    while (!fullScreenLayers.empty()) {
        DetachLastRenderStep0();
    }
}

void MirelUI::OnDeviceLost() {
    if (director != nullptr) {
        director->stopAnimation();
    }
}

void MirelUI::OnDeviceRestored() {
    if (view == nullptr || director == nullptr) {
        return;
    }
    int32_t width = 0;
    int32_t height = 0;
    WindowSize(&width, &height);
    // The design size and policy are read before the frame changes and set again afterwards, so
    // the UI keeps its design while the view fits it to the new window size.
    mirel2d::Size design = view->getDesignResolutionSize();
    const mirel2d::ResolutionPolicy policy = view->getResolutionPolicy();
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    // A view never sized takes the frame as its design.
    if (design.width <= 0.0f || design.height <= 0.0f) {
        // With a design of 0 by 0 and a window of 1280 by 720, the design becomes 1280 by 720.
        design = view->getFrameSize();
    }
    view->setDesignResolutionSize(design.width, design.height, policy);
    director->startAnimation();
}

void MirelUI::DumpTextureInfo(utils::IXmlDoc* document) {
    if (document == nullptr) {
        return;
    }
    utils::IXmlDoc* section = document->AddChild("MirelUI");
    if (section == nullptr) {
        return;
    }
    struct Entry {
        uint32_t id;
        std::string name;
        int32_t width;
        int32_t height;
    };
    std::vector<Entry> entries;
    size_t cached = 0;
    uint64_t bytes = 0;
    if (director != nullptr) {
        mirel2d::TextureCache* cache = director->getTextureCache();
        cache->forEachTexture([&entries](const std::string& key, mirel2d::Texture2D* texture) {
            // A texture whose device side is missing or of another class is still listed, with id
            // 0, and therefore sorts to the front.
            const auto* device = dynamic_cast<const ZuboMirelTexture2D*>(texture->getHalTexture().get());
            entries.push_back({device != nullptr ? device->GetDeviceTextureId() : 0, key, texture->getPixelsWide(),
                               texture->getPixelsHigh()});
        });
        cached = cache->getTextureCount();
        bytes = cache->getTextureBytes();
    }
    // Sorting by id and then by name makes the output independent of the order in which the cache
    // walks its textures.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.id != b.id ? a.id < b.id : a.name < b.name; });
    for (const Entry& entry : entries) {
        if (utils::IXmlDoc* element = section->AddChild("Texture")) {
            SetAttribute(*element, "name", entry.name);
            SetAttribute(*element, "id", std::to_string(entry.id));
            SetAttribute(*element, "width", std::to_string(entry.width));
            SetAttribute(*element, "height", std::to_string(entry.height));
            // Each element AddChild gives is released here once its attributes are set, as the
            // section is at the end.
            element->Release();
        }
    }
    uint32_t merged = 0;
    if (mergedFrames != nullptr) {
        // The call needs a string for its text, which is dropped; the values used below are merged
        // and bytes.
        std::string lines;
        mergedFrames->getCachedTextureInfo(lines, merged, bytes);
    }
    const size_t sharedFonts = static_cast<size_t>(mirel2d::SharedFontTexture::allPageCount());
    SetAttribute(*section, "mirelui_texture_cache_count", std::to_string(cached));
    SetAttribute(*section, "mirelui_merge_sprite_texture_count", std::to_string(merged));
    SetAttribute(*section, "mirelui_shared_font_texture_count", std::to_string(sharedFonts));
    // The sum of the three counts above: 40 cached, 3 merged and 2 shared font pages give 45. Only
    // the cached ones have "Texture" elements of their own.
    SetAttribute(*section, "mirelui_all_texture_count", std::to_string(cached + merged + sharedFonts));
    SetAttribute(*section, "mirelui_texture_cache_mem_size", std::to_string(bytes));
    section->Release();
}

}  // namespace zubo::mirelui
