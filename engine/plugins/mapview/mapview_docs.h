#pragma once

// The help texts of the module's functions and of the mapview type, its methods and properties, GBK
// bytes.
namespace zubo::mapview::docs {

// The text by script name ("mapview" for the type); null for a name without one.
const char* Of(const char* name);

}  // namespace zubo::mapview::docs
