#pragma once

// The help texts of the module's function and the channel's methods, GBK bytes.
namespace zubo::social::docs {

// The text of a method (or of get_channel) by its script name; null for a name without one.
const char* Of(const char* name);

}  // namespace zubo::social::docs
