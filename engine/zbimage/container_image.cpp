/*
 * Answers from the fields the readers fill in; with no pyramid set, the image counts as not
 * bottom-up and has no levels to hand out.
 */
#include "engine/zbimage/container_image.h"

#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pyramid.h"

namespace zubo::image {

std::shared_ptr<Pyramid> ContainerImage::GetFullPyramid(bool alpha) const { return alpha ? nullptr : pyramid; }

bool ContainerImage::IsBottomUp() const { return pyramid != nullptr && pyramid->GetMipFlag() == 1; }

unsigned ContainerImage::GetFullMipCount() const {
    return GetMipLevelCount(width, height, textureType == TEX_VOLUME ? depth : 1);
}

}  // namespace zubo::image
