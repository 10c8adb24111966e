#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/data/telepat_message_set.h"
#include "engine/data/telepat_type_set.h"

namespace telepat {

// One complete set of definitions: the kinds and the messages that use them.
struct Definitions {
    TypeSet types;
    MessageSet messages{types};
};

// Builds definitions from the types text and the messages text; null with the error text set.
std::shared_ptr<Definitions> LoadDefinitions(std::string_view typesText, std::string_view messagesText,
                                             std::string& error);

}  // namespace telepat
