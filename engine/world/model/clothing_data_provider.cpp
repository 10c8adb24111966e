#include "engine/world/model/clothing_data_provider.h"

#include <vector>

namespace zubo::world {

void ApexClothingDataProvider::Bind(const ClothOutput* data) {
    output = data;
    range = SubMeshRange{};
    range.vertexCount = data != nullptr ? data->vertexCount : 0;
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

}  // namespace zubo::world
