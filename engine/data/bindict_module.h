#pragma once

namespace zubo::data::bindict {

// Creates the script module bindict with the encoder, the string-pool functions, the type
// bindict and the cache-strategy constants; a failure leaves a script exception.
void InitBinDictModule();

}  // namespace zubo::data::bindict
