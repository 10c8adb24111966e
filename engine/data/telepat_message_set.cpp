#include "engine/data/telepat_message_set.h"

#include <json/value.h>

#include <algorithm>
#include <vector>

#include "engine/data/telepat_message.h"
#include "engine/data/telepat_type_set.h"

namespace telepat {

MessageSet::MessageSet(TypeSet& types) : types_(types) {}
MessageSet::~MessageSet() = default;

bool MessageSet::Init(const Json::Value& root) {
    if (!root.isObject()) {
        SetError("Messages root is not json object");
        return false;
    }
    std::vector<std::unique_ptr<Message>> messages;
    for (const std::string& name : root.getMemberNames()) {
        std::unique_ptr<Message> message = BuildMessage(name, root[name]);
        if (!message) {
            return false;
        }
        messages.push_back(std::move(message));
    }
    const auto highFrequency = std::count_if(messages.begin(), messages.end(),
                                             [](const auto& message) { return message->FrequencyClass() == 0; });
    if (highFrequency > kMaxHighFrequencyMessages) {
        SetError("Too many high freq message: max=%d now=%d", kMaxHighFrequencyMessages,
                 static_cast<int>(highFrequency));
        return false;
    }
    // Both ends index the same texts alike: class descending, then name descending.
    std::sort(messages.begin(), messages.end(), [](const auto& a, const auto& b) {
        if (a->FrequencyClass() != b->FrequencyClass()) {
            return a->FrequencyClass() > b->FrequencyClass();
        }
        return a->Name() > b->Name();
    });
    for (auto& message : messages) {
        Message* entered = message.get();
        if (!byName_.emplace(entered->Name(), std::move(message)).second) {
            SetError("Found duplicate message name %s", entered->Name().c_str());
            return false;
        }
        entered->SetIndex(count_);
        byIndex_[count_++] = entered;
    }
    return true;
}

std::unique_ptr<Message> MessageSet::BuildMessage(const std::string& name, const Json::Value& definition) {
    if (!definition.isObject()) {
        SetError("Message definition is not json object name=%s", name.c_str());
        return nullptr;
    }
    auto message = std::make_unique<Message>(name);
    for (size_t number = 1; number <= Message::kMaxParams + 1; ++number) {
        const std::string key = "param_" + std::to_string(number);
        if (!definition.isMember(key)) {
            break;
        }
        if (number > Message::kMaxParams) {
            SetError("Parse message[%s] error: %d param at most, but got more. tag=%s", name.c_str(),
                     static_cast<int>(Message::kMaxParams), key.c_str());
            return nullptr;
        }
        std::unique_ptr<ParamDef> param = types_.ResolveParam(definition[key], key, /*withDefault=*/true);
        if (!param) {
            SetError("Parse message[%s] error: %s", name.c_str(), types_.GetError().c_str());
            return nullptr;
        }
        message->AddParam(std::move(param));
    }
    return message;
}

Message* MessageSet::Find(std::string_view name) const {
    const auto found = byName_.find(name);
    return found != byName_.end() ? found->second.get() : nullptr;
}

Message* MessageSet::AtIndex(uint16_t index) const {
    const auto found = byIndex_.find(index);
    return found != byIndex_.end() ? found->second : nullptr;
}

}  // namespace telepat
