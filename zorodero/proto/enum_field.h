#pragma once

#include <cstdint>

namespace async {

// Sets an enum field to any number a script gives. The generated setter refuses numbers its enum
// does not declare (a debug build aborts), so such a number goes out as the field's raw value,
// kept with the unknown fields; the receiver judges it as it would the peer's own.
template <typename Message, typename Enum>
void set_enum_number(Message& message, void (Message::*setter)(Enum), bool (*declared)(int), int fieldNumber,
                     int32_t number) {
    if (declared(number)) {
        (message.*setter)(static_cast<Enum>(number));
    } else {
        message.mutable_unknown_fields()->AddVarint(fieldNumber, static_cast<uint64_t>(int64_t{number}));
    }
}

}  // namespace async
