// For a GL call tracer: the render module's renderer on the OpenGL device of a window remakes a
// material's technique for a changed macro, on the asynchronous loader's worker ("loader") or on the
// main thread ("main"), with the render thread "on" or "off"; then draws the material over the window
// and prints the centre pixel as six hexadecimal digits.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/device/device_buffers.h"
#include "engine/render/thread/render_thread.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/interface_mgr.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/i_material_rebuild_task.h"
#include "engine/material/material.h"
#include "engine/material/material_mgr.h"
#include "engine/render/module/render_module.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/engine/material/material_draw_support.h"
#include "tests/engine/material/res_folder.h"
#include "tests/support/recording_log.h"

namespace {

using namespace zubo;
using namespace zubo::render;

constexpr int kSize = 64;

// The material's tint, halved unless VARIANT is 1.
constexpr char kEffect[] = R"(float4 Tint = (1.0, 0.0, 0.0, 1.0);
technique Main {
    pass P0 {
        EnableZTest = false;
        CullMode = CullNone;
        EnableAlphaBlend = false;
        VertexShader = "quad.vs" vs_3_0 VSMain;
        PixelShader = "tint.ps" ps_3_0 PSMain;
    }
})";
// The corners are used as clip coordinates with no transform, so a quad from -1 to 1 covers the
// whole window, centre pixel included.
constexpr char kVertexShader[] = R"(POSITION in vec2 corner;
void VSMain() { gl_Position = vec4(corner, 0.0, 1.0); })";
// VARIANT has no default here, so the technique's macros must define it for the shader to compile.
// It scales the tint by (VARIANT + 1) / 2: 0 gives 0.5 and 1 gives 1.0. With the tint 0.2, 0.4,
// 0.6 set in main, the remade technique draws those values unchanged, while the first one would
// draw 0.1, 0.2, 0.3.
constexpr char kPixelShader[] = R"(precision highp float;
uniform vec4 Tint;
void PSMain() { gl_FragColor = vec4(Tint.rgb * (float(VARIANT) + 1.0) * 0.5, 1.0); })";

// The remade technique, or null.
ITechnique* RebuildOnLoader(MaterialInstance& instance, game::AsyncLoader& loader) {
    // Without a task there is nothing to start or wait for, and main turns the null into status 4.
    IMaterialRebuildTask* task = MaterialMgr::Instance().NewRebuildTask(&instance, MaterialInstance::kRebuildTaskKind);
    if (task == nullptr) {
        return nullptr;
    }
    task->Start();
    loader.WaitResTask(task);
    // The technique is taken after the wait, when the loader is done with the task, and before
    // Release gives up the reference through which the task is reached.
    ITechnique* technique = task->TakeTechnique();
    task->Release();
    return technique;
}

uint32_t DrawAndRead(Material& material) {
    device::ZuboDevice& device = *device::ZuboDevice::GetInstance();
    // Four corners of two floats each, matching the two-component position declared below and the
    // vec2 that the vertex shader reads.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    RefPtr<device::DeviceVertexBuffer> buffer(device.CreateVertexBuffer(sizeof corners, 0));
    buffer->Init(corners);
    device::VertexDeclaration declaration;
    declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 2, 0, false, false);
    material_test::FullQuadRenderer quad(device, buffer.Get(),
                                         device.GetVertexFormat(device::VertexLayout(declaration)));
    RenderContext item;
    item.SetMaterial(&material);
    item.GetDrawInputs().geometryRenderer = &quad;
    EffectRenderMethod::Instance().Draw(item);
    item.SetMaterial(nullptr);
    uint32_t pixel = 0;
    // The command writes to a local through a reference and may run on the render thread. The
    // flush must therefore come before the return, or the pixel would be returned unread and the
    // command would write to a dead variable.
    device::EnqueueRenderCommand("ReadCentre", [&pixel] { pixel = gl::testing::ReadPixel(kSize / 2, kSize / 2); });
    device::FlushRenderCommands();
    return pixel;
}

}  // namespace

