/*
 * Fakes data providers and a log for the dynamic texture tests. Both providers take their picture
 * description and counter from one base template, and a Fill raises the counter before it writes,
 * so the bytes found in a buffer tell which Fill produced them. The log gathers printed lines
 * under a mutex for a test to read back.
 */
#pragma once

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/zbdyntex/dyntex_log.h"
#include "engine/zbdyntex/i_data_provider.h"
#include "engine/zbimage/pixel_format_sizes.h"

namespace zubo::dyntex::testing {

// Picture n (counted from 1 over every Fill) has every byte equal to n.
template <typename Base>
class CountingProvider : public Base {
public:
    CountingProvider(uint32_t width, uint32_t height, image::PixelFormat format)
        : width(width), height(height), format(format) {}

    DataProviderTransform GetTransform() override { return {}; }
    uint32_t GetWidth() override { return width; }
    uint32_t GetHeight() override { return height; }
    image::PixelFormat GetPixelFormat() override { return format; }
    bool IsDirty() override { return dirty; }
    uint32_t RowBytes() const { return image::GetImageDataSize(format, width, 1, 0); }

    uint32_t width;
    uint32_t height;
    image::PixelFormat format;
    bool dirty = true;
    int fills = 0;
    // The size the last Fill was told its memory was made for.
    std::pair<uint32_t, uint32_t> told{};
};

class ProviderDX9 : public CountingProvider<IDataProviderDX9> {
public:
    using CountingProvider::CountingProvider;
    int GetProviderType() override { return 3; }
    void Fill(void* pixels, uint32_t rowPitch, uint32_t toldWidth, uint32_t toldHeight) override {
        // Raised before the writing, so the first picture is filled with 1 and differs from zeroed
        // memory.
        ++fills;
        told = {toldWidth, toldHeight};
        for (uint32_t row = 0; row < height; ++row) {
            // Steps by rowPitch but writes RowBytes, so padding at the end of a row keeps what it
            // held before.
            std::memset(static_cast<uint8_t*>(pixels) + static_cast<size_t>(row) * rowPitch, fills, RowBytes());
        }
    }
};

class ProviderPBO : public CountingProvider<IDataProviderPBO> {
public:
    using CountingProvider::CountingProvider;
    int GetProviderType() override { return 0; }
    uint32_t GetDataSize() override { return dataSize != 0 ? dataSize : RowBytes() * height; }
    void Fill(void* buffer, uint32_t size, uint32_t toldWidth, uint32_t toldHeight) override {
        ++fills;
        told = {toldWidth, toldHeight};
        toldSize = size;
        // The length comes from GetDataSize and not from size, so the buffer must hold at least
        // that many bytes.
        std::memset(buffer, fills, GetDataSize());
    }
    uint32_t toldSize = 0;
    uint32_t dataSize = 0;  // 0: exactly one picture
};

class RecordingLog : public IDynamicTextureLog {
public:
    void Print(const char* text) override {
        std::lock_guard<std::mutex> guard(mutex);
        // The string made here copies the text, so the caller may reuse its buffer after the call.
        lines.emplace_back(text);
    }
    // Hands out a copy taken under the lock, so a test can walk it while other threads still
    // print.
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> guard(mutex);
        return lines;
    }
    static std::shared_ptr<RecordingLog> Install() {
        auto log = std::make_shared<RecordingLog>();
        SetDynamicTextureLog(log);
        return log;
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
};

}  // namespace zubo::dyntex::testing
