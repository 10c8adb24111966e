/*
 * Turns the pictures of up to two pyramids over as one step that either succeeds for both or is
 * taken back. The levels are gathered into one list, main first, so that a failure in the alpha
 * pyramid also undoes the main one.
 */
#include "engine/render/texture/texture_row_order.h"

#include <vector>

#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pyramid.h"

namespace zubo::render {
namespace {

void Collect(image::Pyramid* pyramid, std::vector<image::Mipmap*>& levels) {
    if (pyramid == nullptr) {
        return;
    }
    for (unsigned level = 0; level < pyramid->GetLevelCount(); ++level) {
        if (image::Mipmap* mipmap = pyramid->GetLevel(level).get(); mipmap != nullptr) {
            levels.push_back(mipmap);
        }
    }
}

}  // namespace

bool TurnTopRowFirst(image::Pyramid* main, image::Pyramid* alpha) {
    for (image::Pyramid* pyramid : {main, alpha}) {
        // Both formats are tested before the first flip, so a compressed alpha pyramid is refused
        // with the main one untouched.
        if (pyramid != nullptr && pyramid->GetLevelCount() != 0 &&
            image::IsCompressedPixelFormat(pyramid->GetPixelFormat())) {
            return false;
        }
    }
    std::vector<image::Mipmap*> levels;
    Collect(main, levels);
    Collect(alpha, levels);
    for (size_t turned = 0; turned < levels.size(); ++turned) {
        if (!levels[turned]->FlipVertical()) {
            // A flip is its own undo: the levels already turned go back, so the rows stay in one order.
            while (turned != 0) {
                levels[--turned]->FlipVertical();
            }
            return false;
        }
    }
    return true;
}

}  // namespace zubo::render
