#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zubo::image::testing {

// Mesa's software renderer (llvmpipe) behind a desktop OpenGL context on a surfaceless EGL display: no window is
// needed. The decoders are checked against what Mesa reads back from compressed textures.
class MesaReadback {
public:
    // The one context of the process; null when it cannot be made, with the reason in *error.
    static MesaReadback* Get(std::string* error);

    // Uploads one compressed image and reads it back as red, green, blue, alpha floats per pixel.
    bool ReadBack(unsigned internalFormat, unsigned width, unsigned height, const std::vector<uint8_t>& blocks,
                  std::vector<float>* rgba, std::string* error);

    // Uploads uncompressed pixels as the client format and type describe them and reads them back as red, green,
    // blue, alpha bytes per pixel.
    bool ReadBackPixels(unsigned format, unsigned type, unsigned width, unsigned height,
                        const std::vector<uint8_t>& pixels, std::vector<uint8_t>* rgba, std::string* error);

private:
    MesaReadback() = default;
    bool Start(std::string* error);
};

}  // namespace zubo::image::testing
