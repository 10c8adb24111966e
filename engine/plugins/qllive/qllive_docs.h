#pragma once

// The help texts of the module's functions and of the player type, its methods and properties, GBK
// bytes.
namespace zubo::qllive::docs {

// The text of a function, method or property by its script name ("player" for the type); null for a
// name without one.
const char* Of(const char* name);

}  // namespace zubo::qllive::docs
