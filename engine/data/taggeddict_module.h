#pragma once

namespace zubo::data {

// Creates the script module taggeddict with its lock functions and the type taggeddict; a
// failure leaves a script exception.
void InitTaggedDictModule();

}  // namespace zubo::data
