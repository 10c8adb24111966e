#pragma once

#include <functional>
#include <string>

#include "engine/mirel2d/mirel/binpack/bin_pack_algorithm.h"

namespace mirel2d {

// Makes a new, uninitialised packer (reference count 1, owned by the caller).
using BinPackAlgorithmFactory = std::function<BinPackAlgorithm_Base*()>;

// The factory of a packer name ("MaxRects", "Lines", "Lines_ForIcon", "Lines_Generic",
// "LinesDynamic"); empty for any other name, compared exactly.
BinPackAlgorithmFactory binPackAlgorithmFactory(const std::string& name);

}  // namespace mirel2d
