/*
 * Decodes S3TC, PVRTC, ETC, ATC and 3DC surfaces into new bitmaps. Each converter first empties
 * the output pointer, then checks that the source's format index belongs to its family, that the
 * data is long enough and that the target has the layout its decoder writes. The result is
 * published only after these steps, so an empty pointer means a refusal. ETC decodes into a bitmap
 * of whole blocks and crops it; the others write at the image size directly.
 */
#include "engine/zbimage/converter_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/zbimage/atc_decoder.h"
#include "engine/zbimage/block_image_writer.h"
#include "engine/zbimage/converter_pixels.h"
#include "engine/zbimage/etc_decoder.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/pvrtc_decoder.h"
#include "engine/zbimage/s3tc_decoder.h"
#include "engine/zbimage/three_dc_decoder.h"

namespace zubo::image {

namespace {

// A new bitmap of four-byte pixels for the decoded image, or empty when the source is short or the target is not
// a four-byte format.
std::shared_ptr<SurfaceDataBitmap> FourByteOutput(const SurfaceData& source, const PixelFormat& target) {
    if (!SourceHoldsBlocks(source)) {
        return nullptr;
    }
    std::shared_ptr<SurfaceDataBitmap> output =
        SurfaceDataBitmap::Create(source.GetWidth(), source.GetHeight(), target, 2);
    // Rejects targets with other pixel sizes or padded rows. The PVRTC call passes no pitch, so
    // its rows have to be packed.
    if (output == nullptr || output->GetPitch() != source.GetWidth() * 4) {
        return nullptr;
    }
    return output;
}

// Bytes a pixel each ETC-family index decodes to, and the bytes of one channel.
struct EtcLayout {
    unsigned channels;
    unsigned channelBytes;
};

// Indexes are the rows of kCompressedFormats. 16 gets four channels although its block has only
// eight bytes, since its pixels carry alpha.
EtcLayout EtcLayoutOf(unsigned index) {
    switch (index) {
        case 13:
        case 14:
            return {3, 1};
        case 15:
        case 16:
            return {4, 1};
        case 17:
        case 18:
            return {1, 2};
        case 19:
        case 20:
            return {2, 2};
        default:
            // Gives zero bytes a pixel, by which Convert recognises a format that is not its own.
            return {0, 0};
    }
}

// Writes one 4 x 4 block at out, stepping pitch bytes a row and pixelBytes a pixel, which lets two
// half blocks fill interleaved channels.
void DecodeEtcBlock(unsigned index, const uint8_t* block, uint8_t* out, unsigned pitch, unsigned pixelBytes) {
    switch (index) {
        case 13:
        case 14:
            DecodeETC2RGBBlock(block, out, pitch, pixelBytes);
            break;
        case 15:
            // The alpha half comes first in the block and goes to the fourth byte of each pixel;
            // the colour half starts at byte 8.
            DecodeEACAlphaBlock(block, out + 3, pitch, pixelBytes);
            DecodeETC2RGBBlock(block + 8, out, pitch, pixelBytes);
            break;
        case 16:
            DecodeETC2PunchThroughBlock(block, out, pitch, pixelBytes);
            break;
        case 17:
        case 18:
            DecodeEACR11Block(block, index == 18, out, pitch, pixelBytes);
            break;
        default:
            // Only 19 and 20 get here, because Convert has turned the rest away. The second half
            // fills the second 16-bit channel, two bytes in.
            DecodeEACR11Block(block, index == 20, out, pitch, pixelBytes);
            DecodeEACR11Block(block + 8, index == 20, out + 2, pitch, pixelBytes);
            break;
    }
}

}  // namespace

ConverterDXTC::ConverterDXTC(bool red) : redFirst(red) {}

void ConverterDXTC::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                            const PixelFormat* target) const {
    *out = nullptr;
    const unsigned index = GetCompressedFormatIndex(source->GetPixelFormat());
    // Indexes 3 and 5, DXT2 and DXT4, are refused.
    if (index != 1 && index != 2 && index != 4 && index != 6) {
        return;
    }
    std::shared_ptr<SurfaceDataBitmap> output = FourByteOutput(*source, *target);
    if (output == nullptr) {
        return;
    }
    // The three decoders share one signature, so a single call serves them; indexes 1 and 2 both
    // use the DXT1 decoder.
    const auto decode = index <= 2 ? DecodeDXT1Image : index == 4 ? DecodeDXT3Image : DecodeDXT5Image;
    decode(source->GetData(), source->GetWidth(), source->GetHeight(), output->GetData(), output->GetPitch(), redFirst);
    *out = output;
}

ConverterPVRTC::ConverterPVRTC(bool red) : redFirst(red) {}

void ConverterPVRTC::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                             const PixelFormat* target) const {
    *out = nullptr;
    const unsigned index = GetCompressedFormatIndex(source->GetPixelFormat());
    if (index < 7 || index > 10) {
        return;
    }
    std::shared_ptr<SurfaceDataBitmap> output = FourByteOutput(*source, *target);
    // An empty image never reaches the decoder: its bitmap, if one could be made, is the result.
    if (output == nullptr || source->GetWidth() == 0 || source->GetHeight() == 0) {
        *out = output;
        return;
    }
    // Rows 7 and 8 are the two-bit formats, 9 and 10 the four-bit ones.
    const int twoBit = index == 7 || index == 8 ? 1 : 0;
    if (DecodePVRTCImage(source->GetData(), twoBit, static_cast<int>(source->GetWidth()),
                         static_cast<int>(source->GetHeight()), redFirst ? 0 : 1, output->GetData())) {
        *out = output;
    }
}

