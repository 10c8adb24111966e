/*
 * Gives the abstract converter its destructor, defined out of line.
 */
#include "engine/zbimage/converter.h"

namespace zubo::image {

Converter::~Converter() = default;

}  // namespace zubo::image
