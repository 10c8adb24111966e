/*
 * Converts flat ASTC surfaces by checking the source and the output layout, then letting
 * DecodeASTCImage write straight into a new bitmap. The result is handed to the caller only after
 * the decoder succeeds; on refusal the output pointer stays empty.
 */
#include "engine/zbimage/converter_astc.h"

#include "engine/zbimage/astc/astc_decoder.h"
#include "engine/zbimage/converter_pixels.h"
#include "engine/zbimage/image_log.h"
#include "engine/zbimage/pixel_format_sizes.h"

namespace zubo::image {

void ASTCInternalError(const char* file, int line) {
    ImageLogError("ASTC Internal error: File=%s Line=%d\n", file, line);
}

ConverterASTC::ConverterASTC(bool wideChannels, bool red) : wide(wideChannels), redFirst(red) {}

void ConverterASTC::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                            const PixelFormat* target) const {
    *out = nullptr;
    uint8_t blockWidth = 0;
    uint8_t blockHeight = 0;
    GetASTCBlockDimensions(source->GetPixelFormat(), &blockWidth, &blockHeight);
    // A size still zero after the lookup means there is nothing to decode here.
    if (blockWidth == 0 || blockHeight == 0 || !SourceHoldsBlocks(*source)) {
        return;
    }
    const unsigned width = source->GetWidth();
    const unsigned height = source->GetHeight();
    std::shared_ptr<SurfaceDataBitmap> output = SurfaceDataBitmap::Create(width, height, *target, 2);
    // Eight or four bytes a pixel with no row padding, so 10 pixels need a pitch of 80 or 40; any
    // other target layout is refused.
    if (output == nullptr || output->GetPitch() != width * (wide ? 8 : 4)) {
        return;
    }
    static constexpr uint8_t kRedFirst[4] = {0, 1, 2, 3};
    // Red goes to position 2 and blue to position 0.
    static constexpr uint8_t kBlueFirst[4] = {2, 1, 0, 3};
    const unsigned dataSize = GetImageDataSize(source->GetPixelFormat(), width, height, 0);
    if (DecodeASTCImage(source->GetData(), dataSize, blockWidth, blockHeight, width, height, wide,
                        redFirst ? kRedFirst : kBlueFirst, output->GetData(), output->GetPitch(), ASTCInternalError)) {
        *out = output;
    }
}

}  // namespace zubo::image