void ConverterETC::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                           const PixelFormat* target) const {
    *out = nullptr;
    const unsigned index = GetCompressedFormatIndex(source->GetPixelFormat());
    const EtcLayout layout = EtcLayoutOf(index);
    const unsigned pixelBytes = layout.channels * layout.channelBytes;
    unsigned targetDenominator = 0;
    const unsigned targetBytes = GetBytesPerPixel(*target, &targetDenominator);
    // The target must have exactly the layout the blocks decode to.
    if (pixelBytes == 0 || GetChannelCount(*target) != layout.channels || targetDenominator != 1 ||
        targetBytes != pixelBytes || !SourceHoldsBlocks(*source)) {
        return;
    }
    const unsigned width = source->GetWidth();
    const unsigned height = source->GetHeight();
    // The block decoders write all 16 pixels, so the bitmap is rounded up: 5 x 6 becomes 8 x 8,
    // four blocks.
    const unsigned paddedWidth = (width + 3) / 4 * 4;
    const unsigned paddedHeight = (height + 3) / 4 * 4;
    std::shared_ptr<SurfaceDataBitmap> padded = SurfaceDataBitmap::Create(paddedWidth, paddedHeight, *target, 0);
    if (padded == nullptr) {
        return;
    }
    const unsigned blockBytes = GetBlockBytes(index);
    const uint8_t* block = source->GetData();
    for (unsigned y = 0; y < paddedHeight; y += 4) {
        for (unsigned x = 0; x < paddedWidth; x += 4) {
            uint8_t* corner = padded->GetData() + size_t{y} * padded->GetPitch() + size_t{x} * pixelBytes;
            DecodeEtcBlock(index, block, corner, padded->GetPitch(), pixelBytes);
            block += blockBytes;
        }
    }
    // With both sizes multiples of four nothing needs cropping, and the copy is saved.
    if (paddedWidth == width && paddedHeight == height) {
        *out = padded;
        return;
    }
    std::shared_ptr<SurfaceDataBitmap> output = SurfaceDataBitmap::Create(width, height, *target, 2);
    if (output == nullptr) {
        return;
    }
    // The shorter pitch keeps the copy inside both rows; the extra pixels at the right and the
    // rows below the image are dropped.
    const uint32_t length = std::min(padded->GetPitch(), output->GetPitch());
    for (unsigned y = 0; y < height; ++y) {
        std::memcpy(output->GetData() + size_t{y} * output->GetPitch(),
                    padded->GetData() + size_t{y} * padded->GetPitch(), length);
    }
    *out = output;
}

void ConverterATC::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                           const PixelFormat* target) const {
    *out = nullptr;
    const unsigned index = GetCompressedFormatIndex(source->GetPixelFormat());
    // DecodeATCImage does nothing for an index it does not know, so this test keeps an unwritten
    // bitmap from being returned.
    if (index < 21 || index > 23) {
        return;
    }
    std::shared_ptr<SurfaceDataBitmap> output = FourByteOutput(*source, *target);
    if (output == nullptr) {
        return;
    }
    DecodeATCImage(source->GetData(), output->GetData(), source->GetWidth(), source->GetHeight(), output->GetPitch(),
                   index);
    *out = output;
}

void Converter3DC::Convert(std::shared_ptr<SurfaceData>* out, const SurfaceData* source,
                           const PixelFormat* target) const {
    *out = nullptr;
    const unsigned index = GetCompressedFormatIndex(source->GetPixelFormat());
    if (index != 24 && index != 25) {
        return;
    }
    std::shared_ptr<SurfaceDataBitmap> output = FourByteOutput(*source, *target);
    if (output == nullptr) {
        return;
    }
    const unsigned width = source->GetWidth();
    const unsigned height = source->GetHeight();
    const unsigned blockBytes = index == 24 ? 8 : 16;
    const uint8_t* block = source->GetData();
    uint8_t pixels[16][4];
    // Stepping by four up to the size visits partial edge blocks too, in stored order: a width of
    // 10 gives x = 0, 4 and 8.
    for (unsigned y = 0; y < height; y += 4) {
        for (unsigned x = 0; x < width; x += 4) {
            uint8_t first[16];
            Decode3DCBlock(first, block);
            if (index == 24) {
                for (int i = 0; i < 16; ++i) {
                    // One channel is repeated in all four bytes, alpha included.
                    std::memset(pixels[i], first[i], 4);
                }
            } else {
                uint8_t second[16];
                Decode3DCBlock(second, block + 8);
                for (int i = 0; i < 16; ++i) {
                    const float nx = second[i] / 255.0f;
                    const float ny = first[i] / 255.0f;
                    const float rest = 1.0f - nx * nx - ny * ny;
                    // The third component completes a unit length: both values 0 give 255, while
                    // both 255 leave -1, which is turned into 0 without taking a root.
                    pixels[i][0] = rest < 0.0f ? 0 : static_cast<uint8_t>(255.0f * std::sqrt(rest));
                    pixels[i][1] = first[i];
                    pixels[i][2] = second[i];
                    pixels[i][3] = 0xFF;
                }
            }
            WriteBlockPixels(&pixels[0][0], 4, 4, x, y, width, height, output->GetData(), output->GetPitch(), false);
            block += blockBytes;
        }
    }
    *out = output;
}

}  // namespace zubo::image
