#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/telepat_base.h"

namespace Json {
class Value;
}

namespace telepat {

class Message;
class TypeSet;

// Owns the messages of one set of definitions, by name and by index.
class MessageSet : public TelepatBase {
public:
    static constexpr int kMaxHighFrequencyMessages = 127;

    explicit MessageSet(TypeSet& types);
    ~MessageSet();

    // Builds every message of the messages text and gives them their indices.
    bool Init(const Json::Value& root);

    Message* Find(std::string_view name) const;
    Message* AtIndex(uint16_t index) const;
    uint16_t Count() const { return count_; }

private:
    std::unique_ptr<Message> BuildMessage(const std::string& name, const Json::Value& definition);

    TypeSet& types_;
    std::map<std::string, std::unique_ptr<Message>, std::less<>> byName_;
    std::map<uint16_t, Message*> byIndex_;
    uint16_t count_ = 0;
};

}  // namespace telepat