// Exit codes: 2 for wrong arguments, 1 when the configuration, module or renderer fails to start,
// 3 when the technique, tint or macro cannot be set, 4 when the loader's task gives no technique,
// and 0 when a pixel was printed.
int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "on") != 0 && std::strcmp(argv[1], "off") != 0) ||
        (std::strcmp(argv[2], "loader") != 0 && std::strcmp(argv[2], "main") != 0)) {
        return 2;
    }
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const bool onLoader = std::strcmp(argv[2], "loader") == 0;
    gl::testing::TestWindow window(kSize, kSize, "material-rebuild-trace");
    const std::string config = std::string("<zubo><render EnableRenderThread='") +
                               (std::strcmp(argv[1], "on") == 0 ? "True" : "False") + "'/></zubo>";
    utils::XmlDocHandle document;
    if (!document.LoadBuffer(config.data(), config.size())) {
        return 1;
    }
    // As the game does at start, before the render module reads its options.
    utils::ZuboConfigItemRegistry::Instance().LoadAll(document);
    game::InterfaceMgr registry;
    registry.RegisterInterface("Config", &document);
    zubo::testing::RecordingLog log;
    registry.RegisterInterface("ILog_1.6", static_cast<common::ILog*>(&log));
    game::AsyncLoader loader;
    // The loader runs in both modes, so a "main" run differs from a "loader" run only in how the
    // technique is remade.
    loader.Start(nullptr);
    registry.RegisterInterface("IAsyncLoader_1.2", static_cast<game::IAsyncLoader*>(&loader));
    auto* module = static_cast<RenderModule*>(GetRenderModule());
    RenderMode mode;
    mode.width = kSize;
    mode.height = kSize;
    mode.colorDepth = 32;
    if (!module->Init(&registry) || !module->GetRenderer()->Init(reinterpret_cast<void*>(window.handle()), mode)) {
        return 1;
    }
    // From here on a failure is kept in the status instead of returning, so that the teardown
    // below runs in each case.
    int status = 0;
    {
        // The block ends before the module is torn down, so the material and the folder are gone
        // while the renderer they were used with still exists.
        material_test::ResFolder res;
        res.Write("fx/tint.zfx", kEffect, 0);
        // The OpenGL device reads the "_gl" variants of the stage files.
        res.Write("fx/quad_gl.vs", kVertexShader, 0);
        res.Write("fx/tint_gl.ps", kPixelShader, 0);
        Material material(*module->GetRenderer());
        material.AddRef();
        MaterialInstance& instance = material.GetDefaultInstance();
        ShaderMacro macros;
        macros.DeclareMacro("VARIANT", "0");
        const float tint[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        // The technique is first made with VARIANT 0, and SetMacro then changes it to 1, which is
        // what calls for a rebuild. The steps run from left to right and stop at the first that
        // fails.
        if (!instance.SetTechniqueByName("fx/tint.zfx::Main", &macros, nullptr, false) ||
            !instance.SetVector4(common::HashString("Tint"), tint, "Tint") || !instance.SetMacro("VARIANT", "1")) {
            status = 3;
        } else if (onLoader) {
            ITechnique* rebuilt = RebuildOnLoader(instance, loader);
            if (rebuilt == nullptr) {
                status = 4;
            } else {
                // The loader's task only hands back a technique; the instance draws with it once
                // it is applied here, on the main thread. RebuildTech in the other branch needs no
                // such second step.
                instance.ApplyRebuiltTechnique(rebuilt);
            }
        } else {
            instance.RebuildTech(false);
        }
        if (status == 0) {
            // The mask drops the top byte, and the padding keeps leading zeros, so the output has
            // six digits even for a dark pixel.
            std::printf("%06x\n", DrawAndRead(material) & 0xFFFFFF);
        }
        material.SetTechnique(nullptr, 0);
    }
    module->Prerelease();
    module->Release();
    loader.Stop();
    ClearEngineInterfaces();
    // The log is a local of main, so the engine must let go of it before main returns. Its
    // recorded lines can still be read below.
    common::SetEngineLog(nullptr);
    // What went wrong, for the tracer's caller.
    for (const auto& line : log.Lines()) {
        // The lines go to stderr, which leaves the pixel alone on stdout.
        if (status != 0 || std::getenv("ZUBO_TRACE_LOG") != nullptr) {
            std::fprintf(stderr, "%s\n", line.text.c_str());
        }
    }
    return status;
}
