#pragma once

#include <cstdint>

namespace zubo::video {

// One Xvid decoder for the pictures of one stream of a known size. A picture header of any other
// size is refused, and the decoder with it, so that no picture is written past the caller's rows.
class XvidDecoder {
public:
    // Once per process, before the first decoder.
    static void InitGlobal();

    XvidDecoder() = default;
    ~XvidDecoder() { Destroy(); }
    XvidDecoder(const XvidDecoder&) = delete;
    XvidDecoder& operator=(const XvidDecoder&) = delete;

    // Xvid's error code on failure.
    bool Create(int32_t width, int32_t height, int32_t* error);
    void Destroy();
    bool IsCreated() const { return handle != nullptr; }
    // Reads the picture header at the start of a stream's first frame, and no further; false when
    // there is none (the bytes are not MPEG-4 part 2) or it gives another size (the decoder is then
    // refused).
    bool ReadHeader(const uint8_t* data, int32_t size);
    // Decodes one compressed frame; a displayed one is written as rows of width × 3 bytes (blue,
    // green, red) stride bytes apart. True when Xvid consumed some of it.
    bool Decode(const uint8_t* data, int32_t size, uint8_t* pixels, int32_t stride, bool display);
    // The size a refused header gave.
    int32_t RefusedWidth() const { return refusedWidth; }
    int32_t RefusedHeight() const { return refusedHeight; }
    bool IsRefused() const { return refusedWidth != 0 || refusedHeight != 0; }

private:
    // Xvid's result for one call over the bytes; header tells whether it read a picture header.
    int32_t DecodeOnce(const uint8_t* data, int32_t size, uint8_t* pixels, int32_t stride, bool display, bool* header);

    void* handle = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t refusedWidth = 0;
    int32_t refusedHeight = 0;
};

}  // namespace zubo::video
