#pragma once

namespace zubo::data {

// Creates the script module zjson (JSON text from script values and back); a failure leaves a
// script exception.
void InitZjsonModule();

}  // namespace zubo::data
