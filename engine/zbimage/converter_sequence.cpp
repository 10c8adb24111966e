/*
 * Runs converters one after another, feeding each result to the next step, and leaves *out null if
 * a step fails or there are no steps.
 */
#include "engine/zbimage/converter_sequence.h"

#include "engine/zbimage/surface_data.h"

namespace zubo::image {

void ConverterSequence::Append(const PixelFormat& target, std::shared_ptr<Converter> converter) {
    steps.emplace_back(target, std::move(converter));
}

void ConverterSequence::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                                const PixelFormat* /*target*/) const {
    *out = nullptr;
    // current keeps the intermediate image alive while input points to it; the caller's source is
    // only borrowed.
    std::shared_ptr<SurfaceData> current;
    const SurfaceData* input = source;
    for (const auto& [format, converter] : steps) {
        std::shared_ptr<SurfaceData> next;
        converter->Convert(&next, input, &format);
        if (next == nullptr) {
            *out = nullptr;
            return;
        }
        // The previous image may be released only now, after the step that read it has finished.
        current = next;
        input = current.get();
        *out = current;
    }
}

}  // namespace zubo::image
