/*
 * Maps a packer name to a function that creates that packer; the caller must still call init on
 * what it makes.
 */
#include "engine/mirel2d/mirel/binpack/bin_pack_factory.h"

#include "engine/mirel2d/mirel/binpack/bin_pack_lines.h"
#include "engine/mirel2d/mirel/binpack/bin_pack_lines_for_icon.h"
#include "engine/mirel2d/mirel/binpack/bin_pack_lines_generic.h"
#include "engine/mirel2d/mirel/binpack/bin_pack_max_rects.h"

namespace mirel2d {

namespace {

// The lambda captures nothing, so the factory can be copied and kept freely, and each call makes a
// separate packer.
template <typename Algorithm>
BinPackAlgorithmFactory factoryOf() {
    return [] { return static_cast<BinPackAlgorithm_Base*>(new Algorithm()); };
}

}  // namespace

// Test the result before use: calling an empty std::function throws.
BinPackAlgorithmFactory binPackAlgorithmFactory(const std::string& name) {
    if (name == "MaxRects") {
        return factoryOf<BinPackAlgorithm_MaxRects>();
    }
    if (name == "Lines") {
        return factoryOf<BinPackAlgorithm_Lines>();
    }
    if (name == "Lines_ForIcon") {
        return factoryOf<BinPackAlgorithm_LinesForIcon>();
    }
    // Two names for the same packer.
    if (name == "Lines_Generic" || name == "LinesDynamic") {
        return factoryOf<BinPackAlgorithm_LinesGeneric>();
    }
    return {};
}

}  // namespace mirel2d
