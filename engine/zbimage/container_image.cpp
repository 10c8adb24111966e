#include "engine/zbimage/container_image.h"

#include "engine/zbimage/pyramid.h"

namespace zubo::image {

std::shared_ptr<Pyramid> ContainerImage::GetFullPyramid(bool alpha) const { return alpha ? nullptr : pyramid; }

bool ContainerImage::IsBottomUp() const { return pyramid != nullptr && pyramid->GetMipFlag() == 1; }

}  // namespace zubo::image
