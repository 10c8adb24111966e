#pragma once

#include <cstdint>
#include <string>

#include "zorodero/proto/mobile/common.pb.h"

namespace async {

// Sets a method or type given by md5 and index: the md5 only when not empty, the index only when
// not 0, and the sub-message is made (and marked present) on the first value set.
template <typename Message>
void set_md5_or_index(Message& message, mobile::server::Md5OrIndex* (Message::*mutableField)(), const std::string& md5,
                      int32_t index) {
    if (!md5.empty()) {
        (message.*mutableField)()->set_md5(md5);
    }
    if (index != 0) {
        (message.*mutableField)()->set_index(index);
    }
}

}  // namespace async
