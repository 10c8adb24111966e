#include "engine/video/module/xvid_decoder.h"

#include <xvid.h>

namespace zubo::video {
namespace {

// The interface version the records are filled for.
constexpr int kXvidVersion = XVID_MAKE_VERSION(1, 3, 4);

}  // namespace

void XvidDecoder::InitGlobal() {
    xvid_gbl_init_t init{};
    init.version = kXvidVersion;
    // Processor features are Xvid's to detect.
    init.cpu_flags = 0;
    init.debug = 0;
    xvid_global(nullptr, XVID_GBL_INIT, &init, nullptr);
}

bool XvidDecoder::Create(int32_t pictureWidth, int32_t pictureHeight, int32_t* error) {
    Destroy();
    xvid_dec_create_t create{};
    create.version = kXvidVersion;
    // The size comes from the stream's own header.
    create.width = 0;
    create.height = 0;
    create.fourcc = 0;
    create.num_threads = 0;
    const int result = xvid_decore(nullptr, XVID_DEC_CREATE, &create, nullptr);
    if (result < 0 || create.handle == nullptr) {
        *error = result;
        return false;
    }
    handle = create.handle;
    width = pictureWidth;
    height = pictureHeight;
    refusedWidth = refusedHeight = 0;
    return true;
}

void XvidDecoder::Destroy() {
    if (handle != nullptr) {
        xvid_decore(handle, XVID_DEC_DESTROY, nullptr, nullptr);
        handle = nullptr;
    }
}

int32_t XvidDecoder::DecodeOnce(const uint8_t* data, int32_t size, uint8_t* pixels, int32_t stride, bool display,
                                bool* header) {
    xvid_dec_frame_t frame{};
    frame.version = kXvidVersion;
    frame.general = display ? XVID_LOWDELAY : (XVID_DEC_DROP | XVID_DEC_PREROLL);
    frame.bitstream = const_cast<uint8_t*>(data);
    frame.length = size;
    if (display) {
        frame.output.csp = XVID_CSP_BGR;
        frame.output.plane[0] = pixels;
        frame.output.stride[0] = stride;
    } else {
        frame.output.csp = XVID_CSP_NULL;
    }
    xvid_dec_stats_t stats{};
    stats.version = kXvidVersion;
    const int32_t used = xvid_decore(handle, XVID_DEC_DECODE, &frame, &stats);
    *header = stats.type == XVID_TYPE_VOL;
    if (*header && (stats.data.vol.width != width || stats.data.vol.height != height)) {
        refusedWidth = stats.data.vol.width;
        refusedHeight = stats.data.vol.height;
        Destroy();
    }
    return used;
}

bool XvidDecoder::ReadHeader(const uint8_t* data, int32_t size) {
    if (handle == nullptr) {
        return false;
    }
    bool header = false;
    DecodeOnce(data, size, nullptr, 0, false, &header);
    return header && !IsRefused();
}

bool XvidDecoder::Decode(const uint8_t* data, int32_t size, uint8_t* pixels, int32_t stride, bool display) {
    int32_t consumed = 0;
    // Xvid stops after a picture header, the picture following it in the same bytes.
    while (handle != nullptr && consumed < size) {
        bool header = false;
        const int32_t used = DecodeOnce(data + consumed, size - consumed, pixels, stride, display, &header);
        if (used <= 0) {
            break;
        }
        consumed += used;
        if (!header) {
            break;
        }
    }
    return consumed > 0 && handle != nullptr;
}

}  // namespace zubo::video
