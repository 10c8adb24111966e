#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/zbimage/image_log.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::image::testing {

// A window over a private copy of the bytes.
std::shared_ptr<SurfaceData> MakeSurface(const PixelFormat& format, unsigned width, unsigned height,
                                         const std::vector<uint8_t>& bytes, unsigned alignShift = 0);

// The rows of a surface without their padding.
std::vector<uint8_t> PackedRows(const SurfaceData& data, unsigned bytesPerPixel);

// Converts through the registry and packs the rows; empty when the conversion fails.
std::vector<uint8_t> Convert(const PixelFormat& source, unsigned width, unsigned height,
                             const std::vector<uint8_t>& bytes, const PixelFormat& target, unsigned bytesPerPixel);

// Seeded random bytes.
std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed);

// Reads a whole file of the test fixtures.
std::vector<uint8_t> ReadFixture(const std::string& name);

// Compressed storage that holds fewer bytes than its blocks need.
class ShortSurface : public SurfaceData {
public:
    ShortSurface(const PixelFormat& format, unsigned width, unsigned height, size_t size);
    uint8_t* GetData() override { return bytes.data(); }
    const uint8_t* GetData() const override { return bytes.data(); }
    uint32_t GetSize() const override { return static_cast<uint32_t>(bytes.size()); }
    PixelFormat GetPixelFormat() const override { return format; }
    uint32_t GetPitch() const override { return 0; }
    uint32_t GetWidth() const override { return width; }
    uint32_t GetHeight() const override { return height; }
    bool SetPixelFormat(const PixelFormat&) override { return false; }

private:
    PixelFormat format;
    unsigned width;
    unsigned height;
    std::vector<uint8_t> bytes;
};

// Collects what the image library reports while it is installed.
class RecordingSink : public ImageLogSink {
public:
    RecordingSink();
    ~RecordingSink() override;
    void Error(const char* text) override { errors.emplace_back(text); }
    void Log(int level, const char* text) override { lines.emplace_back(std::to_string(level) + ":" + text); }

    std::vector<std::string> errors;
    std::vector<std::string> lines;
};

}  // namespace zubo::image::testing
