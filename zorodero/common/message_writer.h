#pragma once

#include <iosfwd>
#include <string>

namespace google::protobuf {
class MessageLite;
}

namespace async {

// Every protocol message the library sends is written here, whether or not its required fields
// are set: senders pass incomplete messages on purpose, and the receiver's parse is what refuses
// them. False when the message cannot be written (a stream failure, a message over 2 GiB).
bool serialize_message(const google::protobuf::MessageLite& message, std::ostream& out);
// Replaces the text of out with the message's bytes; out is left empty on failure.
bool serialize_message(const google::protobuf::MessageLite& message, std::string& out);
// Appends the message's bytes to out; out is left as it was on failure.
bool append_message(const google::protobuf::MessageLite& message, std::string& out);

}  // namespace async
