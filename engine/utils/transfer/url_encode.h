#pragma once

#include <string>
#include <string_view>

namespace zubo::common {

// A query value: ASCII letters and digits as they are, a blank as "+", every other byte as "%" and
// two upper-case hexadecimal digits; at most 1023 characters, a "%" triple whole or not at all.
std::string UrlEncode(std::string_view text);

}  // namespace zubo::common
