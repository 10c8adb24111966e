#pragma once

#include <cstdint>

namespace zubo::image::noise {

// The process-wide settings of the noise generators; they keep their values between generations.
class Settings {
public:
    static Settings& Instance();

    void SetSeed(uint32_t value) { seed = value; }
    void SetShape(float value) { shape = value; }

    uint32_t GetSeed() const { return seed; }
    float GetShape() const { return shape; }
    float GetScale() const { return scale; }
    float GetPersistence() const { return persistence; }

private:
    uint32_t seed = 0;
    float shape = 0.5f;
    float scale = 0.5f;
    float persistence = 0.5f;
};

// Octave value noise with cosine interpolation (shape x 16 octaves), and blurred random splats (radius shape x 16).
inline constexpr unsigned kValueNoise = 0;
inline constexpr unsigned kSplatNoise = 1;
// Cells of the one grid each generator works in.
inline constexpr uint32_t kGridCells = 1u << 20;
// The splat radius reaches 8 so that the default shape (0.5) is served.
inline constexpr unsigned kMaxSplatRadius = 8;
inline constexpr unsigned kMaxOctaves = 32;

// Writes width x height pixels consecutively from destination (rows width x 4 bytes apart), each 0xFF in the top
// byte then red, green and blue (A8R8G8B8), every channel scaled by its weight. False, with nothing written, for
// another kind, more pixels than the grid holds, a splat radius outside 1 to kMaxSplatRadius or more octaves than
// kMaxOctaves. One generation runs at a time.
bool Generate(const Settings& settings, unsigned kind, uint8_t* destination, unsigned width, unsigned height, float red,
              float green, float blue);

}  // namespace zubo::image::noise
