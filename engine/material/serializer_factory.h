#pragma once

#include <cstdint>

namespace zubo::render {

class ISerializer;

// Kind 1 an XmlSerializer, kind 2 an XmlZLibSerializer, owned by the caller; null otherwise.
ISerializer* CreateSerializer(int32_t kind);

}  // namespace zubo::render
