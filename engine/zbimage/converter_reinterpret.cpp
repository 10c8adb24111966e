#include "engine/zbimage/converter_reinterpret.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/zbimage/surface_data_shared_memory.h"

namespace zubo::image {

namespace {

// The largest alignment (up to 16 bytes) that the pitch is a multiple of.
unsigned AlignShiftOf(uint32_t pitch) {
    return pitch == 0 ? 0 : std::min<unsigned>(static_cast<unsigned>(__builtin_ctz(pitch)), 4);
}

}  // namespace

void ConverterReinterpret::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                                   const PixelFormat* target) const {
    const unsigned shift = AlignShiftOf(source->GetPitch());
    std::shared_ptr<SurfaceDataSharedMemory> result;
    if (const auto* window = dynamic_cast<const SurfaceDataSharedMemory*>(source)) {
        result = SurfaceDataSharedMemory::Create(window->GetBuffer(), window->GetOffset(), *target, source->GetWidth(),
                                                 source->GetHeight(), shift);
    } else {
        const uint32_t size = source->GetSize();
        std::shared_ptr<uint8_t> block(new (std::nothrow) uint8_t[size], std::default_delete<uint8_t[]>());
        if (block != nullptr) {
            std::memcpy(block.get(), source->GetData(), size);
            result = SurfaceDataSharedMemory::Create(block, 0, *target, source->GetWidth(), source->GetHeight(), shift);
        }
    }
    // The new name must describe the same bytes; otherwise the window would reach past them.
    if (result != nullptr && (result->GetSize() != source->GetSize() || result->GetPitch() != source->GetPitch())) {
        result = nullptr;
    }
    *out = result;
}

}  // namespace zubo::image
