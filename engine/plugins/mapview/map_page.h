#pragma once

// The page every map view loads: the web-map service's script interface, asked for with the access
// key, one map over the whole view, and the functions through which the view moves, zooms and queries
// it. The key is percent-encoded into the script's address (letters and digits stay as they are).

#include <string>
#include <string_view>

namespace zubo::mapview {

// The service's address (scheme and host) from the option `mapview`/"ServiceAddress".
std::string ServiceAddress();

// The template's parts around the key for a service address: with the default address, 378 and 4319
// bytes.
std::string PageHead(std::string_view serviceAddress);
std::string_view PageTail();

// The whole page; an empty text for a key whose encoding would be cut.
std::string MakePage(std::string_view key, std::string_view serviceAddress);

}  // namespace zubo::mapview
