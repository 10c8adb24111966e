#include "zorodero/common/message_writer.h"

#include <google/protobuf/message_lite.h>

#include <ostream>

namespace async {

bool serialize_message(const google::protobuf::MessageLite& message, std::ostream& out) {
    // The library's stream adapter writes its last block as it goes away and reports success
    // whether or not the stream took it: the stream's own state tells.
    return message.SerializePartialToOstream(&out) && !out.fail();
}

bool serialize_message(const google::protobuf::MessageLite& message, std::string& out) {
    out.clear();
    return append_message(message, out);
}

bool append_message(const google::protobuf::MessageLite& message, std::string& out) {
    const size_t before = out.size();
    if (!message.AppendPartialToString(&out)) {
        out.resize(before);
        return false;
    }
    return true;
}

}  // namespace async
