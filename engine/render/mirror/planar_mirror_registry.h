#pragma once

#include <vector>

namespace zubo::render {

class IMirrorServices;
class PlanarMirror;

// The mirrors drawn each frame, in the order they became active, and the renderer's services they
// are made with.
class PlanarMirrorRegistry {
public:
    static PlanarMirrorRegistry& Instance();

    // Not owned; null leaves Create without mirrors.
    void SetServices(IMirrorServices* value) { services = value; }
    IMirrorServices* GetServices() const { return services; }

    // False when already present.
    bool Add(PlanarMirror* mirror);
    // False when absent.
    bool Remove(PlanarMirror* mirror);
    const std::vector<PlanarMirror*>& GetMirrors() const { return mirrors; }
    // Draws the reflection of every enabled mirror whose view shows something or that waits for a
    // redraw, then clears each mirror's scene context for the next frame.
    void RenderAll();

private:
    IMirrorServices* services = nullptr;
    std::vector<PlanarMirror*> mirrors;
};

}  // namespace zubo::render
