/*
 * Carries out the operations of a mip level on a cube map by passing them to its six faces.
 * Operations that produce new faces collect them in a separate array and give up at the first
 * refusal, so the present faces stay as they were. Edits in place go through all the faces and
 * combine the answers, so a false result can leave some faces changed.
 */
#include "engine/zbimage/cube.h"

#include "engine/zbimage/image_log.h"
#include "engine/zbimage/surface.h"

namespace zubo::image {

std::shared_ptr<Cube> Cube::Create(const Faces& faces) {
    // The constructor stores what it is given, so this is the place where a missing face is
    // refused.
    for (const std::shared_ptr<Surface>& face : faces) {
        if (face == nullptr) {
            ImageLogError("Cube must be created with six non-null surface");
            return nullptr;
        }
    }
    return std::make_shared<Cube>(faces);
}

Cube::Cube(const Faces& cubeFaces) : faces(cubeFaces) {}

std::shared_ptr<Surface> Cube::GetSurface(unsigned index) const {
    return index < faces.size() ? faces[index] : nullptr;
}

// Slots of absent faces are left untouched, so callers pass a fresh array. After false it may be
// partly filled and must be dropped.
bool Cube::NextFaces(Faces* next) const {
    for (size_t i = 0; i < faces.size(); ++i) {
        if (faces[i] == nullptr) {
            continue;
        }
        (*next)[i] = std::static_pointer_cast<Surface>(faces[i]->CreateNextLevel());
        if ((*next)[i] == nullptr) {
            return false;
        }
    }
    return true;
}

bool Cube::ShrinkInPlace() {
    Faces next;
    if (!NextFaces(&next)) {
        return false;
    }
    // Replaced only once the whole set exists, which keeps the faces at one common level.
    faces = next;
    return true;
}

std::shared_ptr<Mipmap> Cube::CreateNextLevel() const {
    Faces next;
    if (!NextFaces(&next)) {
        return nullptr;
    }
    return std::make_shared<Cube>(next);
}

bool Cube::FlipVertical() {
    bool all = true;
    for (const std::shared_ptr<Surface>& face : faces) {
        if (face != nullptr) {
            // The call stands to the left of &&, so short-circuiting cannot skip a face after an
            // earlier refusal. The edits below depend on the same order.
            all = face->FlipVertical() && all;
        }
    }
    return all;
}

bool Cube::FlipHorizontal() {
    bool all = true;
    for (const std::shared_ptr<Surface>& face : faces) {
        if (face != nullptr) {
            all = face->FlipHorizontal() && all;
        }
    }
    return all;
}

bool Cube::SetPixelFormat(const PixelFormat& format) {
    bool all = true;
    for (const std::shared_ptr<Surface>& face : faces) {
        if (face != nullptr) {
            all = face->SetPixelFormat(format) && all;
        }
    }
    return all;
}

bool Cube::MakePowerOfTwo() {
    bool all = true;
    for (const std::shared_ptr<Surface>& face : faces) {
        if (face != nullptr) {
            all = face->MakePowerOfTwo() && all;
        }
    }
    return all;
}

std::shared_ptr<Mipmap> Cube::Convert(const PixelFormat& target) const {
    Faces converted;
    for (size_t i = 0; i < faces.size(); ++i) {
        if (faces[i] == nullptr) {
            continue;
        }
        converted[i] = std::static_pointer_cast<Surface>(faces[i]->Convert(target));
        if (converted[i] == nullptr) {
            return nullptr;
        }
    }
    return std::make_shared<Cube>(converted);
}

}  // namespace zubo::image
