/*
 * Carries one image file through decode and upload: execute records success in result, and finish,
 * run after it, touches the texture only then.
 */
#include "engine/mirel2d/mirel/renderer/texture_load_job.h"

#include <utility>

#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {

TextureLoadJob::TextureLoadJob(std::string path, Image* loaded, Texture2D* target, bool fullChain)
    : fullPath(std::move(path)), image(loaded), texture(target), loadFullChain(fullChain) {
    // The job's own references keep both objects alive if the creator lets go before the job ends.
    image->retain();
    texture->retain();
}

TextureLoadJob::~TextureLoadJob() {
    image->release();
    texture->release();
}

void TextureLoadJob::execute() { result = image->initWithImageFileThreadSafe(fullPath, loadFullChain); }

void TextureLoadJob::finish() {
    if (result) {
        texture->initWithImage(image, Texture2D::getDefaultAlphaPixelFormat());
    }
}

}  // namespace mirel2d
