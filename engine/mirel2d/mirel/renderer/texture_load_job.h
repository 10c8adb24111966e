#pragma once

#include <string>

#include "engine/mirel2d/mirel/renderer/hal_shader.h"

namespace mirel2d {

class Image;
class Texture2D;

// Decodes a file off the main thread and fills a cached texture with it on the main thread.
class TextureLoadJob final : public hal::AsyncJob {
public:
    // Both are retained until the job goes.
    TextureLoadJob(std::string fullPath, Image* image, Texture2D* texture, bool loadFullChain);
    ~TextureLoadJob() override;

    // Touches only the job's image.
    void execute() override;
    // Main thread: a decoded image becomes the texture's content.
    void finish() override;
    bool succeeded() const { return result; }

private:
    std::string fullPath;
    Image* image;
    Texture2D* texture;
    bool result = false;
    bool loadFullChain;
};

}  // namespace mirel2d
