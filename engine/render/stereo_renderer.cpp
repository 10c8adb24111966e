/*
 * Draws each frame twice, side by side in one back buffer, with a camera per eye derived from the
 * first scene's camera. The base renderer's steps run inside a loop that moves the viewport and
 * swaps the scenes' cameras. The full viewport and the centre camera are put back before the frame
 * is finished.
 */
#include "engine/render/stereo_renderer.h"

#include <memory>

#include "engine/render/camera_base.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_post_process_pipeline.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/render_target.h"

namespace zubo::render {

bool StereoRenderer::BeginFrame() {
    // Repeated each frame, so a pipeline that appears later still gets the flag.
    if (IPostProcessPipeline* pipeline = GetPostProcessPipeline()) {
        pipeline->SetStereo(true);
    }
    return Renderer::BeginFrame();
}

// The back buffer is cleared before the eyes rather than per eye: a device whose clear ignores the viewport would
// otherwise erase the left eye while clearing for the right one.
bool StereoRenderer::RenderFrame() {
    const std::vector<ISceneContext*> scenes = MainSceneContexts();
    ICameraBase* centre = scenes.empty() ? nullptr : scenes.front()->GetCamera();
    std::unique_ptr<CameraBase> eyes[2];
    // With no scene, or a camera that is not a CameraBase, both eyes stay null and the halves are
    // drawn with the cameras the scenes already have.
    if (const auto* source = dynamic_cast<const CameraBase*>(centre)) {
        MakeStereoEyeCameras(*source, kEyeSeparation, eyes[0], eyes[1]);
    }
    // A failure here returns before any viewport or camera is changed, so there is nothing to
    // restore.
    if (!PrepareFrameDrawing()) {
        return false;
    }
    D3DDevice& owner = GetOwner();
    const uint32_t width = static_cast<uint32_t>(owner.GetMode()->width);
    RenderTarget* back = BackBuffer();
    if (back != nullptr) {
        back->Apply();
        back->Clear(true, nullptr, 0);
    }
    Viewport viewport = owner.GetViewport();
    for (int eye = 0; eye < 2; ++eye) {
        // A width of 1920 gives the left eye columns 0 to 959 and the right eye 960 to 1919.
        viewport.x = eye == 0 ? 0 : width / 2;
        viewport.width = width / 2;
        owner.SetViewport(viewport);
        if (back != nullptr) {
            back->SetViewport(viewport);
            back->Apply();
        }
        if (eyes[eye]) {
            for (ISceneContext* scene : scenes) {
                scene->SetCamera(eyes[eye].get());
            }
        }
        RenderSteps();
    }
    viewport.x = 0;
    viewport.width = width;
    owner.SetViewport(viewport);
    if (back != nullptr) {
        back->SetViewport(viewport);
    }
    // The eye cameras are destroyed on return, so the scenes must stop pointing at them first.
    for (ISceneContext* scene : scenes) {
        scene->SetCamera(centre);
    }
    FinishFrameDrawing();
    return true;
}

}  // namespace zubo::render
