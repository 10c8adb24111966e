/*
 * Presents cloth simulation output as a vertex source with a single range, and places it in the
 * world through the holder's matrices. BindProvider passes the current output to the provider;
 * UpdateMatrix must run again after either matrix changes.
 */
#include "engine/world/model/clothing_data_provider.h"

#include <vector>

namespace zubo::world {

void ApexClothingDataProvider::Bind(const ClothOutput* data) {
    output = data;
    range = SubMeshRange{};
    range.vertexCount = data != nullptr ? data->vertexCount : 0;
    // Rounded down to whole triangles: 10 indices become 9.
    range.indexCount = data != nullptr ? data->indexCount / 3 * 3 : 0;
    uvs[0] = data != nullptr ? data->uvs : nullptr;
    bound = true;
}

const uint32_t* ApexClothingDataProvider::GetColours() {
    // Main thread only, like every block upload.
    static std::vector<uint32_t> white;
    const uint32_t count = output != nullptr ? output->vertexCount : 0;
    if (white.size() < count) {
        white.resize(count, 0xFFFFFFFF);
    }
    return white.data();
}

ApexClothingDataProvider& ClothHolder::BindProvider() {
    const std::lock_guard<std::mutex> guard(lock);
    if (provider == nullptr) {
        provider = std::make_unique<ApexClothingDataProvider>();
    }
    // The provider keeps this output until the next bind; SetOutput alone does not reach it.
    provider->Bind(output);
    return *provider;
}

void ClothHolder::UpdateMatrix() {
    const ClothOutput* data = GetOutput();
    if (data == nullptr) {
        // The world matrix keeps its old values, so check IsMatrixValid first.
        matrixValid = false;
        return;
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += data->matrix[row * 4 + k] * local[k * 4 + column];
            }
            world[row * 4 + column] = sum;
        }
    }
    matrixValid = true;
}

}  // namespace zubo::world
