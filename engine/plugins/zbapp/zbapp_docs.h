#pragma once

// The help texts of the script module's functions, GBK bytes.
namespace zubo::app::docs {

// The text of a function by its script name; null for a name without one.
const char* Of(const char* name);

}  // namespace zubo::app::docs
