#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/zbimage/pixel_format.h"

namespace zubo::image {

class Converter;

// Every direct pair of formats with its converter, one registry per process. A pair without a direct converter is
// served by the shortest chain of direct steps.
class ConverterRegistry {
public:
    // Built on first use; only read afterwards, from any thread.
    static ConverterRegistry& Instance();

    // The direct converter of the pair; else a new sequence along the shortest chain (ties broken by the ascending
    // 64-bit order of the formats), each step reported through ImageLog at level 0; else empty. A format is never
    // converted to itself.
    std::shared_ptr<Converter> Find(const PixelFormat& source, const PixelFormat& target) const;

    ConverterRegistry(const ConverterRegistry&) = delete;
    ConverterRegistry& operator=(const ConverterRegistry&) = delete;

private:
    ConverterRegistry();
    void Build();
    void Register(const PixelFormat& source, const PixelFormat& target, const std::shared_ptr<Converter>& converter);

    std::map<std::pair<PixelFormat, PixelFormat>, std::shared_ptr<Converter>> direct;
    std::map<PixelFormat, std::vector<PixelFormat>> graph;
};

}  // namespace zubo::image
