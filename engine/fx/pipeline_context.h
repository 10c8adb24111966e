#pragma once

#include "engine/fx/i_pipeline.h"

namespace zubo::fx {

// What the engine hands the device with every pipeline it makes: the vertex attributes to link.
class PipelineContext : public AttributeList {};

}  // namespace zubo::fx
