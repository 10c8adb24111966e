#pragma once

namespace zubo::render {

class D3DDevice;
class IExtTargets;
class IRenderer;

// What the extensions and depth steps reach of the renderer, the device owner and the post-process
// pipeline. The render module sets them once the renderer is made and clears them before it goes;
// while one is null the operations that need it do nothing.
struct ExtServices {
    IRenderer* renderer = nullptr;
    D3DDevice* owner = nullptr;
    IExtTargets* targets = nullptr;
};

ExtServices& GetExtServices();

}  // namespace zubo::render
